// The detection over a scripted engine: which entries are asked, the type found, the bar
// and the waits between polls.
#include "dialogs/network_detection.h"

#include <gtest/gtest.h>

#include "scripted_network.h"
#include "service_test_support.h"

namespace qv {
namespace {

using network_testing::RecordingDetectionView;
using network_testing::ScriptedDetector;
using network_testing::ScriptedEngine;

// Each detector is scripted as the number of polls it stays running, then the type it reports.
// Type 5 means not classified, so the search moves on to the next entry.
struct DetectionCase {
  const char* name;
  std::vector<ScriptedDetector> detectors;
  int type;
  std::vector<int> asked;
};

void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.name; }

class NetworkDetectionTest : public ::testing::TestWithParam<DetectionCase> {
 protected:
  ScriptedEngine engine;
  RecordingDetectionView view;
  std::vector<int> waits;
  // Waits are recorded instead of slept. The callback writes to the vector above, which must
  // therefore be declared first.
  NetworkDetection detection{engine, view, [this](int ms) { waits.push_back(ms); }};
};

TEST_P(NetworkDetectionTest, FirstTypeOtherThanFiveWins) {
  const DetectionCase& c = GetParam();
  engine.detectors = c.detectors;
  EXPECT_EQ(detection.Run(), c.type);
  EXPECT_EQ(engine.asked, c.asked);
  // The type is ticked even when it is 5, whether no entry classified or the list was empty.
  EXPECT_EQ(view.ticked, c.type);
  EXPECT_FALSE(view.busy);
  EXPECT_FALSE(detection.busy());
}

// In ThirdEntryClassifies entries 0 and 1 give 5 and entry 2 gives 1, so entry 3 is never asked.
INSTANTIATE_TEST_SUITE_P(
    Entries, NetworkDetectionTest,
    ::testing::Values(
        DetectionCase{"ThirdEntryClassifies", {{0, 5}, {1, 5}, {0, 1}, {0, 0}}, 1, {0, 1, 2}},
        DetectionCase{"FirstEntryOpen", {{2, 0}, {0, 1}}, 0, {0}},
        DetectionCase{"NoneClassifies", {{0, 5}, {0, 5}}, 5, {0, 1}},
        DetectionCase{"NoEntries", {}, 5, {}}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) {
      return std::string(info.param.name);
    });

TEST(NetworkDetectionSteps, BarStepsEveryTenthOfASecondThenEveryHalfSecondWhileRunning) {
  ScriptedEngine engine;
  engine.detectors = {{3, 2}};
  RecordingDetectionView view;
  std::vector<int> waits;
  NetworkDetection detection{engine, view, [&](int ms) { waits.push_back(ms); }};
  EXPECT_EQ(detection.Run(), 2);
  // Ten steps of 100 ms fill the bar once, then it starts over at 10. The detector runs for three
  // polls, giving 10, 20, 30 with a 500 ms wait each.
  EXPECT_EQ(view.progress,
            (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 10, 20, 30}));
  EXPECT_EQ(waits, (std::vector<int>{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 500,
                                     500, 500}));
}

TEST(NetworkDetectionSteps, NothingRunsWithoutAnEngine) {
  ScriptedEngine engine;
  engine.available = false;
  engine.detectors = {{0, 0}};
  RecordingDetectionView view;
  NetworkDetection detection{engine, view, [](int) {}};
  // A missing engine gives -1, distinct from the 5 that an engine with no entries gives.
  EXPECT_EQ(detection.Run(), -1);
  EXPECT_TRUE(engine.asked.empty());
  EXPECT_EQ(view.ticked, -1);
}

// One call must set both values, which are read back through separate getters.
TEST(NetworkDetectionSteps, FinishStoresTheTypeTwice) {
  service_testing::TestProfile settings;
  StoreWizardNetworkType(settings.profile, 3);
  EXPECT_EQ(settings.profile.GetNetworkType(), 3);
  EXPECT_EQ(settings.profile.GetOrgNetworkType(), 3);
}

}  // namespace
}  // namespace qv
