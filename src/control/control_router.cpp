// control_router.cpp  the session while a main window runs, the signed-out answers otherwise.
#include "control/control_router.h"

#include "base/trace_log.h"

namespace qv {

// Checks each incoming frame, then passes it to the open session or, with none open, answers it
// here. Refusals are counted per peer across sessions, and one dial request can wait here until
// PlaceKeptDial hands it to a session. OpenSession must therefore come before PlaceKeptDial.
ControlRouter::ControlRouter(ControlSender& sender, std::uint32_t windowWord)
    : sender_(sender), windowWord_(windowWord) {}

ControlRouter::~ControlRouter() = default;

// An earlier session is destroyed here along with its held replies, so references to it must not
// be used afterwards.
ManagerSession& ControlRouter::OpenSession(ManagerController& controller) {
  session_ = std::make_unique<ManagerSession>(controller, sender_, windowWord_);
  return *session_;
}

void ControlRouter::CloseSession() { session_.reset(); }

void ControlRouter::OnFrame(ControlPeer from, const ControlFrame& frame) {
  if (!Admit(from, frame)) return;
  if (session_) session_->OnFrame(from, frame);
  else AnswerSignedOut(from, frame);
}

bool ControlRouter::Admit(ControlPeer from, const ControlFrame& frame) {
  if (CheckRequest(frame)) return true;
  // Comparing for equality asks for the disconnect once, at the 16th refusal. Accepted frames in
  // between do not reset the count.
  if (++refused_[from] == kMaxRefusedFrames)
    sender_.Disconnect(from, std::to_string(kMaxRefusedFrames) + " frames that are no request");
  return false;
}

void ControlRouter::OnPeerGone(ControlPeer peer) {
  // Dropping the count lets a later connection with the same peer value start from zero.
  refused_.erase(peer);
  if (session_) session_->OnPeerGone(peer);
}

void ControlRouter::AnswerSignedOut(ControlPeer from, const ControlFrame& frame) {
  switch (frame.code) {
    case kControlStateQuery:
      sender_.Send(from, EncodeStateReply(windowWord_, kStateSignedOut));
      return;
    case kControlDial: {
      KeptDial dial{GetText(frame.data, kDialCountryOffset, kDialCountrySize),
                    GetText(frame.data, kDialNumberOffset, kMaxControlDataSize)};
      TraceLog(kTraceInfo, "dial %s %s", dial.countryCode.c_str(), dial.number.c_str());
      if (dial.number.empty()) {
        sender_.Send(from, EncodeDialAnswer(windowWord_, kDialNoNumber));
        return;
      }
      // The latest link the user clicked is the one they mean.
      if (kept_) TraceLog(kTraceInfo, "dial %s %s replaced", kept_->countryCode.c_str(),
                          kept_->number.c_str());
      kept_ = std::move(dial);
      TraceLog(kTraceInfo, "dial kept until sign-in");
      sender_.Send(from, EncodeDialAnswer(windowWord_, kDialKept));
      return;
    }
    default:
      // Admit has already found a shape for this code, so the lookup cannot give null here.
      TraceLog(kTraceInfo, "control: %s while signed out", FindRequestShape(frame.code)->name);
      sender_.Send(from, EncodeSignedOutNotice(windowWord_, frame.code));
      return;
  }
}

bool ControlRouter::PlaceKeptDial() {
  if (!session_ || !kept_) return false;
  // Taken out before dialling: the request is used up even if the session refuses it, and a second
  // call finds nothing.
  const KeptDial dial = std::move(*kept_);
  kept_.reset();
  return session_->PlaceKeptDial(dial.countryCode, dial.number);
}

}  // namespace qv
