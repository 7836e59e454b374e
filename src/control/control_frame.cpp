// control_frame.cpp  frame encoding and the length-first stream reader.
#include "control/control_frame.h"

#include <algorithm>

namespace qv {

// Turns frames into bytes and back, with a little-endian word codec that also serves the words
// inside the data. The reader works in a loop: ask Wanted, feed at most that much to Take, and
// collect with TakeFrame once a frame is whole. A refusal is final, since TakeFrame leaves the
// refusal text in place.
void PutWord(std::string& data, std::size_t offset, std::uint32_t value) {
  if (data.size() < offset + 4) data.resize(offset + 4, '\0');
  for (int i = 0; i < 4; ++i)
    data[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t GetWord(std::string_view data, std::size_t offset) {
  if (data.size() < offset + 4) return 0;
  std::uint32_t value = 0;
  // Highest byte first: 2C 01 00 00 gives 300. The unsigned cast stops bytes above 127 from
  // sign-extending.
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(data[offset + static_cast<std::size_t>(i)]);
  return value;
}

std::string EncodeControlFrame(const ControlFrame& frame) {
  std::string bytes;
  PutWord(bytes, 0, frame.code);
  PutWord(bytes, 4, static_cast<std::uint32_t>(frame.data.size()));
  bytes += frame.data;
  return bytes;
}

std::size_t ControlFrameReader::Wanted() const {
  // Also 0 while a whole frame waits, so feeding even one byte before TakeFrame refuses the
  // stream.
  if (refused() || complete_) return 0;
  if (headerCount_ < kControlHeaderSize) return kControlHeaderSize - headerCount_;
  return length_ - frame_.data.size();
}

bool ControlFrameReader::Take(std::string_view bytes) {
  if (refused()) return false;
  if (bytes.size() > Wanted()) {
    refusal_ = "more bytes than the frame holds were fed";
    return false;
  }
  if (headerCount_ < kControlHeaderSize) {
    std::copy(bytes.begin(), bytes.end(), header_ + headerCount_);
    headerCount_ += bytes.size();
    if (headerCount_ < kControlHeaderSize) return true;
    const std::string_view header(reinterpret_cast<const char*>(header_), kControlHeaderSize);
    frame_.code = GetWord(header, 0);
    length_ = GetWord(header, 4);
    // Tested before the reserve below, so an announced length never claims memory beyond the
    // limit; 4096 itself passes.
    if (length_ > kMaxControlDataSize) {
      refusal_ = "frame of " + std::to_string(length_) + " bytes is over the limit of " +
                 std::to_string(kMaxControlDataSize);
      return false;
    }
    frame_.data.clear();
    frame_.data.reserve(length_);
  } else {
    frame_.data.append(bytes);
  }
  // With a length of 0 the frame is complete as soon as the eighth header byte is in.
  complete_ = headerCount_ == kControlHeaderSize && frame_.data.size() == length_;
  return true;
}

ControlFrame ControlFrameReader::TakeFrame() {
  ControlFrame frame = std::move(frame_);
  frame_ = {};
  headerCount_ = 0;
  length_ = 0;
  complete_ = false;
  return frame;
}

}  // namespace qv
