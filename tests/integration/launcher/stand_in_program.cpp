// stand_in_program.cpp  stands in for the program the launcher starts: notes how it was
// started in "started.txt" of its working folder, then does what QV_STAND_IN says:
//   end             ends at once without a word
//   signal          signals as the program does, then stays until released
//   wait            stays silent until released
//   say             sends QV_STAND_IN_TEXT on the starter socket and ends
//   crowd           opens many connections that say nothing, then signals and stays
//   as-nobody       sends the signal from user "nobody" (needs root) and ends
#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/local_channel.h"
#include "platform/runtime_folder.h"
#include "platform/socket_claim.h"

namespace {

std::string StarterPath() {
  return qv::RuntimeChannelPath(qv::kStarterChannelName);
}

// A connection to the starter socket, or -1.
int Connect(const std::string& path = StarterPath()) {
  sockaddr_un address{};
  if (!qv::LocalSocketAddress(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

bool Say(const std::string& text, const std::string& path = StarterPath()) {
  const int fd = Connect(path);
  if (fd < 0) return false;
  const bool sent = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return sent;
}

// Until the test closes its end of the "hold" pipe in the install folder.
void StayUntilReleased() {
  const int hold = ::open("hold", O_RDONLY | O_CLOEXEC);
  char byte;
  while (hold >= 0 && ::read(hold, &byte, 1) > 0) {
  }
}

// The folders and the socket opened to all, so only the peer check can keep "nobody" out.
bool SayAsNobody() {
  const std::string path = StarterPath();
  const std::string folder = qv::ParentFolder(path);
  ::chmod(qv::ParentFolder(folder).c_str(), 0711);
  ::chmod(folder.c_str(), 0711);
  ::chmod(path.c_str(), 0666);
  const pid_t child = ::fork();
  if (child == 0) {
    const bool dropped =
        ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
    if (!dropped) ::_exit(1);
    // The launcher may drop a stranger before the words are written: being connected is
    // what counts, the write may meet a closed socket.
    ::signal(SIGPIPE, SIG_IGN);
    const int fd = Connect(path);
    if (fd < 0) ::_exit(1);
    const char text[] = "started\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, text, sizeof text - 1);
    ::_exit(0);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (FILE* notes = std::fopen("started.txt", "a")) {
    std::fprintf(notes, "start %d\n", static_cast<int>(::getpid()));
    if (char* folder = ::getcwd(nullptr, 0)) {
      std::fprintf(notes, "folder %s\n", folder);
      std::free(folder);
    }
    std::fprintf(notes, "session %s\n", ::getsid(0) == ::getpid() ? "own" : "shared");
    for (int i = 1; i < argc; ++i) std::fprintf(notes, "argument [%s]\n", argv[i]);
    std::fclose(notes);
  }
  const char* plan = std::getenv("QV_STAND_IN");
  const std::string what = plan ? plan : "end";
  if (what == "signal") {
    if (!qv::SignalStarter()) return 3;
    StayUntilReleased();
  } else if (what == "wait") {
    StayUntilReleased();
  } else if (what == "say") {
    const char* text = std::getenv("QV_STAND_IN_TEXT");
    if (!Say(text ? text : "")) return 3;
  } else if (what == "crowd") {
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i) silent.push_back(Connect());
    if (!qv::SignalStarter()) return 3;
    StayUntilReleased();
  } else if (what == "as-nobody") {
    if (!SayAsNobody()) return 3;
    if (FILE* notes = std::fopen("started.txt", "a")) {
      std::fprintf(notes, "nobody sent\n");
      std::fclose(notes);
    }
  }
  return 0;
}
