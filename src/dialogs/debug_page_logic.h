// debug_page_logic.h  the Debug page without its widgets: the program's files with their
// versions and sizes, the log file, the updater folder, whether mail to support is offered.
#pragma once

#include <string>
#include <vector>

namespace qv {

class DesktopShell;
class MessageBoxes;
class Profile;

inline constexpr const char* kNoVersionText = "[None]";
// What a library of ours exports when its file name carries no version ("a.b.c.d").
inline constexpr const char* kVersionFunctionName = "GetLibraryFileVersion";

struct ProgramFileRow {
  std::string name;
  std::string version;  // "a.b.c.d", or "[None]"
  std::string size;     // bytes, decimal
};

// The executables of `folder`, then its shared libraries, each group by name.
std::vector<ProgramFileRow> ListProgramFiles(const std::string& folder);

// A shared library's version: from its versioned name (libx.so.4.1 → 4.1.0.0, following a
// link to its real file), else from its exported version function, else "[None]".
std::string SharedLibraryVersion(const std::string& path);

// "UPDATER PATH", where the program is installed.
std::string UpdaterFolder(const Profile& profile);
// Mail to support goes through the language's page, so it needs a numeric "LANGID".
bool SendMailAllowed(const Profile& profile);

// "log/trace.txt" beside the program's executable.
std::string LogFilePath(const std::string& programFolder);
// What the user reads when there is no log file to open.
std::string TracingOffMessage(const std::string& programFolder);
// Opens the log file in the desktop's viewer; without one, tells how to switch tracing on.
void OpenLogFile(const std::string& programFolder, DesktopShell& shell, MessageBoxes& boxes);
// Opens a folder in the desktop's file manager; an empty path does nothing.
void OpenFolder(const std::string& folder, DesktopShell& shell);

}  // namespace qv
