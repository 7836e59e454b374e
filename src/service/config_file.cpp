// config_file.cpp  all or nothing: one bad line and the file is not used.
#include "service/config_file.h"

#include <fstream>

#include "base/trace_log.h"

namespace qv {
namespace {
// Reads a protected text file into an XML record, and produces such protected lines from plain
// text. Reading removes the protection line by line, joins the pieces and parses only the complete
// text, so an element may run across lines. Writing cuts the text into pieces small enough to
// protect.
constexpr std::size_t kLongestLine = 255;
constexpr std::size_t kLongestText = 10240;
// The protection takes at most 41 bytes at a time.
constexpr std::size_t kPieceSize = 40;
}  // namespace

int ReadConfigFile(const std::string& path, XmlHandler& record,
                   const CredentialProtection& protection) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return 0;
  std::string joined;
  std::string line;
  while (std::getline(file, line)) {
    // Binary mode keeps the carriage return of a CRLF ending. It goes before the empty test and
    // the length limit, so neither sees it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '/') continue;
    if (line.size() > kLongestLine) {
      TraceLog(kTraceError, "config file %s: line too long", path.c_str());
      return 0;
    }
    std::string text;
    if (!protection.UnprotectText(line, text)) {
      TraceLog(kTraceError, "config file %s: a line cannot be read", path.c_str());
      return 0;
    }
    // Tested before appending, so the joined text never exceeds the limit.
    if (joined.size() + text.size() > kLongestText) {
      TraceLog(kTraceError, "config file %s: more than %zu bytes", path.c_str(), kLongestText);
      return 0;
    }
    joined += text;
  }
  if (joined.empty()) return 0;
  try {
    XmlParser parser(record);
    return parser.Parse(joined.data(), static_cast<std::ptrdiff_t>(joined.size())) ? 1 : 0;
  } catch (...) {
    TraceLog(kTraceError, "exception in xml parse");
    return 0;
  }
}

bool ProtectConfigText(const std::string& text, const CredentialProtection& protection,
                       std::vector<std::string>& lines) {
  lines.clear();
  // Cuts by bytes: 100 bytes become pieces of 40, 40 and 20. A character split between two pieces
  // is whole again once joined. Empty text gives no lines and true.
  for (std::size_t at = 0; at < text.size(); at += kPieceSize) {
    std::string line;
    if (!protection.ProtectText(text.substr(at, kPieceSize), line)) return false;
    lines.push_back(line);
  }
  return true;
}

}  // namespace qv
