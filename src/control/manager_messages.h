// manager_messages.h  the requests other programs send the main window, the replies and
// notices it sends back, and their byte layouts (little-endian words, NUL-padded texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/control_frame.h"

namespace qv {

enum ControlCode : std::uint32_t {
  kControlDial = 0,           // also the code of the state reply
  kControlStateQuery = 1,
  kControlHandsetKey = 2,
  kControlPackInstalled = 3,
  kManagerPause = 100,
  kManagerResume = 101,
  kManagerRegister = 102,
  kManagerRelease = 103,
  kManagerHello = 104,
  kManagerBalanceQuery = 105,
  kManagerHangUp = 106,
  kManagerReplyOffset = 100,  // 200..206 answer 100..106
  kManagerCallConnected = 300,
  kManagerCallEnded = 301,
  kManagerBalance = 302,      // sent by the main window, and by a manager with a balance text
  kControlDialAnswer = 400,   // what became of a dial request
  kControlSignedOut = 401,    // a request that needs the main window came while none ran
};

inline constexpr std::uint32_t kControlStateReply = 0;
inline constexpr std::uint32_t kStateIdle = 1;
inline constexpr std::uint32_t kStateBusy = 2;
inline constexpr std::uint32_t kStateSignedOut = 3;

// The second word of the dial answer.
enum DialAnswer : std::uint32_t {
  kDialStarted = 1,
  kDialBusy = 2,      // a call or a prompt is in the way: nothing is dialled
  kDialKept = 3,      // not signed in yet: dialled once the main window is up
  kDialNoNumber = 4,
};

// Data sizes of what the main window sends.
inline constexpr std::size_t kWordReplySize = 8;
inline constexpr std::size_t kHelloReplySize = 28;
inline constexpr std::size_t kBalanceMessageSize = 48;
inline constexpr std::size_t kCallMessageSize = 96;

// Where the texts lie. Each field keeps room for its terminating NUL.
inline constexpr std::size_t kDialCountryOffset = 4;
inline constexpr std::size_t kDialCountrySize = 4;
inline constexpr std::size_t kDialNumberOffset = 8;
inline constexpr std::size_t kHandsetKeyOffset = 4;
inline constexpr std::size_t kHandsetKindOffset = 5;
inline constexpr std::size_t kPackKindOffset = 4;
inline constexpr std::size_t kPackNameOffset = 5;
inline constexpr std::size_t kHelloUserOffset = 4;
inline constexpr std::size_t kBalanceProductNameOffset = 4;
inline constexpr std::size_t kBalanceProductNameSize = 16;
inline constexpr std::size_t kBalanceRateOffset = 20;
inline constexpr std::size_t kBalanceRateSize = 8;
inline constexpr std::size_t kBalanceTextOffset = 28;
inline constexpr std::size_t kBalanceTextSize = 20;
inline constexpr std::size_t kCallDestinationOffset = 4;
inline constexpr std::size_t kCallDestinationSize = 32;
inline constexpr std::size_t kCallBillingOffset = 36;
inline constexpr std::size_t kCallBillingSize = 44;
inline constexpr std::size_t kCallRateOffset = 80;
inline constexpr std::size_t kCallRateSize = 16;

// What a request must hold at least; shorter data is refused unread.
struct RequestShape {
  std::uint32_t code;
  std::size_t minimumSize;
  const char* name;
};
// Nullptr for a code that is no request.
const RequestShape* FindRequestShape(std::uint32_t code);

// Text at `offset` up to its NUL, the end of the data or `limit` bytes, whichever is first.
std::string GetText(std::string_view data, std::size_t offset, std::size_t limit);
// Writes `text` cut to `size - 1` bytes, NUL-padded to `size`.
void PutText(std::string& data, std::size_t offset, std::size_t size, std::string_view text);

// Balance figures as the pricing computes them (302 and 205).
struct ManagerBalance {
  std::uint32_t productNumber = 0;
  std::string productName;
  std::string rate;
  std::string balance;
  bool operator==(const ManagerBalance&) const = default;
};

// A call that connected (300).
struct ManagerCallConnected {
  std::uint32_t connectTime = 0;  // seconds since 1970, UTC
  std::string destination;
  std::string billing;
  std::string rate;
  bool operator==(const ManagerCallConnected&) const = default;
};

// Requests, as a manager or another program writes them.
ControlFrame EncodeDialRequest(std::string_view countryCode, std::string_view number);
ControlFrame EncodeStateQuery(std::uint32_t senderWord);
ControlFrame EncodeHandsetKey(char key, std::uint8_t kind);
ControlFrame EncodePackInstalled(std::uint8_t kind, std::string_view fileName);
// 100, 101, 103, 104, 105 and 106: only the manager's word.
ControlFrame EncodeManagerRequest(std::uint32_t code, std::uint32_t managerWord);
ControlFrame EncodeRegister(std::uint32_t managerWord, bool showsBalance, bool callWaiting);
ControlFrame EncodeBalanceText(std::uint32_t managerWord, std::string_view text);

// Replies and notices, as the main window writes them.
ControlFrame EncodeStateReply(std::uint32_t windowWord, std::uint32_t state);
ControlFrame EncodeDialAnswer(std::uint32_t windowWord, DialAnswer answer);
ControlFrame EncodeSignedOutNotice(std::uint32_t windowWord, std::uint32_t requestCode);
// 200..206 but 204 and 205: the manager's word and 1.
ControlFrame EncodeWordReply(std::uint32_t code, std::uint32_t managerWord);
ControlFrame EncodeHelloReply(std::uint32_t managerWord, std::string_view userId);
// 302, or 205 for the balance query.
ControlFrame EncodeBalanceMessage(std::uint32_t code, const ManagerBalance& balance);
ControlFrame EncodeCallConnected(const ManagerCallConnected& call);
ControlFrame EncodeCallEnded(std::uint32_t endTime);

std::optional<ManagerBalance> DecodeBalanceMessage(const ControlFrame& frame);
std::optional<ManagerCallConnected> DecodeCallConnected(const ControlFrame& frame);

// One line for people: what the frame is and what it carries ("202 manager=7 value=1").
std::string DescribeControlFrame(const ControlFrame& frame);

}  // namespace qv
