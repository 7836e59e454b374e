// mixer_events_test.cpp  the ALSA default device's change events over the peers' sound
// server: quiet while nothing changes, a change once another program turns a level.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine_harness.h"
#include "mixer_events.h"

namespace qv::testing {
namespace {

using engine::AlsaControlName;
using engine::MixerEvents;

// Changed() within `bound`, looking as the engine does, every 50 ms.
bool ChangeSeenWithin(MixerEvents& events, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < end) {
    if (events.Changed()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(MixerEventsTest, OnlyAChangeMadeElsewhereIsReported) {
  UseGatewaySound();
  MixerEvents events(AlsaControlName("ALSA", "default"));
  ASSERT_TRUE(events.watching());
  ChangeSeenWithin(events, std::chrono::milliseconds(300));  // whatever came before
  EXPECT_FALSE(ChangeSeenWithin(events, std::chrono::milliseconds(500)));

  const std::string pactl = "PULSE_SERVER='" + GatewayEnvironment().at("PULSE_SERVER") +
                            "' pactl set-source-volume @DEFAULT_SOURCE@ ";
  for (const char* level : {"37%", "100%"}) {
    SCOPED_TRACE(level);
    ASSERT_EQ(std::system((pactl + level).c_str()), 0);
    EXPECT_TRUE(ChangeSeenWithin(events, std::chrono::seconds(3)));
    ChangeSeenWithin(events, std::chrono::milliseconds(200));  // the rest of its events
    EXPECT_FALSE(events.Changed());
  }
}

TEST(MixerEventsTest, ACardWithoutAnAlsaControlIsReadEveryTime) {
  struct Case {
    const char* driver;
    const char* name;
  };
  for (const Case& c : {Case{"PulseAudio", "QvNullSource"}, Case{"ALSA", "No Such Card"}}) {
    SCOPED_TRACE(c.name);
    MixerEvents events(AlsaControlName(c.driver, c.name));
    EXPECT_FALSE(events.watching());
    EXPECT_TRUE(events.Changed());
  }
}

}  // namespace
}  // namespace qv::testing
