// tel_link_module.h  the tel: link reader, loaded from qvctl's folder only for a tel: link.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tel_link.h"

namespace qvctl {

inline constexpr char kTelLinkModule[] = "qvtellink.so";
inline constexpr char kTelLinkEntry[] = "qvctl_split_tel_link";

// 1 with the code and number filled in, 0 with the reason (each text cut to its size).
using SplitTelLinkEntry = int (*)(const char* link, char* code, std::size_t codeSize,
                                  char* number, std::size_t numberSize, char* reason,
                                  std::size_t reasonSize);

// SplitTelLink through the module in `folder`; a module that cannot be loaded is a reason.
std::optional<TelDestination> SplitTelLinkWithModule(const std::string& folder,
                                                     std::string_view link, std::string& reason);

}  // namespace qvctl
