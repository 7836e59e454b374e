// zip_records.cpp  field offsets as PKWARE's application note gives them.
#include "skin/zip_records.h"

namespace qv {
namespace {

// Reads the fixed part of three ZIP records from raw bytes into plain structs. Each decoder
// compares the signature first, so a mismatch leaves `out` untouched, then copies fields at fixed
// offsets through Get16 and Get32. Values are passed on as stored, with no check of sizes, offsets
// or counts against the file.
std::uint16_t Get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const unsigned char* p) {
  // Widened before the shift, so a high half of 0x8000 or more never reaches the sign bit of an
  // int.
  return static_cast<std::uint32_t>(Get16(p)) | (static_cast<std::uint32_t>(Get16(p + 2)) << 16);
}

constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// Bytes 50 4b 05 06 in the file read as this number, low byte first.
constexpr std::uint32_t kEndSignature = 0x06054b50;

}  // namespace

// The array reference fixes the size at compile time; the last read, at 20, ends exactly at byte
// 22.
bool DecodeEndRecord(const unsigned char (&b)[kZipEndRecordSize], ZipEndRecord& out) {
  if (Get32(b) != kEndSignature) return false;
  out.diskNumber = Get16(b + 4);
  out.directoryDisk = Get16(b + 6);
  out.entriesOnDisk = Get16(b + 8);
  out.totalEntries = Get16(b + 10);
  out.directorySize = Get32(b + 12);
  out.directoryOffset = Get32(b + 16);
  out.commentLength = Get16(b + 20);
  return true;
}

// Leaves `out.name` alone: those bytes lie beyond the 46 given here, and nameLength says how many
// to read.
bool DecodeCentralRecord(const unsigned char (&b)[kZipCentralRecordSize], ZipMemberRecord& out) {
  if (Get32(b) != kCentralSignature) return false;
  out.versionMadeBy = Get16(b + 4);
  out.versionNeeded = Get16(b + 6);
  out.flags = Get16(b + 8);
  out.method = Get16(b + 10);
  out.modifiedTime = Get16(b + 12);
  out.modifiedDate = Get16(b + 14);
  out.crc32 = Get32(b + 16);
  out.compressedSize = Get32(b + 20);
  out.uncompressedSize = Get32(b + 24);
  out.nameLength = Get16(b + 28);
  out.extraLength = Get16(b + 30);
  out.commentLength = Get16(b + 32);
  out.diskStart = Get16(b + 34);
  out.internalAttributes = Get16(b + 36);
  out.externalAttributes = Get32(b + 38);
  out.localHeaderOffset = Get32(b + 42);
  return true;
}

bool DecodeLocalHeader(const unsigned char (&b)[kZipLocalHeaderSize], ZipLocalHeader& out) {
  if (Get32(b) != kLocalSignature) return false;
  out.versionNeeded = Get16(b + 4);
  out.flags = Get16(b + 6);
  out.method = Get16(b + 8);
  out.modifiedTime = Get16(b + 10);
  out.modifiedDate = Get16(b + 12);
  out.crc32 = Get32(b + 14);
  out.compressedSize = Get32(b + 18);
  out.uncompressedSize = Get32(b + 22);
  out.nameLength = Get16(b + 26);
  out.extraLength = Get16(b + 28);
  return true;
}

}  // namespace qv
