// incoming_call.cpp  a call that comes in: do-not-disturb, the answer question and its end
// when the caller gives up, and the fields and account panel of the answered call.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "base/last_error_code.h"
#include "base/string_table.h"
#include "base/trace_log.h"
#include "calling/call_engine.h"
#include "calling/call_handlers.h"
#include "calling/call_prompts.h"
#include "calling/call_screen.h"
#include "calling/incoming_call_notice.h"
#include "calling/voice_engine_events.h"
#include "service/product_choice.h"
#include "service/service_client.h"
#include "settings/profile.h"

namespace qv {
namespace {

constexpr int kReadyMessage = 5;
constexpr int kMayDialMessage = 10;
constexpr int kIncomingCallMessage = 190;
constexpr std::int32_t kAnswerAccept = 1;
constexpr std::int32_t kAnswerReject = 2;

std::string AccountName(const ServiceClient& client) {
  const std::string& name = client.account().fullName;
  return name.empty() ? client.userId() : name;
}

// The product an outgoing call would be charged to without asking; 0 for none.
std::int32_t AccountProduct(const ProductList& list, const Profile& profile) {
  if (profile.GetSelectProductMethod() == kUseNamedProduct) {
    std::string name;
    profile.GetProductName(name);
    return ProductCodeByName(list, name);
  }
  return AutoProductCode(list);
}

}  // namespace

void CallHandlers::OnIncomingCall(std::uint32_t value1) {
  try {
    if (value1 == 1) {
      OfferIncomingCall();
    } else {
      IncomingCallGone();
    }
  } catch (...) {
    askingToAnswer_ = false;
    if (notice_) notice_->End();
    TraceLog(kTraceError, "exception in incoming call");
  }
}

void CallHandlers::OfferIncomingCall() {
  CTarqWrapper* tarq = parts_.engine.engine();
  const std::string caller = IncomingCallerNumber();
  if (parts_.profile.GetDnd() != 0) {
    // Turned away at once, so the line is free for the user's own calls.
    TraceLog(kTraceInfo, "do not disturb: call from %s refused", caller.c_str());
    if (tarq) tarq->Answer(kAnswerReject);
    return;
  }
  if (statusStepRunning_) {
    offerDeferred_ = true;  // asked once the status step is over
    return;
  }
  if (askingToAnswer_) return;  // the engine offers one call at a time
  if (parts_.engine.call().callState == 1) {
    parts_.screen.SetMessageIds(kIncomingCallMessage, 0);
    parts_.screen.SetPhoneNumber(caller);
    ringingShown_ = true;
  }
  // Before the raise: whether the user could see the window decides on the notice.
  if (notice_) notice_->Begin(caller);
  parts_.screen.BringToFront();
  askingToAnswer_ = true;
  handsetAnswered_ = false;
  IncomingAnswer answer = parts_.prompts.AskToAnswer(caller);
  askingToAnswer_ = false;
  if (notice_) notice_->End();
  if (answer == IncomingAnswer::kWithdrawn && handsetAnswered_) answer = IncomingAnswer::kAccept;
  handsetAnswered_ = false;
  switch (answer) {
    case IncomingAnswer::kAccept:
      acceptedCaller_ = caller;
      if (tarq) tarq->Answer(kAnswerAccept);
      return;
    case IncomingAnswer::kReject:
      if (tarq) tarq->Answer(kAnswerReject);
      break;
    case IncomingAnswer::kWithdrawn:
      TraceLog(kTraceInfo, "call from %s: the caller gave up", caller.c_str());
      break;
  }
  RestoreAfterRinging();
}

bool CallHandlers::AnswerFromHandset() {
  if (!askingToAnswer_) return false;
  handsetAnswered_ = true;
  parts_.prompts.WithdrawAnswerQuestion();
  return true;
}

void CallHandlers::IncomingCallGone() {
  offerDeferred_ = false;
  handsetAnswered_ = false;  // the caller gave up first
  acceptedCaller_.reset();
  if (askingToAnswer_) {
    parts_.prompts.WithdrawAnswerQuestion();  // OfferIncomingCall goes on from there
    return;
  }
  RestoreAfterRinging();
}

void CallHandlers::RestoreAfterRinging() {
  if (!ringingShown_) return;
  ringingShown_ = false;
  if (parts_.engine.call().callState != 1) return;
  parts_.screen.SetMessageIds(kReadyMessage, kMayDialMessage);
  parts_.screen.SetPhoneNumber("");
}

void CallHandlers::BeginIncomingCall() {
  CallSession& call = parts_.engine.call();
  const std::string caller = *acceptedCaller_;
  acceptedCaller_.reset();
  ringingShown_ = false;
  // Nothing of the last outgoing call may reach this call's history entry or report.
  call.connectTime = call.endTime = 0;
  call.productNumber = 0;
  call.billedProduct = 0;
  call.route = 0;
  call.userId = parts_.engine.AccountUserId();
  std::transform(call.userId.begin(), call.userId.end(), call.userId.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  call.destination = caller;
  call.billingText.clear();
  call.runningBalance = 0;
  call.rate = 0;
  call.incoming = true;
  SetLastErrorCode("");
  parts_.engine.EmptyCallStatistics();
  account_ = AccountRecord{};
  parts_.screen.SetMessageIds(kIncomingCallMessage, 0);
  parts_.screen.SetPhoneNumber(caller);
  parts_.screen.SetBalance("");
}

void CallHandlers::FillIncomingAccountPanel() {
  CallSession& call = parts_.engine.call();
  account_ = AccountRecord{};
  account_.texts.origination = call.destination;
  ServiceClient* client = parts_.engine.serviceClient();
  if (!client) return;
  client->ProductRequest();
  const ProductList& list = client->products();
  const std::int32_t code = AccountProduct(list, parts_.profile);
  account_.texts.userName = AccountName(*client);
  account_.texts.callingPlan = "Unknown";
  for (const ProductInfo& product : list.products()) {
    if (std::atoi(product.code.c_str()) != code) continue;
    // The plan an outgoing call would use, with what is left on it; an incoming call is
    // not charged, so the balance stays as it is.
    call.productNumber = code;
    call.billedProduct = code;
    call.runningBalance = product.balanceValue;
    account_.texts.callingPlan = product.name;
    if (IsMonthlyProduct(product)) {
      char minutes[32];
      std::snprintf(minutes, sizeof minutes, "%u mins", product.balanceValue);
      account_.texts.timeAvailable = minutes;
    } else {
      account_.texts.timeAvailable = product.balanceDisplay;
    }
    break;
  }
}

}  // namespace qv
