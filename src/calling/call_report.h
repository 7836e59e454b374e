// call_report.h  after each call the service learns how it went: the decorated error code,
// the engine's statistics, the network and the versions, carried by the product request.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace qv {

class CallEngine;
class Profile;
class ProductList;

// The engine's statistics record (26 words) as the report reads it.
struct CallReportStatistics {
  std::int32_t codec = 0;
  std::int32_t op1 = 0, op2 = 0, op3 = 0, op4 = 0, op5 = 0;
  std::int32_t cng = 0;
  std::int32_t cs = 0;   // stage reached by a call that never connected
  std::int32_t op8 = 0;  // the route the engine used, 0 when it reported none
  std::string op7;       // bytes 40..81, up to the terminator
  std::string number;    // bytes 82..103: the number as the engine dialled it

  static CallReportStatistics FromWords(const std::uint32_t* words);
  bool GoodQuality() const;
};

// What the program itself puts into a report.
struct CallReportEnvironment {
  int engineGeneration = 0;
  char firewallKind = 0;  // one letter, 0 for none
};

// Good calls since the network type last changed.
int GoodCallCount();
void SetGoodCallCount(int count);

// The error code with the call's outcome added ("V18-2", "V11-G-1", ...). `op8` may be set
// to the route. `networkNeedsAdapting` is set for a call of bad quality; a good call counts
// in GoodCallCount.
std::string DecorateReportCode(const std::string& code, long long duration,
                               const CallReportStatistics& statistics, int route,
                               std::int32_t& op8, bool& networkNeedsAdapting);

// After a bad call: back to the detected network type, or one step more careful. Returns
// the type to use, or -1 to keep the current one.
int AdaptedNetworkType(int networkType, int originalNetworkType,
                       const CallReportStatistics& statistics);

// "yymmddhhmmss" of `time` in the service's zone (UTC minus 8 hours).
std::string FormatReportStartTime(std::time_t time);

// All fields of the report, in the order of the query.
struct CallReportFields {
  int version = 0;
  std::string code;
  std::string number;
  std::string startTime;
  long long duration = 0;
  int networkType = 0;
  CallReportStatistics statistics;  // op8 already decided
  char firewallKind = 0;
  int originalNetworkType = 0;
  int proxy = 0;
};

std::string BuildCallReportQuery(const CallReportFields& fields);

// The balance display of `product` in the list; the first product's when the list does not
// hold it; empty for an empty list.
std::string ProductBalanceText(const ProductList& products, std::int32_t product);

// Run when a call has ended, when the main window opens and after a skin change: sends the
// report when LastErrorCode holds a code, else only refreshes the balances; `balanceText`
// gets the balance of the call's product.
void SendCallReport(CallEngine& engine, const Profile& profile,
                    const CallReportEnvironment& environment, std::time_t now,
                    std::string& balanceText);

}  // namespace qv
