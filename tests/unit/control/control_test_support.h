// control_test_support.h  a scripted main window and a recording sender for the session.
#pragma once

#include "fixtures/trace_folder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/manager_session.h"

namespace qv::control_testing {

// The process's Qt application, made on first use (sockets and processes need one).
QCoreApplication& App();
// Handles events until `done` holds; false when `timeoutMs` passes first.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Hex of a byte string, two digits a byte, for readable layout checks.
std::string Hex(std::string_view bytes);
// The bytes of a hex text; blanks between groups are ignored.
std::string Bytes(std::string_view hex);

// Records what the session asks of the main window, one text per call, in order.
class ScriptedController : public ManagerController {
 public:
  bool idle = true;
  bool promptOpen = false;
  bool connected = false;
  std::string userId = "user42";
  ManagerBalance balance{3, "Basic", "0.02", "12.50"};
  std::vector<std::string> calls;
  // Seen by Dial: whether the session counted as paused during the call.
  const ManagerSession* session = nullptr;

  void BringToFront() override { calls.push_back("front"); }
  bool IsIdle() override { return idle; }
  bool ReadyToDial() override { return idle && !promptOpen; }
  bool InConnectedCall() override { return connected; }
  void Dial(const std::string& code, const std::string& number) override {
    calls.push_back("dial " + code + " " + number +
                    (session && session->paused() ? " paused" : ""));
  }
  void HandsetKey(char key, int kind) override {
    calls.push_back(std::string("key ") + key + " " + std::to_string(kind));
  }
  void PackInstalled(int kind, const std::string& name) override {
    calls.push_back("installed " + std::to_string(kind) + " " + name);
  }
  void ShowMessages(int first, int second) override {
    calls.push_back("messages " + std::to_string(first) + " " + std::to_string(second));
  }
  void ShowBalance(const std::string& text) override { calls.push_back("balance '" + text + "'"); }
  void SetCallWaiting(bool on) override { calls.push_back(on ? "callwait on" : "callwait off"); }
  void HangUp() override { calls.push_back("hangup"); }
  std::string UserId() override { return userId; }
  ManagerBalance Balance() override { return balance; }
};

class RecordingSender : public ControlSender {
 public:
  std::vector<std::pair<ControlPeer, ControlFrame>> sent;
  void Send(ControlPeer to, const ControlFrame& frame) override { sent.emplace_back(to, frame); }
};

using testing_support::TraceFolder;

}  // namespace qv::control_testing
