// gif_writer.cpp  GIF89a encoder: variable-width LZW codes up to 12 bits, 255-byte sub-blocks.
#include "gif_writer.h"

#include "colour_quantizer.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace qv::skingen {
namespace {

// Turns images into complete GIF89a byte strings. EncodeExactGif, EncodeQuantisedGif and
// EncodeMaskedGif reduce their input to a palette plus one index per pixel and hand both to
// EncodeGif, which checks them and writes the header, the colour table and the frames. Pixel data
// goes through LzwEncode, whose codes CodeWriter packs into bytes, and PutSubBlocks cuts those
// bytes into length-prefixed pieces. Nothing is kept between calls, and rejected input ends in an
// exception instead of a partial file.
constexpr int kMaxCodeBits = 12;
constexpr int kDictionarySize = 1 << kMaxCodeBits;

// Low byte first, as GIF stores its 16-bit fields: 300 (0x012c) goes out as 2c 01. Higher bits are
// dropped, so EncodeGif bounds its values beforehand.
void Put16(std::string& out, int value) {
  out.push_back(char(value & 0xff));
  out.push_back(char((value >> 8) & 0xff));
}

// Packs codes of varying width, least significant bit first. At most 7 bits wait between calls, so
// a 12-bit code fills the buffer to 19 of its 32 bits. Codes 4, 1 and 5 at 3 bits each build
// 0x14c, which leaves as the bytes 4c and 01.
class CodeWriter {
 public:
  void Write(int code, int width) {
    buffer_ |= std::uint32_t(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(char(buffer_ & 0xff));
      buffer_ >>= 8;
      count_ -= 8;
    }
  }
  std::string Finish() {
    if (count_ > 0) bytes_.push_back(char(buffer_ & 0xff));
    count_ = 0;
    buffer_ = 0;
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  std::uint32_t buffer_ = 0;
  int count_ = 0;
};

// The length in front of each piece has to fit one byte, hence 255. 300 bytes become pieces of 255
// and 45; the closing zero length is written even when there is no data.
void PutSubBlocks(std::string& out, const std::string& data) {
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t size = std::min<std::size_t>(255, data.size() - at);
    out.push_back(char(size));
    out.append(data, at, size);
  }
  out.push_back('\0');
}

// Smallest exponent whose power of two holds the colours, but at least 1: 2 colours give 1, 5 give
// 3, 256 give 8.
int TableBits(std::size_t colours) {
  int bits = 1;
  while ((std::size_t(1) << bits) < colours) ++bits;
  return bits;
}

}  // namespace

// Keeps the longest known string in `prefix` and emits its code only when the next index would
// make an unknown one. With minCodeSize 2, the indices 1 1 1 give 4 (clear), 1, 6 (the new entry
// for 1 1) and 5 (end). Indices have to be below clearCode, or they would collide with the control
// codes.
std::string LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize) {
  const int clearCode = 1 << minCodeSize;
  const int endCode = clearCode + 1;
  CodeWriter writer;
  if (indices.empty()) {
    writer.Write(clearCode, minCodeSize + 1);
    writer.Write(endCode, minCodeSize + 1);
    return writer.Finish();
  }
  // The dictionary maps (prefix code, next index) to a code.
  std::unordered_map<std::uint32_t, int> dictionary;
  int codeSize = minCodeSize + 1;
  int nextCode = endCode + 1;
  writer.Write(clearCode, codeSize);
  int prefix = indices.front();
  for (std::size_t i = 1; i < indices.size(); ++i) {
    // An index takes 8 bits, so shifting the prefix by 8 gives each pair its own key.
    const std::uint32_t key = (std::uint32_t(prefix) << 8) | indices[i];
    if (auto found = dictionary.find(key); found != dictionary.end()) {
      prefix = found->second;
      continue;
    }
    writer.Write(prefix, codeSize);
    // The encoder adds an entry with every code; the decoder adds its copy one code later,
    // so both widen their codes at the same point.
    dictionary.emplace(key, nextCode++);
    if (nextCode > (1 << codeSize) && codeSize < kMaxCodeBits) ++codeSize;
    // Code 4095 has just been assigned and codes cannot grow past 12 bits, so both sides start
    // over. The clear code itself still goes out at the old width.
    if (nextCode == kDictionarySize) {
      writer.Write(clearCode, codeSize);
      dictionary.clear();
      codeSize = minCodeSize + 1;
      nextCode = endCode + 1;
    }
    prefix = indices[i];
  }
  writer.Write(prefix, codeSize);
  // The decoder adds one more entry after the last code and may widen before the end code.
  if (nextCode < kDictionarySize && nextCode + 1 > (1 << codeSize) && codeSize < kMaxCodeBits)
    ++codeSize;
  writer.Write(endCode, codeSize);
  return writer.Finish();
}

std::string EncodeGif(int screenWidth, int screenHeight, const std::vector<QRgb>& palette,
                      const std::vector<GifFrame>& frames, const GifOptions& options) {
  if (palette.empty() || palette.size() > 256) throw std::invalid_argument("gif palette size");
  if (screenWidth <= 0 || screenHeight <= 0 || screenWidth > 0xffff || screenHeight > 0xffff)
    throw std::invalid_argument("gif screen size");
  const int bits = TableBits(palette.size());
  std::string out = "GIF89a";
  Put16(out, screenWidth);
  Put16(out, screenHeight);
  // Only powers of two can be stated here: 5 colours give 3 bits, a packed byte of 0xa2 and 8
  // entries, so the loop below fills the last 3 with black.
  out.push_back(char(0x80 | ((bits - 1) << 4) | (bits - 1)));  // global table, its size
  out.push_back('\0');                                          // background colour index
  out.push_back('\0');                                          // no aspect ratio
  for (int i = 0; i < (1 << bits); ++i) {
    const QRgb c = i < int(palette.size()) ? palette[std::size_t(i)] : qRgb(0, 0, 0);
    out.push_back(char(qRed(c)));
    out.push_back(char(qGreen(c)));
    out.push_back(char(qBlue(c)));
  }
  if (options.loop) {
    out += "\x21\xff\x0bNETSCAPE2.0";
    // The length is passed because the zero bytes would otherwise end the literal early.
    out += std::string("\x03\x01\x00\x00\x00", 5);  // loop forever
  }
  // GIF asks for at least 2 here, even with a two-colour table.
  const int minCodeSize = std::max(2, bits);
  for (const GifFrame& frame : frames) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.indices.size() != std::size_t(frame.width) * std::size_t(frame.height) ||
        frame.left < 0 || frame.top < 0 || frame.left + frame.width > screenWidth ||
        frame.top + frame.height > screenHeight)
      throw std::invalid_argument("gif frame outside the screen");
    for (std::uint8_t index : frame.indices)
      if (index >= palette.size()) throw std::invalid_argument("gif index outside the palette");
    // Graphic control extension: disposal "leave in place", the delay, the transparency.
    out += "\x21\xf9\x04";
    const bool transparent = options.transparentIndex >= 0;
    out.push_back(char((1 << 2) | (transparent ? 1 : 0)));
    Put16(out, std::clamp(frame.delay, 0, 0xffff));
    out.push_back(char(transparent ? options.transparentIndex : 0));
    out.push_back('\0');
    out.push_back(',');
    Put16(out, frame.left);
    Put16(out, frame.top);
    Put16(out, frame.width);
    Put16(out, frame.height);
    out.push_back('\0');  // no local table, not interlaced
    out.push_back(char(minCodeSize));
    PutSubBlocks(out, LzwEncode(frame.indices, minCodeSize));
  }
  out.push_back(';');
  return out;
}

std::string EncodeExactGif(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  std::vector<QRgb> palette;
  std::unordered_map<QRgb, std::uint8_t> indexOf;
  GifFrame frame{0, 0, image.width(), image.height(), {}, 0};
  frame.indices.reserve(std::size_t(image.width()) * std::size_t(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb rgb = row[x] | 0xff000000u;
      auto found = indexOf.find(rgb);
      if (found == indexOf.end()) {
        // Tested before the insertion, since a 257th index would wrap to 0 in the uint8_t.
        if (palette.size() == 256) throw std::runtime_error("map image has more than 256 colours");
        found = indexOf.emplace(rgb, std::uint8_t(palette.size())).first;
        palette.push_back(rgb);
      }
      frame.indices.push_back(found->second);
    }
  }
  return EncodeGif(image.width(), image.height(), palette, {frame});
}

std::string EncodeQuantisedGif(const std::vector<QImage>& images, const std::vector<int>& delays,
                               bool loop) {
  if (images.empty() || delays.size() != images.size())
    throw std::invalid_argument("gif frames and delays");
  const std::vector<QRgb> palette = BuildPalette(images);
  std::vector<GifFrame> frames;
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The screen takes the first image's size. A smaller later frame would pass EncodeGif's bounds
    // check, so equality is tested here.
    if (images[i].size() != images.front().size())
      throw std::invalid_argument("gif frames differ in size");
    frames.push_back({0, 0, images[i].width(), images[i].height(), MapToPalette(images[i], palette),
                      delays[i]});
  }
  return EncodeGif(images.front().width(), images.front().height(), palette, frames,
                   GifOptions{loop, -1});
}

std::string EncodeMaskedGif(const QImage& source, const QImage& coverage) {
  if (coverage.format() != QImage::Format_Grayscale8 || coverage.size() != source.size())
    throw std::invalid_argument("gif coverage mask");
  QImage opaque = source.convertToFormat(QImage::Format_RGB32);
  // Transparent pixels take an opaque pixel's colour, so they cost the palette nothing.
  QRgb filler = 0;
  bool found = false;
  for (int y = 0; y < opaque.height() && !found; ++y)
    for (int x = 0; x < opaque.width() && !found; ++x)
      if (coverage.constScanLine(y)[x]) {
        filler = opaque.pixel(x, y);
        found = true;
      }
  for (int y = 0; y < opaque.height(); ++y)
    for (int x = 0; x < opaque.width(); ++x)
      if (!coverage.constScanLine(y)[x]) opaque.setPixel(x, y, filler);
  // 255 leaves one of the 256 entries free for the transparent colour appended below.
  std::vector<QRgb> palette = BuildPalette({opaque}, 255);
  GifFrame frame{0, 0, opaque.width(), opaque.height(), MapToPalette(opaque, palette), 0};
  // The old palette size is the index of the entry added next. That entry must exist, because
  // EncodeGif rejects indices beyond the palette; adding it after the mapping keeps visible black
  // pixels from being matched to it.
  const int transparent = int(palette.size());
  palette.push_back(qRgb(0, 0, 0));
  for (int y = 0; y < opaque.height(); ++y)
    for (int x = 0; x < opaque.width(); ++x)
      if (!coverage.constScanLine(y)[x])
        frame.indices[std::size_t(y) * std::size_t(opaque.width()) + std::size_t(x)] = std::uint8_t(transparent);
  return EncodeGif(opaque.width(), opaque.height(), palette, {frame}, GifOptions{false, transparent});
}

}  // namespace qv::skingen
