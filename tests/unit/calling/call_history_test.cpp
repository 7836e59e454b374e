// The per-run call history and the duration text of a call.
#include "calling/call_history.h"

#include <gtest/gtest.h>

#include "lists_test_profile.h"

namespace qv {
namespace {

// Drives a CallHistory through a temporary profile, with each test starting from an empty history.
// The history takes its size from the profile, so tests set the count there and then add calls,
// which come back oldest first. The duration text is checked separately, as a plain function of a
// number of seconds.
class CallHistoryTest : public ::testing::Test {
 protected:
  testing::TempProfile temp;
  CallHistory history{temp.profile};

  void AddCalls(std::initializer_list<const char*> numbers) {
    for (const char* n : numbers) history.AddToCallHistory(n, "UK - London", "00:01:00");
  }
};

TEST_F(CallHistoryTest, DefaultSizeZeroKeepsNothing) {
  AddCalls({"4420794600", "4420794601"});
  EXPECT_TRUE(history.Entries().empty());
}

TEST_F(CallHistoryTest, KeepsTheNewestUpToItsSize) {
  temp.profile.SetCallhistoryCount(2);
  AddCalls({"111111", "222222", "333333"});
  ASSERT_EQ(history.Entries().size(), 2u);
  EXPECT_EQ(history.Entries()[0].number, "222222");
  EXPECT_EQ(history.Entries()[1].number, "333333");
  EXPECT_EQ(history.Entries()[1].destination, "UK - London");
  EXPECT_EQ(history.Entries()[1].duration, "00:01:00");
}

TEST_F(CallHistoryTest, SizeZeroAfterCallsEmptiesItAndSizeIsHeldToTwenty) {
  temp.profile.SetCallhistoryCount(99);
  for (int i = 0; i < 30; ++i) history.AddToCallHistory(std::to_string(i), "", "00:00:01");
  EXPECT_EQ(history.Entries().size(), 20u);
  // Thirty additions held to 20 drop numbers 0 to 9, so the oldest one left is "10".
  EXPECT_EQ(history.Entries().front().number, "10");

  temp.profile.SetCallhistoryCount(0);
  // With the size now 0, this addition must leave neither the 20 stored calls nor the new one.
  AddCalls({"444444"});
  EXPECT_TRUE(history.Entries().empty());
}

TEST_F(CallHistoryTest, ClearEmptiesIt) {
  temp.profile.SetCallhistoryCount(5);
  AddCalls({"111111", "222222"});
  history.ClearCallHistory();
  EXPECT_TRUE(history.Entries().empty());
}

TEST(CallDurationTest, HoursMinutesSeconds) {
  // Connected at 10:00:00, ended at 11:02:03.
  EXPECT_EQ(FormatCallDuration(11 * 3600 + 2 * 60 + 3 - 10 * 3600), "01:02:03");
  EXPECT_EQ(FormatCallDuration(0), "00:00:00");
  EXPECT_EQ(FormatCallDuration(59), "00:00:59");
  EXPECT_EQ(FormatCallDuration(3600 - 1), "00:59:59");
  // 360061 seconds are 100 hours, 1 minute and 1 second: hours do not wrap at a day and may take
  // three digits.
  EXPECT_EQ(FormatCallDuration(100LL * 3600 + 61), "100:01:01");
  // A negative span, such as a clock set back during a call would give, reads as zero.
  EXPECT_EQ(FormatCallDuration(-5), "00:00:00");
}

}  // namespace
}  // namespace qv
