// desktop_shell.h  what the logic asks of the desktop: open a web address, start a
// registered program. Tests answer from a script.
#pragma once

#include <string>
#include <vector>

namespace qv {

class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  // The desktop's own way of opening an address (xdg-open); false when it refused.
  virtual bool OpenAddress(const std::string& address) = 0;
  // The user's registered browser command with its placeholder, or empty.
  virtual std::string RegisteredBrowserCommand() = 0;
  // Starts a program with its arguments, no shell in between; false when it cannot start.
  virtual bool StartProgram(const std::vector<std::string>& arguments) = 0;
};

// A command line split the way a shell would split plain words and quoted parts, without
// expanding anything; empty when the quotes do not close.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

}  // namespace qv
