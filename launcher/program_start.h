// program_start.h  finding, starting and watching the program the launcher starts.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qv::launcher {

// The folder the launcher's own file lies in (links resolved); `argv0` when the system
// cannot say.
std::string OwnFolder(const char* argv0);

// The launcher's arguments for the program: all but "/wait" (in any case), which the log-on
// entry adds for the launcher itself.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

// Ours: the program inherits our standard streams; None: they are /dev/null (a program
// that outlives its starter must not hold open the output a caller reads to its end).
enum class Streams { Ours, None };

// Starts `program` with `arguments` in `folder`, in a session of its own, with our
// environment and `streams`.
// The process id, or -1 (errno set) when it could not be started.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder, Streams streams = Streams::Ours);

// True once the started program has ended (it is reaped then).
bool ProgramEnded(pid_t pid);

}  // namespace qv::launcher
