// voice_engine_sign_in.h  the sign-in dialog's backend: the voice engine's sign-in and
// its network detection over the configuration's detector list.
#pragma once

#include <functional>

#include "app/main_window_controller.h"
#include "app/sign_in_flow.h"
#include "calling/voice_engine.h"

namespace qv {

class VoiceEngineSignIn : public SignInBackend {
 public:
  // `voice` gives the pass's engine, built on its first use (it may take a while to start).
  explicit VoiceEngineSignIn(std::function<VoiceEngine&()> voice) : voice_(std::move(voice)) {}

  bool CanDetectNetwork() const override;
  int DetectorCount() const override;
  bool StartNetworkCheck(int index) override;
  bool NetworkCheckRunning(int& type) override;
  void ApplyNetworkSettings() override { voice_().ApplyNetworkSettings(); }
  int SignIn(int site, const std::string& host, const std::string& user,
             const std::string& password) override {
    return voice_().SignIn(site, host, user, password);
  }
  std::string CurrentHost() const override { return voice_().serviceHost(); }

 private:
  std::function<VoiceEngine&()> voice_;
};

// The main window's and the record window's view of the same engine.
class VoiceEngineWindowLink : public MainWindowEngine {
 public:
  explicit VoiceEngineWindowLink(VoiceEngine& voice) : voice_(voice) {}
  void ApplyNetworkSettings() override { voice_.ApplyNetworkSettings(); }
  void ApplyAudioSettings(int checkDevices) override {
    voice_.ApplyAudioSettings(nullptr, checkDevices);
  }
  std::uint16_t GetPlayVolume() override { return voice_.GetPlayVolume(); }
  std::uint16_t GetRecordVolume() override { return voice_.GetRecordVolume(); }
  void SetPlayVolume(std::uint16_t volume) override { voice_.SetPlayVolume(volume); }
  void SetRecordVolume(std::uint16_t volume) override { voice_.SetRecordVolume(volume); }
  void PlayKeyTone(char key) override { voice_.PlayKeyTone(key); }
  void HangUp() override { voice_.HangUp(); }
  void SetCallWaiting(bool on) override { voice_.SetCallWaiting(on); }
  int NetQuality() override;

 private:
  VoiceEngine& voice_;
};

}  // namespace qv
