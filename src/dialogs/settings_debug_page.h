// settings_debug_page.h  "Debug" (CMyPropertyPage5): what support asks for: the log file,
// mail to support, where the program is installed, and its files with their versions.
#pragma once

#include <functional>
#include <string>

#include "dialogs/settings_page.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qv {

class DesktopShell;
class MessageBoxes;
class Profile;

struct DebugPageParts {
  const Profile& profile;
  DesktopShell& shell;
  MessageBoxes& boxes;
  std::function<void(const std::string&)> openAccountPage;
  std::string programFolder;  // the executable's folder: "log/trace.txt" is there
  std::string installFolder;  // whose programs and libraries are listed
};

class CMyPropertyPage5 : public SettingsPage {
  Q_OBJECT
 public:
  enum Control {
    kOpenLogFile = 1131,
    kSendMail = 1148,
    kProgramFiles = 1154,
    kUpdaterPath = 1155,
    kOpenFolder = 1156,
  };

  explicit CMyPropertyPage5(DebugPageParts parts, QWidget* parent = nullptr);
  QString caption() const override;

 protected:
  // Filled once, when first shown: the page has nothing the user edits.
  void Load() override;
  bool Store() override { return true; }
  // A click on the installed folder opens it, like "Open".
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenUpdaterFolder();

  DebugPageParts parts_;
  QPushButton* sendMail_;
  QLabel* updaterPath_;
  QTreeWidget* files_;
  bool filled_ = false;
};

}  // namespace qv
