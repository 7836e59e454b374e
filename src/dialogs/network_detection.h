// network_detection.h  the network wizard's detection, apart from its widgets: the voice
// engine classifies the network against each detector entry until one gives a type other
// than 5.
#pragma once

#include <functional>

namespace qv {

class Profile;

// The voice engine and the service configuration's detector list.
class NetworkDetectionEngine {
 public:
  virtual ~NetworkDetectionEngine() = default;
  // The voice engine, its engine instance and its service client all exist.
  virtual bool CanDetect() = 0;
  // Starts the detection against detector entry `index`; false when there is no such entry.
  virtual bool StartDetection(int index) = 0;
  // True while the detection runs; `type` holds the result once it has ended.
  virtual bool DetectionRunning(int& type) = 0;
};

// What the detection page shows.
class NetworkDetectionView {
 public:
  virtual ~NetworkDetectionView() = default;
  // Wait cursor, the ways off the page and the radios closed; "Find" hidden, the progress
  // bar shown, no radio ticked.
  virtual void BeginBusy() = 0;
  virtual void SetProgress(int percent) = 0;
  // Progress bar hidden at 0, "Find" shown, cursor and the ways off back; the radio of `type`.
  virtual void EndBusy(int type) = 0;
};

inline constexpr int kNoNetworkClassified = 5;

class NetworkDetection {
 public:
  // `wait` keeps the windows alive for the given milliseconds.
  NetworkDetection(NetworkDetectionEngine& engine, NetworkDetectionView& view,
                   std::function<void(int ms)> wait);
  // The detected type, or -1 when the detection could not run (no engine, or running).
  int Run();
  bool busy() const { return busy_; }

 private:
  NetworkDetectionEngine& engine_;
  NetworkDetectionView& view_;
  std::function<void(int ms)> wait_;
  bool busy_ = false;
};

// Finish: the chosen type becomes both the network type and the original one.
void StoreWizardNetworkType(const Profile& profile, int type);

}  // namespace qv
