// engine_call_bench.cpp  what a call costs through our engine: Dial to connected (status
// 4) over repeated calls, CPU time of a 10-second connected call and the process's peak
// memory. Starts its own sipp gateway and sound server (demo/gateway/start).
//
//   engine_call_bench [--calls N] [--talk SECONDS] [--port BASE]
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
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

void OnEvent(std::uint32_t event, std::uint32_t value1, std::uintptr_t) {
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

}  // namespace

int main(int argc, char** argv) {
  int calls = 20, talkSeconds = 10, base = 27000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--calls" && i + 1 < argc) calls = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--talk" && i + 1 < argc) talkSeconds = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--port" && i + 1 < argc) base = std::atoi(argv[++i]);
    else {
      std::printf("usage: %s [--calls N] [--talk SECONDS] [--port BASE]\n", argv[0]);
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
    engine->put_billingInfo("demo", "demo", 100001);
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
      std::fprintf(stderr, "call %d did not complete\n", i + 1);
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
  std::system(stop.c_str());
  fs::remove_all(run);

  if (setups.empty() || !talked) return 1;
  std::printf("| client | set-up median ms | set-up min..max ms | CPU s per %d s call | peak RSS MB |\n",
              talkSeconds);
  std::printf("|---|---|---|---|---|\n");
  std::printf("| qvusvscp (%zu calls) | %.1f | %.1f..%.1f | %.2f | %.1f |\n", setups.size(),
              Median(setups), *std::min_element(setups.begin(), setups.end()),
              *std::max_element(setups.begin(), setups.end()), cpuCall,
              usage.ru_maxrss / 1024.0);
  return 0;
}
