// voice_engine.h  the one adapter around the voice engine library: it owns the engine
// instance, the service client and the host list, signs in, chooses the gatekeepers, hands
// the engine the Profile's network and audio settings and offers the thin call operations.
// Every operation is a no-op (reporting success where it reports anything) without an
// engine instance.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "calling/call_engine.h"
#include "calling/engine_instance.h"
#include "calling/voice_engine_events.h"
#include "platform/message_box.h"
#include "service/host_list.h"
#include "service/sign_in_sequence.h"

namespace qv {

class Profile;
class ServiceClient;

// The service part of a sign-in (RunServiceSignIn unless a test replaces it).
using ServiceSignInStep =
    std::function<int(ServiceClient&, HostList&, MessageBoxes&, const SignInDetails&)>;

class VoiceEngine final : public CallEngine {
 public:
  struct Parts {
    const Profile* profile = nullptr;
    MessageBoxes* boxes = nullptr;
    std::unique_ptr<EngineInstanceSource> engineSource;  // null: the engine library
    std::unique_ptr<ServiceClient> serviceClient;         // null: a client of the profile
    ServiceSignInStep serviceSignIn;                      // empty: RunServiceSignIn
    std::string hostFilePath;                             // empty: "data/qvhost.cfg"
  };

  // Create: the engine instance with the event callback, initialised (on its own thread,
  // ready by the first operation that needs it); the service client; the host list.
  explicit VoiceEngine(Parts parts);
  // Delete: the service client, then Shutdown and stCloseTarq.
  ~VoiceEngine() override;
  VoiceEngine(const VoiceEngine&) = delete;
  VoiceEngine& operator=(const VoiceEngine&) = delete;

  int SignIn(int locationIndex, const std::string& hostText, const std::string& userId,
             const std::string& password);
  void SelectGatekeepers();
  void ApplyNetworkSettings();
  void ApplyAudioSettings(void* ownerWindow, int checkDevices);
  void SetCallWaiting(bool on);
  int GetCallState() const { return call_.callState; }

  std::uint16_t GetPlayVolume();
  std::uint16_t GetRecordVolume();
  void SetPlayVolume(std::uint16_t volume);
  void SetRecordVolume(std::uint16_t volume);
  // `name` holds 260 bytes; it is left as it was without an engine.
  void PlayDeviceName(std::uint32_t id, char* name);
  void RecordDeviceName(std::uint32_t id, char* name);
  void StartRecording();
  void StopRecording();
  void PauseCheckPhoneState(int pause);
  void PlayKeyTone(char key);
  void PlayEnding(bool busy);
  void AnswerCall(int answer);
  void HangUp();
  // The host after `hostText` in the host list (after the last, the first; unknown text,
  // the first), written back and selected; false for an empty list.
  bool NextHost(std::string& hostText);
  // Starts the engine's network-type detection against detector `index` of the service
  // configuration; false without an engine, a service client or such a detector.
  bool StartNetworkDetection(int index);
  // True while the detection runs; then `type` is the engine's answer (5, none classified,
  // when there is no engine).
  bool NetworkDetectionRunning(int& type);

  bool signedIn() const { return signedIn_; }
  HostList& hosts() { return hosts_; }
  std::string serviceUserId() const;
  std::string serviceHost() const;
  int gatekeeperIndex(GatekeeperKind kind) const;
  // The device pack's status hook (device packs live with the main window).
  void SetDevicePackNotifier(std::function<void(int)> notify) { devicePack_ = std::move(notify); }

  // CallEngine.
  CTarqWrapper* engine() override { return Engine(); }
  ServiceClient* serviceClient() override { return serviceClient_.get(); }
  CallSession& call() override { return call_; }
  void SetCallState(int state) override;
  bool GatekeeperFailed(GatekeeperKind kind) override;
  void MarkGatekeeperFailed(GatekeeperKind kind) override;
  void SwitchGatekeeper(GatekeeperKind kind, bool next) override;
  void NotifyDevicePack(int status) override;
  std::string AccountUserId() override { return accountUserId_; }
  std::string AccountPassword() override { return accountPassword_; }
  const std::uint32_t* CallStatisticsWords() override;
  void EmptyCallStatistics() override;

 private:
  struct Kind;
  static CTarqWrapper* StartEngine(EngineInstanceSource* source);
  // The instance, once started (waits for the start the first time).
  CTarqWrapper* Engine();
  Kind KindOf(GatekeeperKind kind);
  // Checks entries from `first` on; the index of the first that answers, or -1.
  int CheckFrom(GatekeeperKind kind, std::size_t first);
  // The engine gatekeepers from `first` on, checked the way the stored network type sends
  // SIP; when that is TCP and none answers, checked again over UDP, and when one answers
  // so, the UDP type is stored ("NETWORK TYPE") and kept in the engine.
  int CheckEngineGatekeepersFrom(std::size_t first, bool reflectorAnswered);
  bool CarriesSipOverTcp(int networkType) const;
  void HandToEngine(GatekeeperKind kind, std::uint32_t address, std::uint16_t port);
  void HandCurrentToEngine(GatekeeperKind kind);

  const Profile& profile_;
  MessageBoxes& boxes_;
  std::unique_ptr<EngineInstanceSource> engineSource_;
  std::future<CTarqWrapper*> starting_;
  CTarqWrapper* instance_ = nullptr;
  std::unique_ptr<ServiceClient> serviceClient_;
  ServiceSignInStep serviceSignIn_;
  HostList hosts_;
  std::function<void(int)> devicePack_;

  CallSession call_;
  std::uint16_t playVolume_ = 0;
  std::uint16_t recordVolume_ = 0;
  bool signedIn_ = false;
  std::string accountUserId_;
  std::string accountPassword_;
  int reflectorIndex_ = 0;
  int gatekeeperIndex_ = 0;
  bool reflectorFailed_ = false;
  bool reflectorAnswered_ = false;  // the last reflector check found one
  bool gatekeeperFailed_ = false;
  CallStatisticsRecord statisticsView_{};
};

}  // namespace qv
