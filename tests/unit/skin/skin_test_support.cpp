// skin_test_support.cpp  the trace log opens "log/trace.txt" relative to the working folder.
#include "skin_test_support.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "base/trace_log.h"

namespace qv::testing_support {

// Gives a test a temporary working folder with the trace log running in it, and reads that log
// back. The constructor remembers the old folder, makes the log file, enters the new folder and
// starts the log; the destructor stops the log and goes back. The working folder belongs to the
// whole process, so nested objects must end in the reverse order of their creation.
TraceFolder::TraceFolder() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) throw std::runtime_error("getcwd");
  previous_ = cwd;
  QDir(dir_.path()).mkpath("log");
  WriteFile("log/trace.txt", "");
  if (::chdir(dir_.path().toLocal8Bit().constData()) != 0) throw std::runtime_error("chdir");
  TraceLogStart();
}

TraceFolder::~TraceFolder() {
  // The log stops before the process leaves the folder, and both happen before dir_ is destroyed.
  TraceLogStop();
  [[maybe_unused]] int ignored = ::chdir(previous_.c_str());
}

std::string TraceFolder::path() const { return dir_.path().toStdString(); }

std::vector<std::string> TraceFolder::TraceLines() const {
  QFile file(dir_.filePath("log/trace.txt"));
  std::vector<std::string> lines;
  if (!file.open(QIODevice::ReadOnly)) return lines;
  const std::string text = file.readAll().toStdString();
  constexpr std::size_t kStampLength = 15;  // "MM/DD hh:mm:ss "
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    lines.push_back(line.size() >= kStampLength ? line.substr(kStampLength) : line);
    // When the last line has no line end, end is the text size and start passes it, which ends the
    // loop.
    start = end + 2;
  }
  return lines;
}

void TraceFolder::WriteFile(const std::string& relativePath, const std::string& bytes) const {
  const QString full = dir_.filePath(QString::fromStdString(relativePath));
  QDir().mkpath(QFileInfo(full).path());
  QFile file(full);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace qv::testing_support
