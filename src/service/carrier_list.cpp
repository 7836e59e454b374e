// carrier_list.cpp  the reply vocabulary and the check decision.
#include "service/carrier_list.h"

#include "service/reply_numbers.h"
#include "service/service_config.h"

namespace qv {
namespace {
// Collects the carriers of a check reply and decides whether a finished call calls for a new
// check. Parser callbacks gather one carrier in the working fields and store it at its end tag.
// Separately, ReportCallState records how far a call got and how long it lasted, and NeedsCheck
// weighs that against the outcome, so the states must be reported before it is called.
constexpr std::time_t kDecisionLifetime = 600;
}

void CarrierList::Empty() {
  carriers_.clear();
  workingId_.clear();
  workingRate_.clear();
  workingActive_.clear();
}

void CarrierList::OnStartElement(const std::string& name, const std::string&) {
  if (name == "xml") {
    Empty();
    // Empty leaves the reply's other values alone, so a new reply resets them here.
    data_.clear();
    stop_ = 0;
    version_ = 0;
    sawCarrier_ = false;
  } else if (name == "carrier") {
    sawCarrier_ = true;
  }
}

void CarrierList::OnElement(const std::string& name, const std::string& text,
                            const std::string&) {
  if (name == "id") workingId_ = text;
  else if (name == "rate") workingRate_ = text;
  else if (name == "active") workingActive_ = text;
  else if (name == "data") data_ = text;
  else if (name == "stop") stop_ = ReadReplyNumber(text);
  else if (name == "ver") version_ = ReadReplyNumber(text);
}

void CarrierList::OnEndElement(const std::string& name) {
  if (name != "carrier") return;
  carriers_.push_back({workingId_, "", workingRate_, workingActive_});
  workingId_.clear();
  workingRate_.clear();
}

std::string CarrierList::CurrentCarrier() const {
  return carriers_.empty() ? std::string() : carriers_.front().id;
}

void CarrierList::ReportCallState(int state, std::time_t now) {
  if (state == 2 || state == 3) {
    lastState_ = state;
  } else if (state == 4) {
    lastState_ = state;
    connectedAt_ = now;
  } else if (state == 5 && connectedAt_ != 0) {
    callLength_ = static_cast<long>(now - connectedAt_);
  }
}

bool CarrierList::NeedsCheck(const std::string& number, int outcome, std::time_t now) {
  // The comparison is strict: at exactly 600 seconds the decision still holds.
  bool needed = !hasDecision_ || number != previousNumber_ ||
                now - previousDecision_ > kDecisionLifetime;
  if (needed) Empty();
  previousNumber_ = number;
  // Renewed on each call, even when no check is needed, so the same number asked about at 0, 500
  // and 1000 seconds never becomes too old.
  previousDecision_ = now;
  hasDecision_ = true;
  if (!needed) {
    switch (outcome) {
      case 104: case 108: case 110: case 116: case 117: case 121: case 129:
        needed = true;
        break;
      case 105:
        needed = lastState_ >= 3 && callLength_ < MinDurationV18();
        break;
      case 113:
        needed = callLength_ < MinDurationV11();
        break;
      default:
        break;
    }
  }
  // Cleared only after the outcome tests have used the length, so the next call cannot inherit it;
  // lastState_ is kept.
  connectedAt_ = 0;
  callLength_ = 0;
  return needed;
}

}  // namespace qv
