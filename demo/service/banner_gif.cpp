// banner_gif.cpp  GIF without compression: a clear code before every second pixel keeps
// every LZW code three bits wide, which any decoder reads.
#include "banner_gif.h"

#include <vector>

namespace qvdemo {
namespace {

// Builds a complete animated GIF in memory as a byte string. BannerGif writes the header, palette
// and loop block, then for three frames paints a buffer holding one colour index per pixel and
// appends it in encoded form. DrawText stamps enlarged glyphs from a bitmap table into that
// buffer, and FrameData turns the buffer into codes, which BitWriter packs into bytes and
// FrameData cuts into blocks. Pixel values must stay in 0 to 3, because 4 and 5 are control codes.
constexpr int kMinimumCodeSize = 2;  // four colours
// These three follow from the minimum code size of 2: colours take codes 0 to 3, clear is 1 << 2 =
// 4, end is the next code, and codes start at 2 + 1 = 3 bits. Change them together, along with the
// palette.
constexpr unsigned kClearCode = 4;
constexpr unsigned kEndCode = 5;
constexpr int kCodeBits = 3;
constexpr int kFrameDelayHundredths = 300;

// Appends 16 bits, low byte first: 300 becomes 0x2c 0x01. Bits above the sixteenth are dropped, so
// sizes must stay at or below 65535.
void Word(std::string& out, int value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

// Packs codes starting from the lowest bit. Codes 4, 0, 0 fill nine bits: the byte 0x04 goes out
// and one bit waits in pending_.
class BitWriter {
 public:
  void Put(unsigned code) {
    pending_ |= code << count_;
    count_ += kCodeBits;
    // At most 7 bits are left from before, so a 3-bit code brings the count to 10 at most and one
    // byte leaves per call.
    while (count_ >= 8) {
      bytes_ += static_cast<char>(pending_ & 0xff);
      pending_ >>= 8;
      count_ -= 8;
    }
  }
  std::string Finish() {
    // The last partial byte is padded with zero bits at the top. The state is not reset, so a
    // writer serves one frame.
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
    // After a clear the first pixel adds no table entry and the second adds entry 6. Clearing
    // again here stops the table before it reaches 8, where codes would grow to four bits.
    if (i % 2 == 0) bits.Put(kClearCode);
    bits.Put(pixels[i]);
  }
  bits.Put(kEndCode);
  std::string data = bits.Finish();
  std::string blocks;
  blocks += static_cast<char>(kMinimumCodeSize);
  // A block's length is a single byte, hence 255 at most. The default 252 x 70 frame gives 26461
  // codes, or 9923 bytes: 38 full blocks and one of 233.
  for (std::size_t i = 0; i < data.size(); i += 255) {
    std::string block = data.substr(i, 255);
    blocks += static_cast<char>(block.size());
    blocks += block;
  }
  // A zero length ends the list of blocks.
  blocks += '\0';
  return blocks;
}

// Capital letters, digits and a few marks, five columns by seven rows.
struct Glyph {
  char c;
  // Top row first, with bit 0x10 as the leftmost column: 'L' is six rows of 0x10 and a bottom row
  // of 0x1f.
  unsigned char rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}}, {'C', {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e}},
    {'D', {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e}}, {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}},
    {'F', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10}}, {'H', {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}}, {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}},
    {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}}, {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}},
    {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a}}, {'Y', {0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
};

const Glyph* Find(char c) {
  for (const Glyph& glyph : kGlyphs)
    if (glyph.c == c) return &glyph;
  return nullptr;  // a blank
}

constexpr int kScale = 2;
constexpr int kAdvance = 6 * kScale;

// `text` centred on the row `top`, in colour index `colour`.
void DrawText(std::vector<unsigned char>& pixels, int width, int height, const std::string& text,
              int top, unsigned char colour) {
  // The last letter's advance ends in a blank column of kScale pixels, which is added back so that
  // the visible text is centred. Thirteen letters in 252 pixels give (252 - 156 + 2) / 2 = 49 on
  // both sides.
  const int left = (width - static_cast<int>(text.size()) * kAdvance + kScale) / 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph* glyph = Find(text[i]);
    if (!glyph) continue;
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 5; ++column) {
        if (!(glyph->rows[row] & (0x10 >> column))) continue;
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx) {
            const int x = left + static_cast<int>(i) * kAdvance + column * kScale + dx;
            const int y = top + row * kScale + dy;
            // Text wider than the picture makes `left` negative, so pixels outside are dropped
            // here instead of being written outside the buffer.
            if (x >= 0 && x < width && y >= 0 && y < height)
              pixels[static_cast<std::size_t>(y) * width + x] = colour;
          }
      }
  }
}

}  // namespace

std::string BannerGif(int width, int height) {
  std::string gif = "GIF89a";
  Word(gif, width);
  Word(gif, height);
  gif += static_cast<char>(0xf1);  // global colour table of 4 entries
  // Zero bytes are appended as characters, since a C string literal appended with += would end at
  // the first one.
  gif += '\0';                     // background colour
  gif += '\0';                     // aspect
  const unsigned char palette[4][3] = {{0x0b, 0x3d, 0x2e}, {0x2e, 0xa0, 0x6b},
                                       {0xf2, 0xc1, 0x4e}, {0xff, 0xff, 0xff}};
  for (const auto& colour : palette) gif.append(reinterpret_cast<const char*>(colour), 3);
  // Loop for ever.
  gif += "\x21\xff\x0bNETSCAPE2.0\x03\x01";
  Word(gif, 0);
  gif += '\0';

  const char* const lines[3][2] = {{"CALL ANYWHERE", "FROM YOUR COMPUTER"},
                                   {"FROM 2 CENTS", "A MINUTE"},
                                   {"TOP UP IN", "SECONDS!"}};
  for (int frame = 0; frame < 3; ++frame) {
    gif += "\x21\xf9\x04";
    gif += '\0';
    // Hundredths of a second, as every GIF counts them: three seconds a frame.
    Word(gif, kFrameDelayHundredths);
    gif += '\0';
    gif += '\0';
    gif += ',';
    Word(gif, 0);
    Word(gif, 0);
    Word(gif, width);
    Word(gif, height);
    // No local colour table and no interlacing: the frame uses the global palette, rows from top
    // to bottom.
    gif += '\0';
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 0);
    // A yellow edge on the left and a green track at the bottom whose lit third moves on.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 5 && x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = 2;
    for (int y = height - 5; y < height - 2; ++y)
      for (int x = 12; x < width - 12; ++x) {
        // At width 252 the track is 228 pixels long, so frame 0 lights x 12 to 87, frame 1 88 to
        // 163 and frame 2 164 to 239.
        const bool lit = x - 12 >= frame * (width - 24) / 3 && x - 12 < (frame + 1) * (width - 24) / 3;
        if (y >= 0) pixels[static_cast<std::size_t>(y) * width + x] = lit ? 2 : 1;
      }
    // Two text lines of 14 pixels with a gap of 6 make 34. At height 70 the first starts at row 15
    // and the second at row 35, clear of the track that starts at row 65.
    const int block = 2 * 7 * kScale + 6;
    const int top = (height - 6 - block) / 2;
    DrawText(pixels, width, height, lines[frame][0], top, 3);
    DrawText(pixels, width, height, lines[frame][1], top + 7 * kScale + 6, frame == 1 ? 2 : 3);
    gif += FrameData(pixels);
  }
  gif += ';';
  return gif;
}

}  // namespace qvdemo
