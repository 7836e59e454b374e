// call_report.cpp  the report's code decoration, network nudging and query.
#include "calling/call_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "base/last_error_code.h"
#include "base/trace_log.h"
#include "calling/call_engine.h"
#include "service/product_choice.h"
#include "service/service_client.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Builds the report on a call for the service and lets the call's quality adjust the stored
// network type. SendCallReport gathers the last error code, the call's times and route and the
// engine's statistics; DecorateReportCode adds suffixes to the code, AdaptedNetworkType may pick
// another network type, and BuildCallReportQuery writes the query. Without an error code no report
// is sent and only the product balance is refreshed. The count of good calls is shared between
// calls and keeps the network type from being stepped up.
constexpr int kServiceZoneOffsetSeconds = 8 * 60 * 60;
constexpr int kNetworkTypeUdp3 = 3;
constexpr int kNetworkTypeProxy = 5;
constexpr int kLastNetworkType = 5;
constexpr int kGatekeeperVersion2 = 2;
constexpr int kVersion2Bonus = 1000;

// The two texts lie end to end: 40 + 42 = 82 and 82 + 22 = 104 bytes, exactly the 26 words that
// FromWords copies.
constexpr std::size_t kOp7Offset = 40, kOp7Bytes = 42;
constexpr std::size_t kNumberOffset = 82, kNumberBytes = 22;

int g_goodCallCount = 0;

// A text that fills its whole field has no closing zero, so the scan also stops at size.
std::string TextAt(const unsigned char* bytes, std::size_t offset, std::size_t size) {
  const char* start = reinterpret_cast<const char*>(bytes + offset);
  std::size_t length = 0;
  while (length < size && start[length] != '\0') ++length;
  return std::string(start, length);
}

// The engine's texts travel unescaped; bytes that would change the query's shape ("&",
// "#", blanks ...) are escaped so they reach the service as sent.
std::string QuerySafe(const std::string& text) {
  std::string out;
  // The bytes are taken as unsigned so that each gives exactly two hex digits: "&" becomes "%26"
  // and byte 0xE9 becomes "%e9". A negative char would widen to eight digits and be cut.
  for (unsigned char c : text) {
    bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                 c == '.' || c == '-' || c == '_' || c == '*' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02x", c);
      out += escaped;
    }
  }
  return out;
}

bool OneOf(const std::string& code, std::initializer_list<const char*> codes) {
  for (const char* c : codes) {
    if (code == c) return true;
  }
  return false;
}

}  // namespace

// A null pointer gives the default statistics; otherwise the caller must supply at least 26
// readable words.
CallReportStatistics CallReportStatistics::FromWords(const std::uint32_t* words) {
  CallReportStatistics s;
  if (!words) return s;
  auto word = [words](int i) { return static_cast<std::int32_t>(words[i]); };
  s.codec = word(1);
  s.op1 = word(2);
  s.op2 = word(3);
  s.op3 = word(4);
  s.op4 = word(5);
  s.op5 = word(6);
  s.cng = word(7);
  s.cs = word(8);
  s.op8 = word(9);
  unsigned char bytes[4 * 26];
  std::memcpy(bytes, words, sizeof bytes);
  s.op7 = TextAt(bytes, kOp7Offset, kOp7Bytes);
  s.number = TextAt(bytes, kNumberOffset, kNumberBytes);
  return s;
}

bool CallReportStatistics::GoodQuality() const {
  // Good means op1 and op4 are not 0, op2 and op3 are not above 0, and op5 is at most 100.
  return !(op1 == 0 || op2 > 0 || op3 > 0 || op4 == 0 || op5 > 100);
}

int GoodCallCount() { return g_goodCallCount; }
void SetGoodCallCount(int count) { g_goodCallCount = count; }

std::string DecorateReportCode(const std::string& code, long long duration,
                               const CallReportStatistics& statistics, int route,
                               std::int32_t& op8, bool& networkNeedsAdapting) {
  networkNeedsAdapting = false;
  std::string decorated = code;
  // An unconnected V18 with cs 3 becomes "V18-3". If op8 already holds 7 and the route is 9,
  // "V18-5" replaces that suffix.
  if (duration < 1 && code == "V18") {
    if (statistics.cs >= 1 && statistics.cs <= 4) decorated = "V18-" + std::to_string(statistics.cs);
    if (op8 == 0) {
      op8 = route;
    } else if (route != 0 && route != op8) {
      decorated = "V18-5";
    }
  } else if (duration >= 1 && OneOf(code, {"V21", "V15", "V11", "V18"})) {
    if (statistics.GoodQuality()) {
      ++g_goodCallCount;
      decorated = code + "-G";
    } else {
      networkNeedsAdapting = true;
      decorated = code + "-B";
    }
  }
  // V18 codes get no route suffix. For "V21-G" with op8 at 0, route 1 gives "V21-G-1", while route
  // 4 gives "V21-G-0" and is stored in op8. With op8 at 4, route 1 gives "-3", route 5 gives "-2"
  // and route 4 adds nothing.
  if (!decorated.empty() && decorated[0] == 'V' && decorated.find("V18") == std::string::npos) {
    bool defaultRoute = route == 0 || route == 1;
    if (op8 == 0) {
      if (defaultRoute) {
        decorated += "-1";
      } else {
        op8 = route;
        decorated += "-0";
      }
    } else if (defaultRoute) {
      decorated += "-3";
    } else if (route != op8) {
      decorated += "-2";
    }
  }
  return decorated;
}

int AdaptedNetworkType(int networkType, int originalNetworkType,
                       const CallReportStatistics& s) {
  // Type 3 falls back to a differing original type, so 3 with original 1 gives 1. Below 3 the type
  // moves up by one, such as 1 to 2, but only on poor statistics and with no good call counted.
  // The result -1 means no change.
  if (networkType == kNetworkTypeUdp3 && originalNetworkType != kNetworkTypeUdp3 &&
      originalNetworkType >= 0 && originalNetworkType <= kLastNetworkType) {
    return originalNetworkType;
  }
  if (g_goodCallCount == 0 && networkType < kNetworkTypeUdp3 &&
      (s.op4 == 0 || (s.op2 == 0 && s.cng == 0 && s.op5 > 100))) {
    return networkType + 1;
  }
  return -1;
}

std::string FormatReportStartTime(std::time_t time) {
  // Shifting the time back 8 hours and reading it as UTC gives the clock of UTC-8 without daylight
  // saving. Time 0 gives "691231160000".
  std::time_t shifted = time - kServiceZoneOffsetSeconds;
  std::tm parts{};
  gmtime_r(&shifted, &parts);
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d", parts.tm_year % 100,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

std::string BuildCallReportQuery(const CallReportFields& f) {
  const CallReportStatistics& s = f.statistics;
  // A zero kind must become an empty text; as a one-character string it would be sent as "%00".
  std::string firewall = f.firewallKind ? std::string(1, f.firewallKind) : std::string();
  char query[1024];
  std::snprintf(query, sizeof query,
                "&ver=%d&er=%s&number=%s&st=%s&dur=%lld&fw=%d&op1=%d&op2=%d&op3=%d&op4=%d"
                "&op5=%d&op6=%s&op7=%s&ofw=%d&cng=%d&cs=%d&op8=%d&codec=%d&proxy=%d",
                f.version, QuerySafe(f.code).c_str(), QuerySafe(f.number).c_str(),
                f.startTime.c_str(), f.duration, f.networkType, s.op1, s.op2, s.op3, s.op4,
                s.op5, QuerySafe(firewall).c_str(), QuerySafe(s.op7).c_str(),
                f.originalNetworkType, s.cng, s.cs, s.op8, s.codec, f.proxy);
  return query;
}

std::string ProductBalanceText(const ProductList& products, std::int32_t product) {
  for (const ProductInfo& info : products.products()) {
    if (std::atoi(info.code.c_str()) == product) return info.balanceDisplay;
  }
  // An unknown product shows the first product's balance, and an empty list gives an empty text.
  return products.size() ? products.products().front().balanceDisplay : std::string();
}

void SendCallReport(CallEngine& engine, const Profile& profile,
                    const CallReportEnvironment& environment, std::time_t now,
                    std::string& balanceText) {
  ServiceClient* client = engine.serviceClient();
  if (!client) return;
  // A service that went away is asked once per call end whether it is back, so this report
  // and the balance refresh find it again; a report it missed meanwhile is not sent again.
  client->RecheckService();
  CallSession& call = engine.call();
  const int nt = profile.GetNetworkType();
  const int ont = profile.GetOrgNetworkType();
  // A call that lacks either time counts as 0 long, which DecorateReportCode treats as not
  // connected.
  const long long duration =
      call.connectTime && call.endTime ? static_cast<long long>(call.endTime - call.connectTime) : 0;
  const std::string code = LastErrorCode();

  if (code.empty()) {
    // The balance is looked up by product number, so one is settled first: the product named in
    // the profile, or the first in the list when the name is empty.
    if (call.productNumber == 0 && profile.GetSelectProductMethod() == kUseNamedProduct) {
      std::string name;
      profile.GetProductName(name);
      call.productNumber = name.empty() && client->products().size()
                               ? std::atoi(client->products().products().front().code.c_str())
                               : ProductCodeByName(client->products(), name);
    }
    if (call.productNumber != 0) client->ProductRequest();
    balanceText = ProductBalanceText(client->products(), call.productNumber);
    return;
  }

  CallReportStatistics statistics = CallReportStatistics::FromWords(engine.CallStatisticsWords());
  bool adapt = false;
  // DecorateReportCode may change op8 but takes the statistics as const, so the value passes
  // through a local and is put back for the query.
  std::int32_t op8 = statistics.op8;
  std::string decorated = DecorateReportCode(code, duration, statistics, call.route, op8, adapt);
  statistics.op8 = op8;
  if (adapt) {
    int type = AdaptedNetworkType(nt, ont, statistics);
    if (type >= 0) {
      profile.SetNetworkType(type);
      if (CTarqWrapper* tarq = engine.engine()) tarq->put_networkType(type);
      // Starts the count afresh for the new type; good calls made under the old one would
      // otherwise block a further step up.
      g_goodCallCount = 0;
    }
  }

  CallReportFields fields;
  fields.version = environment.engineGeneration;
  // Reading code[0] relies on the empty code having returned above.
  const ServerEntry* gatekeeper = code[0] == 'R' ? client->config().ReflectorInUse()
                                                 : client->config().GatekeeperInUse();
  if (gatekeeper && gatekeeper->version == kGatekeeperVersion2) fields.version += kVersion2Bonus;
  fields.code = decorated;
  fields.number = statistics.number;
  fields.startTime = FormatReportStartTime(call.connectTime ? call.connectTime : now);
  fields.duration = duration;
  // Reports the type read at the start, not the one the adaptation may just have stored.
  fields.networkType = nt;
  fields.statistics = statistics;
  fields.firewallKind = environment.firewallKind;
  fields.originalNetworkType = ont;
  if (nt == kNetworkTypeProxy) {
    if (profile.GetUseProxy()) fields.proxy = 1;
    if (profile.GetUseQvSocks()) fields.proxy = 2;
  }

  // The fields already hold their own copies, so the engine's statistics can be emptied before
  // sending, whether or not the report gets through.
  engine.EmptyCallStatistics();
  if (!client->ProductRequest(call.userId, BuildCallReportQuery(fields))) {
    TraceLog(kTraceError, "call report not sent (%s)", decorated.c_str());
  }
  balanceText = ProductBalanceText(client->products(), call.productNumber);
}

}  // namespace qv
