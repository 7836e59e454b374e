// package_source.h  the bytes of a package: a file read in place, or a block in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qv {

class PackageSource {
 public:
  virtual ~PackageSource() = default;
  virtual std::int64_t Size() const = 0;
  // Reads exactly `count` bytes at `offset`; false (and nothing promised in `out`) when
  // the range is not wholly inside the source or the read fails.
  virtual bool ReadAt(std::int64_t offset, void* out, std::size_t count) = 0;
};

// Opens `path` for reading only, never creating it; none when it cannot be opened.
std::unique_ptr<PackageSource> OpenPackageFile(const std::string& path);
// Bytes that the caller keeps alive while the source is used.
std::unique_ptr<PackageSource> PackageBytes(const char* data, std::size_t size);

}  // namespace qv
