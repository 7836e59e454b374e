// control_socket.h  the control socket other programs drive the main window through:
// frames (code, length, data) on a per-user local socket, mode 0600, peers of this user only.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "control/control_frame.h"
#include "control/control_router.h"
#include "control/manager_session.h"

namespace qv {

inline constexpr char kControlSocketName[] = "control";

// "<runtime dir>/quorvinkestivane/control".
QString ControlSocketPath();

class ControlServer : public ControlSender {
 public:
  using FrameHandler = std::function<void(ControlPeer, const ControlFrame&)>;
  using GoneHandler = std::function<void(ControlPeer)>;

  explicit ControlServer(QString path = ControlSocketPath());
  ~ControlServer() override;
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // Handlers run on this thread, one frame at a time per connection; a handler may send,
  // and may run a nested event loop (a message box) without a frame being handled twice.
  void SetHandlers(FrameHandler onFrame, GoneHandler onGone);
  // False when another process serves the path or the socket cannot be made.
  bool Listen();
  void Close();
  const QString& path() const { return path_; }

  void Send(ControlPeer to, const ControlFrame& frame) override;

 private:
  struct Connection {
    QPointer<QLocalSocket> socket;  // ours, not the server's: it may outlive the server
    ControlFrameReader reader;
    bool reading = false;
    bool gone = false;
  };

  void Accept();
  void ReadFrom(ControlPeer peer);
  void Drop(ControlPeer peer);

  QString path_;
  std::unique_ptr<QLocalServer> server_;
  FrameHandler onFrame_;
  GoneHandler onGone_;
  // Shared, so a connection closed while its frame is being handled outlives the handler.
  std::map<ControlPeer, std::shared_ptr<Connection>> connections_;
  ControlPeer nextPeer_ = 1;
};

// The socket and where its requests go, for the whole run of the program: it listens from
// start, so the sign-in dialog already answers, and each main window opens its session.
class ControlChannel {
 public:
  // `windowWord` stands for the program in replies (the process id will do).
  explicit ControlChannel(std::uint32_t windowWord, QString path = ControlSocketPath());
  bool Listen() { return server_.Listen(); }
  ControlRouter& router() { return router_; }
  ControlServer& server() { return server_; }

 private:
  ControlServer server_;
  ControlRouter router_;
};

// The channel start-up made for this process; none when it could not listen.
void SetProcessControlChannel(ControlChannel* channel);
ControlChannel* ProcessControlChannel();

}  // namespace qv
