// package_source.cpp  every read is bounds-checked here, so the ZIP code cannot overrun.
#include "skin/package_source.h"

#include <QFile>
#include <cstring>

namespace qv {
namespace {

// Gives readers of a package random access to its bytes, from a file or from memory, behind one
// interface. OpenPackageFile and PackageBytes build the two sources, and both ReadAt methods ask
// InRange before they touch any data. InRange subtracts the offset from the size instead of adding
// the count to the offset, so a huge count cannot overflow: with size 100, offset 90 admits 10
// bytes and refuses 11.
bool InRange(std::int64_t offset, std::size_t count, std::int64_t size) {
  return offset >= 0 && offset <= size &&
         static_cast<std::uint64_t>(size - offset) >= static_cast<std::uint64_t>(count);
}

class FileSource : public PackageSource {
 public:
  explicit FileSource(const std::string& path) : file_(QString::fromLocal8Bit(path)) {}
  // Sequential devices such as pipes are refused, since ReadAt needs seeking and a fixed size.
  bool Open() { return file_.open(QIODevice::ReadOnly) && !file_.isSequential(); }
  std::int64_t Size() const override { return file_.size(); }
  bool ReadAt(std::int64_t offset, void* out, std::size_t count) override {
    if (!InRange(offset, count, file_.size())) return false;
    if (count == 0) return true;
    if (!file_.seek(offset)) return false;
    // A short read counts as a failure, though out may already be partly written.
    return file_.read(static_cast<char*>(out), static_cast<qint64>(count)) ==
           static_cast<qint64>(count);
  }

 private:
  QFile file_;
};

class MemorySource : public PackageSource {
 public:
  MemorySource(const char* data, std::size_t size) : data_(data), size_(size) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(size_); }
  bool ReadAt(std::int64_t offset, void* out, std::size_t count) override {
    if (!InRange(offset, count, Size())) return false;
    // An empty source may hold a null pointer, which must not reach memcpy even for zero bytes.
    if (count) std::memcpy(out, data_ + offset, count);
    return true;
  }

 private:
  const char* data_;
  std::size_t size_;
};

}  // namespace

std::unique_ptr<PackageSource> OpenPackageFile(const std::string& path) {
  auto source = std::make_unique<FileSource>(path);
  if (!source->Open()) return nullptr;
  return source;
}

std::unique_ptr<PackageSource> PackageBytes(const char* data, std::size_t size) {
  // Null with size 0 is accepted as an empty source; null with any other size is refused.
  if (!data && size) return nullptr;
  return std::make_unique<MemorySource>(data, size);
}

}  // namespace qv
