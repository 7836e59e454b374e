// ad_banner.cpp  the thread sleeps between steps and never busy-waits.
#include "ads/ad_banner.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>

#include "base/trace_log.h"
#include "skin/animation_element.h"

namespace qv {
namespace {

std::atomic<bool> g_firstCycleDone{false};

constexpr int kStillWaitMs = 3000;
constexpr int kFirstPassWaitMs = 1000;
// A group without its banner element is looked at again after this long.
constexpr int kNoElementWaitMs = 3000;
constexpr int kMillisecondsPerDelayUnit = 10;

unsigned long ThreadNumber() { return static_cast<unsigned long>(pthread_self()); }

}  // namespace

bool AdFirstCycleDone() { return g_firstCycleDone.load(); }
void ResetAdFirstCycleForTesting() { g_firstCycleDone = false; }

int AdFrameWaitMs(int delayHundredths) {
  return std::max(AdBanner::kShortestWaitMs, delayHundredths * kMillisecondsPerDelayUnit);
}

AdBanner::AdBanner(AnimationElement* element, int groupId, AdBannerLinks& links, bool startThread)
    : element_(element), groupId_(groupId), links_(links) {
  if (startThread) thread_ = std::thread(&AdBanner::Run, this);
}

AdBanner::~AdBanner() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;  // also cancels a download in progress
  }
  stopEvent_.notify_all();
  if (!thread_.joinable()) return;
  {
    std::unique_lock guard(lock_);
    if (!endedEvent_.wait_for(guard, std::chrono::milliseconds(kEndWaitMs),
                              [this] { return ended_; })) {
      // The element and the service client must outlive every use the thread makes of
      // them, so it is waited for all the same.
      TraceLog(kTraceError, "ad thread still busy after %d ms", kEndWaitMs);
    }
  }
  thread_.join();
}

int AdBanner::ShowFrame(int index) {
  const int delay = element_->SetFrame(index);
  // The frames went while the window reloaded the element: look again in a second.
  if (delay == AnimationElement::kOutOfRange && index >= element_->frameCount())
    return kFirstPassWaitMs;
  return AdFrameWaitMs(delay);
}

int AdBanner::Step() {
  if (!element_) return kNoElementWaitMs;
  if (element_->fedFromOutside() && !loaded_) {
    std::string data;
    if (!links_.FetchAd(element_->source(), data, stopping_)) data.clear();
    TraceLog(kTraceInfo, "Load data : %ld", static_cast<long>(data.size()));
    loaded_ = true;
    if (!data.empty() && !stopping_) {
      // The window loads it (or falls back to the skin's own picture) on its own thread.
      element_->SetExternalData(std::move(data));
      links_.ReloadGroup(groupId_);
      return kShortestWaitMs;
    }
  }
  const int frames = element_->frameCount();
  int wait = 0;
  if (frames <= 1) {
    wait = kStillWaitMs;
  } else if (index_ < frames) {
    wait = AdFirstCycleDone() ? ShowFrame(index_) : kFirstPassWaitMs;
    ++index_;
  } else {
    index_ = 0;
    g_firstCycleDone = true;
    wait = ShowFrame(0);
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
    while (!stopping_) {
      const int wait = std::max(kShortestWaitMs, Step());
      std::unique_lock guard(lock_);
      if (stopEvent_.wait_for(guard, std::chrono::milliseconds(wait), [this] { return stopping_.load(); }))
        break;
    }
  } catch (...) {
    TraceLog(kTraceInfo, "ad exception");
  }
  TraceLog(kTraceInfo, "end ad thread 0x%lx", number);
  {
    std::lock_guard guard(lock_);
    ended_ = true;
  }
  endedEvent_.notify_all();
}

}  // namespace qv
