// skin_picture.cpp  decoding through QImage, and the bitmap fallback for refused BMPs.
#include "skin/skin_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "base/trace_log.h"
#include "skin/indexed_image.h"

namespace qv {
namespace {

// Decodes image bytes into a picture that can be drawn, and keeps its size both in pixels and in
// hundredths of a millimetre. LoadFromBytes clears the old state, tries Qt with the format named
// by the signature, then with Qt's own probing, and last its own bitmap decoder for data starting
// with BM. The result lands in either picture_ or bitmap_, and the later calls depend on which:
// AdjustToDevice rescales only picture_, and Draw stretches only picture_.
constexpr int kHimetricPerInch = 2540;
constexpr int kScreenDpi = 96;
constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr unsigned kNoInterface = 0x80004002u;     // E_NOINTERFACE
constexpr unsigned kInvalidPicture = 0x800a01e1u;  // CTL_E_INVALIDPICTURE
constexpr unsigned kStreamFailed = 0x80004005u;    // E_FAIL
constexpr int kMaxBitmapSide = 16384;

std::uint32_t Read32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The formats skins carry, told by their first bytes: naming the format lets Qt load only
// that one image plug-in instead of asking every installed plug-in in turn. Anything else
// (empty: unknown) is left to Qt's own probing.
QByteArray FormatFromSignature(const char* data, std::size_t size) {
  // The length is tested first, so data shorter than a signature is never read past its end.
  auto startsWith = [&](std::string_view signature) {
    return size >= signature.size() && std::memcmp(data, signature.data(), signature.size()) == 0;
  };
  if (startsWith("GIF87a") || startsWith("GIF89a")) return "gif";
  if (startsWith("\xff\xd8\xff")) return "jpeg";
  if (startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (startsWith("BM")) return "bmp";
  return {};
}

}  // namespace

// Multiplies in 64 bits before dividing, so the intermediate product keeps its precision.
// MulDiv(100, 2540, 96) is 254000 / 96, about 2645.8, and gives 2646; 5 / 2 gives 3 and -5 / 2
// gives -3. A zero denominator gives -1.
int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(value) * numerator;
  long long divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Halves round away from zero.
  const long long result = product >= 0 ? (product + divisor / 2) / divisor
                                        : -((-product + divisor / 2) / divisor);
  return static_cast<int>(result);
}

// Expects the info header at the start, without the 14-byte file header. Accepts uncompressed data
// of 1, 4, 8, 24 or 32 bits per pixel and returns a null image for anything else.
QImage DecodeDeviceIndependentBitmap(const char* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  if (size < 40) return {};
  const std::uint32_t headerSize = Read32(bytes);
  if (headerSize < 40 || headerSize > size) return {};
  const auto width = static_cast<std::int32_t>(Read32(bytes + 4));
  const auto rawHeight = static_cast<std::int32_t>(Read32(bytes + 8));
  const int bits = Read16(bytes + 14);
  const std::uint32_t compression = Read32(bytes + 16);
  std::uint32_t colorsUsed = Read32(bytes + 32);
  // Limiting both sides to 16384 also keeps stride times height at 2^30 or less, so the size check
  // further down cannot overflow.
  if (compression != 0 || width <= 0 || rawHeight == 0 || width > kMaxBitmapSide ||
      rawHeight > kMaxBitmapSide || rawHeight < -kMaxBitmapSide)
    return {};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return {};
  // A negative height marks rows stored from the top; otherwise the bottom row comes first.
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;

  std::size_t paletteCount = 0;
  if (bits <= 8) {
    const std::uint32_t full = 1u << bits;
    paletteCount = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
  }
  const std::size_t paletteAt = headerSize;
  const std::size_t pixelsAt = paletteAt + paletteCount * 4;
  // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, which round up to 8 words,
  // or 32 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  // The first test has to come first, because size - pixelsAt would wrap around if the palette
  // already ran past the end.
  if (pixelsAt > size || stride * static_cast<std::size_t>(height) > size - pixelsAt) return {};

  QImage image(width, height, QImage::Format_ARGB32);
  for (int row = 0; row < height; ++row) {
    const unsigned char* line =
        bytes + pixelsAt + stride * static_cast<std::size_t>(topDown ? row : height - 1 - row);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int x = 0; x < width; ++x) {
      if (bits >= 24) {
        const unsigned char* p = line + static_cast<std::size_t>(x) * (bits / 8);
        out[x] = qRgb(p[2], p[1], p[0]);
        continue;
      }
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and takes the
      // upper half of the byte, x = 1 shifts by 0 and takes the lower half.
      const unsigned value = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      // A short palette can leave indexes without an entry; they become black instead of reading
      // pixel data as colours.
      if (value >= paletteCount) {
        out[x] = qRgb(0, 0, 0);
        continue;
      }
      const unsigned char* entry = bytes + paletteAt + value * 4;
      out[x] = qRgb(entry[2], entry[1], entry[0]);
    }
  }
  // Mask drawing: the top-left colour is transparent.
  const QRgb key = image.pixel(0, 0);
  for (int row = 0; row < height; ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int x = 0; x < width; ++x)
      if (line[x] == key) line[x] = 0;
  }
  return image;
}

void SkinPicture::Clear() {
  picture_ = QImage();
  bitmap_ = QImage();
  himetricWidth_ = himetricHeight_ = width_ = height_ = 0;
  dataSize_ = 0;
}

bool SkinPicture::LoadFromBytes(const char* data, std::size_t size) {
  Clear();
  QByteArray block;
  try {
    block = QByteArray(data, static_cast<qsizetype>(size));
  } catch (const std::bad_alloc&) {
    TraceLog(kTraceError, "fail to global alloc");
    TraceLog(kTraceError, "LoadPictureData Failed");
    return false;
  }
  QBuffer stream(&block);
  if (!stream.open(QIODevice::ReadOnly)) {
    TraceLog(kTraceError, "fail to create stream 0x%x", kStreamFailed);
    TraceLog(kTraceError, "LoadPictureData Failed");
    return false;
  }
  QImage decoded;
  if (const QByteArray format = FormatFromSignature(data, size); !format.isEmpty()) {
    QImageReader named(&stream, format);
    // The format is known: asking the plug-ins which of them reads it would load them all.
    named.setAutoDetectImageFormat(false);
    decoded = named.read();
  }
  if (decoded.isNull()) {
    stream.seek(0);
    QImageReader reader(&stream);
    reader.setDecideFormatFromContent(true);
    decoded = reader.read();
  }
  // Listing the formats instantiates every image plug-in, so it is asked only once a
  // picture failed: no decoder at all is the other failure.
  if (decoded.isNull() && QImageReader::supportedImageFormats().isEmpty()) {
    TraceLog(kTraceError, "fail to load IPicture 0x%x", kNoInterface);
    TraceLog(kTraceError, "LoadPictureData Failed");
    return false;
  }
  if (decoded.isNull()) {
    TraceLog(kTraceError, "fail to load IPicture2 0x%x", kInvalidPicture);
    if (size >= kBmpFileHeaderSize && data[0] == 'B' && data[1] == 'M')
      bitmap_ = DecodeDeviceIndependentBitmap(data + kBmpFileHeaderSize, size - kBmpFileHeaderSize);
    if (bitmap_.isNull()) {
      TraceLog(kTraceError, "LoadPictureData Failed");
      return false;
    }
    width_ = bitmap_.width();
    height_ = bitmap_.height();
    dataSize_ = size;
    return true;
  }
  if (decoded.width() <= 0 || decoded.height() <= 0) {
    TraceLog(kTraceError, " No IPicture");
    return false;
  }
  picture_ = decoded.hasAlphaChannel() ? decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                       : decoded.convertToFormat(QImage::Format_RGB32);
  // Buttons' and frames' pictures have a few flat colours: a byte a pixel keeps them exactly.
  if (QImage indexed = IndexedCopyOfRgb32(picture_); !indexed.isNull()) picture_ = std::move(indexed);
  dataSize_ = size;
  himetricWidth_ = MulDiv(picture_.width(), kHimetricPerInch, kScreenDpi);
  himetricHeight_ = MulDiv(picture_.height(), kHimetricPerInch, kScreenDpi);
  width_ = MulDiv(himetricWidth_, kScreenDpi, kHimetricPerInch);
  height_ = MulDiv(himetricHeight_, kScreenDpi, kHimetricPerInch);
  return true;
}

// Computes from the stored metric size, not from the current width, so repeated calls do not add
// up rounding. A picture 100 pixels wide becomes 125 at 120 dpi. A dpi of zero or less counts as
// 96.
void SkinPicture::AdjustToDevice(int dpiX, int dpiY) {
  if (picture_.isNull()) return;
  width_ = MulDiv(himetricWidth_, dpiX > 0 ? dpiX : kScreenDpi, kHimetricPerInch);
  height_ = MulDiv(himetricHeight_, dpiY > 0 ? dpiY : kScreenDpi, kHimetricPerInch);
}

bool SkinPicture::Draw(QPainter& painter, const QRect& rect) const {
  if (!painter.isActive()) {
    TraceLog(kTraceError, "Can not allocate enough memory");
    return false;
  }
  if (!picture_.isNull()) {
    if (rect.size() == picture_.size()) painter.drawImage(rect.topLeft(), picture_);
    else painter.drawImage(rect, picture_);
    return true;
  }
  if (!bitmap_.isNull()) {
    // Only the rectangle's corner is used here; the bitmap keeps its own size.
    painter.drawImage(rect.topLeft(), bitmap_);
    return true;
  }
  return false;
}

}  // namespace qv
