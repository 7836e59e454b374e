// call_window_links.h  the main window's side of a call besides the screen: the manager
// program, the record window, posted messages, pumping waits and service pages.
#pragma once

#include <string>

#include "calling/dial_number.h"

namespace qv {

class CallWindowLinks {
 public:
  virtual ~CallWindowLinks() = default;

  // Calls are refused while the manager program holds the client in "not ready".
  virtual bool PausedByManager() = 0;
  // The configuration's "showrate": balances and times are shown only when set.
  virtual bool ShowRates() = 0;

  // Posts the automatic redial (message 0x404, flag 1) of `number`.
  virtual void PostRedial(const DialNumber& number) = 0;
  // Posts the follow-up of a call error (message 0x4400).
  virtual void PostFollowUp(int code) = 0;
  // Waits while the window keeps handling its messages.
  virtual void WaitPumping(int milliseconds) = 0;
  // Opens a page of the service by its link identifier ("tutorial", ...).
  virtual void OpenServicePage(const std::string& linkId) = 0;

  // A call connected (manager message 300, record window usable) or ended (301, record
  // window hidden); the balance after a call (302).
  virtual void NotifyCallConnected() = 0;
  virtual void NotifyCallEnded() = 0;
  virtual void NotifyBalance(const std::string& balanceText) = 0;
};

}  // namespace qv
