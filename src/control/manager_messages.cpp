// manager_messages.cpp  request shapes, and the encoders and decoders of every message.
#include "control/manager_messages.h"

#include <algorithm>
#include <iterator>

namespace qv {
namespace {

// Holds the least size of each request and converts between messages and the raw bytes of a frame.
// Encoders start from a zero-filled block of the message's fixed size and write words and texts at
// set offsets, so unused bytes and text padding are NUL. Decoders read the same offsets after a
// size check, and the describer uses them to print a frame as one line. The sizes, offsets and
// codes must agree between both ends of the connection.
constexpr RequestShape kRequestShapes[] = {
    {kControlDial, kDialNumberOffset, "dial"},
    {kControlStateQuery, 4, "state query"},
    {kControlHandsetKey, kHandsetKindOffset + 1, "handset key"},
    {kControlPackInstalled, kPackNameOffset, "pack installed"},
    {kManagerPause, 4, "pause"},
    {kManagerResume, 4, "resume"},
    {kManagerRegister, 12, "register"},
    {kManagerRelease, 4, "release"},
    {kManagerHello, 4, "hello"},
    {kManagerBalanceQuery, 4, "balance query"},
    {kManagerHangUp, 4, "hang up"},
    {kManagerBalance, kBalanceTextOffset, "balance text"},
};

// The zero fill matters: fields an encoder does not write go out as 0 or as empty text.
ControlFrame Frame(std::uint32_t code, std::size_t size) {
  return ControlFrame{code, std::string(size, '\0')};
}

}  // namespace

const RequestShape* FindRequestShape(std::uint32_t code) {
  const auto* found = std::find_if(std::begin(kRequestShapes), std::end(kRequestShapes),
                                   [code](const RequestShape& shape) { return shape.code == code; });
  // The pointer leads into the constant table, so it stays valid for the whole run and the caller
  // does not free it.
  return found == std::end(kRequestShapes) ? nullptr : found;
}

std::string GetText(std::string_view data, std::size_t offset, std::size_t limit) {
  // substr throws when the offset lies past the end, so short data is turned into an empty text
  // first.
  if (offset >= data.size()) return {};
  std::string_view text = data.substr(offset, limit);
  // Without a NUL, find gives npos and the whole piece is kept, so a field filled to its last byte
  // still reads correctly.
  return std::string(text.substr(0, text.find('\0')));
}

void PutText(std::string& data, std::size_t offset, std::size_t size, std::string_view text) {
  // With a size of 0, the size - 1 below would wrap round to a huge number.
  if (size == 0) return;
  if (data.size() < offset + size) data.resize(offset + size, '\0');
  // The text ends at its own first NUL or at size - 1 bytes. In the 4-byte country field \"1234\"
  // is stored as \"123\" and a NUL.
  text = text.substr(0, std::min(text.find('\0'), size - 1));
  // Clearing the whole field first leaves no tail of a longer text that stood there before.
  std::fill(data.begin() + static_cast<std::ptrdiff_t>(offset),
            data.begin() + static_cast<std::ptrdiff_t>(offset + size), '\0');
  std::copy(text.begin(), text.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The country code sits in a fixed field at bytes 4 to 7, and the number follows from byte 8 with
// no fixed length. The number \"555\" gives 8 + 3 + 1 = 12 bytes of data. The first word stays 0.
ControlFrame EncodeDialRequest(std::string_view countryCode, std::string_view number) {
  ControlFrame frame = Frame(kControlDial, kDialNumberOffset);
  PutText(frame.data, kDialCountryOffset, kDialCountrySize, countryCode);
  // Cutting at an embedded NUL keeps what is sent equal to what GetText will read back.
  frame.data.append(number.substr(0, number.find('\0')));
  frame.data.push_back('\0');
  return frame;
}

ControlFrame EncodeStateQuery(std::uint32_t senderWord) {
  ControlFrame frame = Frame(kControlStateQuery, 4);
  PutWord(frame.data, 0, senderWord);
  return frame;
}

// Six bytes: the zero first word, the key at byte 4 and the kind at byte 5, which is exactly the
// least size the request table asks for.
ControlFrame EncodeHandsetKey(char key, std::uint8_t kind) {
  ControlFrame frame = Frame(kControlHandsetKey, kHandsetKindOffset + 1);
  frame.data[kHandsetKeyOffset] = key;
  frame.data[kHandsetKindOffset] = static_cast<char>(kind);
  return frame;
}

// The name is appended after the 5-byte fixed part, so its length is not cut here. Names that push
// the data past kMaxControlDataSize are refused by the receiving ControlFrameReader.
ControlFrame EncodePackInstalled(std::uint8_t kind, std::string_view fileName) {
  ControlFrame frame = Frame(kControlPackInstalled, kPackNameOffset);
  frame.data[kPackKindOffset] = static_cast<char>(kind);
  frame.data.append(fileName.substr(0, fileName.find('\0')));
  frame.data.push_back('\0');
  return frame;
}

ControlFrame EncodeManagerRequest(std::uint32_t code, std::uint32_t managerWord) {
  ControlFrame frame = Frame(code, 4);
  PutWord(frame.data, 0, managerWord);
  return frame;
}

// Both flags travel as full words, 0 or 1; ManagerSession::Register takes any other non-zero value
// as true as well.
ControlFrame EncodeRegister(std::uint32_t managerWord, bool showsBalance, bool callWaiting) {
  ControlFrame frame = Frame(kManagerRegister, 12);
  PutWord(frame.data, 0, managerWord);
  PutWord(frame.data, 4, showsBalance ? 1 : 0);
  PutWord(frame.data, 8, callWaiting ? 1 : 0);
  return frame;
}

// Shares code and size with the balance message the main window sends, but the first word is the
// manager's and the name and rate fields stay empty. The session reads only the text field, at
// most 19 bytes.
ControlFrame EncodeBalanceText(std::uint32_t managerWord, std::string_view text) {
  ControlFrame frame = Frame(kManagerBalance, kBalanceMessageSize);
  PutWord(frame.data, 0, managerWord);
  PutText(frame.data, kBalanceTextOffset, kBalanceTextSize, text);
  return frame;
}

ControlFrame EncodeStateReply(std::uint32_t windowWord, std::uint32_t state) {
  ControlFrame frame = Frame(kControlStateReply, kWordReplySize);
  PutWord(frame.data, 0, windowWord);
  PutWord(frame.data, 4, state);
  return frame;
}

ControlFrame EncodeDialAnswer(std::uint32_t windowWord, DialAnswer answer) {
  ControlFrame frame = Frame(kControlDialAnswer, kWordReplySize);
  PutWord(frame.data, 0, windowWord);
  PutWord(frame.data, 4, answer);
  return frame;
}

// The second word repeats the refused request's code, so the sender can tell which of its requests
// this notice concerns.
ControlFrame EncodeSignedOutNotice(std::uint32_t windowWord, std::uint32_t requestCode) {
  ControlFrame frame = Frame(kControlSignedOut, kWordReplySize);
  PutWord(frame.data, 0, windowWord);
  PutWord(frame.data, 4, requestCode);
  return frame;
}

// Expects the finished reply code, such as 202; ManagerSession::Reply has already added the offset
// to the request code.
ControlFrame EncodeWordReply(std::uint32_t code, std::uint32_t managerWord) {
  ControlFrame frame = Frame(code, kWordReplySize);
  PutWord(frame.data, 0, managerWord);
  PutWord(frame.data, 4, 1);
  return frame;
}

ControlFrame EncodeHelloReply(std::uint32_t managerWord, std::string_view userId) {
  ControlFrame frame = Frame(kManagerHello + kManagerReplyOffset, kHelloReplySize);
  PutWord(frame.data, 0, managerWord);
  // The field takes the rest of the 28 bytes, 28 - 4 = 24, so a user id longer than 23 bytes is
  // cut.
  PutText(frame.data, kHelloUserOffset, kHelloReplySize - kHelloUserOffset, userId);
  return frame;
}

// The fields lie end to end: word 0 to 3, name 4 to 19, rate 20 to 27, balance 28 to 47. Changing
// one size means moving the offsets after it and the total of 48.
ControlFrame EncodeBalanceMessage(std::uint32_t code, const ManagerBalance& balance) {
  ControlFrame frame = Frame(code, kBalanceMessageSize);
  PutWord(frame.data, 0, balance.productNumber);
  PutText(frame.data, kBalanceProductNameOffset, kBalanceProductNameSize, balance.productName);
  PutText(frame.data, kBalanceRateOffset, kBalanceRateSize, balance.rate);
  PutText(frame.data, kBalanceTextOffset, kBalanceTextSize, balance.balance);
  return frame;
}

// The three texts fill bytes 4 to 35, 36 to 79 and 80 to 95, which makes up the 96 bytes exactly.
ControlFrame EncodeCallConnected(const ManagerCallConnected& call) {
  ControlFrame frame = Frame(kManagerCallConnected, kCallMessageSize);
  PutWord(frame.data, 0, call.connectTime);
  PutText(frame.data, kCallDestinationOffset, kCallDestinationSize, call.destination);
  PutText(frame.data, kCallBillingOffset, kCallBillingSize, call.billing);
  PutText(frame.data, kCallRateOffset, kCallRateSize, call.rate);
  return frame;
}

// Has the same 96-byte size as the connected notice, though only the first word is filled in.
ControlFrame EncodeCallEnded(std::uint32_t endTime) {
  ControlFrame frame = Frame(kManagerCallEnded, kCallMessageSize);
  PutWord(frame.data, 0, endTime);
  return frame;
}

std::optional<ManagerBalance> DecodeBalanceMessage(const ControlFrame& frame) {
  // Requires the full size because GetWord and GetText would quietly give 0 and empty text for
  // missing bytes. Extra bytes are ignored.
  if (frame.data.size() < kBalanceMessageSize) return std::nullopt;
  return ManagerBalance{
      GetWord(frame.data, 0),
      GetText(frame.data, kBalanceProductNameOffset, kBalanceProductNameSize),
      GetText(frame.data, kBalanceRateOffset, kBalanceRateSize),
      GetText(frame.data, kBalanceTextOffset, kBalanceTextSize),
  };
}

std::optional<ManagerCallConnected> DecodeCallConnected(const ControlFrame& frame) {
  if (frame.data.size() < kCallMessageSize) return std::nullopt;
  return ManagerCallConnected{
      GetWord(frame.data, 0),
      GetText(frame.data, kCallDestinationOffset, kCallDestinationSize),
      GetText(frame.data, kCallBillingOffset, kCallBillingSize),
      GetText(frame.data, kCallRateOffset, kCallRateSize),
  };
}

namespace {

// The leading space lets the name be joined straight onto the number; an unknown state adds
// nothing, and the number still shows.
const char* StateName(std::uint32_t state) {
  switch (state) {
    case kStateIdle: return " idle";
    case kStateBusy: return " busy";
    case kStateSignedOut: return " signed out";
    default: return "";
  }
}

const char* DialAnswerName(std::uint32_t answer) {
  switch (answer) {
    case kDialStarted: return " dialling";
    case kDialBusy: return " busy";
    case kDialKept: return " kept until sign-in";
    case kDialNoNumber: return " no number";
    default: return "";
  }
}

}  // namespace

// A frame too short for its kind leaves the switch and gets the general line with its byte count,
// so missing fields are never printed as zeros.
std::string DescribeControlFrame(const ControlFrame& frame) {
  const std::string code = std::to_string(frame.code);
  const std::string& data = frame.data;
  auto word = [&data](std::size_t offset) { return std::to_string(GetWord(data, offset)); };
  switch (frame.code) {
    // Code 0 is read as the state reply here, not as a dial request, because the two share the
    // number.
    case kControlStateReply:
      if (data.size() < kWordReplySize) break;
      return code + " window=" + word(0) + " state=" + word(4) + StateName(GetWord(data, 4));
    case kControlDialAnswer:
      if (data.size() < kWordReplySize) break;
      return code + " window=" + word(0) + " result=" + word(4) + DialAnswerName(GetWord(data, 4));
    case kControlSignedOut:
      if (data.size() < kWordReplySize) break;
      return code + " window=" + word(0) + " request=" + word(4) + " signed out";
    case kManagerHello + kManagerReplyOffset:
      if (data.size() < kHelloReplySize) break;
      return code + " manager=" + word(0) + " user=" +
             GetText(data, kHelloUserOffset, kHelloReplySize - kHelloUserOffset);
    case kManagerBalanceQuery + kManagerReplyOffset:
    case kManagerBalance:
      if (const auto balance = DecodeBalanceMessage(frame))
        return code + " product=" + std::to_string(balance->productNumber) + " name=" +
               balance->productName + " rate=" + balance->rate + " balance=" + balance->balance;
      break;
    case kManagerCallConnected:
      if (const auto call = DecodeCallConnected(frame))
        return code + " connect=" + std::to_string(call->connectTime) + " destination=" +
               call->destination + " billing=" + call->billing + " rate=" + call->rate;
      break;
    case kManagerCallEnded:
      if (data.size() < kCallMessageSize) break;
      return code + " end=" + word(0);
    default:
      // Covers the plain word replies 200 to 206. Codes 204 and 205 have their own cases above and
      // do not come here, even when too short.
      if (frame.code >= kManagerPause + kManagerReplyOffset &&
          frame.code <= kManagerHangUp + kManagerReplyOffset && data.size() >= kWordReplySize)
        return code + " manager=" + word(0) + " value=" + word(4);
      break;
  }
  return code + " (" + std::to_string(data.size()) + " bytes)";
}

}  // namespace qv
