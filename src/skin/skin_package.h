// skin_package.h  one skin package (a ZIP archive): its directory, and members into memory.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skin/package_source.h"
#include "skin/zip_records.h"

namespace qv {

// Members claiming more than this many uncompressed bytes are refused: skin images and
// descriptions are far smaller, and the claim is read before any data is checked.
inline constexpr std::uint32_t kMaxSkinMemberSize = 16u * 1024 * 1024;
// Deflate cannot expand beyond 1032 output bytes per input byte; a larger claim is false.
inline constexpr std::uint32_t kMaxDeflateRatio = 1032;

// Use: Open, one or more GetFile, Close (or destroy). Stored and deflated members of a
// single-disk archive, with any bytes prepended; no ZIP64, encryption or other methods.
class SkinPackage {
 public:
  SkinPackage();
  ~SkinPackage();
  SkinPackage(const SkinPackage&) = delete;
  SkinPackage& operator=(const SkinPackage&) = delete;

  // Reads the central directory. A package that cannot be read simply has no members.
  void Open(const std::string& path);
  // The same over bytes in memory, which must stay alive until Close.
  void OpenBytes(const char* data, std::size_t size);

  // 1 and the member's exact bytes (no NUL added), valid until the next GetFile or Close;
  // 0 with a trace line "failed to find file(%s)" or "failed to extract file(%s)".
  int GetFile(std::string_view name, const char*& data, std::size_t& length);

  void Close();

  // For tools: the members in directory order, and a lookup that writes no trace line.
  std::size_t MemberCount() const { return members_.size(); }
  const ZipMemberRecord& Member(std::size_t index) const { return members_[index]; }
  bool HasMember(std::string_view name) const { return FindMember(name) >= 0; }
  // Bytes found before the archive proper (0 for a plain archive).
  std::int64_t OffsetCorrection() const { return offsetCorrection_; }
  // Why the last GetFile failed, in words for skin authors; empty after a success.
  const std::string& LastFailure() const { return lastFailure_; }

 private:
  void ReadDirectory();
  bool FindEndRecord(std::int64_t& position);
  int FindMember(std::string_view name) const;
  bool OpenMember(std::size_t index);
  std::size_t ReadMember(char* out, std::size_t count);
  void CloseMember();
  int Fail(const char* traceFormat, std::string_view name, std::string reason);

  std::unique_ptr<PackageSource> source_;
  std::string path_;
  ZipEndRecord end_;
  std::int64_t offsetCorrection_ = 0;
  std::vector<ZipMemberRecord> members_;

  // The member open for extraction.
  bool memberOpen_ = false;
  std::uint16_t memberMethod_ = 0;
  std::int64_t readPosition_ = 0;
  std::uint32_t compressedLeft_ = 0;
  std::uint32_t uncompressedLeft_ = 0;
  bool streamEnded_ = false;
  std::string readError_;
  std::vector<unsigned char> input_;
  std::size_t inputStart_ = 0;
  std::size_t inputCount_ = 0;
  z_stream inflate_{};

  std::vector<char> output_;
  std::string lastFailure_;
};

}  // namespace qv
