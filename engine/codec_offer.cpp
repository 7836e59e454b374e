// codec_offer.cpp  the speed's codecs first, G.711 after them.
#include "codec_offer.h"

#include <algorithm>

namespace qv::engine {

// Plans the codec list for a call: default codecs that suit the speed limit, then G.711, which
// this test recognises by name and 8000 Hz clock.
bool IsG711(const CodecFacts& codec) {
  return codec.clockRate == 8000 && (codec.mimeType == "PCMU" || codec.mimeType == "PCMA");
}

std::vector<OfferedCodec> PlanCodecOffer(const std::vector<CodecFacts>& codecs, int limitKbits) {
  std::vector<OfferedCodec> offer;
  for (std::size_t i = 0; i < codecs.size(); ++i) {
    const CodecFacts& codec = codecs[i];
    if (!codec.enabledByDefault || IsG711(codec)) continue;
    if (codec.variableRate) {
      // At a limit of 32, a 64 kbit/s codec is held to 32, while a 24 kbit/s one keeps its own
      // rate.
      const bool held = limitKbits > 0 && codec.bitrateKbits > limitKbits;
      offer.push_back({i, held ? limitKbits : 0});
    } else if (limitKbits <= 0 || codec.bitrateKbits <= limitKbits) {
      offer.push_back({i, 0});
    }
  }
  // Neither the limit nor enabledByDefault is checked here.
  for (const char* name : {"PCMU", "PCMA"}) {
    for (std::size_t i = 0; i < codecs.size(); ++i) {
      if (IsG711(codecs[i]) && codecs[i].mimeType == name) offer.push_back({i, 0});
    }
  }
  return offer;
}

}  // namespace qv::engine
