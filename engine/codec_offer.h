// codec_offer.h  which codecs a call offers, in which order, at a connection speed. The
// speed's own choice comes first; G.711 (PCMU, then PCMA) always follows it, because most
// gateways and SIP trunks take nothing else.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv::engine {

// One audio codec of the stack, as it stood before any offer was applied.
struct CodecFacts {
  std::string mimeType;     // "opus", "PCMU", ...
  int clockRate = 0;
  int bitrateKbits = 0;     // the stack's bandwidth figure for the codec
  bool variableRate = false;
  bool enabledByDefault = false;
};

// One codec of the offer: which one (index into the facts) and, for a variable-rate codec
// under a speed limit, the bit rate it is held to (0: its own).
struct OfferedCodec {
  std::size_t index = 0;
  int bitrateKbits = 0;
};

bool IsG711(const CodecFacts& codec);

// The codecs to offer at `limitKbits` (0: no limit), in order. Those of the stack's default
// set that fit the limit come first in the stack's order (a variable-rate codec always
// fits, held to the limit); PCMU and PCMA follow at every speed.
std::vector<OfferedCodec> PlanCodecOffer(const std::vector<CodecFacts>& codecs, int limitKbits);

}  // namespace qv::engine
