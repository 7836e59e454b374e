// engine_call_bench.cpp  what a call costs through our engine: Dial to connected (status
// 4) over repeated calls, CPU time of a 10-second connected call and the process's peak
// memory. Starts its own sipp gateway and sound server (demo/gateway/start). The usage
// text (--help) says how to run it; the two runs that compare like for like are
//
//   engine_call_bench            every phone with its default codecs, ours with the
//                                program's default audio settings ("BANDWIDTH" 1)
//   engine_call_bench --g711     every phone offering PCMU only, 20 ms packets
//
// Next to it, baresip and linphonec place the same calls to the same gateway in the same
// run (their consoles driven through pipes; set-up = dial command to the line saying the
// call is established; CPU and peak memory from /proc). Besides the table, one line per
// figure and phone for scripts:
//   RESULT <figure> <client> <value> <unit> codec=<negotiated codec or -> bandwidth=<default|g711>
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
#include <functional>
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
std::string g_codec;  // from the last call's statistics record

// Bytes 40..81 of the statistics record: codec and transport, "PCMU/8000 udp".
std::string CodecOfStatistics(const std::uint32_t* words) {
  const char* text = reinterpret_cast<const char*>(words) + 40;
  const std::string codec(text, strnlen(text, 42));
  return codec.substr(0, codec.find(' '));
}

void OnEvent(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2) {
  if (event == qv::kTarqEventCallError) std::fprintf(stderr, "call error %u\n", value1);
  if (event == qv::kTarqEventTrace && value1 == 0 && std::getenv("QV_BENCH_TRACE")) {
    std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(value2));
  }
  if (event == qv::kTarqEventStatistics && value2 != 0) {
    std::lock_guard guard(g_lock);
    g_codec = CodecOfStatistics(reinterpret_cast<const std::uint32_t*>(value2));
    return;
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

// Our engine sets PulseAudio's buffer size in its process's environment; the other phones
// run with their own (or with what the user set before the bench started).
bool g_userSetSoundLatency = false;
constexpr const char* kSoundLatencyVariable = "PULSE_LATENCY_MSEC";

std::vector<std::string> ConsolePhoneEnvironment() {
  std::vector<std::string> entries;
  const std::string prefix = std::string(kSoundLatencyVariable) + "=";
  for (char** e = environ; *e; ++e) {
    if (!g_userSetSoundLatency && std::string(*e).rfind(prefix, 0) == 0) continue;
    entries.emplace_back(*e);
  }
  return entries;
}

// A command-line phone driven through its console: lines in, timestamped lines out.
class ConsolePhone {
 public:
  explicit ConsolePhone(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    std::vector<std::string> environment = ConsolePhoneEnvironment();
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::close(in[1]);
      ::close(out[0]);
      ::execvpe(args[0], args.data(), envp.data());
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
  std::size_t LineCount() {
    std::lock_guard guard(lock_);
    return lines_.size();
  }
  std::string Line(std::size_t index) {
    std::lock_guard guard(lock_);
    return index < lines_.size() ? lines_[index].second : std::string();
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

// Which codecs every phone offers.
enum class CodecMode { Default, G711 };

const char* ModeName(CodecMode mode) { return mode == CodecMode::G711 ? "g711" : "default"; }

// liblinphone's codec sections (ours and linphonec share the stack): PCMU on, every codec
// the stack enables by default off; codecs not named keep their default (off).
std::string PcmuOnlyCodecSections() {
  struct Codec { const char* mime; int rate, channels; bool enabled; };
  static constexpr Codec kCodecs[] = {
      {"PCMU", 8000, 1, true},   {"opus", 48000, 2, false}, {"speex", 16000, 1, false},
      {"speex", 8000, 1, false}, {"speex", 32000, 1, false}, {"PCMA", 8000, 1, false},
      {"GSM", 8000, 1, false},   {"G722", 8000, 1, false},  {"G729", 8000, 1, false}};
  std::ostringstream out;
  int index = 0;
  for (const Codec& c : kCodecs) {
    out << "[audio_codec_" << index++ << "]\nmime=" << c.mime << "\nrate=" << c.rate
        << "\nchannels=" << c.channels << "\nenabled=" << (c.enabled ? 1 : 0) << "\n";
  }
  return out.str();
}

struct Result {
  std::string client;  // as the one-table runner names it: ours, baresip, linphonec
  std::vector<double> setups;
  std::vector<double> cpus;  // per talk call
  double peakMb = 0;
  std::string codec = "-";
};

// What a console phone is told and what it answers, for the same calls as ours.
struct ConsoleScript {
  std::string client;
  std::string dial;
  std::string connected;
  std::string hangUp;
  std::string ended;
  std::string quit;
  // Asked during the warm-up call; gives the negotiated codec, or "" when the phone
  // cannot tell.
  std::function<std::string(ConsolePhone&, std::size_t&)> askCodec;
};

// A warm-up call, `calls` short calls timed from dial to connection, then `talkCalls`
// calls of `talkSeconds` each for the CPU time; peak memory at the end.
std::optional<Result> RunConsoleCalls(ConsolePhone& phone, std::size_t& seen,
                                      const ConsoleScript& script, int calls, int talkCalls,
                                      int talkSeconds) {
  auto call = [&](std::chrono::milliseconds talk, double* setupMs, std::string* codec) {
    const Clock::time_point dialled = Clock::now();
    phone.Send(script.dial);
    const auto connected = phone.WaitLine(script.connected, seen, 10s);
    if (!connected) return false;
    if (setupMs) *setupMs = std::chrono::duration<double, std::milli>(*connected - dialled).count();
    if (codec && script.askCodec) *codec = script.askCodec(phone, seen);
    std::this_thread::sleep_for(talk);
    phone.Send(script.hangUp);
    return phone.WaitLine(script.ended, seen, 10s).has_value();
  };
  Result result{script.client, {}, {}, 0, "-"};
  std::string codec;
  if (!call(500ms, nullptr, &codec)) return std::nullopt;
  if (!codec.empty()) result.codec = codec;
  for (int i = 0; i < calls; ++i) {
    double ms = 0;
    if (!call(100ms, &ms, nullptr)) return std::nullopt;
    result.setups.push_back(ms);
  }
  for (int i = 0; i < talkCalls; ++i) {
    const double before = ProcessCpuSeconds(phone.pid());
    if (!call(std::chrono::seconds(talkSeconds), nullptr, nullptr)) return std::nullopt;
    result.cpus.push_back(ProcessCpuSeconds(phone.pid()) - before);
  }
  result.peakMb = ProcessPeakMb(phone.pid());
  phone.Send(script.quit);
  return result;
}

// baresip with its console, ALSA through the PulseAudio plug-in; its usual codec modules,
// or G.711 alone with PCMU as the account's only codec.
std::optional<Result> RunBaresip(const std::filesystem::path& run, std::uint16_t gatewayPort,
                                 std::uint16_t localPort, CodecMode mode, int calls,
                                 int talkCalls, int talkSeconds) {
  namespace fs = std::filesystem;
  const fs::path folder = run / "baresip";
  fs::create_directories(folder);
  std::ofstream(folder / "config")
      << "poll_method epoll\nsip_listen 127.0.0.1:" << localPort
      << "\naudio_player alsa,pulse\naudio_source alsa,pulse\naudio_alert alsa,pulse\n"
         "module_path /usr/lib/baresip/modules\nmodule stdio.so\n"
      << (mode == CodecMode::G711 ? "" : "module opus.so\nmodule g722.so\n")
      << "module g711.so\nmodule alsa.so\nmodule_app account.so\nmodule_app menu.so\n";
  std::ofstream(folder / "accounts") << "<sip:demo@127.0.0.1>;auth_pass=demo1234;regint=0"
                                     << (mode == CodecMode::G711 ? ";audio_codecs=PCMU" : "")
                                     << "\n";
  ConsolePhone phone({"baresip", "-f", folder.string()});
  std::size_t seen = 0;
  if (!phone.ok() || !phone.WaitLine("baresip is ready", seen, 10s)) return std::nullopt;
  // "/audio_debug" prints " tx:   encode: PCMU 8000Hz/1ch ptime=20ms ...".
  auto askCodec = [](ConsolePhone& p, std::size_t& from) {
    p.Send("/audio_debug");
    if (!p.WaitLine("encode:", from, 3s)) return std::string();
    const std::string line = p.Line(from - 1);
    std::istringstream words(line.substr(line.find("encode:") + 7));
    std::string name, rate;
    words >> name >> rate;
    return name + "/" + rate.substr(0, rate.find("Hz"));
  };
  return RunConsoleCalls(phone, seen,
                         {"baresip", "/dial sip:4420123456@127.0.0.1:" + std::to_string(gatewayPort),
                          "Call established", "/hangup", "terminated", "/quit", askCodec},
                         calls, talkCalls, talkSeconds);
}

// linphonec (liblinphone's console phone) with its own configuration; it opens its SIP
// port only when told to ("ports sip"), as its network monitor never calls a loopback
// host reachable. It cannot show the negotiated codec: with PCMU its only codec, a call
// that connects uses PCMU, which "codec list" confirms.
std::optional<Result> RunLinphonec(const std::filesystem::path& run, std::uint16_t gatewayPort,
                                   std::uint16_t localPort, CodecMode mode, int calls,
                                   int talkCalls, int talkSeconds) {
  namespace fs = std::filesystem;
  const fs::path folder = run / "linphonec";
  fs::create_directories(folder);
  std::ofstream(folder / "linphonerc")
      << "[sip]\nsip_port=" << localPort + 1  // "ports sip" must change it to take effect
      << "\nsip_tcp_port=0\nsip_tls_port=0\nuse_ipv6=0\nipv6_migration_done=1\n"
         "contact=sip:demo@127.0.0.1\n[auth_info_0]\nusername=demo\npasswd=demo1234\n"
         "realm=qvcall\n[video]\ncapture=0\ndisplay=0\nautomatically_initiate=0\n"
         "[misc]\nmax_calls=1\n"
      << (mode == CodecMode::G711 ? PcmuOnlyCodecSections() : "");
  // Line-buffered: into a pipe its console would otherwise hold its lines back.
  ConsolePhone phone({"stdbuf", "-oL", "linphonec", "-c", (folder / "linphonerc").string()});
  std::size_t seen = 0;
  if (!phone.ok()) return std::nullopt;
  std::this_thread::sleep_for(1s);  // it prints no "ready" line
  phone.Send("ports sip " + std::to_string(localPort));
  if (!phone.WaitLine("Setting sip port", seen, 10s)) return std::nullopt;
  bool pcmuOnly = false;
  if (mode == CodecMode::G711) {
    // " 0: PCMU (8000) enabled", one line per codec, then the prompt.
    phone.Send("codec list");
    pcmuOnly = phone.WaitLine("PCMU (8000) enabled", seen, 5s).has_value();
    std::this_thread::sleep_for(200ms);
    for (std::size_t i = seen; i < phone.LineCount(); ++i) {
      const std::string line = phone.Line(i);
      if (line.find(") enabled") != std::string::npos) pcmuOnly = false;
    }
    seen = phone.LineCount();
  }
  auto askCodec = [pcmuOnly](ConsolePhone&, std::size_t&) {
    return pcmuOnly ? std::string("PCMU/8000") : std::string();
  };
  return RunConsoleCalls(phone, seen,
                         {"linphonec", "call sip:4420123456@127.0.0.1:" + std::to_string(gatewayPort),
                          " connected.", "terminate", " ended (", "quit", askCodec},
                         calls, talkCalls, talkSeconds);
}

double MedianCpu(const Result& r) { return Median(r.cpus); }

void PrintRow(const Result& r) {
  std::printf("| %s (%zu calls) | %s | %.1f | %.1f..%.1f | %.2f | %.1f |\n", r.client.c_str(),
              r.setups.size(), r.codec.c_str(), Median(r.setups),
              *std::min_element(r.setups.begin(), r.setups.end()),
              *std::max_element(r.setups.begin(), r.setups.end()), MedianCpu(r), r.peakMb);
}

void PrintResultLines(const Result& r, CodecMode mode) {
  const char* suffix = ModeName(mode);
  std::printf("RESULT engine_setup_ms %s %.1f ms codec=%s bandwidth=%s\n", r.client.c_str(),
              Median(r.setups), r.codec.c_str(), suffix);
  std::printf("RESULT engine_cpu_per_call_s %s %.3f s codec=%s bandwidth=%s\n", r.client.c_str(),
              MedianCpu(r), r.codec.c_str(), suffix);
  std::printf("RESULT engine_peak_rss_mb %s %.1f MB codec=%s bandwidth=%s\n", r.client.c_str(),
              r.peakMb, r.codec.c_str(), suffix);
}

void PrintUsage(const char* program) {
  std::printf(
      "usage: %s [--calls N] [--talk SECONDS] [--talk-calls N] [--port BASE] [--only-ours]\n"
      "          [--g711]\n"
      "  --calls N        calls timed from dial to connected, per phone (default 20)\n"
      "  --talk SECONDS   length of each connected call whose CPU time is taken (default 10)\n"
      "  --talk-calls N   such calls per phone; the median is reported (default 3)\n"
      "  --port BASE      first port of the gateway's set (default: free ports)\n"
      "  --only-ours      leave baresip and linphonec out\n"
      "  --g711           every phone offers PCMU only, 20 ms packets; without it every phone\n"
      "                   keeps its default codecs and ours the program's default audio\n"
      "                   settings (\"BANDWIDTH\" 1: 80 kbit/s, 40 ms packets)\n"
      "The comparison takes two runs, like for like:\n"
      "  %s\n"
      "  %s --g711\n"
      "Besides the table, one line per figure and phone (set-up: median; CPU: median of the\n"
      "talk calls; memory: peak):\n"
      "  RESULT <engine_setup_ms|engine_cpu_per_call_s|engine_peak_rss_mb> <ours|baresip|linphonec>\n"
      "         <value> <unit> codec=<negotiated codec or -> bandwidth=<default|g711>\n",
      program, program, program);
}

}  // namespace

int main(int argc, char** argv) {
  int calls = 20, talkSeconds = 10, talkCalls = 3, base = 0;
  bool withOthers = true;
  CodecMode mode = CodecMode::Default;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--calls" && i + 1 < argc) calls = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--talk" && i + 1 < argc) talkSeconds = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--talk-calls" && i + 1 < argc) talkCalls = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--port" && i + 1 < argc) base = std::atoi(argv[++i]);
    else if (arg == "--only-ours") withOthers = false;
    else if (arg == "--g711") mode = CodecMode::G711;
    else {
      PrintUsage(argv[0]);
      return arg == "--help" ? 0 : 2;
    }
  }
  g_userSetSoundLatency = std::getenv(kSoundLatencyVariable) != nullptr;
  namespace fs = std::filesystem;
  const fs::path run = fs::temp_directory_path() / ("qv-bench-" + std::to_string(::getpid()));
  // Without --port the gateway takes free ports of its own choosing.
  const std::string ports = base > 0 ? " -p " + std::to_string(base) + " -s " +
                                           std::to_string(base + 400)
                                     : std::string();
  const std::string start =
      std::string(QV_GATEWAY_DIR) + "/start -d " + run.string() + ports + " >/dev/null";
  const std::string stop = std::string(QV_GATEWAY_DIR) + "/stop -d " + run.string();
  if (std::system(start.c_str()) != 0) {
    std::fprintf(stderr, "the gateway did not start\n");
    return 1;
  }
  const std::string env = (run / "gateway.env").string();
  ::setenv("PULSE_SERVER", EnvValue(env, "PULSE_SERVER").c_str(), 1);
  ::setenv("QV_ENGINE_DIR", (run / "engine").c_str(), 1);
  const auto port = static_cast<std::uint16_t>(std::atoi(EnvValue(env, "QV_GATEWAY_PORT").c_str()));
  base = port;  // the console phones listen above the gateway's set
  if (mode == CodecMode::G711) {
    fs::create_directories(run / "engine");
    std::ofstream(run / "engine" / "engine.rc") << PcmuOnlyCodecSections();
  }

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
  // The audio settings the program hands the engine with a fresh profile: "AUDIO QUALITY
  // AUTO" 1 with "BANDWIDTH" 1; for G.711 the manual settings at their defaults ("AUDIO
  // DELAY" 0, "SILENCE SUPPRESSION" 1, one 20 ms frame per packet). No echo suppression,
  // no dynamic delay.
  if (mode == CodecMode::G711) {
    engine->put_audioParams(0, 1, 1, 0, 0);
  } else {
    engine->put_networkBandwidth(1, 0, 0);
  }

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

  Result ours{"ours", {}, {}, 0, "-"};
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
    ours.setups.push_back(ms);
  }
  bool talked = !ours.setups.empty();
  for (int i = 0; talked && i < talkCalls; ++i) {
    const double cpuBefore = CpuSeconds();
    talked = call(std::chrono::seconds(talkSeconds), nullptr);
    ours.cpus.push_back(CpuSeconds() - cpuBefore);
  }
  {
    std::lock_guard guard(g_lock);
    if (!g_codec.empty()) ours.codec = g_codec;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  ours.peakMb = usage.ru_maxrss / 1024.0;

  engine->Shutdown();
  if (auto close = reinterpret_cast<qv::StCloseTarqFunction>(::dlsym(handle, qv::kStCloseTarqSymbol))) {
    close();
  }
  std::optional<Result> baresip, linphonec;
  if (talked && withOthers) {
    baresip = RunBaresip(run, port, static_cast<std::uint16_t>(base + 300), mode, calls, talkCalls,
                         talkSeconds);
    linphonec = RunLinphonec(run, port, static_cast<std::uint16_t>(base + 302), mode, calls,
                             talkCalls, talkSeconds);
  }
  std::system(stop.c_str());
  fs::remove_all(run);
  if (!talked) return 1;

  std::printf("codecs: %s\n", mode == CodecMode::G711 ? "PCMU only, 20 ms packets (--g711)"
                                                      : "each phone's default (\"BANDWIDTH\" 1 for ours)");
  std::printf("| client | codec | set-up median ms | set-up min..max ms | CPU s per %d s call (median of %d) | peak RSS MB |\n",
              talkSeconds, talkCalls);
  std::printf("|---|---|---|---|---|---|\n");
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
    std::printf("ours / %s: set-up %.2f, CPU %.2f, peak RSS %.2f\n", r.client.c_str(),
                Median(ours.setups) / Median(r.setups), MedianCpu(ours) / MedianCpu(r),
                ours.peakMb / r.peakMb);
  }
  PrintResultLines(ours, mode);
  for (const auto* other : {&baresip, &linphonec}) {
    if (*other) PrintResultLines(**other, mode);
  }
  return 0;
}
