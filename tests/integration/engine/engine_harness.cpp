// engine_harness.cpp  dlopen, the env file and the event log for the engine tests.
#include "engine_harness.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include "../../fixtures/gateway_env.h"

namespace qv::testing {

// Loads the engine into the test process, records what it reports and starts the SIP peers it
// talks to. Events flow one way: the engine calls Callback on its own threads, which appends to
// one process-wide list under a mutex, and tests wait on that list or read copies of it.
// LoadedEngine clears the list, so it holds the events of the latest engine. Peers are child
// processes on ports picked just before the fork, and their owners signal and reap them on
// destruction. Ports of the shared gateway come from the file that QV_GATEWAY_ENV names, which
// must be set first.
EventRecorder& EventRecorder::Instance() {
  static EventRecorder recorder;
  return recorder;
}

// What value2 points to depends on the event: an array of words for statistics, a C string for a
// trace or an offered call. The content is copied here, so a RecordedEvent never refers to the
// engine's memory after the callback returns.
void EventRecorder::Callback(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2) {
  RecordedEvent recorded{event, value1, {}, {}};
  if (event == kTarqEventStatistics && value2) {
    const auto* words = reinterpret_cast<const std::uint32_t*>(value2);
    recorded.statistics.assign(words, words + kCallStatisticsWords);
  }
  // An incoming-call event with value1 0 withdraws an offer, so its value2 is not read as text.
  if ((event == kTarqEventTrace || (event == kTarqEventIncomingCall && value1 == 1)) && value2) {
    recorded.text = reinterpret_cast<const char*>(value2);
  }
  EventRecorder& self = Instance();
  {
    // The inner block releases the lock before notify_all, so a woken waiter does not at once
    // block on it.
    std::lock_guard guard(self.lock_);
    self.events_.push_back(std::move(recorded));
  }
  self.changed_.notify_all();
}

void EventRecorder::Clear() {
  std::lock_guard guard(lock_);
  events_.clear();
}

// Returns a copy, so callers can loop over it without the lock while engine threads keep
// appending.
std::vector<RecordedEvent> EventRecorder::Events() {
  std::lock_guard guard(lock_);
  return events_;
}

// `done` runs with lock_ held and must use only the vector it is given: calling Events() or
// Statuses() from it would lock the same non-recursive mutex again. It is also tested before the
// first wait, so events already recorded count.
bool EventRecorder::WaitFor(const std::function<bool(const std::vector<RecordedEvent>&)>& done,
                            std::chrono::milliseconds timeout) {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, timeout, [&] { return done(events_); });
}

// Searches everything since the last Clear, so a status that arrived earlier satisfies it at once.
// Call Clear first to wait for a second occurrence.
bool EventRecorder::WaitForStatus(std::uint32_t status, std::chrono::milliseconds timeout) {
  return WaitFor(
      [status](const std::vector<RecordedEvent>& events) {
        for (const auto& e : events) {
          if (e.event == kTarqEventCallStatus && e.value1 == status) return true;
        }
        return false;
      },
      timeout);
}

std::vector<std::uint32_t> EventRecorder::Statuses() {
  std::vector<std::uint32_t> out;
  for (const auto& e : Events()) {
    if (e.event == kTarqEventCallStatus) out.push_back(e.value1);
  }
  return out;
}

std::uint32_t EventRecorder::FirstError() {
  for (const auto& e : Events()) {
    if (e.event == kTarqEventCallError) return e.value1;
  }
  return 0;
}

bool EventRecorder::TraceContains(const std::string& part) {
  for (const auto& e : Events()) {
    if (e.event == kTarqEventTrace && e.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// Checks the variable and the file first, so a run without the gateway fails with a clear message
// instead of somewhere inside the reader.
std::map<std::string, std::string> GatewayEnvironment() {
  const char* path = std::getenv("QV_GATEWAY_ENV");
  if (!path) throw std::runtime_error("QV_GATEWAY_ENV is not set: run through ctest");
  if (!std::ifstream(path)) throw std::runtime_error(std::string("no gateway env file ") + path);
  return testing::ReadGatewayEnvironment();
}

// A name absent from the file throws std::out_of_range from at(), and text that is no number
// throws from stoi.
std::uint16_t GatewayPort(const std::string& name) {
  return static_cast<std::uint16_t>(std::stoi(GatewayEnvironment().at(name)));
}

std::uint16_t UnusedUdpPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  // Zero-initialising leaves sin_port 0, which asks the kernel to choose a free port; getsockname
  // then tells which one it chose.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Changes this process's environment, replacing any inherited value, so the tests call it before
// they create the engine.
void UseGatewaySound() {
  const std::string pulse = GatewayEnvironment().at("PULSE_SERVER");
  ::setenv("PULSE_SERVER", pulse.c_str(), 1);
}

std::string PlayingStreams() {
  // The variable is set for this one command, so pactl asks the peers' server even if
  // UseGatewaySound was not called.
  const std::string command =
      "PULSE_SERVER='" + GatewayEnvironment().at("PULSE_SERVER") + "' pactl list short sink-inputs";
  std::string text;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) text += line;
    ::pclose(pipe);
  }
  return text;
}

// Looks at least once, even with a zero timeout, then about every 100 ms.
bool SomethingPlays(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    if (!PlayingStreams().empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

// Looks at the history, not the present state: it stays true after the offer is withdrawn, until
// the recorder is cleared.
bool CallOffered(const std::vector<RecordedEvent>& events) {
  for (const auto& e : events) {
    if (e.event == kTarqEventIncomingCall && e.value1 == 1) return true;
  }
  return false;
}

bool OfferWithdrawn(const std::vector<RecordedEvent>& events) {
  for (const auto& e : events) {
    if (e.event == kTarqEventIncomingCall && e.value1 == 0) return true;
  }
  return false;
}

SippCaller::SippCaller(std::uint16_t enginePort, const std::string& scenarioFile) {
  // demo/gateway/start copies the scenarios beside the env file it writes.
  const char* envFile = std::getenv("QV_GATEWAY_ENV");
  if (!envFile) throw std::runtime_error("QV_GATEWAY_ENV is not set: run through ctest");
  const std::string scenario =
      (std::filesystem::path(envFile).parent_path() / scenarioFile).string();
  const std::string target = "127.0.0.1:" + std::to_string(enginePort);
  // SIP and media each get a port of their own, so callers do not collide with each other or with
  // the engine.
  const std::string local = std::to_string(UnusedUdpPort());
  const std::string media = std::to_string(UnusedUdpPort());
  // The argument strings are built before the fork, leaving the child only to redirect its output
  // and exec. If sipp cannot be run the child leaves with 127, which Wait returns; _exit skips the
  // exit handlers inherited from the test process.
  pid_ = ::fork();
  if (pid_ == 0) {
    // sipp repaints its screen on stdout.
    if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    ::execlp("sipp", "sipp", "-sf", scenario.c_str(), target.c_str(),
             "-i", "127.0.0.1", "-p", local.c_str(), "-mp", media.c_str(), "-m", "1", "-d", "2000",
             "-nostdin",
             "-timeout", "30", "-timeout_error", static_cast<char*>(nullptr));
    ::_exit(127);
  }
}

// After Wait pid_ is -1, so a caller already reaped is not signalled again and a reused process id
// is not hit.
SippCaller::~SippCaller() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  Wait();
}

// Blocks until sipp ends. The status can be collected once: a second call returns -1, as does an
// end by signal.
int SippCaller::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// argv points into the strings of `command`, which outlive the fork because the caller holds them.
// execvp needs the closing null pointer and a program name in argv[0], so `command` must not be
// empty.
PeerProcess::PeerProcess(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    // sipp repaints its screen on stdout.
    if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
}

PeerProcess::~PeerProcess() { Kill(); }

// Reaps the process as well, so a Wait after Kill returns -1 without blocking.
void PeerProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  Wait();
}

int PeerProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Probes by binding the port itself: a failed bind means a peer holds it. A successful probe is
// closed before the pause, so that the peer can take the port.
bool WaitUntilBound(std::uint16_t port, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool taken = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
    ::close(fd);
    if (taken) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

namespace {
std::string SipFixture(const std::string& name) {
  return std::string(QV_SIP_FIXTURES_DIR) + "/" + name;
}
}  // namespace

SippGateway::SippGateway(const std::string& scenario, const std::vector<std::string>& extra,
                         const std::string& address)
    : port_(UnusedUdpPort()) {
  std::vector<std::string> command = {
      "sipp", "-sf", SipFixture(scenario), "-i", address, "-p", std::to_string(port_),
      "-mi", address, "-mp", std::to_string(UnusedUdpPort()), "-rtp_echo", "-t", "u1",
      "-nostdin", "-m", "1", "-timeout", "40", "-aa"};
  // `extra` follows the defaults, so scenario-specific keys and settings are added without
  // touching the common options.
  command.insert(command.end(), extra.begin(), extra.end());
  // QV_TEST_SIPP_TRACE=PREFIX keeps each gateway's messages in PREFIX<port>.
  if (const char* trace = std::getenv("QV_TEST_SIPP_TRACE")) {
    command.insert(command.end(),
                   {"-trace_msg", "-message_file", std::string(trace) + std::to_string(port_)});
  }
  process_ = std::make_unique<PeerProcess>(command);
  // Once the constructor returns, sipp holds the port and the engine can be pointed at port(). If
  // this throws, the already built process_ is destroyed, which kills sipp.
  if (!WaitUntilBound(port_, std::chrono::seconds(5))) {
    throw std::runtime_error("sipp did not start with " + scenario);
  }
}

// The returned object owns the process: dropping it kills sipp, so keep it and call Wait to learn
// how the call went.
std::unique_ptr<PeerProcess> StartSippCaller(const std::string& scenario,
                                             std::uint16_t enginePort,
                                             const std::string& address) {
  return std::make_unique<PeerProcess>(std::vector<std::string>{
      "sipp", "-sf", SipFixture(scenario), "127.0.0.1:" + std::to_string(enginePort), "-i",
      address, "-p", std::to_string(UnusedUdpPort()), "-mi", address, "-mp",
      std::to_string(UnusedUdpPort()), "-m", "1", "-nostdin", "-timeout", "20",
      "-timeout_error"});
}

DigestProxy::DigestProxy(std::uint16_t farEndPort, const std::string& user,
                         const std::string& password) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running in parallel apart. Leftovers are removed first
  // because an old port file would be taken for the new proxy's. Two proxies in one process would
  // share this folder.
  folder_ = (fs::temp_directory_path() / ("qv-proxy-" + std::to_string(::getpid()))).string();
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  const std::string portFile = folder_ + "/port";
  const std::string log = folder_ + "/proxy.log";
  // The shell is there only to send output to the log. The script path arrives as $0 and its
  // options as $@, and exec replaces the shell with python3, so a kill reaches the proxy itself.
  process_ = std::make_unique<PeerProcess>(std::vector<std::string>{
      "sh", "-c", "exec python3 \"$0\" \"$@\" >\"" + log + "\" 2>&1",
      SipFixture("digest_proxy.py"), "--port-file", portFile, "--far-end",
      "127.0.0.1:" + std::to_string(farEndPort), "--user", user, "--password", password,
      "--lifetime", "60"});
  // The proxy chooses its port and writes it to the file. A missing or still empty file fails the
  // read and is tried again, up to 250 times 20 ms, about 5 s.
  for (int i = 0; i < 250 && port_ == 0; ++i) {
    std::ifstream file(portFile);
    int port = 0;
    if (file >> port) port_ = static_cast<std::uint16_t>(port);
    else std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (port_ == 0) throw std::runtime_error("the proxy did not start");
}

std::string DigestProxy::Log() const {
  std::ifstream file(folder_ + "/proxy.log");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

LoadedEngine::LoadedEngine(const std::string& engineRc) {
  namespace fs = std::filesystem;
  // Named by process id like the proxy's folder, so keep one engine at a time in a test process.
  folder_ = (fs::temp_directory_path() / ("qv-engine-" + std::to_string(::getpid()))).string();
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  // The temporary stream closes at the end of this statement, so engine.rc is complete on disk
  // before the library is loaded.
  std::ofstream(folder_ + "/engine.rc") << engineRc;
  ::setenv("QV_ENGINE_DIR", folder_.c_str(), 1);
  const std::string path = std::string(QV_STAGE_DIR) + "/" + kEngineLibraryName;
  // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a call; RTLD_LOCAL
  // keeps the library's symbols from serving libraries loaded later.
  library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) throw std::runtime_error(std::string("dlopen: ") + ::dlerror());
  auto create = reinterpret_cast<StCreateTarqFunction>(::dlsym(library_, kStCreateTarqSymbol));
  close_ = reinterpret_cast<StCloseTarqFunction>(::dlsym(library_, kStCloseTarqSymbol));
  // The order matters: create runs only once both entry points are found, and must then return 0
  // and fill engine_.
  if (!create || !close_ || create(&engine_) != 0 || !engine_) {
    throw std::runtime_error("the engine library has no usable entry points");
  }
  // Cleared before the callback is set, so events raised during Initialize are kept and those of
  // an earlier engine are gone.
  EventRecorder::Instance().Clear();
  engine_->put_eventCallback(&EventRecorder::Callback);
  engine_->Initialize();
}

LoadedEngine::~LoadedEngine() {
  // Shutdown goes through engine_, so it comes before the library's close function; the folder is
  // removed last.
  if (engine_) engine_->Shutdown();
  if (close_) close_();
  // The library stays mapped: liblinphone keeps process-wide state that does not unload.
  std::filesystem::remove_all(folder_);
}

}  // namespace qv::testing
