// call_session_fixture.h  a call session wired to a scripted engine, a scripted service
// and recording stand-ins for the window, the prompts and the message boxes.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "unit/calling/lists_test_profile.h"
#include "calling/call_engine.h"
#include "calling/call_handlers.h"
#include "calling/call_history.h"
#include "calling/call_prompts.h"
#include "calling/call_screen.h"
#include "calling/call_window_links.h"
#include "calling/redial_list.h"
#include "platform/message_box.h"
#include "scripted_tarq.h"
#include "service/service_client.h"
#include "service/service_pack_transport.h"

namespace qv::testing {

// The service: replies chosen by a text the request path holds; every path is kept.
class ScriptedService : public ServicePackTransport {
 public:
  std::vector<std::string> paths;
  std::map<std::string, std::string> replies;  // path part -> XML
  // Runs while a request waits for its reply, as the window's messages do then.
  std::function<void(const std::string& path)> whileWaiting;

  void InternetReadFile(ServiceRequest& request) override;
  std::vector<std::string> PathsWith(const std::string& part) const;
};

// The call report carried by a product request path: from "&ver=" up to "&rand=".
std::string ReportOf(const std::string& path);
// One field's value in a report ("er" -> "V18-G").
std::string ReportField(const std::string& report, const std::string& name);

struct RecordingScreen : CallScreen {
  std::vector<std::string> log;
  bool hasNumberGroup = true;
  DialNumber value;
  AccountPanelTexts panel;

  void SetMessageIds(int first, int second) override;
  void SetMessages(const std::string& first, const std::string& second) override;
  void SetPhoneNumber(const std::string& text) override;
  void SetBalance(const std::string& text) override;
  bool GetDialledValue(DialNumber& out) override;
  void SetDialledValue(const DialNumber& v) override;
  void AppendDigit(char digit) override;
  void ClearNumber() override;
  void SetDialKeyFace(DialKeyFace face) override;
  void SetAccountPanel(const AccountPanelTexts& texts) override;
  void SetAccountPanelVisible(bool visible) override;
  void SetAdGroupVisible(bool visible) override;
  void TakeFocusFromElements() override {}
  void FocusMainWindow() override { log.push_back("focus"); }
  void BringToFront() override { log.push_back("front"); }

  bool Has(const std::string& entry) const;
};

struct RecordingLinks : CallWindowLinks {
  bool paused = false;
  bool showRates = true;
  std::vector<DialNumber> redials;
  std::vector<int> followUps;
  int waits = 0;
  std::vector<std::string> pages;
  std::vector<std::string> notices;

  bool PausedByManager() override { return paused; }
  bool ShowRates() override { return showRates; }
  void PostRedial(const DialNumber& number) override { redials.push_back(number); }
  void PostFollowUp(int code) override { followUps.push_back(code); }
  // What arrives while a handler waits (the engine's events posted behind an error).
  std::function<void()> duringWait;

  void WaitPumping(int) override {
    ++waits;
    if (duringWait) std::exchange(duringWait, nullptr)();
  }
  void OpenServicePage(const std::string& id) override { pages.push_back(id); }
  void NotifyCallConnected() override { notices.push_back("connected"); }
  void NotifyCallEnded() override { notices.push_back("ended"); }
  void NotifyBalance(const std::string& text) override { notices.push_back("balance " + text); }
};

struct ScriptedPrompts : CallPrompts {
  bool ok = true;
  CallPromptAnswer answer{"Demo", "demo1234", 100005, true};
  std::vector<bool> neededFlags;
  std::vector<std::string> promptedNumbers;
  bool carrierOk = true;
  int carrier = -1;
  std::vector<std::string> carrierNumbers;
  std::vector<std::string> offeredCarriers;

  bool RunCallPrompt(const DialNumber& number, bool needed, CallPromptAnswer& out) override;
  bool RunCarrierDialog(const std::string& number, const std::vector<std::string>& ids,
                        int& chosen) override;
  void ShowCarrierNotice(const std::string& text, const std::string&) override {
    notices.push_back(text);
  }
  std::vector<std::string> notices;

  // The answer question: what happens while it is open (the engine's messages), then the
  // user's answer unless the question was withdrawn meanwhile.
  IncomingAnswer incomingAnswer = IncomingAnswer::kAccept;
  std::function<void()> whileAsking;
  std::vector<std::string> askedCallers;
  int withdrawals = 0;
  IncomingAnswer AskToAnswer(const std::string& caller) override;
  void WithdrawAnswerQuestion() override;
  // An answer given elsewhere while the question is open wins over incomingAnswer.
  void AnswerOpenQuestion(IncomingAnswer answer) override;

 private:
  bool open_ = false;
  bool withdrawn_ = false;
  std::optional<IncomingAnswer> answeredElsewhere_;
};

struct ScriptedBoxes : MessageBoxes {
  std::deque<MessageBoxAnswer> answers;  // then No
  std::vector<std::string> texts;
  MessageBoxAnswer Show(const std::string& text, const std::string& caption,
                        MessageBoxButtons buttons, MessageBoxIcon icon) override;
};

struct FakeCallEngine : CallEngine {
  CTarqWrapper* tarq = nullptr;
  ServiceClient* client = nullptr;
  CallSession session;
  bool engineFailed = false, reflectorFailed = false;
  std::vector<std::string> log;
  std::uint32_t words[kCallStatisticsWords] = {};

  CTarqWrapper* engine() override { return tarq; }
  ServiceClient* serviceClient() override { return client; }
  CallSession& call() override { return session; }
  void SetCallState(int state) override { session.callState = state; }
  bool GatekeeperFailed(GatekeeperKind kind) override;
  void MarkGatekeeperFailed(GatekeeperKind kind) override;
  void SwitchGatekeeper(GatekeeperKind kind, bool next) override;
  void NotifyDevicePack(int status) override { log.push_back("device " + std::to_string(status)); }
  std::string AccountUserId() override { return "demo"; }
  std::string AccountPassword() override { return "demo1234"; }
  const std::uint32_t* CallStatisticsWords() override { return words; }
  void EmptyCallStatistics() override;

  // Fills the statistics as the engine's event 4 would.
  void SetStatistics(int codec, int op1, int op2, int op3, int op4, int op5, int cng, int cs,
                     int op8, const std::string& op7, const std::string& number);
};

// A signed-in session: the demo account's prepaid product, a fixed clock.
struct CallSessionRig {
  static constexpr std::time_t kNow = 1800000000;  // 2027-01-15 08:00:00 UTC

  TempProfile temp;
  ScriptedTarq tarq;
  ScriptedService* service = nullptr;  // owned by the client
  std::unique_ptr<ServiceClient> client;
  FakeCallEngine engine;
  RecordingScreen screen;
  RecordingLinks links;
  ScriptedPrompts prompts;
  ScriptedBoxes boxes;
  std::unique_ptr<RedialList> redial;
  std::unique_ptr<CallHistory> history;
  std::unique_ptr<CallHandlers> handlers;

  // `dialRetry` is written to "DIALRETRY" before the handlers read it.
  explicit CallSessionRig(int dialRetry = 0);
  ~CallSessionRig();

  const Profile& profile() { return temp.profile; }
  // Feeds a configuration reply into the service client.
  void Configure(const std::string& configXml);
  // Types `number` (country code, then number) and presses the dial key.
  void Dial(const std::string& countryCode, const std::string& number);
  // The engine's events for a call that connects and lasts `seconds`, then hangs up.
  void RunConnectedCall(long long seconds);
  static void SetNow(std::time_t now);
};

// The product reply of the demo account: a monthly and a prepaid product.
std::string DemoProductReply(long long prepaidBalance = 120000, long long monthlyMinutes = 300);

}  // namespace qv::testing
