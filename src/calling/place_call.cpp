// place_call.cpp  from the dial key to the engine's Dial: prompt, password, number checks,
// carrier choice.
#include <algorithm>
#include <cctype>
#include <vector>

#include "base/string_table.h"
#include "base/trace_log.h"
#include "calling/call_engine.h"
#include "calling/call_handlers.h"
#include "calling/call_prompts.h"
#include "calling/call_screen.h"
#include "calling/call_window_links.h"
#include "calling/carrier_list.h"
#include "calling/call_errors.h"
#include "calling/number_conversion.h"
#include "platform/message_box.h"
#include "service/guest_mode.h"
#include "service/service_client.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Takes a number from the dial key or a redial to the engine's Dial. StartCall and Redial both go
// through PromptAndPlace, which runs the prompt and checks the password, and then PlaceCall, which
// fills the call session, checks the number, hands over the billing data and settles the route.
// The result comes back as 1 for dialled, 0 when PlaceCall gave up and -1 when the prompt or
// password stopped it; lastDialled_ takes the new number only on 1.
constexpr int kReadyMessage = 5;
constexpr int kMayDialMessage = 10;
constexpr int kEnterNumberMessage = 11;
constexpr int kInvalidPasswordMessage = 50;
constexpr int kOneSecond = 1000;
constexpr int kMessageVersionAlwaysShown = 1000;
constexpr int kDevicePackDialling = 2;

}  // namespace

CallHandlers::CallHandlers(CallParts parts) : parts_(parts) {
  // A negative setting counts as no retries.
  dialRetryCount_ = std::max(0, parts_.profile.GetDialRetry());
  dialRetriesLeft_ = dialRetryCount_;
}

void CallHandlers::ShowIdle() { parts_.screen.SetMessageIds(kReadyMessage, kMayDialMessage); }

void CallHandlers::ShowForOneSecond(int messageId) {
  parts_.screen.SetMessageIds(messageId, 0);
  parts_.window.WaitPumping(kOneSecond);
  ShowIdle();
}

void CallHandlers::OfferDialHelp() {
  MessageBoxAnswer answer =
      parts_.boxes.Show(LoadString(kInvalidNumberHelpStringId), LoadString(kProgramNameStringId),
                        MessageBoxButtons::YesNo, MessageBoxIcon::Warning);
  if (answer == MessageBoxAnswer::Yes) parts_.window.OpenServicePage(kDialHelpPage);
}

void CallHandlers::StartCall() {
  try {
    parts_.screen.TakeFocusFromElements();
    if (parts_.window.PausedByManager() || parts_.engine.call().callState != 1) return;
    DialNumber typed;
    if (!parts_.screen.GetDialledValue(typed)) return;
    // FullNumber is empty whenever the national number is, so a country code alone counts as
    // nothing typed and the last dialled number is called again.
    if (typed.FullNumber().empty()) {
      if (lastDialled_.IsEmpty()) {
        ShowForOneSecond(kEnterNumberMessage);
        return;
      }
      // PromptAndPlace takes a reference, so the copy keeps the number fixed even if lastDialled_
      // changes while the prompt is open.
      DialNumber again = lastDialled_;
      PromptAndPlace(again, false);
      return;
    }
    int placed = PromptAndPlace(typed, false);
    if (placed == 1) {
      lastDialled_ = typed;
    } else if (placed == 0) {
      // After -1 the typed number stays on the screen, so the user can try again without retyping
      // it.
      parts_.screen.ClearNumber();
    }
  } catch (...) {
    TraceLog(kTraceError, "exception in start call");
  }
}

void CallHandlers::Redial(bool automatic, const DialNumber& number) {
  try {
    if (parts_.window.PausedByManager()) return;
    if (parts_.engine.call().callState != 1) return;
    // Unlike StartCall, an empty number here does not fall back on lastDialled_.
    if (number.FullNumber().empty()) {
      ShowForOneSecond(kEnterNumberMessage);
      return;
    }
    DialNumber value = number;
    if (PromptAndPlace(value, automatic) == 1) {
      lastDialled_ = value;
      parts_.screen.SetDialledValue(value);
    }
  } catch (...) {
    TraceLog(kTraceError, "exception in redial");
  }
}

int CallHandlers::PromptAndPlace(const DialNumber& value, bool automatic) {
  const std::string number = DialledText(value);
  CallPromptAnswer answer;
  if (!parts_.prompts.RunCallPrompt(value, !automatic, answer)) {
    TraceLog(kTraceInfo, "destination : %s", number.c_str());
    return -1;
  }
  // Guest mode skips the comparison; otherwise it applies to automatic redials as well.
  if (!GuestMode() && answer.password != parts_.engine.AccountPassword()) {
    ShowForOneSecond(kInvalidPasswordMessage);
    return -1;
  }
  // An automatic redial asked nothing, so it leaves the choice as it was.
  if (!automatic) parts_.profile.SetAskPassword(answer.rememberPassword ? 0 : 1);
  return PlaceCall(number, automatic ? 1 : 0, answer.userId, answer.password, answer.product);
}

int CallHandlers::PlaceCall(const std::string& number, int mode, std::string userId,
                            const std::string& password, std::int32_t product) {
  CallEngine& engine = parts_.engine;
  engine.NotifyDevicePack(kDevicePackDialling);
  CTarqWrapper* tarq = engine.engine();
  if (!tarq) return 0;
  // The two gatekeepers are tested separately, since either may have failed, and any switch
  // happens before Dial.
  if (engine.GatekeeperFailed(GatekeeperKind::kEngine)) {
    engine.SwitchGatekeeper(GatekeeperKind::kEngine, true);
  }
  if (engine.GatekeeperFailed(GatekeeperKind::kReflector)) {
    engine.SwitchGatekeeper(GatekeeperKind::kReflector, true);
  }

  ServiceClient* client = engine.serviceClient();
  CallSession& call = engine.call();
  // Without a service client the route is 0. A route of 1 also leads to the carrier request
  // further down, unless the profile has the user pick the carrier.
  call.route = client && client->config().useDcm() != 0 ? 1 : 0;
  std::transform(userId.begin(), userId.end(), userId.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Clears what the previous call left in the session before the number is checked, so a refused
  // number also resets these fields.
  call.connectTime = call.endTime = 0;
  call.productNumber = product;
  call.userId = userId;
  call.runningBalance = 0;
  call.rate = 0;

  NumberCheckResult check = CheckNumberForCall(number);
  // An address is dialled as typed with the route set above; it skips the guest gatekeeper and the
  // carrier choice.
  if (check.check == NumberCheck::kAddress) {
    tarq->put_billingInfo(call.userId.c_str(), password.c_str(), product);
    call.destination = number;
    tarq->Dial(call.destination.c_str(), mode, call.route);
    return 1;
  }
  if (!check.Dialable()) {
    // A number that is too short has message id 0 and is refused silently.
    if (check.messageId != 0) OfferDialHelp();
    return 0;
  }

  if (GuestMode() && client) {
    if (const ServerEntry* gatekeeper = client->config().GatekeeperInUse()) {
      tarq->put_tarqGateKeeper(gatekeeper->addressNumber, gatekeeper->port);
    }
  }
  // The billing data goes to the engine before Dial on both paths, here and for an address.
  tarq->put_billingInfo(call.userId.c_str(), password.c_str(), product);

  if (parts_.profile.GetSelectCarrier() == 1) {
    std::vector<std::string> carriers;
    if (client) {
      static const std::string kAllCarriers = "all";
      client->CarrierCheckRequest(check.destination, LastCallErrorNumber(), &kAllCarriers);
      for (const CarrierInfo& carrier : client->carriers().carriers()) carriers.push_back(carrier.id);
    }
    // Without a service client the dialog opens with an empty carrier list.
    int chosen = CarrierChoice::kNoCarrier;
    if (!parts_.prompts.RunCarrierDialog(check.destination, carriers, chosen)) return 0;
    call.route = RouteForChosenCarrier(chosen);
  } else if (call.route != 0 && client) {
    // Any result other than 1 leaves the route at 1 and the call goes on.
    if (client->CarrierCheckRequest(check.destination, LastCallErrorNumber()) == 1) {
      const CarrierList& list = client->carriers();
      call.route = list.carriers().empty() ? 1 : CarrierNumber(list.carriers().front().id);
      if (!list.data().empty()) {
        int version = list.version();
        // Version 1000 shows the notice on every such call, any other version only when it differs
        // from the stored one. With 4 stored, version 5 is saved and shown, and the next call with
        // version 5 shows nothing.
        bool show = version == kMessageVersionAlwaysShown;
        if (!show && version != parts_.profile.GetMsgVersion()) {
          parts_.profile.SetMsgVersion(version);
          show = true;
        }
        if (show) {
          parts_.prompts.ShowCarrierNotice(list.data(), LoadString(kProgramNameStringId));
          if (list.stop() != 0) return 0;
        }
      }
    }
  }
  // This is the converted number, so a typed "011" is no longer in it.
  call.destination = check.destination;
  tarq->Dial(call.destination.c_str(), mode, call.route);
  return 1;
}

}  // namespace qv
