// call_session_fixture.cpp  the stand-ins' bodies and the rig's wiring.
#include "call_session_fixture.h"

#include <cstring>

#include "base/last_error_code.h"
#include "calling/billing_display.h"
#include "calling/call_errors.h"
#include "calling/call_prompt_plan.h"
#include "calling/call_report.h"
#include "service/guest_mode.h"
#include "service/price_format.h"
#include "service/product_choice.h"
#include "skin/xml/xml_parser.h"

namespace qv::testing {
namespace {

// One clock serves every rig, because the handlers are given a plain function that cannot carry a
// rig with it. The constructor sets it back to kNow, so time moved by one test does not reach the
// next.
std::time_t g_now = CallSessionRig::kNow;
std::time_t RigClock() { return g_now; }

std::string FaceName(DialKeyFace face) { return face == DialKeyFace::kDial ? "dial" : "hangup"; }

}  // namespace

// The path is recorded before `whileWaiting` runs, so requests made from inside the callback are
// listed after the one that is waiting. Replies are tried in the map's sorted key order and the
// first key found in the path wins, which matters when two keys fit the same path.
void ScriptedService::InternetReadFile(ServiceRequest& request) {
  paths.push_back(request.path);
  if (whileWaiting) {
    auto during = whileWaiting;  // it may replace itself
    during(request.path);
  }
  // This length stands when no reply matches, so an unscripted path looks like an empty answer.
  request.replyLength = 0;
  for (const auto& [part, reply] : replies) {
    if (request.path.find(part) == std::string::npos) continue;
    // A reply longer than the request's area is cut to fit, and replyLength gives the bytes really
    // copied.
    std::size_t size = std::min(reply.size(), request.replyArea.size());
    std::memcpy(request.replyArea.data(), reply.data(), size);
    request.replyLength = static_cast<std::int32_t>(size);
    return;
  }
}

std::vector<std::string> ScriptedService::PathsWith(const std::string& part) const {
  std::vector<std::string> out;
  for (const std::string& p : paths) {
    if (p.find(part) != std::string::npos) out.push_back(p);
  }
  return out;
}

std::string ReportOf(const std::string& path) {
  std::size_t start = path.find("&ver=");
  if (start == std::string::npos) return "";
  std::size_t end = path.find("&rand=", start);
  // A path that ends without "&rand=" yields everything from "&ver=" onwards.
  return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ReportField(const std::string& report, const std::string& name) {
  // The leading "&" keeps a name from matching the tail of another: a search for "er=" alone would
  // stop inside "&ver=500".
  std::string key = "&" + name + "=";
  std::size_t at = report.find(key);
  // A missing field gets a text of its own, so a test can tell it from a field that is present but
  // empty.
  if (at == std::string::npos) return "<absent>";
  at += key.size();
  // For the last field no "&" follows, and npos minus `at` is still larger than what remains, so
  // substr stops at the end of the report.
  return report.substr(at, report.find('&', at) - at);
}

void RecordingScreen::SetMessageIds(int first, int second) {
  log.push_back("ids " + std::to_string(first) + " " + std::to_string(second));
}
void RecordingScreen::SetMessages(const std::string& first, const std::string& second) {
  log.push_back("messages " + first + "|" + second);
}
void RecordingScreen::SetPhoneNumber(const std::string& text) { log.push_back("phone " + text); }
void RecordingScreen::SetBalance(const std::string& text) { log.push_back("balance " + text); }
bool RecordingScreen::GetDialledValue(DialNumber& out) {
  // Without a number group `out` is left untouched, so a caller must look at the result first.
  if (!hasNumberGroup) return false;
  out = value;
  return true;
}
void RecordingScreen::SetDialledValue(const DialNumber& v) {
  value = v;
  log.push_back("value " + v.FullNumber());
}
void RecordingScreen::AppendDigit(char digit) {
  value.AppendToNumber(digit);
  log.push_back(std::string("append ") + digit);
}
void RecordingScreen::ClearNumber() {
  value.ClearNumber();
  log.push_back("clear");
}
void RecordingScreen::SetDialKeyFace(DialKeyFace face) { log.push_back("key " + FaceName(face)); }
void RecordingScreen::SetAccountPanel(const AccountPanelTexts& texts) {
  panel = texts;
  log.push_back("panel");
}
void RecordingScreen::SetAccountPanelVisible(bool visible) {
  log.push_back(visible ? "panel shown" : "panel hidden");
}
void RecordingScreen::SetAdGroupVisible(bool visible) {
  log.push_back(visible ? "ad shown" : "ad hidden");
}
// Compares whole entries: "balance $12.00" is found, "balance" alone is not.
bool RecordingScreen::Has(const std::string& entry) const {
  for (const std::string& e : log) {
    if (e == entry) return true;
  }
  return false;
}

// Both branches share the process-wide prompt memory. An accepted prompt writes its answer there,
// and a later call with `needed` false hands it back without looking at `ok`. A refused prompt
// changes neither the memory nor `out`.
bool ScriptedPrompts::RunCallPrompt(const DialNumber& number, bool needed, CallPromptAnswer& out) {
  neededFlags.push_back(needed);
  promptedNumbers.push_back(number.FullNumber());
  if (!needed) {
    const CallPromptMemory& memory = LastCallPromptAnswer();
    out = {memory.userId, memory.password, memory.product, memory.remembered};
    return true;
  }
  if (!ok) return false;
  out = answer;
  LastCallPromptAnswer() = {answer.userId, answer.password, answer.product, answer.rememberPassword};
  return true;
}

bool ScriptedPrompts::RunCarrierDialog(const std::string& number,
                                       const std::vector<std::string>& ids, int& chosen) {
  carrierNumbers.push_back(number);
  offeredCarriers = ids;
  chosen = carrier;
  return carrierOk;
}

IncomingAnswer ScriptedPrompts::AskToAnswer(const std::string& caller) {
  askedCallers.push_back(caller);
  // The question has to be open before `whileAsking` runs, since answers and withdrawals are
  // ignored otherwise. State from an earlier question is cleared first.
  open_ = true;
  withdrawn_ = false;
  answeredElsewhere_.reset();
  if (whileAsking) whileAsking();
  open_ = false;
  // A withdrawal beats an answer given elsewhere, whichever of the two came first.
  if (withdrawn_) return IncomingAnswer::kWithdrawn;
  return answeredElsewhere_.value_or(incomingAnswer);
}

void ScriptedPrompts::AnswerOpenQuestion(IncomingAnswer answer) {
  if (open_ && !withdrawn_) answeredElsewhere_ = answer;
}

void ScriptedPrompts::WithdrawAnswerQuestion() {
  // Every request to withdraw is counted, even when no question is open; only an open question is
  // really withdrawn.
  ++withdrawals;
  if (open_) withdrawn_ = true;
}

MessageBoxAnswer ScriptedBoxes::Show(const std::string& text, const std::string&,
                                     MessageBoxButtons, MessageBoxIcon) {
  texts.push_back(text);
  // An unscripted box is answered No, so a test that forgets one does not wait for a user.
  if (answers.empty()) return MessageBoxAnswer::No;
  MessageBoxAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

bool FakeCallEngine::GatekeeperFailed(GatekeeperKind kind) {
  return kind == GatekeeperKind::kEngine ? engineFailed : reflectorFailed;
}
void FakeCallEngine::MarkGatekeeperFailed(GatekeeperKind kind) {
  (kind == GatekeeperKind::kEngine ? engineFailed : reflectorFailed) = true;
}
// Switching clears the failed mark of that kind only, so the new gatekeeper starts as working
// while the other kind keeps its state.
void FakeCallEngine::SwitchGatekeeper(GatekeeperKind kind, bool next) {
  (kind == GatekeeperKind::kEngine ? engineFailed : reflectorFailed) = false;
  log.push_back(std::string("switch ") + (kind == GatekeeperKind::kEngine ? "engine" : "reflector") +
                (next ? " next" : ""));
}
void FakeCallEngine::EmptyCallStatistics() { std::memset(words, 0, sizeof words); }

// Lays the figures out as raw memory: words 0 to 9 fill bytes 0 to 39, op7 starts at byte 40 and
// the number at byte 82. Word 0 stays 0.
void FakeCallEngine::SetStatistics(int codec, int op1, int op2, int op3, int op4, int op5, int cng,
                                   int cs, int op8, const std::string& op7,
                                   const std::string& number) {
  std::memset(words, 0, sizeof words);
  int values[] = {0, codec, op1, op2, op3, op4, op5, cng, cs, op8};
  for (int i = 0; i < 10; ++i) words[i] = static_cast<std::uint32_t>(values[i]);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(words);
  // At most 41 bytes are copied, ending at byte 80, so byte 81 keeps the zero from the memset and
  // ends op7 before the number begins.
  std::memcpy(bytes + 40, op7.data(), std::min<std::size_t>(op7.size(), 41));
  std::memcpy(bytes + 82, number.data(), std::min<std::size_t>(number.size(), 21));
}

// The two balances have different units: 300 for product 100002 is minutes, while 120000 for
// 100005 is ten-thousandths of a dollar, or $12.00.
std::string DemoProductReply(long long prepaidBalance, long long monthlyMinutes) {
  return "<xml><product><id>100002</id><name>QuorvinMonthly</name><balance>" +
         std::to_string(monthlyMinutes) +
         "</balance><status>1</status></product>"
         "<product><id>100005</id><name>QuorvinPrepaid</name><balance>" +
         std::to_string(prepaidBalance) + "</balance><status>1</status></product></xml>";
}

CallSessionRig::CallSessionRig(int dialRetry) {
  // These settings belong to the process, not to the rig, so each is put back before anything is
  // built on top of it.
  SetLastErrorCode("");
  SetGuestMode(0);
  SetGoodCallCount(0);
  SetMinuteCharged(false);
  SetLastCallErrorNumber(0);
  ForgetCallPromptAnswers();
  ResetProductCountForTesting();
  g_now = kNow;

  profile().SetUseInet(0);  // requests go to the scripted service
  profile().SetDialRetry(dialRetry);
  auto scripted = std::make_unique<ScriptedService>();
  // The plain pointer is taken before ownership moves to the client, and it is valid only as long
  // as the client lives.
  service = scripted.get();
  service->replies["/md/config/product.php"] = DemoProductReply();
  client = std::make_unique<ServiceClient>(profile(), nullptr, std::move(scripted));
  client->SetHost("127.0.0.1");
  client->SetAccount("demo", "demo1234");
  // Loads the product list, so the scripted reply and the account must already be in place. The
  // request is then wiped from the record, and tests count from zero.
  client->ProductRequest();
  service->paths.clear();

  engine.tarq = &tarq;
  engine.client = client.get();
  redial = std::make_unique<RedialList>(profile(), temp.folder + "/redial.dat");
  history = std::make_unique<CallHistory>(profile());
  profile().SetCallhistoryCount(10);
  // Built after the parts it is handed. As the last member declared it is also destroyed first,
  // while those parts still exist.
  handlers = std::make_unique<CallHandlers>(CallParts{engine, profile(), screen, links, prompts,
                                                      boxes, *redial, *history, {500, 'B'}});
  handlers->SetClockForTesting(RigClock);
}

CallSessionRig::~CallSessionRig() {
  SetLastErrorCode("");
  SetGuestMode(0);
}

void CallSessionRig::Configure(const std::string& configXml) {
  // Parses straight into the client's configuration, so no request appears in `paths`.
  XmlParser parser(client->config());
  parser.Parse(configXml.data(), static_cast<std::ptrdiff_t>(configXml.size()));
}

void CallSessionRig::Dial(const std::string& countryCode, const std::string& number) {
  // The number is placed on the screen directly, without AppendDigit, so the log holds no key
  // presses.
  screen.value = DialNumber("011", countryCode, number);
  handlers->StartCall();
}

void CallSessionRig::RunConnectedCall(long long seconds) {
  handlers->OnCallStatus(2);
  handlers->OnCallStatus(3);
  handlers->OnCallStatus(4);
  // Advances the clock from its present value, between connection and hang-up, so a second call in
  // the same test starts later. SetNow sets an absolute time instead.
  g_now += seconds;
  handlers->OnCallStatus(5);
  handlers->OnCallStatus(1);
}

void CallSessionRig::SetNow(std::time_t now) { g_now = now; }

}  // namespace qv::testing
