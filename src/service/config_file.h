// config_file.h  the protected data files in the reply vocabulary ("data/quorvin.cfg",
// "data/qvhost.cfg").
#pragma once

#include <string>
#include <vector>

#include "settings/credential_protection.h"
#include "skin/xml/xml_parser.h"

namespace qv {

inline constexpr const char* kConfigFilePath = "data/quorvin.cfg";
inline constexpr const char* kHostFilePath = "data/qvhost.cfg";

// Each line (at most 255 characters) is unprotected on its own; lines beginning with "/"
// and empty lines are skipped; the texts are joined without separators (at most 10,240
// bytes) and parsed into `record`. Returns 1 when something was parsed. A missing file, a
// line that cannot be unprotected, a line or a text too long, all leave the record as it
// was (the last three with a trace line).
int ReadConfigFile(const std::string& path, XmlHandler& record,
                   const CredentialProtection& protection);

// The writing side, for installation tools: `text` cut into pieces the protection takes,
// one protected line each, so that ReadConfigFile joins them back into `text`. False when
// a piece cannot be protected (no key).
bool ProtectConfigText(const std::string& text, const CredentialProtection& protection,
                       std::vector<std::string>& lines);

}  // namespace qv
