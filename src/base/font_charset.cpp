// font_charset.cpp  one value for the whole process; read from painting threads too.
#include "base/font_charset.h"

#include <atomic>

namespace qv {
namespace {
std::atomic<int> g_charset{kDefaultCharset};
}

void SetProgramFontCharset(int charset) { g_charset = charset; }
int ProgramFontCharset() { return g_charset; }

}  // namespace qv
