// settings_info_page.h  "Info" (CMyPropertyPage7): the program's name and about texts, and
// the calls of this run.
#pragma once

#include "dialogs/settings_page.h"

class QLabel;
class QTreeWidget;

namespace qv {

class CallHistory;
class MessageBoxes;
class Profile;
class RangeSpinBox;

struct InfoPageParts {
  const Profile& profile;
  CallHistory& callHistory;
  MessageBoxes& boxes;
};

class CMyPropertyPage7 : public SettingsPage {
  Q_OBJECT
 public:
  enum Control {
    kCalls = 1007,
    kDelete = 1099,
    kHistorySize = 1149,
    kView = 1153,
    kProgramName = 1157,
  };

  explicit CMyPropertyPage7(InfoPageParts parts, QWidget* parent = nullptr);
  QString caption() const override;

 protected:
  void Load() override;
  bool Store() override;

 private:
  void ViewCalls();
  void DeleteCalls();

  InfoPageParts parts_;
  QTreeWidget* calls_;
  RangeSpinBox* size_;
};

}  // namespace qv
