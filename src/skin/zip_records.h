// zip_records.h  the fixed parts of ZIP's end, central and local records, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

// Sizes, constants and structs shared by code that reads ZIP archives. The end record locates the
// central directory, whose records in turn locate each member's local header. The structs hold
// decoded values, not the file's layout, so they must be filled by the decoders and never copied
// over raw bytes.
inline constexpr std::size_t kZipEndRecordSize = 22;
inline constexpr std::size_t kZipCentralRecordSize = 46;
inline constexpr std::size_t kZipLocalHeaderSize = 30;
// The end record's signature in file order, for comparing with raw bytes.
inline constexpr unsigned char kZipEndSignature[4] = {0x50, 0x4b, 0x05, 0x06};
// A bit to test in `flags`, not a value to compare with the whole field.
inline constexpr std::uint16_t kZipDataDescriptorFlag = 0x0008;
inline constexpr std::uint16_t kZipStored = 0;
inline constexpr std::uint16_t kZipDeflated = 8;

// The record is followed by commentLength bytes, so it ends the file only when that is 0.
struct ZipEndRecord {
  std::uint16_t diskNumber = 0;
  std::uint16_t directoryDisk = 0;
  std::uint16_t entriesOnDisk = 0;
  std::uint16_t totalEntries = 0;
  std::uint32_t directorySize = 0;
  std::uint32_t directoryOffset = 0;
  std::uint16_t commentLength = 0;
};

// One central directory record; the name follows the fixed part in the file.
struct ZipMemberRecord {
  std::uint16_t versionMadeBy = 0;
  std::uint16_t versionNeeded = 0;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  // Time and date stay in packed MS-DOS form: 0x6000 is 12:00:00, the hour standing in the top
  // five bits.
  std::uint16_t modifiedTime = 0;
  std::uint16_t modifiedDate = 0;
  std::uint32_t crc32 = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t uncompressedSize = 0;
  std::uint16_t nameLength = 0;
  // The next record starts after name, extra field and comment: with lengths 5, 0 and 0 it is 51
  // bytes on.
  std::uint16_t extraLength = 0;
  std::uint16_t commentLength = 0;
  std::uint16_t diskStart = 0;
  std::uint16_t internalAttributes = 0;
  std::uint32_t externalAttributes = 0;
  std::uint32_t localHeaderOffset = 0;
  std::string name;
};

// Member data starts 30 + nameLength + extraLength bytes after the header's start, using the
// lengths here, as the central record's extraLength may differ.
struct ZipLocalHeader {
  std::uint16_t versionNeeded = 0;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t modifiedTime = 0;
  std::uint16_t modifiedDate = 0;
  std::uint32_t crc32 = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t uncompressedSize = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t extraLength = 0;
};

// Each decoder reads its record's fixed bytes; false when the signature is wrong.
bool DecodeEndRecord(const unsigned char (&bytes)[kZipEndRecordSize], ZipEndRecord& out);
bool DecodeCentralRecord(const unsigned char (&bytes)[kZipCentralRecordSize],
                         ZipMemberRecord& out);
bool DecodeLocalHeader(const unsigned char (&bytes)[kZipLocalHeaderSize], ZipLocalHeader& out);

}  // namespace qv
