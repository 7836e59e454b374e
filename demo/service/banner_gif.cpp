// banner_gif.cpp  GIF without compression: a clear code before every second pixel keeps
// every LZW code three bits wide, which any decoder reads.
#include "banner_gif.h"

#include <vector>

namespace qvdemo {
namespace {

constexpr int kMinimumCodeSize = 2;  // four colours
constexpr unsigned kClearCode = 4;
constexpr unsigned kEndCode = 5;
constexpr int kCodeBits = 3;

void Word(std::string& out, int value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

class BitWriter {
 public:
  void Put(unsigned code) {
    pending_ |= code << count_;
    count_ += kCodeBits;
    while (count_ >= 8) {
      bytes_ += static_cast<char>(pending_ & 0xff);
      pending_ >>= 8;
      count_ -= 8;
    }
  }
  std::string Finish() {
    if (count_ > 0) bytes_ += static_cast<char>(pending_ & 0xff);
    return bytes_;
  }

 private:
  std::string bytes_;
  unsigned pending_ = 0;
  int count_ = 0;
};

std::string FrameData(const std::vector<unsigned char>& pixels) {
  BitWriter bits;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % 2 == 0) bits.Put(kClearCode);
    bits.Put(pixels[i]);
  }
  bits.Put(kEndCode);
  std::string data = bits.Finish();
  std::string blocks;
  blocks += static_cast<char>(kMinimumCodeSize);
  for (std::size_t i = 0; i < data.size(); i += 255) {
    std::string block = data.substr(i, 255);
    blocks += static_cast<char>(block.size());
    blocks += block;
  }
  blocks += '\0';
  return blocks;
}

}  // namespace

std::string BannerGif(int width, int height) {
  std::string gif = "GIF89a";
  Word(gif, width);
  Word(gif, height);
  gif += static_cast<char>(0xf1);  // global colour table of 4 entries
  gif += '\0';                     // background colour
  gif += '\0';                     // aspect
  const unsigned char palette[4][3] = {{0x0b, 0x3d, 0x2e}, {0x2e, 0xa0, 0x6b},
                                       {0xf2, 0xc1, 0x4e}, {0xff, 0xff, 0xff}};
  for (const auto& colour : palette) gif.append(reinterpret_cast<const char*>(colour), 3);
  // Loop for ever.
  gif += "\x21\xff\x0bNETSCAPE2.0\x03\x01";
  Word(gif, 0);
  gif += '\0';

  for (int frame = 0; frame < 3; ++frame) {
    gif += "\x21\xf9\x04";
    gif += '\0';
    Word(gif, 100);  // hundredths of a second
    gif += '\0';
    gif += '\0';
    gif += ',';
    Word(gif, 0);
    Word(gif, 0);
    Word(gif, width);
    Word(gif, height);
    gif += '\0';
    // A bar that moves to the right, frame by frame, over stripes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        bool bar = x >= frame * width / 3 && x < (frame + 1) * width / 3;
        unsigned char colour = bar ? 2 : ((x / 6 + y / 6) % 2 ? 1 : 0);
        if (y == 0 || y == height - 1) colour = 3;
        pixels[static_cast<std::size_t>(y) * width + x] = colour;
      }
    }
    gif += FrameData(pixels);
  }
  gif += ';';
  return gif;
}

}  // namespace qvdemo
