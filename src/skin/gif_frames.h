// gif_frames.h  splitting a GIF87a/89a file into one small GIF file per frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct GifFrameFile {
  std::string bytes;  // a GIF of its own: header, screen, global table, frame, trailer
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::optional<int> delay;  // hundredths of a second, as stored
};

struct GifFrames {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<GifFrameFile> frames;  // complete frames only, in file order
};

// Whether the data begins with "GIF87a" or "GIF89a".
bool IsGifData(std::string_view data);

// None when the data is not a GIF. Each frame file holds the first 13 bytes and the global
// colour table of the original, then the frame's blocks from its graphic control extension
// (when it has one) through any other extensions up to the end of its image data, then
// the trailer ";". A damaged or truncated file keeps the frames read before the damage.
std::optional<GifFrames> SplitGifFrames(std::string_view data);

}  // namespace qv
