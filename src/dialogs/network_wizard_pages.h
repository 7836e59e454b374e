// network_wizard_pages.h  the connection test and detection pages: widgets only; the
// test and the detection themselves live in ConnectionTest and NetworkDetection.
#pragma once

#include <QWizardPage>
#include <array>
#include <memory>

#include "dialogs/connection_test.h"
#include "dialogs/network_detection.h"

// Declares the two wizard pages that do work. Each owns the object that runs its job and is itself
// the view that object draws on, so calls go down through Run and come back through the overridden
// view methods. The wizard reads busy() on both before it moves on or closes.
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace qv {

class NetworkWizard;

// Texts in the wizard's 11-pixel dialog font.
void UseWizardFont(QWidget* widget);

// The view base is private, so the view methods are reached through the ConnectionTestView
// reference given to the test, not through the page.
class ConnectionTestPage : public QWizardPage, private ConnectionTestView {
  Q_OBJECT
 public:
  ConnectionTestPage(ConnectionTestService& service, const Profile& profile);
  ~ConnectionTestPage() override;
  void initializePage() override;
  // Leaving the page keeps what the proxy fields hold.
  void Leave();
  bool busy() const { return test_->busy(); }

 private:
  void BeginBusy() override;
  void EndBusy() override;
  void ClearLines() override;
  void AddLine(const std::string& line) override;
  void SetProgress(int percent) override;
  void SetResultText(const std::string& text) override;
  void ShowResultText() override;
  void ShowList() override;
  void ShowProxyFields(const std::string& user, const std::string& password) override;
  void SetProxyFieldsVisible(bool visible);

  std::unique_ptr<ConnectionTest> test_;
  // Set on the first initializePage, never cleared.
  bool started_ = false;
  // The widgets are children of the page or of its group box, and Qt deletes them with it.
  QProgressBar* progress_ = nullptr;
  QPushButton* tryAgain_ = nullptr;
  QLabel* result_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QGroupBox* proxyGroup_ = nullptr;
  QLabel* idLabel_ = nullptr;
  QLabel* passwordLabel_ = nullptr;
  QLineEdit* id_ = nullptr;
  QLineEdit* password_ = nullptr;
};

class NetworkDetectionPage : public QWizardPage, private NetworkDetectionView {
  Q_OBJECT
 public:
  NetworkDetectionPage(NetworkDetectionEngine& engine, NetworkWizard& wizard);
  ~NetworkDetectionPage() override;
  void initializePage() override;
  bool busy() const { return detection_->busy(); }

 private:
  void BeginBusy() override;
  void SetProgress(int percent) override;
  void EndBusy(int type) override;
  void RunDetection();

  // Must outlive the page's work; picked and detected types are written to it.
  NetworkWizard& wizard_;
  std::unique_ptr<NetworkDetection> detection_;
  bool started_ = false;
  QProgressBar* progress_ = nullptr;
  QPushButton* find_ = nullptr;
  QButtonGroup* radios_ = nullptr;
  QGroupBox* radioGroup_ = nullptr;
  // Indexed by network type, 0 to 5, like the ids in radios_.
  std::array<QRadioButton*, 6> radio_{};
};

}  // namespace qv
