// network_page.h  the Network page: network type, its wizard, the voice port and the SOCKS
// proxy. The rules live in NetworkPageLogic; this binds them to widgets.
#pragma once

#include "dialogs/network_page_logic.h"
#include "dialogs/settings_page.h"
#include "dialogs/settings_page_parts.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class CMyPropertyPage3 : public SettingsPage {
  Q_OBJECT
 public:
  CMyPropertyPage3(const SettingsPageParts& parts, QWidget* parent = nullptr);
  QString caption() const override;

 protected:
  void Load() override;
  bool Store() override;

 private:
  void Show();
  void Read();
  void RunWizard();
  void SetPort(int port);

  SettingsPageParts parts_;
  NetworkPageLogic logic_;
  NetworkControls controls_;
  bool showing_ = false;

  QButtonGroup* types_;
  QPushButton* wizard_;
  QCheckBox* autoDetect_;
  QLineEdit* rtpPort_;
  QPushButton* randomPort_;
  QPushButton* defaultPort_;
  QGroupBox* proxyGroup_;
  QCheckBox* useProxy_;
  QCheckBox* qvSocks_;
  QComboBox* proxyType_;
  QLineEdit* server_;
  QLineEdit* port_;
  QLineEdit* userId_;
  QLineEdit* password_;
  QLabel* typeLabel_;
  QLabel* serverLabel_;
  QLabel* userIdLabel_;
  QLabel* portLabel_;
  QLabel* passwordLabel_;
};

}  // namespace qv
