// last_error_code.h  the short code of the last failure ("A1".."A6", "V9", ...).
#pragma once

#include <string>

namespace qv {

// Shown on the error page and sent in the call report. Touched on the UI thread only.
const std::string& LastErrorCode();
void SetLastErrorCode(const std::string& code);

}  // namespace qv
