// call_errors.h  what each call error of the engine means: the text shown, the short code,
// and what follows it.
#pragma once

#include <string>

namespace qv {

enum class CallErrorFollowUp {
  kNone,
  kEngineGatekeeperFailed,  // the next dial tries the next engine gatekeeper
  kReflectorFailed,         // the next dial tries the next reflector
  kRedialOrNumberHelp,      // redial rule; else the dialling help offer
  kRedial,                  // redial rule
};

enum class CallErrorCode {
  kSet,        // the code becomes LastErrorCode
  kUnchanged,  // LastErrorCode stays as it is
};

struct CallError {
  int stringId = 0;        // 0: the text is given literally
  std::string text;        // as shown and logged
  std::string code;        // for LastErrorCode
  CallErrorCode codeRule = CallErrorCode::kSet;
  CallErrorFollowUp followUp = CallErrorFollowUp::kNone;
  bool known = true;
};

// The error's entry with its text loaded from the string table.
CallError LookUpCallError(int error);

// Whether the error is followed by message 0x4400.
bool HasFollowUpMessage(CallErrorFollowUp followUp);
// Whether the redial rule is asked for the error.
bool AsksRedialRule(CallErrorFollowUp followUp);

// The last error number of the engine; the carrier check sends it.
int LastCallErrorNumber();
void SetLastCallErrorNumber(int error);

}  // namespace qv
