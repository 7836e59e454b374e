// skin_test_support.h  a temporary working folder with the trace log switched on.
#pragma once

#include <QTemporaryDir>
#include <string>
#include <vector>

namespace qv::testing_support {

// Moves into a fresh folder holding "log/trace.txt" and starts the trace log, so lines
// the code writes can be read back; everything is undone on destruction.
class TraceFolder {
 public:
  TraceFolder();
  ~TraceFolder();
  TraceFolder(const TraceFolder&) = delete;
  TraceFolder& operator=(const TraceFolder&) = delete;

  // The absolute folder path.
  std::string path() const;
  // The messages written so far, without their timestamps.
  std::vector<std::string> TraceLines() const;
  void WriteFile(const std::string& relativePath, const std::string& bytes) const;

 private:
  QTemporaryDir dir_;
  std::string previous_;
};

}  // namespace qv::testing_support
