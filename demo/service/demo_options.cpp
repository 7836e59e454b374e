// demo_options.cpp  "--name value" options, then the command's own arguments.
#include "demo_options.h"

#include <cstdlib>

namespace qvdemo {

// Turns the command line into a DemoOptions and holds the usage text that goes with it.
// ParseDemoOptions walks the arguments once, letting options stand before, between or after the
// command's own arguments, and checks the number of those arguments only at the end. ReadPort and
// ReadAddress check the values that have a format; the other values are stored as given. Parsing
// stops at the first error with a message in `error`, and by then `options` may already be partly
// filled. A new option needs both a branch in the parser and a line in the usage text.
const char* const kDemoUsage =
    "usage: qvdemo-service [options]                 serve on 127.0.0.1\n"
    "       qvdemo-service add-account LOGIN PASSWORD [FIRST [LAST]] [options]\n"
    "       qvdemo-service reports call|client [options]\n"
    "options:\n"
    "  --http-port N        plain HTTP port (default 8080; 0 chooses a free one)\n"
    "  --https-port N       HTTPS port (default 8443; 0 chooses a free one)\n"
    "  --state DIR          database and certificates (default: demo-state beside the program)\n"
    "  --seed FILE          demo data for a new database (default: demo-seed.ini beside it)\n"
    "  --reset              rebuild the database from the seed\n"
    "  --info-file FILE     write the ports and the CA file there once listening\n"
    "  --gateway IP[:PORT]  the SIP gateway announced as tgk (default from the seed)\n"
    "  --detector IP,IP2[:PORT]  the STUN detector and reflector (default from the seed)\n"
    "  --misbehave LIST     faults: no-content-length, status=N, auth=USER:PASS, slow=MS,\n"
    "                       size=BYTES, oversize, not-xml; each may end in @PATHPART\n"
    "  --verbose            print every request (passwords hidden)\n"
    "  --exit-with-parent   stop when the starting process ends (for tests)\n";

namespace {

// Accepts a whole decimal number from 0 to 65535 and leaves `port` alone otherwise. "80x" fails
// because strtol stops at the x, and a number too large for long is clamped by strtol and then
// fails the range test.
bool ReadPort(const std::string& text, int& port) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // The empty test is needed because strtol on "" also stops at the terminating zero and would
  // pass as port 0.
  if (text.empty() || *end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

// "ADDRESS[:PORT]".
bool ReadAddress(const std::string& text, std::string& address, std::optional<int>& port) {
  // Without a colon this is npos, and substr(0, npos) takes the whole text. `port` then keeps what
  // it had, so an address alone does not set a port.
  std::size_t colon = text.rfind(':');
  address = text.substr(0, colon);
  if (colon != std::string::npos) {
    int value = 0;
    // A colon with nothing after it fails here, as ReadPort refuses empty text.
    if (!ReadPort(text.substr(colon + 1), value)) return false;
    port = value;
  }
  return !address.empty();
}

}  // namespace

bool ParseDemoOptions(int argc, char** argv, DemoOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument and moves `i` past it, so the loop does not see it again. The value
    // is taken as it is, even when it begins with "--".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a later bad option is still reported as an error.
      options.command = DemoOptions::Command::Help;
    } else if (arg == "--http-port" || arg == "--https-port") {
      if (!value(text)) return false;
      if (!ReadPort(text, arg == "--http-port" ? options.httpPort : options.httpsPort)) {
        error = "bad port " + text;
        return false;
      }
    } else if (arg == "--state") {
      if (!value(options.stateFolder)) return false;
    } else if (arg == "--seed") {
      if (!value(options.seedFile)) return false;
    } else if (arg == "--info-file") {
      if (!value(options.infoFile)) return false;
    } else if (arg == "--misbehave") {
      if (!value(options.misbehave)) return false;
    } else if (arg == "--gateway") {
      if (!value(text)) return false;
      // A local copy, so a gateway that fails to parse does not replace the stored address.
      std::string ip;
      if (!ReadAddress(text, ip, options.gateway.gatewayPort)) {
        error = "bad gateway " + text;
        return false;
      }
      options.gateway.gatewayIp = ip;
    } else if (arg == "--detector") {
      if (!value(text)) return false;
      std::string addresses;
      if (!ReadAddress(text, addresses, options.gateway.detectorPort)) {
        error = "bad detector " + text;
        return false;
      }
      // The port was split off first and belongs to the whole pair: "IP,IP2:3478" leaves "IP,IP2"
      // here. Without a comma the first address takes everything and the second is not set.
      std::size_t comma = addresses.find(',');
      options.gateway.detectorIp = addresses.substr(0, comma);
      if (comma != std::string::npos) options.gateway.detectorIp2 = addresses.substr(comma + 1);
    } else if (arg == "--reset") {
      options.reset = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--exit-with-parent") {
      options.exitWithParent = true;
    } else if (arg.rfind("--", 0) == 0) {
      // This test stands after the known options and before the positional arguments, so a word
      // starting with "--" is never taken as an argument of the command.
      error = "unknown option " + arg;
      return false;
    } else if (options.command == DemoOptions::Command::Serve && options.arguments.empty() &&
               (arg == "add-account" || arg == "reports")) {
      // Only the first such word selects the command. In "add-account reports PASS" the second
      // word finds the command already set and becomes the login.
      options.command = arg == "add-account" ? DemoOptions::Command::AddAccount
                                             : DemoOptions::Command::Reports;
    } else if (options.command != DemoOptions::Command::Serve) {
      options.arguments.push_back(arg);
    } else {
      error = "unexpected argument " + arg;
      return false;
    }
  }
  // Checked after the loop because options may be mixed in with the arguments. The code that runs
  // the command indexes `arguments` relying on these counts.
  if (options.command == DemoOptions::Command::AddAccount &&
      (options.arguments.size() < 2 || options.arguments.size() > 4)) {
    error = "add-account needs LOGIN PASSWORD [FIRST [LAST]]";
    return false;
  }
  if (options.command == DemoOptions::Command::Reports && options.arguments.size() != 1) {
    error = "reports needs call or client";
    return false;
  }
  return true;
}

}  // namespace qvdemo
