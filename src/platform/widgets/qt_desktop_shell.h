// qt_desktop_shell.h  the desktop shell over xdg-open (QDesktopServices) and QProcess.
#pragma once

#include "platform/desktop_shell.h"

namespace qv {

class QtDesktopShell : public DesktopShell {
 public:
  bool OpenAddress(const std::string& address) override;
  // $BROWSER, the Linux convention for a user's own browser command.
  std::string RegisteredBrowserCommand() override;
  bool StartProgram(const std::vector<std::string>& arguments) override;
};

}  // namespace qv
