// ad_banner.cpp  the thread sleeps between steps and never busy-waits.
#include "ads/ad_banner.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>

#include "base/trace_log.h"
#include "skin/animation_element.h"

namespace qv {
namespace {

std::atomic<bool> g_firstCycleDone{false};

constexpr int kStillWaitMs = 3000;
constexpr int kFirstPassWaitMs = 1000;
// A group without its banner element is looked at again after this long (waiting 0 ms
// would spin).
constexpr int kNoElementWaitMs = 3000;

unsigned long ThreadNumber() { return static_cast<unsigned long>(pthread_self()); }

}  // namespace

bool AdFirstCycleDone() { return g_firstCycleDone.load(); }
void ResetAdFirstCycleForTesting() { g_firstCycleDone = false; }

AdBanner::AdBanner(AnimationElement* element, int groupId, AdBannerLinks& links, bool startThread)
    : element_(element), groupId_(groupId), links_(links) {
  if (startThread) thread_ = std::thread(&AdBanner::Run, this);
}

AdBanner::~AdBanner() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  stopEvent_.notify_all();
  // A download still running is waited for: the element and the service client must
  // outlive every use the thread makes of them.
  if (thread_.joinable()) thread_.join();
}

int AdBanner::Step() {
  if (!element_) return kNoElementWaitMs;
  if (element_->fedFromOutside() && !loaded_) {
    std::string data;
    if (!links_.FetchAd(element_->source(), data)) data.clear();
    TraceLog(kTraceInfo, "Load data : %ld", static_cast<long>(data.size()));
    loaded_ = true;
    if (!data.empty()) {
      // The window loads it (or falls back to the skin's own picture) on its own thread.
      element_->SetExternalData(std::move(data));
      links_.ReloadGroup(groupId_);
      return 0;
    }
  }
  const int frames = element_->frameCount();
  int wait = 0;
  if (frames <= 1) {
    wait = kStillWaitMs;
  } else if (index_ < frames) {
    if (AdFirstCycleDone()) {
      wait = element_->SetFrame(index_);
    } else {
      wait = kFirstPassWaitMs;
    }
    ++index_;
  } else {
    index_ = 0;
    g_firstCycleDone = true;
    wait = element_->SetFrame(0);
    index_ = 1;
  }
  links_.RepaintGroup(groupId_);
  return wait;
}

void AdBanner::Run() {
  const unsigned long number = ThreadNumber();
  TraceLog(kTraceInfo, "start ad thread 0x%lx", number);
  sched_param lowest{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &lowest);
  try {
    for (;;) {
      {
        std::lock_guard guard(lock_);
        if (stopping_) break;
      }
      const int wait = Step();
      std::unique_lock guard(lock_);
      if (stopEvent_.wait_for(guard, std::chrono::milliseconds(wait), [this] { return stopping_; }))
        break;
    }
  } catch (...) {
    TraceLog(kTraceInfo, "ad exception");
  }
  TraceLog(kTraceInfo, "end ad thread 0x%lx", number);
}

}  // namespace qv
