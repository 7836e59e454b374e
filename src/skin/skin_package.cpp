// skin_package.cpp  end record search, central directory, and bounded member extraction.
#include "skin/skin_package.h"

#include <algorithm>
#include <cstring>

#include "base/trace_log.h"
#include "skin/ascii_text.h"

namespace qv {
namespace {

// Reads a ZIP archive from a file or from memory and extracts one member at a time into a buffer
// it owns. Opening finds the end record, works out how far the archive is shifted, and lists the
// central directory in members_. GetFile then looks a name up, lets OpenMember check the headers
// and set the read state, calls ReadMember until a short step, and closes the member again.
// ReadMember reports trouble through readError_, which GetFile clears first and turns into a trace
// line and lastFailure_.
constexpr std::int64_t kEndSearchRegion = kZipEndRecordSize + 65535;
constexpr std::size_t kEndSearchChunk = 32768;
// The signature has four bytes, so three shared bytes are enough for a signature cut by a chunk
// border to appear whole in the next chunk.
constexpr std::size_t kEndSearchOverlap = 3;
constexpr std::size_t kInputBufferSize = 16384;
constexpr std::size_t kExtractStep = 65535;

}  // namespace

SkinPackage::SkinPackage() = default;

SkinPackage::~SkinPackage() { Close(); }

void SkinPackage::Open(const std::string& path) {
  Close();
  path_ = path;
  source_ = OpenPackageFile(path);
  // Without a source members_ stays empty, so GetFile fails at the name lookup and never reaches
  // code that uses source_.
  if (source_) ReadDirectory();
}

void SkinPackage::OpenBytes(const char* data, std::size_t size) {
  Close();
  path_.clear();
  source_ = PackageBytes(data, size);
  if (source_) ReadDirectory();
}

void SkinPackage::Close() {
  // An open member may hold inflate state, which has to be released before the rest is reset.
  CloseMember();
  members_.clear();
  members_.shrink_to_fit();
  end_ = {};
  offsetCorrection_ = 0;
  source_.reset();
  output_.clear();
  output_.shrink_to_fit();
}

// Scans backwards from the end of the file, chunk by chunk with a small overlap, so the
// signature nearest the end wins even when it straddles two chunks.
bool SkinPackage::FindEndRecord(std::int64_t& position) {
  const std::int64_t size = source_->Size();
  const std::int64_t regionStart = size - std::min(size, kEndSearchRegion);
  std::vector<unsigned char> chunk(kEndSearchChunk);
  std::int64_t chunkEnd = size;
  while (true) {
    // In a file of 100000 bytes the first chunk covers 67232 to 100000; the second ends at 67235,
    // three bytes into the first, and starts at 34467.
    const std::int64_t chunkStart =
        std::max(regionStart, chunkEnd - static_cast<std::int64_t>(kEndSearchChunk));
    const auto length = static_cast<std::size_t>(chunkEnd - chunkStart);
    if (!source_->ReadAt(chunkStart, chunk.data(), length)) return false;
    // The first offset tried is length - 4, the last place a whole signature fits. A chunk shorter
    // than four bytes gives no rounds, and testing before the decrement keeps the unsigned index
    // from wrapping.
    for (std::size_t at = length >= 4 ? length - 4 + 1 : 0; at-- > 0;) {
      if (std::memcmp(chunk.data() + at, kZipEndSignature, 4) == 0) {
        position = chunkStart + static_cast<std::int64_t>(at);
        return true;
      }
    }
    if (chunkStart == regionStart) return false;
    chunkEnd = chunkStart + static_cast<std::int64_t>(kEndSearchOverlap);
  }
}

void SkinPackage::ReadDirectory() {
  std::int64_t endPosition = 0;
  if (!FindEndRecord(endPosition)) return;
  unsigned char endBytes[kZipEndRecordSize];
  if (!source_->ReadAt(endPosition, endBytes, sizeof endBytes)) return;
  if (!DecodeEndRecord(endBytes, end_)) return;

  // The directory is taken to end right where the end record starts. If it claims offset 1000 and
  // size 200 but the end record lies at 1300, then 100 bytes come before the archive, and every
  // stored offset is shifted by that much.
  offsetCorrection_ = endPosition - static_cast<std::int64_t>(end_.directoryOffset) -
                      static_cast<std::int64_t>(end_.directorySize);
  if (end_.directorySize == 0) return;

  std::int64_t position = offsetCorrection_ + end_.directoryOffset;
  for (unsigned i = 0; i < end_.totalEntries; ++i) {
    unsigned char fixed[kZipCentralRecordSize];
    ZipMemberRecord record;
    if (!source_->ReadAt(position, fixed, sizeof fixed)) return;
    // A damaged record ends the directory; the records before it stay usable.
    if (!DecodeCentralRecord(fixed, record)) return;
    position += kZipCentralRecordSize;
    // The name follows the fixed part, and its length is known only once that part is decoded.
    record.name.resize(record.nameLength);
    if (!source_->ReadAt(position, record.name.data(), record.nameLength)) return;
    // The extra field and the comment are never interpreted; step over them.
    position += static_cast<std::int64_t>(record.nameLength) + record.extraLength +
                record.commentLength;
    members_.push_back(std::move(record));
  }
}

// The first match in directory order wins; names are compared whole, as stored.
int SkinPackage::FindMember(std::string_view name) const {
  for (std::size_t i = 0; i < members_.size(); ++i)
    if (EqualsIgnoringCase(members_[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Checks everything that can be checked without decompressing, then sets the state ReadMember
// works from. Each refusal leaves its reason in readError_ and the member closed.
bool SkinPackage::OpenMember(std::size_t index) {
  if (memberOpen_ || index >= members_.size()) {
    readError_ = "another member is open";
    return false;
  }
  const ZipMemberRecord& record = members_[index];
  const std::int64_t headerPosition = offsetCorrection_ + record.localHeaderOffset;
  unsigned char fixed[kZipLocalHeaderSize];
  ZipLocalHeader local;
  if (!source_->ReadAt(headerPosition, fixed, sizeof fixed) || !DecodeLocalHeader(fixed, local)) {
    readError_ = "no local header where the central directory points";
    return false;
  }
  if (local.method != record.method) {
    readError_ = "local header names another compression method";
    return false;
  }
  if (record.method != kZipStored && record.method != kZipDeflated) {
    readError_ = "compression method " + std::to_string(record.method) + " is not supported";
    return false;
  }
  if (local.nameLength != record.nameLength) {
    readError_ = "local header names another file";
    return false;
  }
  // With the descriptor flag set, the real CRC and sizes follow the data and the local header need
  // not hold them, so the comparison is skipped and the central directory's values are used.
  if (!(local.flags & kZipDataDescriptorFlag) &&
      (local.crc32 != record.crc32 || local.compressedSize != record.compressedSize ||
       local.uncompressedSize != record.uncompressedSize)) {
    readError_ = "local header sizes or CRC differ from the central directory";
    return false;
  }

  // Refuse claims that cannot be true before allocating anything for them.
  if (record.uncompressedSize > kMaxSkinMemberSize) {
    readError_ = "claims " + std::to_string(record.uncompressedSize) +
                 " bytes, more than the bound of " + std::to_string(kMaxSkinMemberSize);
    return false;
  }
  if (record.method == kZipStored && record.compressedSize < record.uncompressedSize) {
    readError_ = "stored data is shorter than its declared size";
    return false;
  }
  // Ten compressed bytes can justify at most 10320 bytes. The product is formed in 64 bits because
  // 5000000 * 1032 no longer fits in 32.
  if (record.method == kZipDeflated && record.uncompressedSize > 0 &&
      static_cast<std::uint64_t>(record.uncompressedSize) >
          static_cast<std::uint64_t>(record.compressedSize) * kMaxDeflateRatio) {
    readError_ = "claims more bytes than its compressed data can hold";
    return false;
  }
  // The extra field's length comes from the local header, since it may differ from the one in the
  // central directory; using the other could start reading at the wrong byte.
  const std::int64_t dataPosition = headerPosition + static_cast<std::int64_t>(kZipLocalHeaderSize) +
                                    local.nameLength + local.extraLength;
  if (dataPosition + static_cast<std::int64_t>(record.compressedSize) > source_->Size()) {
    readError_ = "data runs past the end of the package";
    return false;
  }

  if (record.method == kZipDeflated) {
    inflate_ = {};
    // Negative window bits select raw deflate with a 32 KB window: ZIP members carry no zlib
    // header or trailer.
    if (inflateInit2(&inflate_, -15) != Z_OK) {
      readError_ = "inflate could not start";
      return false;
    }
  }
  // Set only after the last possible refusal, so CloseMember never ends an inflate stream that did
  // not start.
  memberOpen_ = true;
  memberMethod_ = record.method;
  readPosition_ = dataPosition;
  compressedLeft_ = record.compressedSize;
  uncompressedLeft_ = record.uncompressedSize;
  streamEnded_ = false;
  input_.resize(kInputBufferSize);
  inputStart_ = 0;
  inputCount_ = 0;
  return true;
}

// One step: up to `count` bytes. Returns fewer when the data ends or fails (readError_).
std::size_t SkinPackage::ReadMember(char* out, std::size_t count) {
  // The cap by the declared bytes still due keeps writes inside output_, which GetFile sized from
  // the same figure, even if the stream would yield more.
  const std::size_t limit = std::min<std::size_t>(count, uncompressedLeft_);
  std::size_t produced = 0;
  while (produced < limit && !streamEnded_ && readError_.empty()) {
    // Input is refilled only once used up, so bytes left over from one step are still there for
    // the next.
    if (inputCount_ == 0 && compressedLeft_ > 0) {
      const std::size_t chunk = std::min<std::size_t>(kInputBufferSize, compressedLeft_);
      if (!source_->ReadAt(readPosition_, input_.data(), chunk)) {
        readError_ = "the package ended inside the member's data";
        break;
      }
      readPosition_ += static_cast<std::int64_t>(chunk);
      compressedLeft_ -= static_cast<std::uint32_t>(chunk);
      inputStart_ = 0;
      inputCount_ = chunk;
    }

    if (memberMethod_ == kZipStored) {
      if (inputCount_ == 0) break;
      const std::size_t copied = std::min(inputCount_, limit - produced);
      std::memcpy(out + produced, input_.data() + inputStart_, copied);
      produced += copied;
      inputStart_ += copied;
      inputCount_ -= copied;
      continue;
    }

    inflate_.next_in = input_.data() + inputStart_;
    inflate_.avail_in = static_cast<uInt>(inputCount_);
    inflate_.next_out = reinterpret_cast<Bytef*>(out + produced);
    inflate_.avail_out = static_cast<uInt>(limit - produced);
    // A buffer error only says that this call could make no progress, so it is not treated as
    // damage; the test for zero consumed and zero made ends the loop instead.
    const int result = inflate(&inflate_, Z_SYNC_FLUSH);
    const std::size_t consumed = inputCount_ - inflate_.avail_in;
    const std::size_t made = (limit - produced) - inflate_.avail_out;
    inputStart_ += consumed;
    inputCount_ -= consumed;
    produced += made;
    if (result == Z_STREAM_END) {
      streamEnded_ = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      readError_ = std::string("inflate failed: ") + (inflate_.msg ? inflate_.msg : "error");
    } else if (consumed == 0 && made == 0) {
      // No progress is possible: the compressed data ran out before the stream's end.
      break;
    }
  }
  uncompressedLeft_ -= static_cast<std::uint32_t>(produced);
  return produced;
}

void SkinPackage::CloseMember() {
  if (!memberOpen_) return;
  if (memberMethod_ == kZipDeflated) inflateEnd(&inflate_);
  memberOpen_ = false;
  input_.clear();
  input_.shrink_to_fit();
}

// The name is copied because a string_view need not end in NUL, which %s requires. The result is
// always 0, so GetFile can return the call directly.
int SkinPackage::Fail(const char* traceFormat, std::string_view name, std::string reason) {
  const std::string printable(name);
  TraceLog(kTraceError, traceFormat, printable.c_str());
  lastFailure_ = std::move(reason);
  return 0;
}

int SkinPackage::GetFile(std::string_view name, const char*& data, std::size_t& length) {
  data = nullptr;
  length = 0;
  const int index = FindMember(name);
  if (index < 0) return Fail("failed to find file(%s)", name, "no member of that name");

  readError_.clear();
  if (!OpenMember(static_cast<std::size_t>(index)))
    return Fail("failed to extract file(%s)", name, readError_);

  const std::size_t size = members_[static_cast<std::size_t>(index)].uncompressedSize;
  // The buffer gets its full size before reading starts, so it does not move while steps are
  // appended.
  output_.resize(std::max<std::size_t>(size, 1));  // never a null pointer, even when empty
  std::size_t total = 0;
  while (true) {
    const std::size_t step = ReadMember(output_.data() + total, kExtractStep);
    total += step;
    // A full step may have more behind it. A member of exactly 65535 bytes takes a second step,
    // which returns 0 and ends the loop.
    if (step < kExtractStep) break;
  }
  const std::string error = readError_;
  // Closing comes before the error checks so that a failed extraction does not leave memberOpen_
  // set, which would make the next OpenMember refuse.
  CloseMember();
  if (!error.empty()) return Fail("failed to extract file(%s)", name, error);
  if (total != size)
    return Fail("failed to extract file(%s)", name, "data ended before the declared size");

  lastFailure_.clear();
  data = output_.data();
  length = size;
  return 1;
}

}  // namespace qv
