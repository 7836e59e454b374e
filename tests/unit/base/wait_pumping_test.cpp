// The wait dispatches what arrives while it waits, and a zero wait dispatches nothing.
#include "base/wait_pumping.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace qv {
namespace {

TEST(WaitPumpingMessages, DispatchesUntilTheDeadline) {
  int argc = 1;
  char name[] = "base_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);

  int delivered = 0;
  QTimer::singleShot(0, &app, [&] { ++delivered; });
  WaitPumpingMessages(0);
  EXPECT_EQ(delivered, 0);

  QElapsedTimer clock;
  clock.start();
  WaitPumpingMessages(60);
  EXPECT_EQ(delivered, 1);
  EXPECT_GE(clock.elapsed(), 55);
}

}  // namespace
}  // namespace qv
