// call_errors.cpp  the engine's call error numbers and their texts.
#include "calling/call_errors.h"

#include "base/string_table.h"

namespace qv {
namespace {

using F = CallErrorFollowUp;

// One engine error: the string to show, the short code to report and what the caller does next.
struct Row {
  int error;
  int stringId;
  const char* code;
  F followUp;
};

// Searched from the top by error number, so the order is free, but a repeated number would never
// get past its first row.
constexpr Row kRows[] = {
    {1, 20, "V3", F::kEngineGatekeeperFailed},
    {3, 21, "V4", F::kNone},
    {4, 22, "V5", F::kNone},
    {7, 24, "V7", F::kNone},
    {8, 23, "V6", F::kEngineGatekeeperFailed},
    {9, 45, "R1", F::kReflectorFailed},
    {10, 47, "R2", F::kNone},
    {11, 46, "R3", F::kReflectorFailed},
    {12, 48, "R4", F::kReflectorFailed},
    {13, 71, "s1", F::kNone},
    {14, 72, "Rs1", F::kNone},
    {15, 75, "Rs2", F::kNone},
    {16, 73, "Rs3", F::kNone},
    {17, 74, "Rs4", F::kNone},
    {20, 78, "N1", F::kNone},
    {21, 79, "N2", F::kNone},
    {101, 34, "V16", F::kNone},
    {102, 26, "V8", F::kNone},
    {103, 35, "V17", F::kNone},
    {104, 27, "V9", F::kRedialOrNumberHelp},
    {105, 36, "V18", F::kNone},
    {107, 38, "V20", F::kNone},
    {108, 28, "V10", F::kRedial},
    {109, 37, "V19", F::kNone},
    {110, 39, "V21", F::kRedial},
    {111, 40, "V22", F::kNone},
    {113, 29, "V11", F::kRedial},
    {114, 30, "V12", F::kNone},
    {115, 31, "V13", F::kNone},
    {116, 33, "V15", F::kRedial},
    {117, 41, "V23", F::kNone},
    {118, 19, "V2", F::kNone},
    {119, 49, "U3", F::kNone},
    {121, 42, "V24", F::kNone},
    {122, 43, "V25", F::kNone},
    {124, 50, "P1", F::kNone},
    {125, 51, "P2", F::kNone},
    {126, 52, "P3", F::kNone},
    {127, 53, "P4", F::kNone},
    {129, 32, "V14", F::kRedial},
};

constexpr int kRetryError = 22;        // "Retry...": no string, empty code
constexpr int kSilentError = 128;      // no text, code untouched
constexpr int kUnknownErrorString = 90;

// LookUpCallError() leaves this alone; the number changes only through SetLastCallErrorNumber().
int g_lastCallErrorNumber = 0;

}  // namespace

// The two special numbers are tested first because they have no row and would otherwise come out
// as unknown. Error 104 gives string 27, code V9 and the redial-or-help follow-up; 999 gives
// string 90, code "?" and known = false.
CallError LookUpCallError(int error) {
  CallError entry;
  if (error == kRetryError) {
    entry.text = "Retry...";
    return entry;
  }
  if (error == kSilentError) {
    // Tells the caller to keep the previous error code instead of replacing it with this entry's.
    entry.codeRule = CallErrorCode::kUnchanged;
    return entry;
  }
  for (const Row& row : kRows) {
    if (row.error != error) continue;
    entry.stringId = row.stringId;
    // Loaded at each lookup, not kept in the table, so the text follows the language pack in use
    // at that moment.
    entry.text = LoadString(row.stringId);
    entry.code = row.code;
    entry.followUp = row.followUp;
    return entry;
  }
  entry.stringId = kUnknownErrorString;
  entry.text = LoadString(kUnknownErrorString);
  entry.code = "?";
  entry.known = false;
  return entry;
}

// A plain kRedial is left out: it asks the redial rule but brings no message of its own.
bool HasFollowUpMessage(CallErrorFollowUp followUp) {
  return followUp == F::kEngineGatekeeperFailed || followUp == F::kReflectorFailed ||
         followUp == F::kRedialOrNumberHelp;
}

// kRedialOrNumberHelp is in this group and in the one above, so a caller can get true from both
// for the same error.
bool AsksRedialRule(CallErrorFollowUp followUp) {
  return followUp == F::kRedialOrNumberHelp || followUp == F::kRedial;
}

int LastCallErrorNumber() { return g_lastCallErrorNumber; }
void SetLastCallErrorNumber(int error) { g_lastCallErrorNumber = error; }

}  // namespace qv
