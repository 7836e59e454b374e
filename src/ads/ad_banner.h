// ad_banner.h  the banner of a skin's ad group: fetched once from the account service on a
// thread of its own, then shown frame by frame for as long as the group exists.
#pragma once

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
  // The ad file named `fileName` from the service; false when there is none to be had.
  virtual bool FetchAd(const std::string& fileName, std::string& data) = 0;
  // The main window reloads the group's images (0x410), or repaints the group.
  virtual void ReloadGroup(int groupId) = 0;
  virtual void RepaintGroup(int groupId) = 0;
};

// Set the first time any banner wraps around to its first frame; until then frames advance
// without being shown.
bool AdFirstCycleDone();
void ResetAdFirstCycleForTesting();

class AdBanner {
 public:
  // `element` is the group's element 0 (none when the group lacks it). Starts the thread
  // unless `startThread` is false (tests drive Step themselves).
  AdBanner(AnimationElement* element, int groupId, AdBannerLinks& links, bool startThread = true);
  // Stops the thread and waits for it: the element and the links are not used afterwards.
  ~AdBanner();
  AdBanner(const AdBanner&) = delete;
  AdBanner& operator=(const AdBanner&) = delete;

  // One step of the thread: the milliseconds to wait before the next one.
  int Step();

  bool loaded() const { return loaded_; }
  int frameIndex() const { return index_; }

 private:
  void Run();

  AnimationElement* element_;
  int groupId_;
  AdBannerLinks& links_;
  bool loaded_ = false;
  int index_ = 0;
  std::mutex lock_;
  std::condition_variable stopEvent_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qv
