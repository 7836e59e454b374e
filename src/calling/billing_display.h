// billing_display.h  the money and minutes shown during a call: the account panel's texts
// from the engine's billing information, and the balance counted down once a minute.
#pragma once

#include <cstdint>
#include <string>

#include "calling/call_screen.h"

namespace qv {

class CallEngine;

// The monthly product counts minutes instead of money.
inline constexpr std::int32_t kMonthlyProductCode = 100002;

// What the account panel shows for the current call, and the rate behind it.
struct AccountRecord {
  AccountPanelTexts texts;
  std::uint32_t rate = 0;
};

// Set once the current minute has been charged to the running balance.
bool MinuteCharged();
void SetMinuteCharged(bool charged);

// Fills the record from the engine's billing information. With `refresh`, the balances are
// fetched again and the call's running balance and rate start from them.
void RefreshBillingInfo(CallEngine& engine, AccountRecord& record, bool refresh);

// The running balance after `elapsedSeconds` of the connected call, charging one minute in
// the first six seconds of each minute.
std::string RunningBalanceText(CallEngine& engine, long long elapsedSeconds);

}  // namespace qv
