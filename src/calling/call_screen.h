// call_screen.h  what a call changes on the main window: the display (lcd), the number
// entry, the dial key, the account panel and the ad banner. The main window implements it
// with its skin groups; an element the skin lacks is skipped there.
#pragma once

#include <string>

#include "calling/dial_number.h"

namespace qv {

enum class DialKeyFace { kDial, kHangUp };

// The account panel's values (labels are the panel's business).
struct AccountPanelTexts {
  std::string userName;
  std::string callingPlan;
  std::string timeAvailable;
  std::string origination;
  std::string destination;
};

class CallScreen {
 public:
  virtual ~CallScreen() = default;

  // lcd group: the two message lines by string id (0 for an empty line) or by text.
  virtual void SetMessageIds(int first, int second) = 0;
  virtual void SetMessages(const std::string& first, const std::string& second) = 0;
  virtual void SetPhoneNumber(const std::string& text) = 0;
  virtual void SetBalance(const std::string& text) = 0;

  // The number group (dialnumberedit, else lcd). GetDialledValue is false when the skin
  // has neither group.
  virtual bool GetDialledValue(DialNumber& value) = 0;
  virtual void SetDialledValue(const DialNumber& value) = 0;
  virtual void AppendDigit(char digit) = 0;
  virtual void ClearNumber() = 0;

  virtual void SetDialKeyFace(DialKeyFace face) = 0;

  // accountinfo group and ad group.
  virtual void SetAccountPanel(const AccountPanelTexts& texts) = 0;
  virtual void SetAccountPanelVisible(bool visible) = 0;
  virtual void SetAdGroupVisible(bool visible) = 0;

  // Keyboard focus away from the skin's entry fields, or to the main window itself.
  virtual void TakeFocusFromElements() = 0;
  virtual void FocusMainWindow() = 0;
  // Raise the main window and show it normally (an incoming call).
  virtual void BringToFront() = 0;
};

}  // namespace qv
