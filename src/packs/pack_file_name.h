// pack_file_name.h  a file name an installer reports: only ever a name inside a pack
// folder, never a path.
#pragma once

#include <string>

namespace qv {

// True for "<title><extension>" with a non-empty title, no folder part, no leading dot and
// no control characters; `extension` includes its dot (".so").
bool IsPackFileName(const std::string& fileName, const std::string& extension);

}  // namespace qv
