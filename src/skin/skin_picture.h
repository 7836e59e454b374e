// skin_picture.h  one decoded image of a skin package, drawn stretched into a rectangle.
#pragma once

#include <QImage>
#include <QRect>
#include <cstddef>

class QPainter;

namespace qv {

// A picture decoded by Qt's image readers; when they refuse a Windows bitmap ("BM"), its
// bits are kept as a device-independent bitmap whose top-left colour is transparent.
class SkinPicture {
 public:
  // Releases any previous image first. On failure writes the trace lines of the loader
  // and "LoadPictureData Failed".
  bool LoadFromBytes(const char* data, std::size_t size);
  // Pixel size for a device of that resolution (a picture's size is kept in HIMETRIC, as
  // hundredths of a millimetre). A bitmap-only picture keeps its size.
  void AdjustToDevice(int dpiX, int dpiY);
  // Stretches the picture into `rect` (GIF transparency kept); a bitmap-only picture is
  // drawn at the rectangle's corner in its own size. False when nothing could be drawn.
  bool Draw(QPainter& painter, const QRect& rect) const;

  void Clear();
  bool IsEmpty() const { return picture_.isNull() && bitmap_.isNull(); }
  bool HasPicture() const { return !picture_.isNull(); }
  bool HasBitmapOnly() const { return picture_.isNull() && !bitmap_.isNull(); }
  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t dataSize() const { return dataSize_; }
  // What would be drawn in the picture's own size (the picture, else the bitmap).
  const QImage& image() const { return picture_.isNull() ? bitmap_ : picture_; }

 private:
  QImage picture_;
  QImage bitmap_;
  int himetricWidth_ = 0;
  int himetricHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::size_t dataSize_ = 0;
};

// The bits of a BMP file after its 14-byte file header (uncompressed 1, 4, 8, 24 or
// 32 bits per pixel), with the colour of the top-left pixel made transparent. Null when
// the header is not one of those.
QImage DecodeDeviceIndependentBitmap(const char* data, std::size_t size);

// The platform's multiply-divide: value * numerator / denominator rounded to nearest.
int MulDiv(int value, int numerator, int denominator);

}  // namespace qv
