// gif_frames.cpp  a bounds-checked walk over the GIF block structure; nothing is decoded.
#include "skin/gif_frames.h"

#include <cstddef>

namespace qv {
namespace {

// Cuts a GIF into standalone single-frame files by copying byte ranges. SplitGifFrames takes the
// header, screen descriptor and global colour table as a prologue for each frame, then walks the
// blocks and uses SkipSubBlocks to find where each one ends. A graphic control extension is
// remembered in frameStart and delay until the next image, and both are cleared once that image is
// stored. A break in the structure ends the walk and keeps the frames gathered so far.
constexpr std::size_t kHeaderAndScreen = 13;
constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kImageDescriptor = 0x2c;
constexpr unsigned char kTrailer = 0x3b;
constexpr unsigned char kGraphicControl = 0xf9;

// Low byte first: 0x2c 0x01 gives 300. The casts stop bytes from 0x80 up from turning negative,
// and the caller must have checked that at + 1 is inside the data.
int Read16(std::string_view data, std::size_t at) {
  return static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8);
}

// The low three bits n stand for 2^(n+1) entries of three bytes, so 0x80 gives 6 bytes and 0x87
// gives 768. With the top bit clear there is no table.
std::size_t ColorTableSize(unsigned char packed) {
  return (packed & 0x80) ? 3u * (1u << ((packed & 0x07) + 1)) : 0;
}

// The position after a chain of data sub-blocks starting at `at`, or npos when cut short.
std::size_t SkipSubBlocks(std::string_view data, std::size_t at) {
  while (at < data.size()) {
    const std::size_t length = static_cast<unsigned char>(data[at]);
    ++at;
    if (length == 0) return at;
    // Comparing with the bytes left avoids adding first; at is at most data.size() here, so the
    // subtraction cannot wrap.
    if (length > data.size() - at) return std::string_view::npos;
    at += length;
  }
  return std::string_view::npos;
}

}  // namespace

bool IsGifData(std::string_view data) {
  return data.size() >= 6 && data.substr(0, 3) == "GIF" &&
         (data.substr(3, 3) == "87a" || data.substr(3, 3) == "89a");
}

std::optional<GifFrames> SplitGifFrames(std::string_view data) {
  if (!IsGifData(data) || data.size() < kHeaderAndScreen) return std::nullopt;
  GifFrames result;
  result.screenWidth = Read16(data, 6);
  result.screenHeight = Read16(data, 8);
  const std::size_t globalTable = ColorTableSize(static_cast<unsigned char>(data[10]));
  // A global table that runs past the end still yields the screen size, with an empty frame list.
  if (globalTable > data.size() - kHeaderAndScreen) return result;
  const std::string_view prologue = data.substr(0, kHeaderAndScreen + globalTable);

  std::size_t at = prologue.size();
  std::size_t frameStart = std::string_view::npos;  // the pending graphic control extension
  std::optional<int> delay;
  while (at < data.size()) {
    const auto introducer = static_cast<unsigned char>(data[at]);
    if (introducer == kTrailer) break;
    if (introducer == kExtension) {
      if (data.size() - at < 2) break;
      const auto label = static_cast<unsigned char>(data[at + 1]);
      if (label == kGraphicControl) {
        // A second graphic control extension before the image replaces the first, both as start
        // and as delay.
        frameStart = at;
        delay.reset();
        // Block size 4: packed fields, delay (2 bytes), transparent index.
        if (data.size() - at >= 8 && static_cast<unsigned char>(data[at + 2]) >= 4)
          delay = Read16(data, at + 4);
      }
      const std::size_t next = SkipSubBlocks(data, at + 2);
      if (next == std::string_view::npos) break;
      at = next;
      continue;
    }
    if (introducer != kImageDescriptor) break;
    if (data.size() - at < 10) break;
    GifFrameFile frame;
    frame.left = Read16(data, at + 1);
    frame.top = Read16(data, at + 3);
    frame.width = Read16(data, at + 5);
    frame.height = Read16(data, at + 7);
    // The descriptor's last byte tells the size of a local colour table. After that table comes
    // the code size byte, so the sub-blocks start at next + 1.
    std::size_t next = at + 10 + ColorTableSize(static_cast<unsigned char>(data[at + 9]));
    if (next >= data.size()) break;  // the table, or the code size byte, is missing
    next = SkipSubBlocks(data, next + 1);
    if (next == std::string_view::npos) break;
    // Extensions between the graphic control and the image are copied along; those with no graphic
    // control before them are left out.
    const std::size_t start = frameStart == std::string_view::npos ? at : frameStart;
    frame.bytes.reserve(prologue.size() + (next - start) + 1);
    frame.bytes.append(prologue);
    frame.bytes.append(data.substr(start, next - start));
    frame.bytes.push_back(static_cast<char>(kTrailer));
    frame.delay = frameStart == std::string_view::npos ? std::nullopt : delay;
    result.frames.push_back(std::move(frame));
    frameStart = std::string_view::npos;
    delay.reset();
    at = next;
  }
  return result;
}

}  // namespace qv
