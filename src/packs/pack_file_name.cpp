// pack_file_name.cpp  the check that keeps a notice's name from naming anything outside
// the pack folders.
#include "packs/pack_file_name.h"

#include <algorithm>

namespace qv {

bool IsPackFileName(const std::string& fileName, const std::string& extension) {
  if (fileName.size() <= extension.size() || fileName.front() == '.') return false;
  if (fileName.compare(fileName.size() - extension.size(), extension.size(), extension) != 0)
    return false;
  return std::none_of(fileName.begin(), fileName.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace qv
