// control_socket.h  the control socket other programs drive the main window through:
// frames (code, length, data) on a per-user local socket, mode 0600, peers of this user only.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "control/control_frame.h"
#include "control/control_router.h"
#include "control/manager_session.h"

namespace qv {

// "<runtime dir>/quorvinkestivane/control".
QString ControlSocketPath();

// What peers may hold of the program, so that no peer, however it behaves, keeps the
// others from being answered or the window from running.
struct ControlLimits {
  // Connections at once. A new one past this closes the connection that has been silent
  // longest among those nobody waits on; when every one is waited on, the new one is refused.
  int maxConnections = 128;
  // The first frame after connecting, and every frame once begun, must be whole within this.
  int frameTimeoutMs = 5000;
  // Replies a peer leaves unread beyond what the system's socket buffer holds.
  qint64 maxUnsentBytes = 64 * 1024;
};

class ControlServer : public ControlSender {
 public:
  using FrameHandler = std::function<void(ControlPeer, const ControlFrame&)>;
  using GoneHandler = std::function<void(ControlPeer)>;
  // True when the peer's connection is waited on (a registered manager, a held reply).
  using AwaitsQuery = std::function<bool(ControlPeer)>;

  explicit ControlServer(QString path = ControlSocketPath(), ControlLimits limits = {});
  ~ControlServer() override;
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // Handlers run on this thread, one frame at a time per connection; a handler may send,
  // and may run a nested event loop (a message box) without a frame being handled twice.
  void SetHandlers(FrameHandler onFrame, GoneHandler onGone, AwaitsQuery awaits = nullptr);
  // False when another process serves the path or the socket cannot be made.
  bool Listen();
  void Close();
  const QString& path() const { return path_; }
  // Connections open now.
  std::size_t connectionCount() const;

  void Send(ControlPeer to, const ControlFrame& frame) override;
  void Disconnect(ControlPeer peer, const std::string& why) override;

 private:
  struct Connection {
    QPointer<QLocalSocket> socket;  // ours, not the server's: it may outlive the server
    ControlFrameReader reader;
    QPointer<QTimer> deadline;  // runs while a frame is awaited whole (a child of the socket)
    std::uint64_t lastHeard = 0;
    bool reading = false;
    bool gone = false;
    bool closing = false;  // past a limit: closed once the current handler has returned
  };

  void Accept();
  bool MakeRoom();
  void ReadFrom(ControlPeer peer);
  void Drop(ControlPeer peer);
  void CloseConnection(ControlPeer peer, const std::string& why);
  // Closed from the event loop: the session asking may be in the middle of its work.
  void CloseLater(ControlPeer peer, const std::string& why);

  QString path_;
  ControlLimits limits_;
  std::unique_ptr<QLocalServer> server_;
  FrameHandler onFrame_;
  GoneHandler onGone_;
  AwaitsQuery awaits_;
  // Context of the deferred work: none of it runs once the server has gone.
  QObject context_;
  std::uint64_t heard_ = 0;
  // Shared, so a connection closed while its frame is being handled outlives the handler.
  std::map<ControlPeer, std::shared_ptr<Connection>> connections_;
  ControlPeer nextPeer_ = 1;
};

// The socket and where its requests go, for the whole run of the program: it listens from
// start, so the sign-in dialog already answers, and each main window opens its session.
class ControlChannel {
 public:
  // `windowWord` stands for the program in replies (the process id will do).
  explicit ControlChannel(std::uint32_t windowWord, QString path = ControlSocketPath(),
                          ControlLimits limits = {});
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
