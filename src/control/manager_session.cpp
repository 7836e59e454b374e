// manager_session.cpp  request handling, and the hang-up and release replies held back.
#include "control/manager_session.h"

#include <algorithm>

#include "base/trace_log.h"

namespace qv {

// Carries out the requests of other programs through the controller and answers them through the
// sender. One peer at a time is the registered manager and gets the call and balance notices.
// Hang-up and release requests made during a connected call are held back, and OnCallEnded answers
// them after the call-end notice, so the controller's owner must report each call's end. The
// session keeps references to both helpers, which must outlive it.
ManagerSession::ManagerSession(ManagerController& controller, ControlSender& sender,
                               std::uint32_t windowWord)
    : controller_(controller), sender_(sender), windowWord_(windowWord) {}

// Used by the router before it passes a frame on and again by the session. A null result means the
// frame was logged and must be dropped; the peer is told nothing.
const RequestShape* CheckRequest(const ControlFrame& frame) {
  const RequestShape* shape = FindRequestShape(frame.code);
  if (!shape) {
    TraceLog(kTraceError, "control: unknown code %u ignored", frame.code);
    return nullptr;
  }
  if (frame.data.size() < shape->minimumSize) {
    TraceLog(kTraceError, "control: %s with %zu bytes refused, %zu needed", shape->name,
             frame.data.size(), shape->minimumSize);
    return nullptr;
  }
  return shape;
}

void ManagerSession::OnFrame(ControlPeer from, const ControlFrame& frame) {
  // The fixed offsets read below rely on this check: a handset key has at least 6 bytes, so its
  // kind at index 5 exists, and every request has the 4 bytes of its first word.
  if (!CheckRequest(frame)) return;

  // Raising the window for a mere query would put it over an open prompt for nothing.
  const std::uint32_t word = GetWord(frame.data, 0);
  switch (frame.code) {
    case kControlDial:
      Dial(from, frame);
      break;
    case kControlStateQuery:
      sender_.Send(from, EncodeStateReply(windowWord_,
                                          controller_.ReadyToDial() ? kStateIdle : kStateBusy));
      break;
    case kControlHandsetKey:
      controller_.BringToFront();
      // The unsigned cast keeps a kind above 127 from arriving as a negative number.
      controller_.HandsetKey(frame.data[kHandsetKeyOffset],
                             static_cast<unsigned char>(frame.data[kHandsetKindOffset]));
      break;
    case kControlPackInstalled:
      controller_.BringToFront();
      controller_.PackInstalled(static_cast<unsigned char>(frame.data[kPackKindOffset]),
                                GetText(frame.data, kPackNameOffset, kMaxControlDataSize));
      break;
    case kManagerPause:
      // Any peer may pause or resume; the sender is not compared with the registered manager.
      paused_ = true;
      controller_.ShowMessages(kMessageNotReady, kMessagePausedByManager);
      Reply(from, frame.code, word);
      break;
    case kManagerResume:
      paused_ = false;
      controller_.ShowMessages(kMessageIdleFirst, kMessageIdleSecond);
      Reply(from, frame.code, word);
      break;
    case kManagerRegister:
      Register(from, frame);
      break;
    case kManagerRelease:
      Release(from, word);
      break;
    case kManagerHello:
      // Hello pauses as well, but it does not make the sender the manager; that takes a register
      // request, which also lifts the pause.
      paused_ = true;
      controller_.ShowMessages(kMessageNotReady, kMessageNeedManager);
      sender_.Send(from, EncodeHelloReply(word, controller_.UserId()));
      break;
    case kManagerBalanceQuery:
      sender_.Send(from, EncodeBalanceMessage(kManagerBalanceQuery + kManagerReplyOffset,
                                              controller_.Balance()));
      break;
    case kManagerHangUp:
      HangUp(from, word);
      break;
    case kManagerBalance:
      // Ignored without a reply unless the last registration asked to show its own balance text.
      if (managerShowsBalance_)
        controller_.ShowBalance(GetText(frame.data, kBalanceTextOffset, kBalanceTextSize));
      break;
  }
}

void ManagerSession::Dial(ControlPeer from, const ControlFrame& frame) {
  const std::string code = GetText(frame.data, kDialCountryOffset, kDialCountrySize);
  const std::string number = GetText(frame.data, kDialNumberOffset, kMaxControlDataSize);
  TraceLog(kTraceInfo, "dial %s %s", code.c_str(), number.c_str());
  if (number.empty()) {
    sender_.Send(from, EncodeDialAnswer(windowWord_, kDialNoNumber));
    return;
  }
  // A second call started behind an open prompt would leave that prompt hidden and modal,
  // and answering it later would dial over the call in progress.
  const bool ready = controller_.ReadyToDial();
  if (!ready) TraceLog(kTraceInfo, "dial refused: a call or a prompt is in the way");
  // Answered before the call starts: its prompt may wait for the user a long time.
  sender_.Send(from, EncodeDialAnswer(windowWord_, ready ? kDialStarted : kDialBusy));
  if (!ready) return;  // raising now would put the window over the prompt in the way
  controller_.BringToFront();
  StartDial(code, number);
}

// Nobody is waiting on a connection for this dial, so the outcome goes back to the caller as a
// bool instead of a dial answer.
bool ManagerSession::PlaceKeptDial(const std::string& countryCode, const std::string& number) {
  TraceLog(kTraceInfo, "dial %s %s (kept from before sign-in)", countryCode.c_str(),
           number.c_str());
  if (number.empty() || !controller_.ReadyToDial()) {
    TraceLog(kTraceInfo, "dial refused: a call or a prompt is in the way");
    return false;
  }
  controller_.BringToFront();
  StartDial(countryCode, number);
  return true;
}

void ManagerSession::StartDial(const std::string& countryCode, const std::string& number) {
  // A dial request is the user's own wish: it goes through even while a manager pauses.
  const bool wasPaused = paused_;
  paused_ = false;
  controller_.Dial(countryCode, number);
  paused_ = wasPaused;
}

void ManagerSession::Register(ControlPeer from, const ControlFrame& frame) {
  // The latest registration replaces the earlier manager without a notice to it.
  manager_ = from;
  paused_ = false;
  // Word 4 is the balance flag and word 8 the call-waiting flag; the 12-byte minimum guarantees
  // that both are there.
  managerShowsBalance_ = GetWord(frame.data, 4) != 0;
  if (!managerShowsBalance_) {
    controller_.ShowBalance("");
    controller_.ShowMessages(kMessageIdleFirst, kMessageIdleSecond);
  }
  controller_.SetCallWaiting(GetWord(frame.data, 8) != 0);
  // The reply goes first, so the manager sees its registration confirmed before the first balance
  // message arrives.
  Reply(from, kManagerRegister, GetWord(frame.data, 0));
  SendBalance();
}

void ManagerSession::Release(ControlPeer from, std::uint32_t word) {
  if (controller_.InConnectedCall()) {
    // Queued before HangUp, so that OnCallEnded finds the entry even if the call ends while HangUp
    // is still running. EndRelease waits as well, which keeps the manager registered for the
    // call-end notice.
    held_.push_back({from, kManagerRelease, word});
    controller_.HangUp();
    return;
  }
  EndRelease();
  Reply(from, kManagerRelease, word);
}

void ManagerSession::EndRelease() {
  paused_ = true;
  manager_.reset();
  if (!managerShowsBalance_) controller_.ShowBalance("");
}

// With no connected call there is nothing to wait for, and the reply goes out at once; otherwise
// OnCallEnded sends it.
void ManagerSession::HangUp(ControlPeer from, std::uint32_t word) {
  if (controller_.InConnectedCall()) {
    held_.push_back({from, kManagerHangUp, word});
    controller_.HangUp();
    return;
  }
  Reply(from, kManagerHangUp, word);
}

// Adds 100 to the request code: a release, 103, is answered with 203.
void ManagerSession::Reply(ControlPeer to, std::uint32_t requestCode, std::uint32_t word) {
  sender_.Send(to, EncodeWordReply(requestCode + kManagerReplyOffset, word));
}

void ManagerSession::OnCallConnected(const ManagerCallConnected& call) {
  if (manager_) sender_.Send(*manager_, EncodeCallConnected(call));
}

void ManagerSession::OnCallEnded(std::uint32_t endTime) {
  const ControlFrame ended = EncodeCallEnded(endTime);
  if (manager_) sender_.Send(*manager_, ended);

  // Moving the list out first leaves held_ empty, so a request that comes in while these replies
  // are sent is kept for the next call's end and does not disturb the loop.
  std::vector<HeldReply> held;
  held.swap(held_);
  // Hang-up replies first, then release replies, each after the call-end notice: a peer
  // other than the manager is told of the end on its own connection, so it too sees why.
  std::stable_partition(held.begin(), held.end(),
                        [](const HeldReply& r) { return r.code == kManagerHangUp; });
  // Lists who already has the notice, so a peer with several held replies gets it once. Suppose
  // manager A holds a release and peer B a hang-up: A gets 301, B gets 301 and 206, then A gets
  // 203.
  std::vector<ControlPeer> told;
  if (manager_) told.push_back(*manager_);
  for (const HeldReply& reply : held) {
    if (std::find(told.begin(), told.end(), reply.peer) == told.end()) {
      sender_.Send(reply.peer, ended);
      told.push_back(reply.peer);
    }
    // Run only now because it clears manager_, which the notice at the top still needed.
    if (reply.code == kManagerRelease) EndRelease();
    Reply(reply.peer, reply.code, reply.word);
  }
}

// Does nothing without a manager, so it may be called whether or not one is registered.
void ManagerSession::SendBalance() {
  if (manager_) sender_.Send(*manager_, EncodeBalanceMessage(kManagerBalance, controller_.Balance()));
}

bool ManagerSession::Awaits(ControlPeer peer) const {
  // An empty manager_ equals no peer, so without a manager only the held replies count.
  return manager_ == peer ||
         std::any_of(held_.begin(), held_.end(), [peer](const HeldReply& r) { return r.peer == peer; });
}

void ManagerSession::OnPeerGone(ControlPeer peer) {
  if (manager_ == peer) manager_.reset();
  // Replies held for this peer have nowhere to go; those of other peers stay queued.
  std::erase_if(held_, [peer](const HeldReply& r) { return r.peer == peer; });
}

}  // namespace qv
