// tel_link_module.cpp  the tel: link reader as a module of its own: libphonenumber takes
// longer to load than the rest of qvctl's run, and only a tel: link needs it.
#include <algorithm>
#include <cstring>

#include "tel_link.h"
#include "tel_link_module.h"

namespace {

void CopyOut(const std::string& text, char* out, std::size_t size) {
  if (size == 0) return;
  const std::size_t count = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int qvctl_split_tel_link(
    const char* link, char* code, std::size_t codeSize, char* number, std::size_t numberSize,
    char* reason, std::size_t reasonSize) {
  std::string why;
  const auto destination = qvctl::SplitTelLink(link ? link : "", why);
  if (!destination) {
    CopyOut(why, reason, reasonSize);
    return 0;
  }
  CopyOut(destination->countryCode, code, codeSize);
  CopyOut(destination->number, number, numberSize);
  return 1;
}
