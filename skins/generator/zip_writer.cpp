// zip_writer.cpp  local headers, member data, central directory and end record.
#include "zip_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace qv::skingen {
namespace {

// Builds a ZIP archive in memory. Add checks each member and keeps a copy of its name and content.
// Finish walks the members once, appending local headers and data to the archive while collecting
// the matching directory entries in a second string, then adds that directory and the end record.
// Finish leaves the writer unchanged, so it can be called again, also after further members are
// added.
constexpr std::uint16_t kVersion = 20;  // 2.0: deflate
// Hours start at bit 11, minutes at bit 5, and seconds are stored halved below that, so a full
// hour needs only the shift.
constexpr std::uint16_t kDosTime = (12 << 11);                        // 12:00:00
constexpr std::uint16_t kDosDate = ((2024 - 1980) << 9) | (6 << 5) | 1;  // 2024-06-01

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(char(value & 0xff));
  out.push_back(char((value >> 8) & 0xff));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}

}  // namespace

std::string RawDeflate(const std::string& data) {
  z_stream stream{};
  // The negative window size asks zlib for raw deflate data; a zlib header or trailer would make
  // the member unreadable to ZIP tools.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // deflateBound gives the largest possible result, so a single call with Z_FINISH can complete
  // the stream.
  std::string out(deflateBound(&stream, uLong(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = uInt(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // The stream is released before the result is checked, so its memory is freed on failure too.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

void ZipWriter::Add(const std::string& name, const std::string& content) {
  // Refusing both kinds of slash keeps every member at the top level.
  if (name.empty() || name.size() > 259 || name.find_first_of("/\\") != std::string::npos)
    throw std::invalid_argument("package member names are plain file names: " + name);
  for (const std::string& existing : names_)
    if (existing == name) throw std::invalid_argument("member added twice: " + name);
  // The same index in both vectors belongs to one member, and Finish relies on that.
  names_.push_back(name);
  contents_.push_back(content);
}

std::string ZipWriter::Finish() const {
  std::string archive;
  std::string directory;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::string& name = names_[i];
    const std::string& content = contents_[i];
    // The checksum covers the original content even when deflated data is written, since readers
    // verify it after unpacking.
    const std::uint32_t crc = std::uint32_t(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size())));
    std::string deflated = RawDeflate(content);
    // Equal sizes are stored as well. An empty member always ends up here, because even empty
    // input deflates to a few bytes.
    const bool store = deflated.size() >= content.size();
    const std::string& data = store ? content : deflated;
    const std::uint16_t method = store ? 0 : 8;
    // Taken before the local header is appended, because the directory entry must point at that
    // header; the first member has offset 0.
    const std::uint32_t offset = std::uint32_t(archive.size());

    archive += "PK\x03\x04";
    Put16(archive, kVersion);
    Put16(archive, 0);  // flags
    Put16(archive, method);
    Put16(archive, kDosTime);
    Put16(archive, kDosDate);
    Put32(archive, crc);
    // Size in the archive first, original size second; for a stored member they are equal.
    Put32(archive, std::uint32_t(data.size()));
    Put32(archive, std::uint32_t(content.size()));
    Put16(archive, std::uint32_t(name.size()));
    Put16(archive, 0);  // no extra field
    archive += name;
    archive += data;

    // Method, times, checksum and sizes repeat the local header and must stay equal to it.
    directory += "PK\x01\x02";
    Put16(directory, kVersion);  // made by: MS-DOS attributes
    Put16(directory, kVersion);
    Put16(directory, 0);
    Put16(directory, method);
    Put16(directory, kDosTime);
    Put16(directory, kDosDate);
    Put32(directory, crc);
    Put32(directory, std::uint32_t(data.size()));
    Put32(directory, std::uint32_t(content.size()));
    Put16(directory, std::uint32_t(name.size()));
    Put16(directory, 0);  // extra field
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += name;
  }
  // Read before the directory is appended, so it marks where the directory starts.
  const std::uint32_t directoryOffset = std::uint32_t(archive.size());
  archive += directory;
  archive += "PK\x05\x06";
  Put16(archive, 0);
  Put16(archive, 0);
  // The member count is written twice, for this disk and for the whole archive, which are the same
  // in a single-file archive.
  Put16(archive, std::uint32_t(names_.size()));
  Put16(archive, std::uint32_t(names_.size()));
  Put32(archive, std::uint32_t(directory.size()));
  Put32(archive, directoryOffset);
  Put16(archive, 0);
  return archive;
}

}  // namespace qv::skingen
