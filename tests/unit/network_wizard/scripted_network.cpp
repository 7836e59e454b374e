// scripted_network.cpp  the scripts play back in order; every request is recorded.
#include "scripted_network.h"

#include <algorithm>

namespace qv::network_testing {

// Plays prepared answers back to the code under test and records what it asked for. A
// ScriptedRequest lists stages for the progress callback and a final result; the service and the
// engine each keep a cursor into their scripts.
ScriptedRequest Answered() {
  return {{{kStageStarting, 0}, {kStageConnected, 0}, {kStageAnswered, 0}, {kStageBodyRead, 0}},
          1};
}

ScriptedRequest FailedWith(int value) {
  return {{{kStageStarting, 0}, {kStageConnected, 0}, {kStageFailed, value}}, 0};
}

int ScriptedService::TestConnection(const std::string& host, int builtIn, int secure,
                                    void* context, RequestProgress progress) {
  sent.push_back(host + " " + std::to_string(builtIn) + " " + std::to_string(secure));
  // For example, builtIn 0 with secure 1 gives 2 + 1 = 3, the packSecure script.
  const int way = (builtIn ? 0 : 2) + (secure ? 1 : 0);
  std::vector<ScriptedRequest>* scripts[4] = {&builtInPlain, &builtInSecure, &packPlain,
                                              &packSecure};
  std::vector<ScriptedRequest>& script = *scripts[way];
  // Counts the request even when it then ends for lack of a service pack.
  const std::size_t index = used_[way]++;
  if (!builtIn && !hasServicePack) {
    progress(kStageNoTransport, context, 0);
    return 0;
  }
  if (index >= script.size()) return 0;
  for (const auto& [stage, value] : script[index].stages) progress(stage, context, value);
  return script[index].result;
}

// Walks the list in a circle: with hosts a, b, c, "b" gives "c", while "c" or an unknown host
// gives "a".
bool ScriptedService::NextHost(std::string& host) {
  if (hosts.empty()) return false;
  auto at = std::find(hosts.begin(), hosts.end(), host);
  host = (at == hosts.end() || at + 1 == hosts.end()) ? hosts.front() : *(at + 1);
  return true;
}

void RecordingTestView::BeginBusy() {
  busy = true;
  resultShown = listShown = proxyShown = false;
}

void RecordingTestView::ShowProxyFields(const std::string& user, const std::string& password) {
  proxyShown = true;
  proxyUser = user;
  proxyPassword = password;
}

bool ScriptedEngine::StartDetection(int index) {
  if (index < 0 || index >= static_cast<int>(detectors.size())) return false;
  asked.push_back(index);
  current_ = index;
  polls_ = 0;
  return true;
}

// Needs a successful StartDetection first. With pollsRunning 1, the first call returns true and
// the second sets the type.
bool ScriptedEngine::DetectionRunning(int& type) {
  const ScriptedDetector& detector = detectors[static_cast<std::size_t>(current_)];
  if (polls_++ < detector.pollsRunning) return true;
  type = detector.type;
  return false;
}

}  // namespace qv::network_testing
