// engine_events_test.cpp  the engine's callback: posted messages with a main window, only
// trace text without one, statistics copied at once, from whatever thread calls it.
#include <gtest/gtest.h>

#include <QObject>
#include <thread>

#include "calling/voice_engine_events.h"
#include "engine_setup_fixture.h"
#include "platform/window_messages.h"

namespace qv::testing {
namespace {

// Plays the main window. It keeps the numbers of each window message and leaves other events to
// QObject, so what a test finds in the list came from the callback's posts.
class MessageSink : public QObject {
 public:
  std::vector<std::vector<std::uintptr_t>> received;  // message, wParam, lParam
  bool event(QEvent* e) override {
    if (e->type() != WindowMessageEvent::eventType()) return QObject::event(e);
    auto* m = static_cast<WindowMessageEvent*>(e);
    received.push_back({m->message(), m->wParam(), static_cast<std::uintptr_t>(m->lParam())});
    return true;
  }
};

// Calls the callback from a thread of its own, as the engine does.
void FromEngineThread(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2) {
  // Joining means the callback has returned before the test goes on. Texts and buffers passed by
  // address therefore stay valid during the call, and the results can be read without a lock.
  std::thread([=] { OnEngineEvent(event, value1, value2); }).join();
}

// The main window and the statistics are global to the process. SetUp therefore clears the
// statistics, and TearDown takes the window away while the member it points to still exists.
class EngineEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    ClearCallStatistics();
  }
  void TearDown() override { SetMainWindow(nullptr); }
  TraceFolder trace;
  MessageSink window;
};

// Each message number is 0x400 plus 0x100 times the event, so event 5 becomes 0x900. The first
// value travels as wParam and the second as lParam.
TEST_F(EngineEventsTest, WithAMainWindowEventsArePostedAsTheirMessages) {
  SetMainWindow(&window);
  struct Row {
    std::uint32_t event, value1;
    std::uintptr_t value2;
    std::uintptr_t message;
  };
  const Row rows[] = {{1, 4, 0, 0x500}, {2, 104, 7, 0x600}, {5, 1, 0, 0x900},
                      {6, 35, 0, 0xa00}, {7, 40000, 1, 0xb00}};
  for (const Row& r : rows) FromEngineThread(r.event, r.value1, r.value2);
  FromEngineThread(99, 1, 2);  // unknown: ignored
  // The window lives on the test's thread, so posted messages wait until sendPostedEvents runs
  // there. A direct send would already have filled the list.
  EXPECT_TRUE(window.received.empty()) << "posted, never sent";
  QCoreApplication::sendPostedEvents(&window);
  // The equal count also shows that event 99 posted nothing, and it keeps the loop below inside
  // the list.
  ASSERT_EQ(window.received.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(window.received[i],
              (std::vector<std::uintptr_t>{rows[i].message, rows[i].value1, rows[i].value2}));
  }
}

TEST_F(EngineEventsTest, AnOfferedCallersNumberIsCopiedBeforeTheCallbackReturns) {
  SetMainWindow(&window);
  {
    std::string caller = "15550001111";
    FromEngineThread(5, 1, reinterpret_cast<std::uintptr_t>(caller.c_str()));
    // Overwrites the text before the message is delivered, so a callback that had kept only the
    // pointer could not give the right number later.
    caller.assign(caller.size(), 'x');  // the engine's text is gone after the callback
  }
  FromEngineThread(5, 0, 0);  // the caller gave up: the number stays for the queued offer
  QCoreApplication::sendPostedEvents(&window);
  ASSERT_EQ(window.received.size(), 2u);
  EXPECT_EQ(window.received[0], (std::vector<std::uintptr_t>{0x900, 1, 0})) << "no pointer posted";
  EXPECT_EQ(window.received[1], (std::vector<std::uintptr_t>{0x900, 0, 0}));
  EXPECT_EQ(IncomingCallerNumber(), "15550001111");
  // The stored number is limited to 64 characters, so a caller text of 200 is cut instead of
  // refused.
  const std::string tooLong(200, '5');
  FromEngineThread(5, 1, reinterpret_cast<std::uintptr_t>(tooLong.c_str()));
  EXPECT_EQ(IncomingCallerNumber(), std::string(64, '5')) << "bounded";
}

TEST_F(EngineEventsTest, WithoutAMainWindowOnlyTraceTextIsKept) {
  std::uint32_t words[26] = {};
  // One word that is not zero is enough to tell a copied record from the cleared one.
  words[2] = 99;
  FromEngineThread(1, 4, 0);
  FromEngineThread(4, 0, reinterpret_cast<std::uintptr_t>(words));
  FromEngineThread(3, 2, reinterpret_cast<std::uintptr_t>("engine says hello"));
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_TRUE(window.received.empty());
  EXPECT_EQ(CallStatisticsCopy()[2], 0u) << "statistics dropped without a main window";
  const auto lines = trace.Lines();
  // A single line shows that the status and statistics events leave no trace text of their own.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "engine says hello");
}

// The text must not be used as a format string: the percent signs would be taken as conversions,
// and %n would even write to memory.
TEST_F(EngineEventsTest, TraceTextIsWrittenAsPlainText) {
  FromEngineThread(3, 0, reinterpret_cast<std::uintptr_t>("100% done %s %n"));
  FromEngineThread(3, 0, 0);  // no text: nothing
  ASSERT_EQ(trace.Lines().size(), 1u);
  EXPECT_EQ(trace.Lines()[0], "100% done %s %n");
}

TEST_F(EngineEventsTest, StatisticsAreCopiedBeforeTheCallbackReturns) {
  SetMainWindow(&window);
  std::uint32_t words[26];
  // Every word gets a different value, so a shifted or shortened copy shows up. The last one is 25
  // * 3 + 1 = 76.
  for (std::uint32_t i = 0; i < 26; ++i) words[i] = i * 3 + 1;
  OnEngineEvent(4, 0, reinterpret_cast<std::uintptr_t>(words));
  for (auto& w : words) w = 0;  // the engine's buffer is gone after the callback
  const CallStatisticsRecord copy = CallStatisticsCopy();
  for (std::uint32_t i = 0; i < 26; ++i) EXPECT_EQ(copy[i], i * 3 + 1) << i;

  // The engine object reads the same process-wide record. It was created after the event and still
  // returns 76, so setting it up does not clear the statistics.
  EngineSetup setup;
  EXPECT_EQ(setup.engine->CallStatisticsWords()[25], 76u);
  setup.engine->EmptyCallStatistics();
  EXPECT_EQ(setup.engine->CallStatisticsWords()[25], 0u);
}

TEST_F(EngineEventsTest, TheEngineIsHandedThisCallback) {
  EngineSetup setup;
  EXPECT_EQ(setup.scripted->callback, &OnEngineEvent);
}

}  // namespace
}  // namespace qv::testing
