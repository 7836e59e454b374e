// system_probe.h  what the trace log says about the machine, and the engine's generation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// Set by DetectOperatingSystem: 0 unknown, 1..8 the Windows versions of the service protocol.
extern int OsKind;
// Latest DetectPersonalFirewall result: 0 or 'N', 'Z', 'S', 'M'.
extern char FirewallKind;

// A Windows version record; nothing fills one on Linux, so OsKind stays 0 here.
struct OsVersionRecord {
  enum Family { Win32s, Windows9x, WindowsNT, Other };
  enum ProductType { Workstation = 1, DomainController = 2, Server = 3 };
  unsigned major = 0, minor = 0, build = 0;
  Family family = Other;
  std::string servicePack;
  bool extended = false;  // suite mask and product type were read
  unsigned suiteMask = 0;
  int productType = 0;
};

struct OsNaming {
  std::vector<std::string> lines;
  std::optional<int> kind;  // empty leaves OsKind as it was
};

// The pure decision: the lines to write and the code, for a record. `productOptions` is the
// "ProductType" registry text, asked for only when the record is not extended.
OsNaming NameOperatingSystem(const OsVersionRecord& record,
                             const std::function<std::string()>& productOptions);

// Writes the lines and sets OsKind; 0 when no record can be read (always, on Linux).
int DetectOperatingSystem(const std::optional<OsVersionRecord>& record = std::nullopt);

// One registry probe per known personal firewall, in order; the last hit wins.
struct FirewallProbe {
  const char* key;
  const char* value;
  char letter;
};
extern const FirewallProbe kFirewallProbes[4];
using ProbeReader = std::function<std::string(const char* key, const char* value)>;
// Runs the probes through `read` (empty = not installed). Without a reader (Linux) returns 0.
char DetectPersonalFirewall(const ProbeReader& read = nullptr);

// The version of the library `name` ("qvusvscp" → libqvusvscp.so.*) as "a.b.c.d" in `text`,
// read from its versioned file name in the program's folder or `folders`; returns the major
// version, or 0 with "[None]" when there is no such library.
int GetFileVersionText(const std::string& name, std::string& text,
                       const std::vector<std::string>& folders = {});
// 500 for a voice engine of major version 4 or later, else 57. Reads afresh each call.
int EngineGeneration(const std::vector<std::string>& folders = {});

}  // namespace qv
