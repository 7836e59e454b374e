// engine_setup_fixture.h  a VoiceEngine over a scripted engine, a Profile in a temporary
// folder, recorded message boxes and the trace log switched on in that folder.
#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calling/voice_engine.h"
#include "unit/calling/lists_test_profile.h"

namespace qv::testing {

// Answers gatekeeper checks from a set of live addresses and writes down every call.
class SetupScriptedEngine : public CTarqWrapper {
 public:
  std::vector<std::string> calls;
  std::set<std::uint32_t> liveReflectors, liveGatekeepers;
  // Gatekeepers that answer only while the network type sends SIP over UDP (0 or 1).
  std::set<std::uint32_t> udpOnlyGatekeepers;
  std::int32_t networkType = 0;  // the last put_networkType
  std::vector<unsigned char> proxyRecord;
  std::string playName = "Speaker", recordName = "Microphone";
  std::int32_t deviceProblem = 0;
  std::uint16_t playVolume = 1234, recordVolume = 4321;
  TarqEventCallback callback = nullptr;
  std::vector<std::string>* journal = nullptr;  // outlives the engine: also gets every call

  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

  std::int32_t put_eventCallback(TarqEventCallback c) override;
  std::int32_t Initialize() override { return Log("Initialize"); }
  std::int32_t Shutdown() override { return Log("Shutdown"); }
  std::int32_t put_networkType(std::int32_t type) override;
  std::int32_t put_predefinedRTPPort(std::int32_t port) override;
  std::int32_t put_proxyInfo(const unsigned char* record) override;
  std::int32_t check_networkType(std::uint32_t, std::uint32_t, std::uint16_t) override { return 0; }
  std::int32_t get_networkType(std::int32_t* type) override;
  std::int32_t check_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) override;
  std::int32_t check_tarqGateKeeper(std::uint32_t address, std::uint16_t port) override;
  std::int32_t put_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) override;
  std::int32_t put_tarqGateKeeper(std::uint32_t address, std::uint16_t port) override;
  std::int32_t put_CallWait(std::int32_t on, std::int32_t reserved, std::int32_t port) override;
  std::int32_t put_audioParams(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t) override;
  std::int32_t put_networkBandwidth(std::int32_t, std::int32_t, std::int32_t) override;
  std::int32_t get_playVolume(std::uint16_t* v) override;
  std::int32_t get_recordVolume(std::uint16_t* v) override;
  std::int32_t put_playVolume(std::uint16_t v) override;
  std::int32_t put_recordVolume(std::uint16_t v) override;
  std::int32_t get_playDeviceName(std::uint32_t id, char* name) override;
  std::int32_t get_recordDeviceName(std::uint32_t id, char* name) override;
  std::int32_t get_checkAudioDevice(void*, std::uint32_t playId, std::uint32_t recordId,
                                    std::uint32_t* result) override;
  std::int32_t RecordStart() override { return Log("RecordStart"); }
  std::int32_t RecordStop() override { return Log("RecordStop"); }
  std::int32_t PauseCheckPhoneState(std::int32_t p) override;
  std::int32_t put_billingInfo(const char*, const char*, std::int32_t) override { return 0; }
  std::int32_t Dial(const char*, std::int32_t, std::int32_t) override { return 0; }
  std::int32_t Answer(std::int32_t answer) override;
  std::int32_t Hangup() override { return Log("Hangup"); }
  std::int32_t play_dialSound(const char* key) override;
  std::int32_t play_ending(const char* file, std::int32_t kind) override;
  std::int32_t get_netQuality(std::int32_t* q) override;
  std::int32_t get_billingInfo(std::uint32_t*, std::uint32_t*, char*, std::uint32_t*,
                               char*) override {
    return 0;
  }

 private:
  std::int32_t Log(const std::string& call) {
    calls.push_back(call);
    if (journal) journal->push_back(call);
    return 0;
  }
};

class RecordedBoxes : public MessageBoxes {
 public:
  std::vector<std::string> shown;  // "caption|text"
  MessageBoxAnswer Show(const std::string& text, const std::string& caption, MessageBoxButtons,
                        MessageBoxIcon) override {
    shown.push_back(caption + "|" + text);
    return MessageBoxAnswer::Ok;
  }
};

// A QCoreApplication for posted events (one per process).
QCoreApplication& TestApplication();

// Switches the trace log on in a temporary working folder for the fixture's life.
class TraceFolder {
 public:
  TraceFolder();
  ~TraceFolder();
  std::vector<std::string> Lines() const;  // without the timestamps

 private:
  QTemporaryDir dir_;
  std::string previous_;
};

struct ServerSpec {
  const char* address;
  std::uint16_t port;
};

struct EngineSetup {
  TraceFolder trace;
  TempProfile temp;
  RecordedBoxes boxes;
  std::vector<std::string> journal;  // the engine's calls and stCloseTarq, kept after Delete
  SetupScriptedEngine* scripted = nullptr;  // owned by the engine source
  int serviceSignIns = 0;
  int serviceResult = 1;
  std::unique_ptr<VoiceEngine> engine;

  // `withEngine` false: the library gave no instance.
  explicit EngineSetup(bool withEngine = true);
  void SetServers(const std::vector<ServerSpec>& reflectors,
                  const std::vector<ServerSpec>& gatekeepers);
  void SetHosts(const std::vector<std::string>& names);
};

std::uint32_t Address(const char* dotted);

}  // namespace qv::testing
