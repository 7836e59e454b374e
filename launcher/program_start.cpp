// program_start.cpp  posix_spawn from the launcher's folder, waitpid to see the end.
#include "program_start.h"

#include <limits.h>
#include <spawn.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    if (::strcasecmp(argv[i], "/wait") != 0) arguments.emplace_back(argv[i]);
  return arguments;
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  pid_t pid = -1;
  int error = ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (error == 0)
    error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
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
