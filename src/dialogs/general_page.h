// general_page.h  the General page: site, account, start and window choices, language and
// automatic update. The rules live in GeneralPageLogic; this binds them to widgets.
#pragma once

#include "dialogs/general_page_logic.h"
#include "dialogs/settings_page.h"
#include "dialogs/settings_page_parts.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class CMyPropertyPage1 : public SettingsPage {
  Q_OBJECT
 public:
  CMyPropertyPage1(const SettingsPageParts& parts, QWidget* parent = nullptr);
  QString caption() const override;

 protected:
  void Load() override;
  bool Store() override;

 private:
  void Show();
  void Read();
  void Edited();
  void LockedBoxClicked(QCheckBox* box, LockedBox which, bool ticked);
  void UpdateNow();

  SettingsPageParts parts_;
  GeneralPageLogic logic_;
  GeneralControls controls_;
  bool showing_ = false;

  QComboBox* site_;
  QLabel* specialLabel_;
  QLineEdit* special_;
  QLineEdit* userId_;
  QLineEdit* password_;
  QCheckBox* runAtStartup_;
  QCheckBox* askPassword_;
  QCheckBox* askLogin_;
  QCheckBox* iconHide_;
  QCheckBox* topWindow_;
  QCheckBox* showLastCall_;
  QComboBox* language_;
  QPushButton* moreLanguages_;
  QButtonGroup* updateRules_;
  QPushButton* update_;
};

}  // namespace qv
