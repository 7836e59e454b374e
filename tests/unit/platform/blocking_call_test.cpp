// blocking_call_test.cpp  where the work runs, calls made while one waits, failures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/blocking_call.h"

namespace qv {
namespace {

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "blocking_call_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Set once; waited for with a bound, so a fault shows as a failure, not a hang.
class Flag {
 public:
  void Set() {
    {
      std::lock_guard guard(lock_);
      set_ = true;
    }
    changed_.notify_all();
  }
  bool WaitFor(std::chrono::milliseconds bound) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, bound, [this] { return set_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool set_ = false;
};

TEST(BlockingCall, WorkRunsOnAPreparedWorkerWhileTimersKeepFiring) {
  App();
  PrepareBlockingCalls();
  const std::thread::id ui = std::this_thread::get_id();
  std::thread::id first, second;
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(1);
  RunBlockingCall([&] {
    first = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  RunBlockingCall([&] { second = std::this_thread::get_id(); });
  EXPECT_NE(first, ui);
  EXPECT_EQ(second, first);  // the worker waits for the next call
  EXPECT_GT(ticks, 0);
}

TEST(BlockingCall, ACallMadeWhileAnotherWaitsGetsItsOwnWorker) {
  App();
  Flag innerRan;
  bool innerDone = false, outerSawInner = false;
  QTimer::singleShot(0, [&] {
    RunBlockingCall([&] { innerRan.Set(); });
    innerDone = true;
  });
  // The outer work holds its worker until the inner work has run elsewhere.
  RunBlockingCall([&] { outerSawInner = innerRan.WaitFor(std::chrono::seconds(5)); });
  EXPECT_TRUE(outerSawInner);
  EXPECT_TRUE(innerDone);
}

TEST(BlockingCall, AFailureReachesTheCaller) {
  App();
  EXPECT_THROW(RunBlockingCall([] { throw std::runtime_error("refused"); }), std::runtime_error);
  bool ran = false;
  RunBlockingCall([&] { ran = true; });  // the worker survived it
  EXPECT_TRUE(ran);
}

TEST(BlockingCall, OffTheUiThreadTheWorkRunsInPlace) {
  App();
  std::thread::id caller, worker;
  std::thread other([&] {
    caller = std::this_thread::get_id();
    RunBlockingCall([&] { worker = std::this_thread::get_id(); });
  });
  other.join();
  EXPECT_EQ(worker, caller);
}

}  // namespace
}  // namespace qv
