// network_detection.cpp  one detector entry after the other; the bar moves while the
// engine works, and every wait keeps dispatching events.
#include "dialogs/network_detection.h"

#include "base/trace_log.h"
#include "settings/profile.h"

namespace qv {
namespace {

constexpr int kStartStepMs = 100;
constexpr int kPollMs = 500;

}  // namespace

NetworkDetection::NetworkDetection(NetworkDetectionEngine& engine, NetworkDetectionView& view,
                                   std::function<void(int ms)> wait)
    : engine_(engine), view_(view), wait_(std::move(wait)) {}

int NetworkDetection::Run() {
  if (busy_ || !engine_.CanDetect()) return -1;
  view_.BeginBusy();
  busy_ = true;

  int found = kNoNetworkClassified;
  for (int index = 0; engine_.StartDetection(index); ++index) {
    for (int percent = 10; percent <= 100; percent += 10) {
      wait_(kStartStepMs);
      view_.SetProgress(percent);
    }
    int type = kNoNetworkClassified;
    // A long detection starts the bar over rather than leaving it full.
    for (int percent = 10; engine_.DetectionRunning(type); percent = percent % 100 + 10) {
      wait_(kPollMs);
      view_.SetProgress(percent);
    }
    if (type != kNoNetworkClassified) {
      found = type;
      break;
    }
  }

  busy_ = false;
  TraceLog(kTraceInfo, "network wizard: type %d", found);
  view_.EndBusy(found);
  return found;
}

void StoreWizardNetworkType(const Profile& profile, int type) {
  profile.SetNetworkType(type);
  profile.SetOrgNetworkType(type);
}

}  // namespace qv
