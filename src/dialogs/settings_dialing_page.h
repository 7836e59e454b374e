// settings_dialing_page.h  "Dialing" (CMyPropertyPage6): the redial list and its size, the
// automatic redial, and how a call's product is chosen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialing_page_logic.h"
#include "dialogs/settings_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QTreeWidget;

namespace qv {

class MessageBoxes;
class Profile;
class RangeSpinBox;
class RedialList;

struct DialingPageParts {
  const Profile& profile;
  RedialList& redialList;
  MessageBoxes& boxes;
  std::function<bool()> guest;                            // no confirmed account
  std::function<std::vector<std::string>()> productNames;  // the account's, in its order
  // The window's two remaining-redial counters follow "DIALRETRY" at once.
  std::function<void(int)> setRemainingRedials;
};

class CMyPropertyPage6 : public SettingsPage {
  Q_OBJECT
 public:
  enum Control {
    kRedialRows = 1111,
    kDelete = 1112,
    kRedialSize = 1113,
    kClearRedial = 1115,
    kDialRetry = 1177,
    kProductGroup = 1063,
    kAutoRadio = 1070,
    kSelectedRadio = 1071,
    kAskRadio = 1072,
    kProductList = 1073,
  };

  explicit CMyPropertyPage6(DialingPageParts parts, QWidget* parent = nullptr);
  QString caption() const override;

 protected:
  void Load() override;
  bool Store() override;

 private:
  void DeleteSelectedRows();
  void FillRedialRows();
  void ShowProductRules();
  int CheckedMethod() const;

  DialingPageParts parts_;
  DialingPageValues values_;
  QTreeWidget* rows_;
  RangeSpinBox* size_;
  QCheckBox* clear_;
  QComboBox* retry_;
  QGroupBox* productGroup_;
  QRadioButton* methods_[3];
  QComboBox* products_;
};

}  // namespace qv
