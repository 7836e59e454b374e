// tel_link_loader.cpp  dlopen by full path from qvctl's own folder: no search path can put
// another module in its place.
#include <dlfcn.h>

#include "tel_link_module.h"

namespace qvctl {

std::optional<TelDestination> SplitTelLinkWithModule(const std::string& folder,
                                                     std::string_view link, std::string& reason) {
  const std::string path = folder + "/" + kTelLinkModule;
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = module ? reinterpret_cast<SplitTelLinkEntry>(::dlsym(module, kTelLinkEntry)) : nullptr;
  if (!entry) {
    const char* error = ::dlerror();
    reason = "cannot read tel: links without " + path + (error ? std::string(": ") + error : "");
    return std::nullopt;
  }
  char code[16], number[80], why[256];
  const std::string text(link);
  if (!entry(text.c_str(), code, sizeof code, number, sizeof number, why, sizeof why)) {
    reason = why;
    return std::nullopt;
  }
  return TelDestination{code, number};
}

}  // namespace qvctl
