// gif_writer.h  GIF89a files from indexed frames: one global colour table, LZW-coded data.
#pragma once

#include <QColor>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace qv::skingen {

// One image of a GIF file, as palette indices, row by row.
struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  int delay = 0;  // the graphic control extension's delay field, as stored
};

struct GifOptions {
  bool loop = false;          // the looping application extension, for animations
  int transparentIndex = -1;  // a palette index drawn as transparent, or -1
};

// The whole file. The palette holds at most 256 colours; frames lie inside the screen.
std::string EncodeGif(int screenWidth, int screenHeight, const std::vector<QRgb>& palette,
                      const std::vector<GifFrame>& frames, const GifOptions& options = {});

// The LZW data of one image (the minimum code size byte and the sub-blocks excluded).
std::string LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize);

// A still image whose colours must survive exactly (the map); throws when it has more than
// 256 colours.
std::string EncodeExactGif(const QImage& image);

// Frames of equal size quantised to one shared palette; `delays` holds one value per frame.
std::string EncodeQuantisedGif(const std::vector<QImage>& frames, const std::vector<int>& delays,
                               bool loop);

// A still image with transparent pixels: where `coverage` (Format_Grayscale8) is 0 the
// file's transparent index, elsewhere the image's colours quantised to at most 255.
std::string EncodeMaskedGif(const QImage& image, const QImage& coverage);

}  // namespace qv::skingen
