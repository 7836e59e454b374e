// qt_desktop_shell.cpp  programs start detached, with their arguments as given.
#include "platform/widgets/qt_desktop_shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <cstdlib>

namespace qv {

bool QtDesktopShell::OpenAddress(const std::string& address) {
  const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
  return url.isValid() && QDesktopServices::openUrl(url);
}

std::string QtDesktopShell::RegisteredBrowserCommand() {
  const char* browser = std::getenv("BROWSER");
  if (!browser || !*browser) return {};
  // $BROWSER may list several commands separated by colons; the first is the user's choice.
  std::string first(browser);
  return first.substr(0, first.find(':'));
}

bool QtDesktopShell::StartProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  QStringList rest;
  for (std::size_t i = 1; i < arguments.size(); ++i) rest << QString::fromStdString(arguments[i]);
  return QProcess::startDetached(QString::fromStdString(arguments[0]), rest);
}

}  // namespace qv
