// control_frame_test.cpp  every message's bytes, and the reader's length-first refusals.
#include <gtest/gtest.h>

#include <string>

#include "control/control_frame.h"
#include "control/manager_messages.h"
#include "control_test_support.h"

namespace qv {
namespace {

using control_testing::Bytes;
using control_testing::Hex;

// Pins the control protocol down byte by byte, then feeds the incremental reader split, empty and
// oversized frames. Encoder output is compared with literal hex, so a changed field order, width
// or padding fails here even when encoder and decoder change together and still agree. The reader
// tests follow the cycle a caller has to keep: offer at most Wanted() bytes to Take(), collect a
// whole frame with TakeFrame(), then read on. After a refusal the reader asks for nothing more.
// Each test builds its own frames and readers, so their order does not matter.
struct LayoutCase {
  const char* name;
  ControlFrame frame;
  // Four bytes of code, four of data length, then the data, with numbers low byte first. The state
  // query is 01000000 04000000 07000000: code 1, 4 bytes of data, the word 7.
  const char* hex;  // the whole frame as it goes on the socket
};

class Layouts : public testing::TestWithParam<LayoutCase> {};

// The comparison is on text, so the expected strings must be lower-case hex without spaces, as
// Hex() writes it.
TEST_P(Layouts, EncodeToTheseBytes) {
  EXPECT_EQ(Hex(EncodeControlFrame(GetParam().frame)), GetParam().hex);
}

// Fixed-width texts keep room for their NUL and lose what does not fit. A dial holds a zero word,
// a 4-byte code and the number with its NUL: "12345" is cut to "123", and "7" takes 2 bytes, so
// the length is 4 + 4 + 2 = 10. A balance is 4 + 16 + 8 + 20 = 48 bytes, which cuts "0.123456789"
// to the 7 characters "0.12345". A hello reply leaves 24 bytes for the user, 23 of them usable.
// The name given with each case becomes part of the test's name, so it must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, Layouts,
    testing::Values(
    LayoutCase{"dial", EncodeDialRequest("1", "4155550123"),
     "000000001300000000000000310000003431353535353031323300"},
    LayoutCase{"dial_long_code_cut", EncodeDialRequest("12345", "7"),
     "000000000a00000000000000313233003700"},
    LayoutCase{"state_query", EncodeStateQuery(7),
     "010000000400000007000000"},
    LayoutCase{"handset_key", EncodeHandsetKey('5', 2),
     "0200000006000000000000003502"},
    LayoutCase{"pack_installed", EncodePackInstalled(1, "res0407.dll"),
     "03000000110000000000000001726573303430372e646c6c00"},
    LayoutCase{"pack_installed_without_name", EncodePackInstalled(0, ""),
     "0300000006000000000000000000"},
    LayoutCase{"request_100", EncodeManagerRequest(100, 0x01020304),
     "640000000400000004030201"},
    LayoutCase{"request_101", EncodeManagerRequest(101, 0x01020304),
     "650000000400000004030201"},
    LayoutCase{"request_103", EncodeManagerRequest(103, 0x01020304),
     "670000000400000004030201"},
    LayoutCase{"request_104", EncodeManagerRequest(104, 0x01020304),
     "680000000400000004030201"},
    LayoutCase{"request_105", EncodeManagerRequest(105, 0x01020304),
     "690000000400000004030201"},
    LayoutCase{"request_106", EncodeManagerRequest(106, 0x01020304),
     "6a0000000400000004030201"},
    LayoutCase{"register", EncodeRegister(9, true, false),
     "660000000c000000090000000100000000000000"},
    LayoutCase{"register_call_waiting", EncodeRegister(9, false, true),
     "660000000c000000090000000000000001000000"},
    LayoutCase{"balance_text", EncodeBalanceText(9, "7.25"),
     "2e0100003000000009000000000000000000000000000000000000000000000000000000372e323500000000000000000000000000000000"},
    LayoutCase{"state_reply_idle", EncodeStateReply(0x1234, kStateIdle),
     "00000000080000003412000001000000"},
    LayoutCase{"state_reply_busy", EncodeStateReply(0x1234, kStateBusy),
     "00000000080000003412000002000000"},
    LayoutCase{"state_reply_signed_out", EncodeStateReply(0x1234, kStateSignedOut),
     "00000000080000003412000003000000"},
    LayoutCase{"dial_answer_busy", EncodeDialAnswer(0x1234, kDialBusy),
     "90010000080000003412000002000000"},
    LayoutCase{"signed_out_notice", EncodeSignedOutNotice(0x1234, 100),
     "91010000080000003412000064000000"},
    LayoutCase{"reply_200", EncodeWordReply(200, 9),
     "c8000000080000000900000001000000"},
    LayoutCase{"reply_201", EncodeWordReply(201, 9),
     "c9000000080000000900000001000000"},
    LayoutCase{"reply_202", EncodeWordReply(202, 9),
     "ca000000080000000900000001000000"},
    LayoutCase{"reply_203", EncodeWordReply(203, 9),
     "cb000000080000000900000001000000"},
    LayoutCase{"reply_206", EncodeWordReply(206, 9),
     "ce000000080000000900000001000000"},
    LayoutCase{"hello_reply", EncodeHelloReply(9, "user42"),
     "cc0000001c00000009000000757365723432000000000000000000000000000000000000"},
    LayoutCase{"hello_reply_long_user_cut", EncodeHelloReply(9, "abcdefghijklmnopqrstuvwxyz"),
     "cc0000001c000000090000006162636465666768696a6b6c6d6e6f707172737475767700"},
    LayoutCase{"balance_302", EncodeBalanceMessage(302, {3, "Basic", "0.02", "12.50"}),
     "2e010000300000000300000042617369630000000000000000000000302e30320000000031322e3530000000000000000000000000000000"},
    LayoutCase{"balance_reply_205", EncodeBalanceMessage(205, {3, "Basic", "0.02", "12.50"}),
     "cd000000300000000300000042617369630000000000000000000000302e30320000000031322e3530000000000000000000000000000000"},
    LayoutCase{"balance_fields_cut",
     EncodeBalanceMessage(302, {0, "A very long product", "0.123456789", "123456789012345678901234"}),
     "2e0100003000000000000000412076657279206c6f6e672070726f00302e3132333435003132333435363738393031323334353637383900"},
    LayoutCase{"call_connected", EncodeCallConnected({1700000000, "14155550123", "USA 0.02/min", "0.02"}),
     "2c0100006000000000f15365313431353535353031323300000000000000000000000000000000000000000055534120302e30322f6d696e0000000000000000000000000000000000000000000000000000000000000000302e3032000000000000000000000000"},
    LayoutCase{"call_ended", EncodeCallEnded(1700000075),
     "2d010000600000004bf15365000000000000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts here are short enough for their fields; longer ones would come back cut and compare
// unequal.
TEST(ControlMessages, DecodersReadBackWhatWasWritten) {
  const ManagerBalance balance{7, "Premium", "0.05", "3.10"};
  EXPECT_EQ(DecodeBalanceMessage(EncodeBalanceMessage(kManagerBalance, balance)), balance);
  const ManagerCallConnected call{42, "4930123456", "Germany", "0.03"};
  EXPECT_EQ(DecodeCallConnected(EncodeCallConnected(call)), call);
  // Short data is no message.
  EXPECT_EQ(DecodeBalanceMessage({kManagerBalance, std::string(47, 'x')}), std::nullopt);
  // One byte less than the 96 that the encoder writes is refused as a whole, with no partly filled
  // result.
  EXPECT_EQ(DecodeCallConnected({kManagerCallConnected, std::string(95, 'x')}), std::nullopt);
}

// The arguments are the data, the offset of the field and its width. Whichever end comes first
// wins: from offset 2 of "abcdef", a width of 10 stops at the end of the data and a width of 3
// stops at "cde", with no NUL needed.
TEST(ControlMessages, TextsStopAtTheirNulTheDataOrTheirField) {
  // The explicit length 7 keeps the NUL and "def" in the string; a plain literal would end at
  // "abc" and the case would prove nothing.
  EXPECT_EQ(GetText(std::string("abc\0def", 7), 0, 10), "abc");
  EXPECT_EQ(GetText("abcdef", 2, 10), "cdef");
  EXPECT_EQ(GetText("abcdef", 2, 3), "cde");
  EXPECT_EQ(GetText("abc", 3, 10), "");
  // An offset beyond the data gives an empty text, so a short frame cannot cause a read out of
  // bounds or an exception here.
  EXPECT_EQ(GetText("abc", 99, 10), "");
}

struct ShapeCase {
  std::uint32_t code;
  std::size_t minimumSize;  // 0: no request of that code
};

// The minimum can be smaller than what the encoder writes. Code 3 needs 5 bytes although its
// encoder sends 6 even for an empty name, because the closing NUL is not demanded. Code 302 needs
// 28, the 4 + 16 + 8 bytes in front of its balance text, not the full 48. Codes that go out as
// replies or notices, such as 200, 300 and 301, have no shape as requests.
TEST(ControlMessages, EveryRequestCodeHasItsMinimumSize) {
  const ShapeCase cases[] = {{0, 8},   {1, 4},   {2, 6},   {3, 5},   {100, 4}, {101, 4},
                             {102, 12}, {103, 4}, {104, 4}, {105, 4}, {106, 4}, {302, 28},
                             {4, 0},   {99, 0},  {107, 0}, {200, 0}, {300, 0}, {301, 0}};
  for (const ShapeCase& c : cases) {
    const RequestShape* shape = FindRequestShape(c.code);
    if (c.minimumSize == 0) {
      EXPECT_EQ(shape, nullptr) << c.code;
    } else {
      // ASSERT rather than EXPECT, since the next check dereferences the pointer.
      ASSERT_NE(shape, nullptr) << c.code;
      EXPECT_EQ(shape->minimumSize, c.minimumSize) << c.code;
    }
  }
}

// These texts also serve the router tests as their expected values, so a changed wording breaks
// both.
TEST(ControlMessages, DescriptionsNameTheFields) {
  EXPECT_EQ(DescribeControlFrame(EncodeStateReply(5, kStateIdle)), "0 window=5 state=1 idle");
  EXPECT_EQ(DescribeControlFrame(EncodeStateReply(5, kStateBusy)), "0 window=5 state=2 busy");
  EXPECT_EQ(DescribeControlFrame(EncodeStateReply(5, kStateSignedOut)),
            "0 window=5 state=3 signed out");
  EXPECT_EQ(DescribeControlFrame(EncodeDialAnswer(5, kDialStarted)), "400 window=5 result=1 dialling");
  EXPECT_EQ(DescribeControlFrame(EncodeDialAnswer(5, kDialBusy)), "400 window=5 result=2 busy");
  EXPECT_EQ(DescribeControlFrame(EncodeDialAnswer(5, kDialKept)),
            "400 window=5 result=3 kept until sign-in");
  EXPECT_EQ(DescribeControlFrame(EncodeDialAnswer(5, kDialNoNumber)),
            "400 window=5 result=4 no number");
  EXPECT_EQ(DescribeControlFrame(EncodeSignedOutNotice(5, 104)),
            "401 window=5 request=104 signed out");
  EXPECT_EQ(DescribeControlFrame(EncodeWordReply(206, 9)), "206 manager=9 value=1");
  EXPECT_EQ(DescribeControlFrame(EncodeHelloReply(9, "u1")), "204 manager=9 user=u1");
  EXPECT_EQ(DescribeControlFrame(EncodeBalanceMessage(205, {3, "Basic", "0.02", "1.00"})),
            "205 product=3 name=Basic rate=0.02 balance=1.00");
  EXPECT_EQ(DescribeControlFrame(EncodeCallConnected({10, "123", "bill", "0.1"})),
            "300 connect=10 destination=123 billing=bill rate=0.1");
  EXPECT_EQ(DescribeControlFrame(EncodeCallEnded(11)), "301 end=11");
  // Data too short for the code's fields is described by its size alone; 206 needs 8 bytes and
  // gets 3. An unknown code takes the same form.
  EXPECT_EQ(DescribeControlFrame({206, "abc"}), "206 (3 bytes)");
  EXPECT_EQ(DescribeControlFrame({999, ""}), "999 (0 bytes)");
}

// Feeds `stream` to a reader `step` bytes at a time (never more than it wants).
std::vector<ControlFrame> ReadAll(const std::string& stream, std::size_t step,
                                  ControlFrameReader& reader) {
  std::vector<ControlFrame> frames;
  std::size_t at = 0;
  // A refused reader wants 0 bytes, so without this check the loop would offer empty chunks
  // forever.
  while (at < stream.size() && !reader.refused()) {
    // A finished frame has to be taken before more is offered, because the reader wants 0 bytes
    // while it holds one. This step consumes no input, hence the jump back to the loop's
    // conditions.
    if (reader.HasFrame()) {
      frames.push_back(reader.TakeFrame());
      continue;
    }
    // The chunk is the smallest of the step, the reader's wish and what is left. With a step of
    // 100, a fresh reader still gets 8 bytes, the header, and then just that frame's data.
    const std::size_t count = std::min({step, reader.Wanted(), stream.size() - at});
    reader.Take(std::string_view(stream).substr(at, count));
    at += count;
  }
  // The last frame becomes whole with the stream's last byte, which also ends the loop, so it is
  // collected here.
  if (reader.HasFrame()) frames.push_back(reader.TakeFrame());
  return frames;
}

// The four frames take 20, 8, 104 and 4104 bytes and include the two extremes, no data and the
// largest size allowed. Steps of 1 and 3 split headers and data, 8 matches the header, and the
// largest step leaves the cutting to Wanted().
TEST(ControlFrameReader, CutsAStreamIntoFramesWhateverTheChunks) {
  const std::vector<ControlFrame> frames = {
      EncodeRegister(1, true, true), {kManagerHangUp, ""}, EncodeCallEnded(3),
      {77, std::string(kMaxControlDataSize, 'z')}};
  std::string stream;
  for (const ControlFrame& frame : frames) stream += EncodeControlFrame(frame);
  // A new reader for each step keeps leftovers of one pass out of the next.
  for (std::size_t step : {1u, 3u, 8u, 100u, 100000u}) {
    ControlFrameReader reader;
    EXPECT_EQ(ReadAll(stream, step, reader), frames) << step;
    EXPECT_FALSE(reader.refused());
  }
}

// The header arrives in two halves to show that the code alone decides nothing; the refusal comes
// with the last byte of the length, before any data is offered.
TEST(ControlFrameReader, RefusesAnOversizedLengthBeforeItsData) {
  ControlFrameReader reader;
  EXPECT_EQ(reader.Wanted(), kControlHeaderSize);
  EXPECT_TRUE(reader.Take(Bytes("64000000")));
  EXPECT_EQ(reader.Wanted(), 4u);
  EXPECT_FALSE(reader.Take(Bytes("01100000")));  // 4097 bytes announced
  EXPECT_TRUE(reader.refused());
  EXPECT_EQ(reader.Wanted(), 0u);  // nothing more is read from this peer
  EXPECT_FALSE(reader.Take(""));
  EXPECT_FALSE(reader.HasFrame());

  // As signed 32-bit numbers these lengths, 4294967295 and 2147483648, would be negative and slip
  // under a "greater than 4096" test, so the comparison must be unsigned.
  for (const char* header : {"00000000ffffffff", "0000000000000080"}) {
    ControlFrameReader huge;
    EXPECT_FALSE(huge.Take(Bytes(header))) << header;
  }
  ControlFrameReader limit;  // exactly the limit is accepted
  EXPECT_TRUE(limit.Take(Bytes("0000000000100000")));
  EXPECT_EQ(limit.Wanted(), kMaxControlDataSize);
}

// Nine bytes go to a reader that wants 8. The ninth would fit the 4 bytes of data announced, but
// taking more than Wanted() is refused all the same, so a caller must ask again after each header.
TEST(ControlFrameReader, RefusesMoreBytesThanItAskedFor) {
  ControlFrameReader reader;
  EXPECT_FALSE(reader.Take(Bytes("640000000400000001")));
  EXPECT_TRUE(reader.refused());
}

TEST(ControlFrameReader, AnEmptyFrameIsWholeAfterItsHeader) {
  ControlFrameReader reader;
  EXPECT_TRUE(reader.Take(Bytes("6a00000000000000")));
  ASSERT_TRUE(reader.HasFrame());
  // Nothing is wanted while a frame waits to be taken; TakeFrame() is what makes the reader ask
  // for the next header.
  EXPECT_EQ(reader.Wanted(), 0u);
  EXPECT_EQ(reader.TakeFrame(), (ControlFrame{kManagerHangUp, ""}));
  EXPECT_EQ(reader.Wanted(), kControlHeaderSize);
}

}  // namespace
}  // namespace qv
