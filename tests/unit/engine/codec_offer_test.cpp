// codec_offer_test.cpp  the codecs a call offers at each connection speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec_offer.h"

namespace qv::engine {
namespace {

// The stack's audio codecs here, in its order: bit rate, variable rate, on by default.
const std::vector<CodecFacts> kStackCodecs = {
    {"opus", 48000, 50, true, true},    {"speex", 16000, 40, true, true},
    {"speex", 8000, 32, true, true},    {"PCMU", 8000, 80, false, true},
    {"PCMA", 8000, 80, false, true},    {"GSM", 8000, 30, false, false},
    {"G722", 8000, 80, false, false},   {"G729", 8000, 24, false, true},
    {"G726-40", 8000, 56, false, false},
};

// Writes a plan as one line in offer order, so order, choice and limits are compared together.
// Each index refers to the list that was handed to PlanCodecOffer. A rate appears after "@" only
// when the plan sets one; 0 means the codec keeps its own.
std::string Offer(int limitKbits) {
  std::string text;
  for (const OfferedCodec& codec : PlanCodecOffer(kStackCodecs, limitKbits)) {
    const CodecFacts& facts = kStackCodecs[codec.index];
    if (!text.empty()) text += " ";
    text += facts.mimeType + "/" + std::to_string(facts.clockRate);
    if (codec.bitrateKbits != 0) text += "@" + std::to_string(codec.bitrateKbits);
  }
  return text;
}

// At 32 kbit/s opus (50) and speex/16000 (40) are too fast but have a variable rate, so they stay
// and are held to 32. Speex/8000 needs exactly 32 and gets no limit. PCMU and PCMA need 80 and are
// still offered, last. GSM, G722 and G726-40 are off by default and do not appear at any speed. A
// limit of 0 gives the same offer as 128.
TEST(CodecOffer, G711FollowsTheSpeedsOwnCodecsAtEverySpeed) {
  struct Case {
    int limitKbits;
    const char* offer;
  };
  const Case cases[] = {
      // 14,400 bps modem: only what fits, the variable-rate codecs held to the limit.
      {32, "opus/48000@32 speex/16000@32 speex/8000 G729/8000 PCMU/8000 PCMA/8000"},
      {80, "opus/48000 speex/16000 speex/8000 G729/8000 PCMU/8000 PCMA/8000"},
      {128, "opus/48000 speex/16000 speex/8000 G729/8000 PCMU/8000 PCMA/8000"},
      {0, "opus/48000 speex/16000 speex/8000 G729/8000 PCMU/8000 PCMA/8000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Offer(c.limitKbits), c.offer) << c.limitKbits << " kbit/s";
  }
}

TEST(CodecOffer, G711IsOfferedEvenWhenTheStackHadItSwitchedOff) {
  std::vector<CodecFacts> codecs = kStackCodecs;
  for (CodecFacts& codec : codecs) {
    if (IsG711(codec)) codec.enabledByDefault = false;
  }
  const std::vector<OfferedCodec> offer = PlanCodecOffer(codecs, 32);
  // Without this check a shorter offer would make size() - 2 wrap around and index far outside the
  // list.
  ASSERT_GE(offer.size(), 2u);
  EXPECT_EQ(codecs[offer[offer.size() - 2].index].mimeType, "PCMU");
  EXPECT_EQ(codecs[offer.back().index].mimeType, "PCMA");
}

// Name and clock rate must both match: PCMU at 16000 Hz fails on the rate, G722 at 8000 Hz on the
// name.
TEST(CodecOffer, OnlyPcmuAndPcmaAt8000HzCountAsG711) {
  EXPECT_TRUE(IsG711({"PCMU", 8000, 80, false, true}));
  EXPECT_TRUE(IsG711({"PCMA", 8000, 80, false, true}));
  EXPECT_FALSE(IsG711({"PCMU", 16000, 160, false, true}));
  EXPECT_FALSE(IsG711({"G722", 8000, 80, false, true}));
}

}  // namespace
}  // namespace qv::engine
