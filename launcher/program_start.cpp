// program_start.cpp  posix_spawn from the launcher's folder, waitpid to see the end.
#include "program_start.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime_folder.h"

extern char** environ;

namespace qv::launcher {

std::string OwnFolder(const char* argv0) {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path;
  if (length > 0) {
    path.assign(self, static_cast<std::size_t>(length));
  } else if (char* resolved = ::realpath(argv0, nullptr)) {
    path = resolved;
    ::free(resolved);
  } else {
    path = argv0;
  }
  return ParentFolder(path);
}

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    if (::strcasecmp(argv[i], "/wait") != 0) arguments.emplace_back(argv[i]);
  return arguments;
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder, Streams streams) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawnattr_t attributes;
  if (::posix_spawnattr_init(&attributes) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  // Its own session, as a detached start always gave it: the terminal the launcher ran in
  // closing, or Ctrl+C there, does not end the program. Nothing blocked, SIGPIPE as default.
  sigset_t none, defaults;
  ::sigemptyset(&none);
  ::sigemptyset(&defaults);
  ::sigaddset(&defaults, SIGPIPE);
  int error = ::posix_spawnattr_setflags(
      &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (error == 0) error = ::posix_spawnattr_setsigmask(&attributes, &none);
  if (error == 0) error = ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  if (error == 0) error = ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  for (int fd = 0; streams == Streams::None && fd <= 2 && error == 0; ++fd)
    error = ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                               fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = -1;
  if (error == 0)
    error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return pid;
}

bool ProgramEnded(pid_t pid) {
  int status = 0;
  pid_t result;
  do {
    result = ::waitpid(pid, &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  return result != 0;
}

}  // namespace qv::launcher
