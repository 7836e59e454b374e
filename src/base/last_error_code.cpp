// last_error_code.cpp  process-wide, like the other few named globals of the program.
#include "base/last_error_code.h"

namespace qv {
namespace {
std::string g_lastErrorCode;
}

const std::string& LastErrorCode() { return g_lastErrorCode; }
void SetLastErrorCode(const std::string& code) { g_lastErrorCode = code; }

}  // namespace qv
