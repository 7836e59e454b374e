// engine_call_bench.cpp  what a call costs through our engine: Dial to connected (status
// 4) over repeated calls, CPU time of a 10-second connected call and the process's peak
// memory. Starts its own sipp gateway and sound server (demo/gateway/start).
//
//   engine_call_bench [--calls N] [--talk SECONDS] [--port BASE] [--only-ours]
//
// Next to it, baresip and linphonec place the same calls to the same gateway in the same
// run (their consoles driven through pipes; set-up = dial command to the line saying the
// call is established; CPU and peak memory from /proc).
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calling/ctarq_wrapper.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::mutex g_lock;
std::condition_variable g_changed;
std::vector<std::uint32_t> g_statuses;
Clock::time_point g_connectedAt;

void OnEvent(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2) {
  if (event == qv::kTarqEventCallError) std::fprintf(stderr, "call error %u\n", value1);
  if (event == qv::kTarqEventTrace && value1 == 0 && std::getenv("QV_BENCH_TRACE")) {
    std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(value2));
  }
  if (event != qv::kTarqEventCallStatus) return;
  std::lock_guard guard(g_lock);
  if (value1 == 4) g_connectedAt = Clock::now();
  g_statuses.push_back(value1);
  g_changed.notify_all();
}

bool WaitStatus(std::uint32_t status, std::chrono::milliseconds timeout) {
  std::unique_lock lock(g_lock);
  return g_changed.wait_for(lock, timeout, [&] {
    return std::find(g_statuses.begin(), g_statuses.end(), status) != g_statuses.end();
  });
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string EnvValue(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// A command-line phone driven through its console: lines in, timestamped lines out.
class ConsolePhone {
 public:
  explicit ConsolePhone(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::close(in[1]);
      ::close(out[0]);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    reader_ = std::thread([this, fd = out[0]] {
      std::string line;
      char c;
      while (::read(fd, &c, 1) == 1) {
        if (c != '\n') {
          line += c;
          continue;
        }
        std::lock_guard guard(lock_);
        lines_.push_back({Clock::now(), line});
        line.clear();
        changed_.notify_all();
      }
      ::close(fd);
    });
  }
  ~ConsolePhone() {
    if (input_ >= 0) ::close(input_);
    if (pid_ > 0) {
      for (int i = 0; i < 30 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(100ms);
      }
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) reader_.join();
  }
  ConsolePhone(const ConsolePhone&) = delete;
  ConsolePhone& operator=(const ConsolePhone&) = delete;

  bool ok() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = ::write(input_, text.data(), text.size());
  }
  // The time of the first line from `from` on that contains `part`; `from` moves past it.
  std::optional<Clock::time_point> WaitLine(const std::string& part, std::size_t& from,
                                            std::chrono::milliseconds timeout) {
    std::unique_lock lock(lock_);
    std::optional<Clock::time_point> at;
    changed_.wait_for(lock, timeout, [&] {
      for (; from < lines_.size(); ++from) {
        if (lines_[from].second.find(part) != std::string::npos) {
          at = lines_[from].first;
          ++from;
          return true;
        }
      }
      return false;
    });
    return at;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  std::thread reader_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::pair<Clock::time_point, std::string>> lines_;
};

// CPU seconds (user + system) of a process so far, from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
    if (i == 15) break;
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Peak resident memory of a process so far, in MB.
double ProcessPeakMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

struct Result {
  std::string client;
  std::vector<double> setups;
  double cpu = 0;
  double peakMb = 0;
};

// What a console phone is told and what it answers, for the same calls as ours.
struct ConsoleScript {
  std::string client;
  std::string dial;
  std::string connected;
  std::string hangUp;
  std::string ended;
  std::string quit;
};

// A warm-up call, `calls` short calls timed from dial to connection, then one call of
// `talkSeconds` for the CPU time; peak memory at the end.
std::optional<Result> RunConsoleCalls(ConsolePhone& phone, std::size_t& seen,
                                      const ConsoleScript& script, int calls, int talkSeconds) {
  auto call = [&](std::chrono::milliseconds talk, double* setupMs) {
    const Clock::time_point dialled = Clock::now();
    phone.Send(script.dial);
    const auto connected = phone.WaitLine(script.connected, seen, 10s);
    if (!connected) return false;
    if (setupMs) *setupMs = std::chrono::duration<double, std::milli>(*connected - dialled).count();
    std::this_thread::sleep_for(talk);
    phone.Send(script.hangUp);
    return phone.WaitLine(script.ended, seen, 10s).has_value();
  };
  Result result{script.client, {}, 0, 0};
  if (!call(200ms, nullptr)) return std::nullopt;
  for (int i = 0; i < calls; ++i) {
    double ms = 0;
    if (!call(100ms, &ms)) return std::nullopt;
    result.setups.push_back(ms);
  }
  const double before = ProcessCpuSeconds(phone.pid());
  if (!call(std::chrono::seconds(talkSeconds), nullptr)) return std::nullopt;
  result.cpu = ProcessCpuSeconds(phone.pid()) - before;
  result.peakMb = ProcessPeakMb(phone.pid());
  phone.Send(script.quit);
  return result;
}

// baresip with its console, ALSA through the PulseAudio plug-in, G.711 only.
std::optional<Result> RunBaresip(const std::filesystem::path& run, std::uint16_t gatewayPort,
                                 std::uint16_t localPort, int calls, int talkSeconds) {
  namespace fs = std::filesystem;
  const fs::path folder = run / "baresip";
  fs::create_directories(folder);
  std::ofstream(folder / "config")
      << "poll_method epoll\nsip_listen 127.0.0.1:" << localPort
      << "\naudio_player alsa,pulse\naudio_source alsa,pulse\naudio_alert alsa,pulse\n"
         "module_path /usr/lib/baresip/modules\nmodule stdio.so\nmodule g711.so\n"
         "module alsa.so\nmodule_app account.so\nmodule_app menu.so\n";
  std::ofstream(folder / "accounts") << "<sip:demo@127.0.0.1>;auth_pass=demo1234;regint=0\n";
  ConsolePhone phone({"baresip", "-f", folder.string()});
  std::size_t seen = 0;
  if (!phone.ok() || !phone.WaitLine("baresip is ready", seen, 10s)) return std::nullopt;
  return RunConsoleCalls(phone, seen,
                         {"baresip", "/dial sip:4420123456@127.0.0.1:" + std::to_string(gatewayPort),
                          "Call established", "/hangup", "terminated", "/quit"},
                         calls, talkSeconds);
}

// linphonec (liblinphone's console phone) with its own configuration; it opens its SIP
// port only when told to ("ports sip"), as its network monitor never calls a loopback
// host reachable.
std::optional<Result> RunLinphonec(const std::filesystem::path& run, std::uint16_t gatewayPort,
                                   std::uint16_t localPort, int calls, int talkSeconds) {
  namespace fs = std::filesystem;
  const fs::path folder = run / "linphonec";
  fs::create_directories(folder);
  std::ofstream(folder / "linphonerc")
      << "[sip]\nsip_port=" << localPort + 1  // "ports sip" must change it to take effect
      << "\nsip_tcp_port=0\nsip_tls_port=0\nuse_ipv6=0\nipv6_migration_done=1\n"
         "contact=sip:demo@127.0.0.1\n[auth_info_0]\nusername=demo\npasswd=demo1234\n"
         "realm=qvcall\n[video]\ncapture=0\ndisplay=0\nautomatically_initiate=0\n"
         "[misc]\nmax_calls=1\n";
  // Line-buffered: into a pipe its console would otherwise hold its lines back.
  ConsolePhone phone({"stdbuf", "-oL", "linphonec", "-c", (folder / "linphonerc").string()});
  std::size_t seen = 0;
  if (!phone.ok()) return std::nullopt;
  std::this_thread::sleep_for(1s);  // it prints no "ready" line
  phone.Send("ports sip " + std::to_string(localPort));
  if (!phone.WaitLine("Setting sip port", seen, 10s)) return std::nullopt;
  return RunConsoleCalls(phone, seen,
                         {"linphonec", "call sip:4420123456@127.0.0.1:" + std::to_string(gatewayPort),
                          " connected.", "terminate", " ended (", "quit"},
                         calls, talkSeconds);
}

void PrintRow(const Result& r) {
  std::printf("| %s (%zu calls) | %.1f | %.1f..%.1f | %.2f | %.1f |\n", r.client.c_str(),
              r.setups.size(), Median(r.setups),
              *std::min_element(r.setups.begin(), r.setups.end()),
              *std::max_element(r.setups.begin(), r.setups.end()), r.cpu, r.peakMb);
}

}  // namespace

int main(int argc, char** argv) {
  int calls = 20, talkSeconds = 10, base = 27000;
  bool withOthers = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--calls" && i + 1 < argc) calls = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--talk" && i + 1 < argc) talkSeconds = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--port" && i + 1 < argc) base = std::atoi(argv[++i]);
    else if (arg == "--only-ours") withOthers = false;
    else {
      std::printf("usage: %s [--calls N] [--talk SECONDS] [--port BASE] [--only-ours]\n", argv[0]);
      return arg == "--help" ? 0 : 2;
    }
  }
  namespace fs = std::filesystem;
  const fs::path run = fs::temp_directory_path() / ("qv-bench-" + std::to_string(::getpid()));
  const std::string start = std::string(QV_GATEWAY_DIR) + "/start -d " + run.string() +
                            " -p " + std::to_string(base) + " -s " + std::to_string(base + 400) +
                            " >/dev/null";
  const std::string stop = std::string(QV_GATEWAY_DIR) + "/stop -d " + run.string();
  if (std::system(start.c_str()) != 0) {
    std::fprintf(stderr, "the gateway did not start\n");
    return 1;
  }
  const std::string env = (run / "gateway.env").string();
  ::setenv("PULSE_SERVER", EnvValue(env, "PULSE_SERVER").c_str(), 1);
  ::setenv("QV_ENGINE_DIR", (run / "engine").c_str(), 1);
  const auto port = static_cast<std::uint16_t>(std::atoi(EnvValue(env, "QV_GATEWAY_PORT").c_str()));

  const std::string library = std::string(QV_STAGE_DIR) + "/" + qv::kEngineLibraryName;
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto create = handle ? reinterpret_cast<qv::StCreateTarqFunction>(
                             ::dlsym(handle, qv::kStCreateTarqSymbol))
                       : nullptr;
  qv::CTarqWrapper* engine = nullptr;
  if (!create || create(&engine) != 0 || !engine) {
    std::fprintf(stderr, "cannot load %s\n", library.c_str());
    std::system(stop.c_str());
    return 1;
  }
  engine->put_eventCallback(&OnEvent);
  engine->Initialize();
  engine->put_networkType(0);
  engine->put_tarqGateKeeper(0x7f000001, port);

  auto call = [&](std::chrono::milliseconds talk, double* setupMs) {
    {
      std::lock_guard guard(g_lock);
      g_statuses.clear();
    }
    engine->put_billingInfo("demo", "demo1234", 100001);
    const Clock::time_point dialled = Clock::now();
    engine->Dial("4420123456", 0, 1);
    if (!WaitStatus(4, 10s)) return false;
    if (setupMs) {
      std::lock_guard guard(g_lock);
      *setupMs = std::chrono::duration<double, std::milli>(g_connectedAt - dialled).count();
    }
    std::this_thread::sleep_for(talk);
    engine->Hangup();
    return WaitStatus(1, 10s);
  };

  std::vector<double> setups;
  call(200ms, nullptr);  // warm-up: sound server streams, codecs
  for (int i = 0; i < calls; ++i) {
    double ms = 0;
    if (!call(100ms, &ms)) {
      std::lock_guard guard(g_lock);
      std::string seen;
      for (std::uint32_t status : g_statuses) seen += " " + std::to_string(status);
      std::fprintf(stderr, "call %d did not complete; statuses:%s\n", i + 1, seen.c_str());
      break;
    }
    setups.push_back(ms);
  }
  const double cpuBefore = CpuSeconds();
  const bool talked = call(std::chrono::seconds(talkSeconds), nullptr);
  const double cpuCall = CpuSeconds() - cpuBefore;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);

  engine->Shutdown();
  if (auto close = reinterpret_cast<qv::StCloseTarqFunction>(::dlsym(handle, qv::kStCloseTarqSymbol))) {
    close();
  }
  std::optional<Result> baresip, linphonec;
  if (!setups.empty() && talked && withOthers) {
    baresip = RunBaresip(run, port, static_cast<std::uint16_t>(base + 300), calls, talkSeconds);
    linphonec = RunLinphonec(run, port, static_cast<std::uint16_t>(base + 302), calls, talkSeconds);
  }
  std::system(stop.c_str());
  fs::remove_all(run);
  if (setups.empty() || !talked) return 1;

  const Result ours{"qvusvscp", setups, cpuCall, usage.ru_maxrss / 1024.0};
  std::printf("| client | set-up median ms | set-up min..max ms | CPU s per %d s call | peak RSS MB |\n",
              talkSeconds);
  std::printf("|---|---|---|---|---|\n");
  PrintRow(ours);
  for (const auto* other : {&baresip, &linphonec}) {
    if (*other) PrintRow(**other);
  }
  std::printf("\n");
  if (withOthers && !baresip) std::printf("baresip did not complete its calls\n");
  if (withOthers && !linphonec) std::printf("linphonec did not complete its calls\n");
  for (const auto* other : {&baresip, &linphonec}) {
    if (!*other) continue;
    const Result& r = **other;
    std::printf("qvusvscp / %s: set-up %.2f, CPU %.2f, peak RSS %.2f\n", r.client.c_str(),
                Median(ours.setups) / Median(r.setups), ours.cpu / r.cpu, ours.peakMb / r.peakMb);
  }
  return 0;
}
