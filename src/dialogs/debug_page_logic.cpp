// debug_page_logic.cpp  files are listed the way a support person asks for them: what runs,
// then what it loads, each with the version that was installed.
#include "dialogs/debug_page_logic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>

#include "base/string_table.h"
#include "platform/desktop_shell.h"
#include "platform/message_box.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Lists a folder's program files with versions and sizes, and opens the log file or a folder
// through the desktop shell. ListProgramFiles sorts the files into executables and libraries and
// has SharedLibraryVersion look up each library. That function tries the file name, then the name
// behind a link, then a function the library exports, and stops at the first version found. Names
// and exported text alike pass through FourPartVersion, so the versions share one form.
bool IsSharedLibraryName(const QString& name) {
  static const QRegularExpression pattern(R"(\.so(\.\d+)*$)");
  return pattern.match(name).hasMatch();
}

// Up to four numbers separated by dots, the missing ones 0; empty when `text` is not that.
std::string FourPartVersion(const QString& text) {
  static const QRegularExpression pattern(R"(^(\d+)(?:\.(\d+))?(?:\.(\d+))?(?:\.(\d+))?$)");
  const auto match = pattern.match(text);
  if (!match.hasMatch()) return {};
  unsigned long parts[4] = {0, 0, 0, 0};
  // Group 0 is the whole match, so the numbers start at group 1. A group that took no part reads
  // as 0, and the mask keeps the low 16 bits: "4.1" gives 4.1.0.0.
  for (int i = 0; i < 4; ++i) parts[i] = match.captured(i + 1).toULong() & 0xffff;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%lu.%lu.%lu.%lu", parts[0], parts[1], parts[2], parts[3]);
  return buffer;
}

// Empty for a plain "libx.so", and also for five numbers or more, which IsSharedLibraryName still
// accepts.
std::string VersionFromName(const QString& fileName) {
  static const QRegularExpression pattern(R"(\.so\.(\d+(?:\.\d+){0,3})$)");
  const auto match = pattern.match(fileName);
  return match.hasMatch() ? FourPartVersion(match.captured(1)) : std::string{};
}

std::string VersionFromFunction(const QString& path) {
  // The library stays loaded: ours keep process-wide state that does not survive an unload,
  // and the program has most of them loaded already.
  QLibrary library(path);
  // Set before resolve(), which loads the library: the hint has to be there at load time.
  library.setLoadHints(QLibrary::PreventUnloadHint);
  using VersionFunction = const char* (*)();
  // Null when the library cannot be loaded as well as when it lacks the symbol; both end as an
  // empty version.
  const auto function = reinterpret_cast<VersionFunction>(library.resolve(kVersionFunctionName));
  if (!function) return {};
  const char* text = function();
  return text ? FourPartVersion(QString::fromLatin1(text)) : std::string{};
}

ProgramFileRow RowFor(const QFileInfo& file, bool library) {
  ProgramFileRow row;
  row.name = file.fileName().toStdString();
  row.version = library ? SharedLibraryVersion(file.filePath().toStdString()) : kNoVersionText;
  row.size = std::to_string(file.size());
  return row;
}

}  // namespace

std::string SharedLibraryVersion(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  std::string version = VersionFromName(file.fileName());
  // canonicalFilePath follows a chain of links to its end; for a broken link it is empty, and so
  // is the version.
  if (version.empty() && file.isSymLink())
    version = VersionFromName(QFileInfo(file.canonicalFilePath()).fileName());
  // Comes last because it loads the library into this process and runs code from it.
  if (version.empty() && file.isFile()) version = VersionFromFunction(file.absoluteFilePath());
  return version.empty() ? kNoVersionText : version;
}

std::vector<ProgramFileRow> ListProgramFiles(const std::string& folder) {
  // Hidden files are left out. Both groups inherit this name order, since the loop below only
  // appends.
  const QFileInfoList entries =
      QDir(QString::fromStdString(folder)).entryInfoList(QDir::Files, QDir::Name);
  std::vector<ProgramFileRow> executables;
  std::vector<ProgramFileRow> libraries;
  for (const QFileInfo& file : entries) {
    // The name is tested before the executable bit, because shared libraries often carry that bit
    // too and would be listed as programs. A file that is neither gets no row.
    if (IsSharedLibraryName(file.fileName())) libraries.push_back(RowFor(file, true));
    else if (file.isExecutable()) executables.push_back(RowFor(file, false));
  }
  executables.insert(executables.end(), libraries.begin(), libraries.end());
  return executables;
}

std::string UpdaterFolder(const Profile& profile) {
  std::string path;
  profile.GetUpdaterPath(path, 261);
  return path;
}

bool SendMailAllowed(const Profile& profile) {
  std::string langId;
  profile.GetLangId(langId, 11);
  // Only the first character counts, so "12x" passes and "en" does not.
  return !langId.empty() && langId[0] >= '0' && langId[0] <= '9';
}

std::string LogFilePath(const std::string& programFolder) {
  return QDir(QString::fromStdString(programFolder)).filePath("log/trace.txt").toStdString();
}

std::string TracingOffMessage(const std::string& programFolder) {
  return QCoreApplication::translate(
             "DebugPage",
             "There is no log file: tracing is off.\n\nTo turn it on, create an empty file "
             "\"trace.txt\" in the folder \"log\" of\n%1\nThe program writes to it from then "
             "on: repeat what went wrong, then open the log file.")
      .arg(QDir::toNativeSeparators(QString::fromStdString(programFolder)))
      .toStdString();
}

void OpenLogFile(const std::string& programFolder, DesktopShell& shell, MessageBoxes& boxes) {
  const std::string path = LogFilePath(programFolder);
  // A directory of that name is no file either and leads to the message as well.
  if (!QFileInfo(QString::fromStdString(path)).isFile()) {
    boxes.Show(TracingOffMessage(programFolder), LoadString(3), MessageBoxButtons::Ok,
               MessageBoxIcon::Information);
    return;
  }
  shell.OpenAddress(QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString());
}

void OpenFolder(const std::string& folder, DesktopShell& shell) {
  if (folder.empty()) return;
  // A file address needs a full path, so a relative folder is resolved against the working
  // directory.
  const QString absolute = QFileInfo(QString::fromStdString(folder)).absoluteFilePath();
  shell.OpenAddress(QUrl::fromLocalFile(absolute).toString().toStdString());
}

}  // namespace qv
