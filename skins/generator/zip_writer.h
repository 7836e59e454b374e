// zip_writer.h  a skin package: a plain ZIP archive, members at the top level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::skingen {

// Collects members and writes the archive: each member deflated (method 8) unless
// deflating does not make it smaller, then stored (method 0). Times are fixed so that the
// same sources give the same bytes.
class ZipWriter {
 public:
  void Add(const std::string& name, const std::string& content);
  std::string Finish() const;
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> contents_;
};

// Raw deflate data (no zlib header or trailer), as ZIP members carry it.
std::string RawDeflate(const std::string& data);

}  // namespace qv::skingen
