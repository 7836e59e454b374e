// network_wizard.h  the network setup wizard: welcome, connection test, network detection,
// completion. Finish stores the network type; Cancel stores none.
#pragma once

#include <QWizard>
#include <functional>

namespace qv {

class ConnectionTestService;
class NetworkDetectionEngine;
class Profile;
class VoiceEngine;
class ConnectionTestPage;
class NetworkDetectionPage;

// What a caller of the wizard hands it.
struct NetworkWizardParts {
  const Profile* profile = nullptr;
  // The voice engine, or null without one; asked only when a test or detection starts, so
  // an engine that is built on first use can be handed in unbuilt.
  std::function<VoiceEngine*()> voice;
};

// Runs the wizard modally over `parent` (may be null). True when it ended with Finish
// ("NETWORK TYPE" and "ORG NETWORK TYPE" were written).
bool RunNetworkSetupWizard(QWidget* parent, const NetworkWizardParts& parts);

class NetworkWizard : public QWizard {
  Q_OBJECT
 public:
  enum PageId { kWelcomePage, kTestPage, kDetectionPage, kCompletePage };

  // `help` opens the wizard's help page (none when empty).
  NetworkWizard(ConnectionTestService& service, NetworkDetectionEngine& engine,
                const Profile& profile, std::function<void()> help, QWidget* parent = nullptr);
  ~NetworkWizard() override;

  // The wizard's network type: the detected one, or the radio the user chose.
  int networkType() const { return networkType_; }
  void setNetworkType(int type) { networkType_ = type; }

 public slots:
  void accept() override;
  // Escape and the close box wait for a running test or detection.
  void reject() override;

 protected:
  bool validateCurrentPage() override;
  void showEvent(QShowEvent* event) override;

 private:
  void PageChanged(int id);
  bool Busy() const;

  const Profile& profile_;
  ConnectionTestPage* testPage_ = nullptr;
  NetworkDetectionPage* detectionPage_ = nullptr;
  int shownPage_ = -1;
  int networkType_ = 0;
};

}  // namespace qv
