// skin_images_fuzzer.cpp  arbitrary bytes as a GIF to split, a bitmap and region data.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "skin/animation_element.h"
#include "skin/gif_frames.h"
#include "skin/skin_picture.h"
#include "skin/window_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so any read past the end is caught.
  const std::vector<char> bytes(data, data + size);
  const std::string_view view(bytes.data(), bytes.size());

  if (const auto split = qv::SplitGifFrames(view)) {
    for (const qv::GifFrameFile& frame : split->frames) {
      if (frame.bytes.size() > bytes.size() + 1) __builtin_trap();
      if (frame.bytes.empty() || frame.bytes.back() != ';') __builtin_trap();
    }
    qv::AnimationElement animation(0, 4);
    animation.LoadFromData(bytes.data(), bytes.size());
    animation.SetFrame(animation.frameCount() - 1);
  }
  const QImage bitmap = qv::DecodeDeviceIndependentBitmap(bytes.data(), bytes.size());
  if (!bitmap.isNull() && (bitmap.width() > 16384 || bitmap.height() > 16384)) __builtin_trap();
  (void)qv::RegionFromData(bytes.data(), bytes.size());
  return 0;
}
