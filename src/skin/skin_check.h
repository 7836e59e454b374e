// skin_check.h  the skin author's check of one package: a listing and a verdict.
#pragma once

#include <ostream>
#include <string>

namespace qv {

// Lists the package's description (global settings, list colours, one line per group and
// element), then each member the description names that the package lacks, and ends
// with "ok" (returns 0) or "error: " and the reason the skin cannot be used (returns 1).
int CheckSkinPackage(const std::string& path, std::ostream& out);

}  // namespace qv
