// manager_session.h  what the main window does with control requests: the paused state,
// the registered manager, and the replies held back until a call has ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/control_frame.h"
#include "control/manager_messages.h"

namespace qv {

// One connection on the control socket, as the socket layer numbers them.
using ControlPeer = std::uint64_t;

class ControlSender {
 public:
  virtual ~ControlSender() = default;
  // Drops the frame quietly when the peer has gone.
  virtual void Send(ControlPeer to, const ControlFrame& frame) = 0;
  // Closes the peer's connection once the work in hand is done, with `why` in the trace.
  virtual void Disconnect(ControlPeer peer, const std::string& why) {
    (void)peer;
    (void)why;
  }
};

// The main window as the session needs it. Everything runs on the UI thread.
class ManagerController {
 public:
  virtual ~ManagerController() = default;
  virtual void BringToFront() = 0;
  virtual bool IsIdle() = 0;           // call state 1
  // Idle, with no prompt open and no call on its way (a dial would start one now).
  virtual bool ReadyToDial() = 0;
  virtual bool InConnectedCall() = 0;  // call state 4
  // Builds the dial number (prefix "011", the country code, the number) and redials it.
  // The call must be started before this returns: the pause is lifted only meanwhile.
  virtual void Dial(const std::string& countryCode, const std::string& number) = 0;
  // Kinds 0, 1 and 2 as a handset's device pack reports them.
  virtual void HandsetKey(char key, int kind) = 0;
  // 0 skin, 1 language, 2 device pack; the name as the installer sent it.
  virtual void PackInstalled(int kind, const std::string& fileName) = 0;
  // The two lcd messages, by string id.
  virtual void ShowMessages(int firstId, int secondId) = 0;
  // The balance text of the lcd; empty clears it.
  virtual void ShowBalance(const std::string& text) = 0;
  virtual void SetCallWaiting(bool on) = 0;
  // Hangs up the call and clears the dialled number.
  virtual void HangUp() = 0;
  virtual std::string UserId() = 0;
  virtual ManagerBalance Balance() = 0;
};

// String ids the session shows.
inline constexpr int kMessageIdleFirst = 5;
inline constexpr int kMessageIdleSecond = 10;
inline constexpr int kMessageNotReady = 175;
inline constexpr int kMessageNeedManager = 176;
inline constexpr int kMessagePausedByManager = 177;

// The shape check every request passes first: nullptr, and a trace line, for a code that is
// no request or data too short for its code.
const RequestShape* CheckRequest(const ControlFrame& frame);

class ManagerSession {
 public:
  // `windowWord` stands for the main window in the state reply.
  ManagerSession(ManagerController& controller, ControlSender& sender, std::uint32_t windowWord);

  // A frame from a peer. Frames of unknown codes, or too short for their code, are
  // written to the trace log and otherwise ignored. Only requests that show something
  // in the window (dial, handset key, pack installed) bring it to the front.
  void OnFrame(ControlPeer from, const ControlFrame& frame);
  // A dial request kept from before sign-in; false (and a trace line) when the window is
  // not ready for it.
  bool PlaceKeptDial(const std::string& countryCode, const std::string& number);
  // The peer's connection closed: it is no longer the manager, and nothing is held for it.
  void OnPeerGone(ControlPeer peer);

  // From the main window, when a call connects and when a connected call ends (300, then
  // 301 and the replies held back for the call).
  void OnCallConnected(const ManagerCallConnected& call);
  void OnCallEnded(std::uint32_t endTime);
  // 302 to the manager: after each call, and whenever the balance is shown anew.
  void SendBalance();

  // While paused, StartCall and Redial do nothing.
  bool paused() const { return paused_; }
  bool managerShowsBalance() const { return managerShowsBalance_; }
  std::optional<ControlPeer> manager() const { return manager_; }
  // The peer is the manager or waits for a reply held back until the call ends: closing
  // its connection would lose what it waits for.
  bool Awaits(ControlPeer peer) const;

 private:
  struct HeldReply {
    ControlPeer peer;
    std::uint32_t code;
    std::uint32_t word;
  };

  void Dial(ControlPeer from, const ControlFrame& frame);
  void StartDial(const std::string& countryCode, const std::string& number);
  void Register(ControlPeer from, const ControlFrame& frame);
  void Release(ControlPeer from, std::uint32_t word);
  void HangUp(ControlPeer from, std::uint32_t word);
  void EndRelease();
  void Reply(ControlPeer to, std::uint32_t requestCode, std::uint32_t word);

  ManagerController& controller_;
  ControlSender& sender_;
  std::uint32_t windowWord_;
  bool paused_ = false;
  bool managerShowsBalance_ = false;
  std::optional<ControlPeer> manager_;
  std::vector<HeldReply> held_;
};

}  // namespace qv
