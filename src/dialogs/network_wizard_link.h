// network_wizard_link.h  the network wizard's view of the voice engine: its service
// client's test request, its host list, and the engine's detection over the detector list.
#pragma once

#include <functional>

#include "dialogs/connection_test.h"
#include "dialogs/network_detection.h"

namespace qv {

class VoiceEngine;

class VoiceEngineWizardLink : public ConnectionTestService, public NetworkDetectionEngine {
 public:
  // `voice` gives the engine when there is one (it may be built on first use).
  explicit VoiceEngineWizardLink(std::function<VoiceEngine*()> voice) : voice_(std::move(voice)) {}

  bool CanTest() override;
  int TestConnection(const std::string& host, int builtIn, int secure, void* context,
                     RequestProgress progress) override;
  bool NextHost(std::string& host) override;

  bool CanDetect() override;
  bool StartDetection(int index) override;
  bool DetectionRunning(int& type) override;

 private:
  std::function<VoiceEngine*()> voice_;
};

}  // namespace qv
