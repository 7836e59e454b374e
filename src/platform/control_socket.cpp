// control_socket.cpp  accepting this user's peers, length-first reading, and sending.
#include "platform/control_socket.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "base/trace_log.h"
#include "platform/local_channel.h"

namespace qv {

// Serves a local socket and turns each peer's byte stream into frames. Accept gives every admitted
// peer a number; its socket's signals lead to ReadFrom, which passes whole frames to the frame
// handler, and replies go out through Send. Handlers may close connections or run a nested event
// loop, so entries are looked up again by number instead of being kept across calls. The flags
// reading, closing and gone decide who may still use a connection and who erases it.
// ControlChannel joins the server to the router.
QString ControlSocketPath() { return LocalChannelPath(kControlSocketName); }

ControlServer::ControlServer(QString path, ControlLimits limits)
    : path_(std::move(path)), limits_(limits) {}

ControlServer::~ControlServer() { Close(); }

// Each handler may be empty and is tested before use. Set them before listening, or early frames
// are taken and dropped.
void ControlServer::SetHandlers(FrameHandler onFrame, GoneHandler onGone, AwaitsQuery awaits) {
  onFrame_ = std::move(onFrame);
  onGone_ = std::move(onGone);
  awaits_ = std::move(awaits);
}

bool ControlServer::Listen() {
  // Peers that connect together are queued by the system rather than told to retry.
  server_ = ListenOnLocalChannel(path_, limits_.maxConnections);
  if (!server_) {
    TraceLog(kTraceError, "control: cannot listen on %s", QFile::encodeName(path_).constData());
    return false;
  }
  ::chmod(QFile::encodeName(path_).constData(), S_IRUSR | S_IWUSR);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { Accept(); });
  return true;
}

void ControlServer::Close() {
  for (auto& [peer, connection] : connections_) {
    // Marking it gone stops a ReadFrom still on the stack, which holds its own reference to the
    // connection.
    connection->gone = true;
    if (!connection->socket) continue;
    // Signals are cut before the abort, so Drop does not run and the gone handler is not called
    // for a close of the whole server.
    QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
    connection->socket->abort();
    connection->socket->deleteLater();
  }
  connections_.clear();
  if (server_) server_->close();
  server_.reset();
}

std::size_t ControlServer::connectionCount() const {
  // A gone connection can stay in the map until its reader returns, so the map's size would count
  // too many.
  return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(),
                                                [](const auto& entry) { return !entry.second->gone; }));
}

void ControlServer::Accept() {
  // One signal may stand for several waiting peers, so the queue is emptied.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!PeerIsSameUser(*socket)) {
      TraceLog(kTraceError, "control: peer of another user refused");
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // With the default of 128 open, MakeRoom closes one at once and the new peer becomes the 128th
    // again.
    if (connectionCount() >= static_cast<std::size_t>(limits_.maxConnections) && !MakeRoom()) {
      TraceLog(kTraceError, "control: %d connections, all waited on; a new one refused",
               limits_.maxConnections);
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // The socket is born a child of the QLocalServer and would be deleted with it; from here this
    // class deletes it.
    socket->setParent(nullptr);
    // Qt buffers no more than one frame ahead of what the reader has asked for.
    socket->setReadBufferSize(kControlHeaderSize + kMaxControlDataSize);
    // Numbers count upwards, so a late callback for a closed peer finds no entry instead of a
    // newer connection.
    const ControlPeer peer = nextPeer_++;
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    // Connecting counts as being heard; otherwise the newest peer would be the first one closed
    // for room.
    connection->lastHeard = ++heard_;
    // A peer that connects and says nothing must not keep its place for ever.
    connection->deadline = new QTimer(socket);
    connection->deadline->setSingleShot(true);
    connection->deadline->setInterval(limits_.frameTimeoutMs);
    QObject::connect(connection->deadline, &QTimer::timeout, &context_, [this, peer] {
      CloseConnection(peer, "no whole frame within " + std::to_string(limits_.frameTimeoutMs) +
                                " ms");
    });
    connection->deadline->start();
    // The entry must exist before the signals and the direct read below, since ReadFrom finds it
    // by number.
    connections_[peer] = std::move(connection);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, peer] { ReadFrom(peer); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, peer] { Drop(peer); });
    // Bytes that arrived before the signal was connected may raise no further readyRead, so they
    // are read now.
    if (socket->bytesAvailable() > 0) ReadFrom(peer);
  }
}

bool ControlServer::MakeRoom() {
  const std::shared_ptr<Connection>* quietest = nullptr;
  ControlPeer victim = 0;
  for (const auto& [peer, connection] : connections_) {
    // A connection being read has its handler on the stack and must not be closed under it.
    if (connection->gone || connection->closing || connection->reading) continue;
    if (awaits_ && awaits_(peer)) continue;
    // lastHeard is a running count, not a time. Of 7, 3 and 9, the peer with 3 has been silent
    // longest.
    if (!quietest || connection->lastHeard < (*quietest)->lastHeard) {
      quietest = &connection;
      victim = peer;
    }
  }
  if (!quietest) return false;
  CloseConnection(victim, "the longest silent of " + std::to_string(limits_.maxConnections) +
                              " connections makes room for a new one");
  return true;
}

void ControlServer::ReadFrom(ControlPeer peer) {
  auto found = connections_.find(peer);
  // A nested event loop may signal the same peer again. That call returns here, and the outer loop
  // picks up the bytes when it next asks what is available.
  if (found == connections_.end() || found->second->reading) return;
  const std::shared_ptr<Connection> held = found->second;
  Connection& connection = *held;
  connection.reading = true;
  while (!connection.gone && !connection.closing && connection.socket) {
    // Whole frames are handed out before more bytes are read, and the flags are tested again after
    // each handler.
    if (connection.reader.HasFrame()) {
      if (connection.deadline) connection.deadline->stop();
      const ControlFrame frame = connection.reader.TakeFrame();
      if (onFrame_) onFrame_(peer, frame);
      continue;
    }
    const qint64 available = connection.socket->bytesAvailable();
    if (available <= 0) break;
    const auto wanted = static_cast<qint64>(connection.reader.Wanted());
    const QByteArray bytes = connection.socket->read(std::min(available, wanted));
    if (bytes.isEmpty()) break;
    connection.lastHeard = ++heard_;
    if (!connection.reader.Take(std::string_view(bytes.constData(), bytes.size()))) {
      TraceLog(kTraceError, "control: %s; connection closed",
               connection.reader.refusal().c_str());
      connection.socket->abort();
      break;
    }
    // From its first byte a frame has its time to come whole; a slow trickle gets no more.
    if (connection.reader.Midway() && connection.deadline && !connection.deadline->isActive())
      connection.deadline->start();
  }
  connection.reading = false;
  if (connection.gone) {
    if (connection.socket) connection.socket->deleteLater();
    // The handler may have closed the server and emptied the map, so the entry is looked up again
    // and erased only if it is still this connection.
    const auto still = connections_.find(peer);
    if (still != connections_.end() && still->second == held) connections_.erase(still);
  }
}

void ControlServer::Drop(ControlPeer peer) {
  auto found = connections_.find(peer);
  if (found == connections_.end() || found->second->gone) return;
  // Set before the handler runs, so a close asked for from inside it returns at the test above and
  // the peer is reported gone once.
  found->second->gone = true;
  if (found->second->deadline) found->second->deadline->stop();
  if (onGone_) onGone_(peer);
  // A connection being read from is erased once its reader returns.
  found = connections_.find(peer);
  if (found != connections_.end() && !found->second->reading) {
    if (found->second->socket) found->second->socket->deleteLater();
    connections_.erase(found);
  }
}

void ControlServer::CloseConnection(ControlPeer peer, const std::string& why) {
  const auto found = connections_.find(peer);
  if (found == connections_.end() || found->second->gone) return;
  TraceLog(kTraceError, "control: %s; connection closed", why.c_str());
  // Aborting can run Drop, which may erase the entry, so the socket pointer is copied and the
  // iterator is not used afterwards.
  const QPointer<QLocalSocket> socket = found->second->socket;
  if (socket) socket->abort();
  Drop(peer);  // when the abort did not report it
}

void ControlServer::Send(ControlPeer to, const ControlFrame& frame) {
  auto found = connections_.find(to);
  if (found == connections_.end() || found->second->gone || found->second->closing ||
      !found->second->socket)
    return;
  QLocalSocket& socket = *found->second->socket;
  const std::string bytes = EncodeControlFrame(frame);
  // bytesToWrite counts what Qt still holds. With the default 65536, 65000 waiting plus a frame of
  // 600 passes the limit: the frame is dropped and the peer closed.
  if (socket.bytesToWrite() + static_cast<qint64>(bytes.size()) > limits_.maxUnsentBytes) {
    CloseLater(to, "replies left unread past " + std::to_string(limits_.maxUnsentBytes) + " bytes");
    return;
  }
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  socket.flush();
}

void ControlServer::Disconnect(ControlPeer peer, const std::string& why) { CloseLater(peer, why); }

void ControlServer::CloseLater(ControlPeer peer, const std::string& why) {
  const auto found = connections_.find(peer);
  if (found == connections_.end() || found->second->gone || found->second->closing) return;
  // Set now, so sending and reading stop at once and a second request adds no second timer; the
  // close itself waits for the event loop.
  found->second->closing = true;
  QTimer::singleShot(0, &context_, [this, peer, why] { CloseConnection(peer, why); });
}

ControlChannel::ControlChannel(std::uint32_t windowWord, QString path, ControlLimits limits)
    : server_(std::move(path), limits), router_(server_, windowWord) {
  // The lambdas keep this object's address, so the channel has to stay where it was built. Closing
  // the server calls none of them, which matters because the router is destroyed first.
  server_.SetHandlers([this](ControlPeer peer, const ControlFrame& frame) { router_.OnFrame(peer, frame); },
                      [this](ControlPeer peer) { router_.OnPeerGone(peer); },
                      [this](ControlPeer peer) { return router_.Awaits(peer); });
}

namespace {
// Not owned: whoever sets it must clear it before the channel is destroyed.
ControlChannel* g_processChannel = nullptr;  // UI thread only
}  // namespace

void SetProcessControlChannel(ControlChannel* channel) { g_processChannel = channel; }

ControlChannel* ProcessControlChannel() { return g_processChannel; }

}  // namespace qv
