// ad_banner.h  the banner of a skin's ad group: fetched once from the account service on a
// thread of its own, then shown frame by frame for as long as the group exists.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qv {

class AnimationElement;

// What the banner thread asks of the rest of the program; every call may come from the
// banner thread.
class AdBannerLinks {
 public:
  virtual ~AdBannerLinks() = default;
  // The ad file named `fileName` from the service; false when there is none to be had. The
  // download gives up soon after `stop` is set: the group is going away.
  virtual bool FetchAd(const std::string& fileName, std::string& data,
                       const std::atomic<bool>& stop) = 0;
  // The main window reloads the group's images (0x410), or repaints the group.
  virtual void ReloadGroup(int groupId) = 0;
  virtual void RepaintGroup(int groupId) = 0;
};

// Set the first time any banner wraps around to its first frame; until then frames advance
// without being shown.
bool AdFirstCycleDone();
void ResetAdFirstCycleForTesting();

// How long a frame with the stored GIF delay (hundredths of a second) stays on screen, in
// milliseconds. Delays under a tenth of a second (0 included, and frames without a delay)
// get a tenth, as browsers give them: a banner never redraws faster than that.
int AdFrameWaitMs(int delayHundredths);

class AdBanner {
 public:
  // Nothing the thread does waits less than this.
  static constexpr int kShortestWaitMs = 100;
  // How long ending the group waits for the thread before saying so in the trace.
  static constexpr int kEndWaitMs = 3000;

  // `element` is the group's element 0 (none when the group lacks it). Starts the thread
  // unless `startThread` is false (tests drive Step themselves).
  AdBanner(AnimationElement* element, int groupId, AdBannerLinks& links, bool startThread = true);
  // Stops the thread, cancelling a download in progress, and waits for it to end: the
  // element and the links are not used afterwards.
  ~AdBanner();
  AdBanner(const AdBanner&) = delete;
  AdBanner& operator=(const AdBanner&) = delete;

  // One step of the thread: the milliseconds to wait before the next one.
  int Step();

  bool loaded() const { return loaded_; }
  int frameIndex() const { return index_; }

 private:
  void Run();
  int ShowFrame(int index);

  AnimationElement* element_;
  int groupId_;
  AdBannerLinks& links_;
  bool loaded_ = false;
  int index_ = 0;
  std::mutex lock_;
  std::condition_variable stopEvent_;
  std::condition_variable endedEvent_;
  std::atomic<bool> stopping_{false};
  bool ended_ = false;
  std::thread thread_;
};

}  // namespace qv
