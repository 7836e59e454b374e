// engine_setup_fixture.cpp  the scripted engine, the trace folder and the wiring.
#include "engine_setup_fixture.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/trace_log.h"
#include "service/service_client.h"

namespace qv::testing {
namespace {

// Owns the scripted engine and returns the same object from each Create. Close only notes itself
// in the journal and deletes nothing, so a test can still read the recorded calls after the engine
// was closed. The object goes away with the source.
class ScriptedSource : public EngineInstanceSource {
 public:
  explicit ScriptedSource(SetupScriptedEngine* engine) : engine_(engine) {}
  ~ScriptedSource() override { delete engine_; }
  CTarqWrapper* Create() override { return engine_; }
  void Close() override {
    if (engine_->journal) engine_->journal->push_back("stCloseTarq");
  }

 private:
  SetupScriptedEngine* engine_;
};

// A null pointer from Create plays the machine on which no engine can be had.
class NoEngine : public EngineInstanceSource {
 public:
  CTarqWrapper* Create() override { return nullptr; }
  void Close() override {}
};

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

}  // namespace

std::uint32_t Address(const char* dotted) { return AddressToNumber(dotted); }

// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test. An empty prefix returns all the calls.
std::vector<std::string> SetupScriptedEngine::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  }
  return out;
}

// Like most of the setters below, it logs its name and hands back whatever Log returns. Arguments
// follow the name with single blanks between them, and tests match these texts, so changing a
// format breaks them.
std::int32_t SetupScriptedEngine::put_eventCallback(TarqEventCallback c) {
  callback = c;
  return Log("put_eventCallback");
}
// The type is kept as well as logged because check_tarqGateKeeper bases its answer on it.
std::int32_t SetupScriptedEngine::put_networkType(std::int32_t type) {
  networkType = type;
  return Log("put_networkType " + std::to_string(type));
}
std::int32_t SetupScriptedEngine::put_predefinedRTPPort(std::int32_t port) {
  return Log("put_predefinedRTPPort " + std::to_string(port));
}
// Copies 284 bytes at once, so the caller's record must be at least that long and may be gone
// afterwards.
std::int32_t SetupScriptedEngine::put_proxyInfo(const unsigned char* record) {
  proxyRecord.assign(record, record + 284);
  return Log("put_proxyInfo");
}
// Answers 0 whatever type was set before, and leaves no entry in the log.
std::int32_t SetupScriptedEngine::get_networkType(std::int32_t* type) {
  *type = 0;
  return 0;
}
// Returns 0 for an address listed as live and 1 for others. The port is logged but does not affect
// the answer.
std::int32_t SetupScriptedEngine::check_reflectorGateKeeper(std::uint32_t address,
                                                            std::uint16_t port) {
  Log("check_reflectorGateKeeper " + Hex(address) + " " + std::to_string(port));
  return liveReflectors.count(address) ? 0 : 1;
}
// A live gatekeeper answers under every network type. One listed as UDP only answers while the
// type is 0 or 1, so the same address succeeds with type 1 and fails with type 2. The order of
// put_networkType and this check therefore matters.
std::int32_t SetupScriptedEngine::check_tarqGateKeeper(std::uint32_t address, std::uint16_t port) {
  Log("check_tarqGateKeeper " + Hex(address) + " " + std::to_string(port));
  if (liveGatekeepers.count(address)) return 0;
  return udpOnlyGatekeepers.count(address) && networkType < 2 ? 0 : 1;
}
std::int32_t SetupScriptedEngine::put_reflectorGateKeeper(std::uint32_t address,
                                                          std::uint16_t port) {
  return Log("put_reflectorGateKeeper " + Hex(address) + " " + std::to_string(port));
}
std::int32_t SetupScriptedEngine::put_tarqGateKeeper(std::uint32_t address, std::uint16_t port) {
  return Log("put_tarqGateKeeper " + Hex(address) + " " + std::to_string(port));
}
std::int32_t SetupScriptedEngine::put_CallWait(std::int32_t on, std::int32_t reserved,
                                               std::int32_t port) {
  return Log("put_CallWait " + std::to_string(on) + " " + std::to_string(reserved) + " " +
             std::to_string(port));
}
std::int32_t SetupScriptedEngine::put_audioParams(std::int32_t a, std::int32_t b, std::int32_t c,
                                                  std::int32_t d, std::int32_t e) {
  return Log("put_audioParams " + std::to_string(a) + " " + std::to_string(b) + " " +
             std::to_string(c) + " " + std::to_string(d) + " " + std::to_string(e));
}
std::int32_t SetupScriptedEngine::put_networkBandwidth(std::int32_t a, std::int32_t b,
                                                       std::int32_t c) {
  return Log("put_networkBandwidth " + std::to_string(a) + " " + std::to_string(b) + " " +
             std::to_string(c));
}
// Reports the value the test has placed in the member. The setters below only log and do not
// change it, so reading after a put still gives the old volume.
std::int32_t SetupScriptedEngine::get_playVolume(std::uint16_t* v) {
  *v = playVolume;
  return Log("get_playVolume");
}
std::int32_t SetupScriptedEngine::get_recordVolume(std::uint16_t* v) {
  *v = recordVolume;
  return Log("get_recordVolume");
}
std::int32_t SetupScriptedEngine::put_playVolume(std::uint16_t v) {
  return Log("put_playVolume " + std::to_string(v));
}
std::int32_t SetupScriptedEngine::put_recordVolume(std::uint16_t v) {
  return Log("put_recordVolume " + std::to_string(v));
}
// The caller's buffer must hold 260 bytes. A longer name is cut to 259 characters and the
// terminator. The id is logged but does not choose the name.
std::int32_t SetupScriptedEngine::get_playDeviceName(std::uint32_t id, char* name) {
  std::snprintf(name, 260, "%s", playName.c_str());
  return Log("get_playDeviceName " + std::to_string(id));
}
std::int32_t SetupScriptedEngine::get_recordDeviceName(std::uint32_t id, char* name) {
  std::snprintf(name, 260, "%s", recordName.c_str());
  return Log("get_recordDeviceName " + std::to_string(id));
}
// A device problem shows in two ways: as 3 in the result and as the return value. The first
// argument is ignored and not logged.
std::int32_t SetupScriptedEngine::get_checkAudioDevice(void*, std::uint32_t playId,
                                                       std::uint32_t recordId,
                                                       std::uint32_t* result) {
  *result = deviceProblem ? 3 : 0;
  Log("get_checkAudioDevice " + std::to_string(playId) + " " + std::to_string(recordId));
  return deviceProblem;
}
std::int32_t SetupScriptedEngine::PauseCheckPhoneState(std::int32_t p) {
  return Log("PauseCheckPhoneState " + std::to_string(p));
}
std::int32_t SetupScriptedEngine::Answer(std::int32_t answer) {
  return Log("Answer " + std::to_string(answer));
}
// The key is appended to a string and must not be null.
std::int32_t SetupScriptedEngine::play_dialSound(const char* key) {
  return Log(std::string("play_dialSound ") + key);
}
std::int32_t SetupScriptedEngine::play_ending(const char* file, std::int32_t kind) {
  return Log(std::string("play_ending ") + file + " " + std::to_string(kind));
}
// A fixed answer that is not logged, so asking for the quality does not disturb comparisons of the
// call list.
std::int32_t SetupScriptedEngine::get_netQuality(std::int32_t* q) {
  *q = 4;
  return 0;
}

// Qt allows one application object per process and keeps references to argc and argv, so all of
// these are static. If an application already exists, app stays null and the existing object is
// returned. The one made here is never deleted and serves all later tests.
QCoreApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "engine_setup_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}

// The trace log is not told a path, so the working folder must be changed before it starts. The
// log folder and an empty trace file are made first, which lets Lines open the file even if
// nothing is ever written.
TraceFolder::TraceFolder() {
  previous_ = std::filesystem::current_path().string();
  QDir(dir_.path()).mkpath("log");
  QFile(dir_.filePath("log/trace.txt")).open(QIODevice::WriteOnly);
  std::filesystem::current_path(dir_.path().toStdString());
  TraceLogStart();
}

// Logging stops before the working folder is put back. That folder belongs to the whole process,
// so with nested objects the last one made must be the first to go.
TraceFolder::~TraceFolder() {
  TraceLogStop();
  std::filesystem::current_path(previous_);
}

std::vector<std::string> TraceFolder::Lines() const {
  std::ifstream file(dir_.filePath("log/trace.txt").toStdString());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    // A carriage return left by a CR LF line end would otherwise spoil comparisons with plain
    // text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "MM/DD hh:mm:ss " comes first.
    lines.push_back(line.size() > 15 ? line.substr(15) : line);
  }
  return lines;
}

EngineSetup::EngineSetup(bool withEngine) {
  VoiceEngine::Parts parts;
  parts.profile = &temp.profile;
  parts.boxes = &boxes;
  if (withEngine) {
    scripted = new SetupScriptedEngine;
    scripted->journal = &journal;
    parts.engineSource = std::make_unique<ScriptedSource>(scripted);
  } else {
    parts.engineSource = std::make_unique<NoEngine>();
  }
  parts.serviceSignIn = [this](ServiceClient& client, HostList&, MessageBoxes&,
                               const SignInDetails& details) {
    ++serviceSignIns;
    if (serviceResult) client.SetAccount(details.userId, details.password);
    return serviceResult;
  };
  parts.hostFilePath = temp.folder + "/no-such-qvhost.cfg";
  engine = std::make_unique<VoiceEngine>(std::move(parts));
  engine->engine();  // started: the journal is the test's alone from here
}

// Fills the configuration by making the calls an XML reader would make: the outer element first,
// then one section per server with its address and port inside. Reflectors go into "rgk" and
// gatekeepers into "tgk", each in the order given.
void EngineSetup::SetServers(const std::vector<ServerSpec>& reflectors,
                             const std::vector<ServerSpec>& gatekeepers) {
  ServiceConfig& config = engine->serviceClient()->config();
  config.OnStartElement("xml", "");
  auto add = [&config](const char* section, const ServerSpec& spec) {
    config.OnStartElement(section, "");
    config.OnElement("ip", spec.address, "");
    config.OnElement("port", std::to_string(spec.port), "");
    config.OnEndElement(section);
  };
  for (const ServerSpec& s : reflectors) add("rgk", s);
  for (const ServerSpec& s : gatekeepers) add("tgk", s);
}

// Feeds the host list in the same way, as a series of parser calls. Ids follow the order of the
// names and start at 1, so the second name gets id 2.
void EngineSetup::SetHosts(const std::vector<std::string>& names) {
  HostList& hosts = engine->hosts();
  hosts.OnStartElement("xml", "");
  int id = 1;
  for (const std::string& name : names) {
    hosts.OnStartElement("host", "");
    hosts.OnElement("id", std::to_string(id++), "");
    hosts.OnElement("name", name, "");
    hosts.OnEndElement("host");
  }
}

}  // namespace qv::testing
