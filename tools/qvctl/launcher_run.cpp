// launcher_run.cpp  the launcher started as the launcher starts the program, with no
// streams of ours, and waited for with a bound.
#include "launcher_run.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "launcher/program_start.h"

namespace qvctl {

bool RunLauncher(const std::string& launcher, const std::string& folder, int timeoutMs) {
  using qv::launcher::ProgramEnded;
  const pid_t pid = qv::launcher::StartProgram(launcher, {}, folder, qv::launcher::Streams::None);
  if (pid < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ProgramEnded(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace qvctl
