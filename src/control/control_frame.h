// control_frame.h  frames on the control socket: u32 code, u32 length, then the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Both numbers little-endian, as the requests' own words are.
inline constexpr std::size_t kControlHeaderSize = 8;
// No request or reply comes near this; a peer announcing more is refused before any of
// its data is read.
inline constexpr std::uint32_t kMaxControlDataSize = 4096;

struct ControlFrame {
  std::uint32_t code = 0;
  std::string data;
  bool operator==(const ControlFrame&) const = default;
};

std::string EncodeControlFrame(const ControlFrame& frame);

// Cuts a byte stream into frames. The caller reads no more than Wanted() bytes at a time,
// so a bad length is seen before the data behind it is taken in.
class ControlFrameReader {
 public:
  // Bytes still missing from the header or from the frame's data; 0 once refused.
  std::size_t Wanted() const;
  // Takes up to Wanted() bytes (more is a caller error and refuses the stream). False once
  // the stream is refused.
  bool Take(std::string_view bytes);
  // A whole frame is waiting: take it with TakeFrame before feeding more.
  bool HasFrame() const { return complete_; }
  // Part of a frame has come in and the rest is still missing.
  bool Midway() const { return !complete_ && headerCount_ > 0; }
  ControlFrame TakeFrame();

  bool refused() const { return !refusal_.empty(); }
  const std::string& refusal() const { return refusal_; }

 private:
  unsigned char header_[kControlHeaderSize] = {};
  std::size_t headerCount_ = 0;
  ControlFrame frame_;
  std::uint32_t length_ = 0;
  bool complete_ = false;
  std::string refusal_;
};

// Little-endian words inside a frame's data.
void PutWord(std::string& data, std::size_t offset, std::uint32_t value);
std::uint32_t GetWord(std::string_view data, std::size_t offset);

}  // namespace qv
