// qvkestu.cpp  the launcher: opens the starter, starts the program from its own folder with
// the arguments it was given, and waits (bounded) for the program to say it is up. It loads
// no Qt: its start is on the way to the program's first window.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/runtime_folder.h"
#include "program_start.h"
#include "starter_channel.h"

namespace {
constexpr auto kStartTimeout = std::chrono::seconds(60);
}  // namespace

int main(int argc, char* argv[]) {
  using qv::launcher::Claim;
  const std::string folder = qv::launcher::OwnFolder(argc > 0 ? argv[0] : "qvkestu");
  const std::string path = qv::RuntimeChannelPath(qv::kStarterChannelName);

  qv::launcher::StarterChannel starter;
  switch (starter.Listen(path)) {
    case Claim::Listening:
      break;
    case Claim::Taken:
      std::fprintf(stderr, "qvkestu: another launcher is starting the program\n");
      return 1;
    case Claim::Failed:
      if (path.empty())
        std::fprintf(stderr, "qvkestu: no runtime folder of this user's own to listen in\n");
      else
        std::fprintf(stderr, "qvkestu: cannot listen on %s\n", path.c_str());
      return 1;
  }
  const std::string program = folder + "/quorvinkestivane";
  const pid_t pid =
      qv::launcher::StartProgram(program, qv::launcher::ProgramArguments(argc, argv), folder);
  if (pid < 0) {
    std::fprintf(stderr, "qvkestu: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
  }
  // The program may end without signalling (another copy is running): stop waiting then.
  const auto deadline = qv::launcher::StarterChannel::Clock::now() + kStartTimeout;
  return starter.WaitForSignal(deadline, [pid] { return qv::launcher::ProgramEnded(pid); }) ? 0 : 2;
}
