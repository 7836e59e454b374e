// main.cpp  qvctl: asks a running program to dial, tells its state, and speaks the
// manager's requests over the control socket.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "control/manager_messages.h"
#include "control_client.h"
#include "launcher/program_start.h"
#include "launcher_run.h"
#include "platform/runtime_folder.h"
#include "tel_link_module.h"

namespace {

// Set by the signal handler and polled by Listen between receives. A volatile sig_atomic_t is what
// a handler may portably write.
volatile std::sig_atomic_t g_stop = 0;

void StopOnSignal(int) { g_stop = 1; }

struct Options {
  std::string socketPath;
  int timeoutMs = 10000;
  // When nothing answers: the launcher that starts the program (empty: fail at once).
  std::string launcher;
  std::string ownFolder;  // where the launcher and the tel: link module lie
};

// The launcher waits until the program has started, at most a minute.
constexpr int kLauncherTimeoutMs = 70 * 1000;

// Returns 2, so that callers can return it directly as the exit code and scripts can tell a wrong
// command line from a failed request, which gives 1.
int Usage() {
  std::cerr << "usage: qvctl [--socket PATH] [--timeout SECONDS] [--start | --launcher PATH] COMMAND\n"
               "  --start                       when the program is not running, start it\n"
               "                                through its launcher (qvkestu beside qvctl)\n"
               "  dial CODE NUMBER              dial NUMBER in country CODE (1 to 3 digits)\n"
               "  dial tel:+NUMBER              dial a tel: link (as a desktop link handler)\n"
               "  state                         print idle, busy or signed out (which fails)\n"
               "  pause | resume | hello | balance | hangup | release\n"
               "                                a manager request; prints the reply\n"
               "  register [--balance] [--callwait]\n"
               "                                register as the manager and print what the\n"
               "                                program sends until it closes or qvctl stops\n"
               "  key CHAR KIND                 a handset key (KIND 0 press, 1 clear, 2 silent)\n"
               "  installed KIND [NAME]         a pack was installed (KIND skin, language,\n"
               "                                device, or 0, 1, 2)\n";
  return 2;
}

int Fail(const std::string& reason) {
  std::cerr << "qvctl: " << reason << '\n';
  return 1;
}

// Empty text counts as not digits, so callers need no separate check for it.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id, which differs between qvctl processes running at the same time. State queries,
// manager requests and registration carry it.
std::uint32_t OwnWord() { return static_cast<std::uint32_t>(::getpid()); }

class Session {
 public:
  explicit Session(const Options& options) : options_(options) {}

  bool Open() {
    std::string reason;
    if (client_.Connect(options_.socketPath, options_.timeoutMs, reason)) return true;
    if (options_.launcher.empty() || !StartProgram(reason)) {
      Fail(reason);
      return false;
    }
    // The program listens from its start; the launcher returns once it has started.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.timeoutMs);
    while (!client_.Connect(options_.socketPath, options_.timeoutMs, reason)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        Fail("the program was started but " + reason);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
  }

  // A dial request: the program says whether it dials, keeps the number until sign-in, or
  // is busy with another call or prompt.
  int Dial(const qv::ControlFrame& frame) {
    if (!Open()) return 1;
    if (!client_.Send(frame)) return Fail("could not send the request");
    qv::ControlFrame answer;
    std::string reason;
    // The first frame to arrive is taken as the answer; unlike Ask, this does not skip over
    // others.
    if (client_.Receive(options_.timeoutMs, answer, reason) != qvctl::ControlClient::Received::kFrame)
      return Fail(reason);
    // Printed before the code is checked, so that an unexpected frame is shown too.
    std::cout << qv::DescribeControlFrame(answer) << std::endl;
    if (answer.code != qv::kControlDialAnswer) return Fail("unexpected answer");
    switch (qv::GetWord(answer.data, 4)) {
      case qv::kDialStarted:
      // A number kept until sign-in counts as success, so exit code 0 does not prove that a call
      // has begun.
      case qv::kDialKept:
        return 0;
      case qv::kDialBusy:
        return Fail("the program is busy (a call or a prompt is open): nothing was dialled");
      default:
        return Fail("the program did not dial");
    }
  }

  // Waits for no answer: exit code 0 says that the frame was written, not that the program acted
  // on it.
  int SendOnly(const qv::ControlFrame& frame) {
    if (!Open()) return 1;
    if (!client_.Send(frame)) return Fail("could not send the request");
    return 0;
  }

  // Prints every frame until the one with `replyCode`.
  int Ask(const qv::ControlFrame& frame, std::uint32_t replyCode) {
    if (!Open()) return 1;
    if (!client_.Send(frame)) return Fail("could not send the request");
    // Each pass allows the full timeout again, so other frames arriving before the reply extend
    // the total wait.
    while (true) {
      qv::ControlFrame received;
      std::string reason;
      if (client_.Receive(options_.timeoutMs, received, reason) !=
          qvctl::ControlClient::Received::kFrame)
        return Fail(reason);
      std::cout << qv::DescribeControlFrame(received) << std::endl;
      // Scripts wait for a signed-in program with "until qvctl state": signed out fails.
      if (received.code == qv::kControlSignedOut ||
          (received.code == qv::kControlStateReply &&
           qv::GetWord(received.data, 4) == qv::kStateSignedOut))
        return Fail("nobody is signed in");
      // Must follow the signed-out check: for the state command a signed-out reply also carries
      // replyCode, and would otherwise end with 0.
      if (received.code == replyCode) return 0;
    }
  }

  // Prints every frame until the program closes the connection or a signal arrives.
  int Listen(const qv::ControlFrame& frame) {
    if (!Open()) return 1;
    if (!client_.Send(frame)) return Fail("could not send the request");
    while (!g_stop) {
      qv::ControlFrame received;
      std::string reason;
      // Waiting only 200 ms at a time lets the loop look at g_stop about five times a second. A
      // timeout here is therefore normal and just starts the next pass.
      switch (client_.Receive(200, received, reason)) {
        case qvctl::ControlClient::Received::kFrame:
          std::cout << qv::DescribeControlFrame(received) << std::endl;
          if (received.code == qv::kControlSignedOut) return Fail("nobody is signed in");
          break;
        case qvctl::ControlClient::Received::kTimeout:
          break;
        // The program closing the connection is the expected end here and gives 0, whereas Dial
        // and Ask report it as a failure.
        case qvctl::ControlClient::Received::kClosed:
          std::cout << "closed" << std::endl;
          return 0;
        case qvctl::ControlClient::Received::kRefused:
          return Fail(reason);
      }
    }
    return 0;
  }

 private:
  bool StartProgram(std::string& reason) {
    // Another launcher busy starting it (two links clicked at once) is as good, so only a
    // launcher that cannot be run or never returns counts.
    if (qvctl::RunLauncher(options_.launcher, options_.ownFolder, kLauncherTimeoutMs)) return true;
    reason = "the program is not running and " + options_.launcher + " could not start it";
    return false;
  }

  Options options_;
  qvctl::ControlClient client_;
};

struct ManagerCommand {
  const char* name;
  std::uint32_t code;
};

// Run sends these through Ask without arguments. A new entry works only if its reply code is the
// request code plus kManagerReplyOffset, and it must be added to the usage text separately.
constexpr ManagerCommand kManagerCommands[] = {
    {"pause", qv::kManagerPause},   {"resume", qv::kManagerResume},
    {"hello", qv::kManagerHello},   {"balance", qv::kManagerBalanceQuery},
    {"hangup", qv::kManagerHangUp}, {"release", qv::kManagerRelease},
};

// Word and digit mean the same: "language" and "1" both give 1. Callers must check for -1 before
// narrowing the result, since as a std::uint8_t it would become 255.
int PackKind(std::string_view text) {
  if (text == "skin" || text == "0") return 0;
  if (text == "language" || text == "1") return 1;
  if (text == "device" || text == "2") return 2;
  return -1;
}

int Run(const Options& options, std::span<char*> args) {
  const std::string_view command = args[0];
  const std::size_t count = args.size() - 1;
  Session session(options);

  if (command == "dial" && count == 1) {
    std::string reason;
    const auto destination = qvctl::SplitTelLinkWithModule(options.ownFolder, args[1], reason);
    if (!destination) return Fail(reason);
    return session.Dial(qv::EncodeDialRequest(destination->countryCode, destination->number));
  }
  if (command == "dial") {
    if (count != 2) return Usage();
    const std::string_view code = args[1], number = args[2];
    if (!AllDigits(code) || code.size() > 3) return Fail("the country code is 1 to 3 digits");
    if (number.empty() || number.size() > 64) return Fail("the number is 1 to 64 characters");
    return session.Dial(qv::EncodeDialRequest(code, number));
  }
  if (command == "state") {
    if (count != 0) return Usage();
    return session.Ask(qv::EncodeStateQuery(OwnWord()), qv::kControlStateReply);
  }
  for (const ManagerCommand& manager : kManagerCommands) {
    if (command != manager.name) continue;
    if (count != 0) return Usage();
    return session.Ask(qv::EncodeManagerRequest(manager.code, OwnWord()),
                       manager.code + qv::kManagerReplyOffset);
  }
  if (command == "register") {
    bool balance = false, callWaiting = false;
    for (std::size_t i = 1; i <= count; ++i) {
      if (std::strcmp(args[i], "--balance") == 0) balance = true;
      else if (std::strcmp(args[i], "--callwait") == 0) callWaiting = true;
      else return Usage();
    }
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    return session.Listen(qv::EncodeRegister(OwnWord(), balance, callWaiting));
  }
  if (command == "key") {
    if (count != 2) return Usage();
    const std::string_view key = args[1], kind = args[2];
    if (key.size() != 1) return Fail("the key is one character");
    if (kind != "0" && kind != "1" && kind != "2") return Fail("the key kind is 0, 1 or 2");
    return session.SendOnly(qv::EncodeHandsetKey(key[0], static_cast<std::uint8_t>(kind[0] - '0')));
  }
  if (command == "installed") {
    if (count < 1 || count > 2) return Usage();
    const int kind = PackKind(args[1]);
    if (kind < 0) return Fail("the pack kind is skin, language or device");
    const std::string_view name = count == 2 ? std::string_view(args[2]) : std::string_view();
    if (name.size() > 255) return Fail("the pack name is too long");
    return session.SendOnly(qv::EncodePackInstalled(static_cast<std::uint8_t>(kind), name));
  }
  std::cerr << "qvctl: unknown command " << command << '\n';
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  options.ownFolder = qv::launcher::OwnFolder(argv[0]);
  int at = 1;
  for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at) {
    const std::string_view option = argv[at];
    if (option == "--start") {
      options.launcher = options.ownFolder + "/qvkestu";
      continue;
    }
    if (at + 1 >= argc) return Usage();
    if (option == "--launcher") {
      options.launcher = argv[++at];
    } else if (option == "--socket") {
      options.socketPath = argv[++at];
    } else if (option == "--timeout") {
      const std::string_view value = argv[++at];
      if (!AllDigits(value) || value.size() > 5) return Usage();
      options.timeoutMs = std::atoi(argv[at]) * 1000;
    } else {
      return Usage();
    }
  }
  if (at >= argc) return Usage();
  if (options.socketPath.empty()) {
    options.socketPath = qv::RuntimeChannelPath(qv::kControlSocketName);
    if (options.socketPath.empty()) return Fail("no private runtime folder for the control socket");
  }
  return Run(options, std::span<char*>(argv + at, static_cast<std::size_t>(argc - at)));
}
