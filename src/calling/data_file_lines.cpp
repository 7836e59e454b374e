// data_file_lines.cpp  bounded line reading for the small text files in "data".
#include "calling/data_file_lines.h"

#include <cstdio>
#include <memory>

#include "base/trace_log.h"

namespace qv {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool ReadDataFileLines(const std::string& path, std::vector<std::string>& lines) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::string line;
  bool lineOpen = false;  // characters of a line were read but no line end yet
  auto finishLine = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kDataLineLimit) line.resize(kDataLineLimit);
    lines.push_back(std::move(line));
    line.clear();
    lineOpen = false;
  };
  int c;
  while ((c = std::fgetc(file.get())) != EOF) {
    if (c == '\n') {
      finishLine();
      if (lines.size() >= kDataFileLineLimit) {
        if (std::fgetc(file.get()) == EOF) return true;
        TraceLog(kTraceError, "%s: only the first %zu lines are read", path.c_str(),
                 kDataFileLineLimit);
        return true;
      }
      continue;
    }
    lineOpen = true;
    // One character over the limit, so that a CR ending a full-length line is still seen.
    if (line.size() <= kDataLineLimit) line.push_back(static_cast<char>(c));
  }
  if (lineOpen) finishLine();
  return true;
}

std::vector<std::string> SplitDataFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

}  // namespace qv
