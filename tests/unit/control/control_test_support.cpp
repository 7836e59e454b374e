// control_test_support.cpp  hex helpers and the trace folder.
#include "control_test_support.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "base/trace_log.h"

namespace qv::control_testing {

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

std::string Bytes(std::string_view hex) {
  std::string bytes;
  int high = -1;
  for (char c : hex) {
    if (c == ' ') continue;
    const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  return bytes;
}

TraceFolder::TraceFolder() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) throw std::runtime_error("getcwd");
  previous_ = cwd;
  QDir(dir_.path()).mkpath("log");
  QFile(dir_.filePath("log/trace.txt")).open(QIODevice::WriteOnly);
  if (::chdir(dir_.path().toLocal8Bit().constData()) != 0) throw std::runtime_error("chdir");
  TraceLogStart();
}

TraceFolder::~TraceFolder() {
  TraceLogStop();
  [[maybe_unused]] int ignored = ::chdir(previous_.c_str());
}

std::vector<std::string> TraceFolder::TraceLines() const {
  QFile file(dir_.filePath("log/trace.txt"));
  std::vector<std::string> lines;
  if (!file.open(QIODevice::ReadOnly)) return lines;
  const QList<QByteArray> raw = file.readAll().split('\n');
  constexpr qsizetype kStampLength = 15;  // "MM/DD hh:mm:ss "
  for (QByteArray line : raw) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    lines.push_back(line.mid(kStampLength).toStdString());
  }
  return lines;
}

}  // namespace qv::control_testing
