// data_file_lines.h  bounded line reading for the small text files in "data".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv {

// Only the first 99 characters of a line count; the rest of a longer line is dropped.
inline constexpr std::size_t kDataLineLimit = 99;
// The files hold a few dozen lines; anything past this is not ours and is not read.
inline constexpr std::size_t kDataFileLineLimit = 1000;

// Reads the lines of `path` without their line ends (LF or CR LF). False when the file
// cannot be opened.
bool ReadDataFileLines(const std::string& path, std::vector<std::string>& lines);

// The blank-separated words of a line (blanks, tabs and other white space).
std::vector<std::string> SplitDataFields(const std::string& line);

// Lines that begin with "/" are comments.
inline bool IsDataComment(const std::string& line) { return !line.empty() && line[0] == '/'; }

}  // namespace qv
