// billing_display.cpp  account panel texts and the running balance of a connected call.
#include "calling/billing_display.h"

#include <cstdio>
#include <cstdlib>

#include "base/utf8_cut.h"
#include "calling/call_engine.h"
#include "service/price_format.h"
#include "service/service_client.h"

namespace qv {
namespace {

// Turns the engine's billing figures and the service's product list into panel texts, and counts
// down the balance of a connected call. RefreshBillingInfo() loads balance and rate into the call
// session, and RunningBalanceText() then subtracts from that same balance. A process-wide flag
// keeps repeated calls within one minute from charging it twice.
constexpr std::size_t kBillingTextBytes = 65;
constexpr std::size_t kTimeAvailableChars = 64;
constexpr int kChargeWindowSeconds = 6;
constexpr double kUnknownProductUnit = 0.0001;  // the unknown product's balance is in 1/10000 $

bool g_minuteCharged = false;

// The product the call was placed with wins; the one the engine reported is used only when that is
// 0.
std::int32_t CallProduct(const CallSession& call) {
  return call.productNumber != 0 ? call.productNumber : call.billedProduct;
}

std::string AccountName(const ServiceClient& client) {
  const std::string& name = client.account().fullName;
  return name.empty() ? client.userId() : name;
}

std::string TimeAvailable(std::int32_t product, std::uint32_t secondsLeft, long long balance,
                          std::uint32_t rate, std::string& callingPlan) {
  char text[128];
  long long minutesLeft = secondsLeft / 60;
  PriceFormat format;
  if (!PriceFormats().Find(product, format)) {
    callingPlan = "Unknown";
    // A rate of 250 shows as $0.025/min. A balance other than 0 is printed as the minutes;
    // otherwise the engine's seconds are used.
    std::snprintf(text, sizeof text, "%d mins ($%.3f/min)",
                  static_cast<int>(balance != 0 ? balance : minutesLeft), rate * kUnknownProductUnit);
    return text;
  }
  callingPlan = format.name;
  if (product == kMonthlyProductCode) {
    std::snprintf(text, sizeof text, "%d mins", static_cast<int>(balance != 0 ? balance : minutesLeft));
    return text;
  }
  // A balance of 500 at rate 25 gives 20 minutes. With balance 0 the engine's seconds decide, and
  // with rate 0 the balance itself is taken as minutes, which also avoids dividing by zero.
  long long minutes = balance == 0 ? minutesLeft : rate > 0 ? balance / rate : balance;
  double price = format.divisor == 0 ? static_cast<double>(rate)
                                     : static_cast<double>(rate) / format.divisor;
  return FormatRate(format, static_cast<int>(minutes), price);
}

}  // namespace

bool MinuteCharged() { return g_minuteCharged; }
void SetMinuteCharged(bool charged) { g_minuteCharged = charged; }

void RefreshBillingInfo(CallEngine& engine, AccountRecord& record, bool refresh) {
  CallSession& call = engine.call();
  std::uint32_t secondsLeft = 0, product = 0, rate = 0;
  char origination[kBillingTextBytes] = {};
  char destination[kBillingTextBytes] = {};
  if (CTarqWrapper* tarq = engine.engine()) {
    tarq->get_billingInfo(&secondsLeft, &product, origination, &rate, destination);
  }
  origination[kBillingTextBytes - 1] = destination[kBillingTextBytes - 1] = '\0';
  record.texts.origination = origination;
  record.texts.destination = destination;
  // Stored before the product loop below, because CallProduct() falls back to it.
  call.billedProduct = static_cast<std::int32_t>(product);

  ServiceClient* client = engine.serviceClient();
  if (refresh && client) {
    client->ProductRequest();
    // Cleared first, so a product missing from the list leaves 0 and the time text falls back on
    // the engine's seconds.
    call.runningBalance = 0;
    for (const ProductInfo& info : client->products().products()) {
      if (std::atoi(info.code.c_str()) == CallProduct(call)) {
        call.runningBalance = info.balanceValue;
        break;
      }
    }
    call.rate = rate;
  }
  record.texts.userName = client ? AccountName(*client) : std::string();
  record.rate = rate;

  std::string text = TimeAvailable(static_cast<std::int32_t>(product), secondsLeft,
                                   call.runningBalance, rate, record.texts.callingPlan);
  CutUtf8(text, kTimeAvailableChars);
  record.texts.timeAvailable = text;
  call.billingText = destination;
}

std::string RunningBalanceText(CallEngine& engine, long long elapsedSeconds) {
  CallSession& call = engine.call();
  const std::int32_t product = CallProduct(call);
  if (call.incoming) {
    // Not charged: the balance stays what the account had when the call came in.
  } else if (elapsedSeconds % 60 < kChargeWindowSeconds) {
    // Seconds 60 to 65 charge once, however often this runs; second 66 clears the flag, and second
    // 120 charges again. The caller therefore has to come by in both parts of each minute.
    if (!g_minuteCharged) {
      // The monthly product loses one minute, any other its rate: 5000 at rate 250 becomes 4750.
      call.runningBalance -= product == kMonthlyProductCode ? 1 : call.rate;
      g_minuteCharged = true;
    }
  } else {
    g_minuteCharged = false;
  }
  // Only the shown value stops at 0; the stored balance may go on below it.
  long long shown = call.runningBalance > 0 ? call.runningBalance : 0;
  PriceFormat format;
  if (PriceFormats().Find(product, format)) {
    // Capped at the largest signed 32-bit value before the narrowing cast, so a huge balance can't
    // wrap to a small one.
    return FormatBalance(format, static_cast<std::uint32_t>(shown > 0x7fffffff ? 0x7fffffff : shown));
  }
  char text[64];
  std::snprintf(text, sizeof text, "$%0.2f", static_cast<double>(shown) * kUnknownProductUnit);
  return text;
}

}  // namespace qv
