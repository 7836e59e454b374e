// control_router.h  where control requests go: the main window's session while one runs;
// before sign-in and between passes the state query is still answered, a dial request is
// kept for the next main window and anything else is told that nobody is signed in.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "control/control_frame.h"
#include "control/manager_session.h"

namespace qv {

// Frames that are no request (unknown code, data too short) one connection may send before
// it is closed: a peer that keeps at it would otherwise fill the trace log.
inline constexpr int kMaxRefusedFrames = 16;

class ControlRouter {
 public:
  // `windowWord` stands for the program in every reply; the router outlives the sessions.
  ControlRouter(ControlSender& sender, std::uint32_t windowWord);
  ~ControlRouter();
  ControlRouter(const ControlRouter&) = delete;
  ControlRouter& operator=(const ControlRouter&) = delete;

  void OnFrame(ControlPeer from, const ControlFrame& frame);
  void OnPeerGone(ControlPeer peer);
  // The session needs the peer's connection (see ManagerSession::Awaits).
  bool Awaits(ControlPeer peer) const { return session_ && session_->Awaits(peer); }

  // The main window's session, from when the window is made until it goes (CloseSession).
  // A manager registered with an earlier window registers again.
  ManagerSession& OpenSession(ManagerController& controller);
  void CloseSession();
  ManagerSession* session() const { return session_.get(); }

  // The window is up: the dial request kept from before sign-in, if any, is dialled now.
  // False when there was none or the window refused it.
  bool PlaceKeptDial();

  struct KeptDial {
    std::string countryCode;
    std::string number;
    bool operator==(const KeptDial&) const = default;
  };
  const std::optional<KeptDial>& keptDial() const { return kept_; }

 private:
  void AnswerSignedOut(ControlPeer from, const ControlFrame& frame);
  // False, counting the refusal, when the frame is no request.
  bool Admit(ControlPeer from, const ControlFrame& frame);

  ControlSender& sender_;
  std::uint32_t windowWord_;
  std::unique_ptr<ManagerSession> session_;
  std::optional<KeptDial> kept_;
  std::map<ControlPeer, int> refused_;
};

}  // namespace qv
