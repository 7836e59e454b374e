// carrier_list.h  the carrier check reply, and whether a check is worth sending.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "skin/xml/xml_parser.h"

namespace qv {

struct CarrierInfo {
  std::string id;
  std::string displayName;  // empty in every reply; the carrier dialog fills it
  std::string rate;
  std::string active;
};

class CarrierList : public XmlHandler {
 public:
  void OnStartElement(const std::string& name, const std::string& attributes) override;
  void OnEndElement(const std::string& name) override;
  void OnElement(const std::string& name, const std::string& text,
                 const std::string& attributes) override;
  void Empty();

  const std::vector<CarrierInfo>& carriers() const { return carriers_; }
  // The first entry's identifier, or empty.
  std::string CurrentCarrier() const;
  const std::string& data() const { return data_; }
  int stop() const { return stop_; }
  int version() const { return version_; }

  // The call logic reports call states: 2 and 3 are kept, 4 (connected) also keeps the
  // time, 5 (ended) computes the call's length from it.
  void ReportCallState(int state, std::time_t now);
  int lastCallState() const { return lastState_; }
  long lastCallLength() const { return callLength_; }

  // Whether a carrier check is needed for a call to `number` that ended with `outcome`;
  // a new number or a decision over 600 seconds old also empties the list.
  bool NeedsCheck(const std::string& number, int outcome, std::time_t now);

 private:
  std::vector<CarrierInfo> carriers_;
  std::string workingId_, workingRate_, workingActive_;
  std::string data_;
  int stop_ = 0;
  int version_ = 0;
  bool sawCarrier_ = false;

  std::string previousNumber_;
  std::time_t previousDecision_ = 0;
  bool hasDecision_ = false;
  int lastState_ = 0;
  std::time_t connectedAt_ = 0;
  long callLength_ = 0;
};

}  // namespace qv
