// scripted_network.h  a service client and an engine that answer from a script, and the
// views that record what the wizard's pages would show.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/connection_test.h"
#include "dialogs/network_detection.h"

namespace qv::network_testing {

// One test request: the stages it reports (stage, value) and what it returns.
struct ScriptedRequest {
  std::vector<std::pair<int, int>> stages;
  int result = 0;
};

// A request that answers: start, connect, send, receive.
ScriptedRequest Answered();
// A request that ends with an error after connecting.
ScriptedRequest FailedWith(int value);

class ScriptedService : public ConnectionTestService {
 public:
  bool CanTest() override { return available; }
  int TestConnection(const std::string& host, int builtIn, int secure, void* context,
                     RequestProgress progress) override;
  bool NextHost(std::string& host) override;

  bool available = true;
  // Keyed by the way of sending, in the order asked: built-in plain, built-in TLS,
  // service pack plain, service pack TLS. A way without script reports stage 10 when it
  // is the service pack, or fails silently.
  std::vector<ScriptedRequest> builtInPlain, builtInSecure, packPlain, packSecure;
  bool hasServicePack = false;
  std::vector<std::string> hosts;  // the host list NextHost walks
  // "host builtIn secure" per request.
  std::vector<std::string> sent;

 private:
  std::size_t used_[4] = {};
};

class RecordingTestView : public ConnectionTestView {
 public:
  void BeginBusy() override;
  void EndBusy() override { busy = false; }
  void ClearLines() override { lines.clear(); }
  void AddLine(const std::string& line) override { lines.push_back(line); }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void SetResultText(const std::string& text) override { resultText = text; }
  void ShowResultText() override { resultShown = true; }
  void ShowList() override { listShown = true; }
  void ShowProxyFields(const std::string& user, const std::string& password) override;

  bool busy = false;
  std::vector<std::string> lines;
  std::vector<int> progress;
  std::string resultText;
  bool resultShown = false;
  bool listShown = false;
  bool proxyShown = false;
  std::string proxyUser, proxyPassword;
};

// Per detector entry: how many polls it keeps running, then its type.
struct ScriptedDetector {
  int pollsRunning = 0;
  int type = 5;
};

class ScriptedEngine : public NetworkDetectionEngine {
 public:
  bool CanDetect() override { return available; }
  bool StartDetection(int index) override;
  bool DetectionRunning(int& type) override;

  bool available = true;
  std::vector<ScriptedDetector> detectors;
  std::vector<int> asked;  // the entries started, in order

 private:
  int current_ = -1;
  int polls_ = 0;
};

class RecordingDetectionView : public NetworkDetectionView {
 public:
  void BeginBusy() override { busy = true; ticked = -1; }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void EndBusy(int type) override { busy = false; ticked = type; }

  bool busy = false;
  int ticked = -1;
  std::vector<int> progress;
};

}  // namespace qv::network_testing
