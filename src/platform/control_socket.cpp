// control_socket.cpp  accepting this user's peers, length-first reading, and sending.
#include "platform/control_socket.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "base/trace_log.h"
#include "platform/local_channel.h"

namespace qv {

QString ControlSocketPath() { return LocalChannelPath(kControlSocketName); }

ControlServer::ControlServer(QString path) : path_(std::move(path)) {}

ControlServer::~ControlServer() { Close(); }

void ControlServer::SetHandlers(FrameHandler onFrame, GoneHandler onGone) {
  onFrame_ = std::move(onFrame);
  onGone_ = std::move(onGone);
}

bool ControlServer::Listen() {
  server_ = ListenOnLocalChannel(path_);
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
    connection->gone = true;
    if (!connection->socket) continue;
    QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
    connection->socket->abort();
    connection->socket->deleteLater();
  }
  connections_.clear();
  if (server_) server_->close();
  server_.reset();
}

void ControlServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!PeerIsSameUser(*socket)) {
      TraceLog(kTraceError, "control: peer of another user refused");
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setParent(nullptr);
    // Qt buffers no more than one frame ahead of what the reader has asked for.
    socket->setReadBufferSize(kControlHeaderSize + kMaxControlDataSize);
    const ControlPeer peer = nextPeer_++;
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connections_[peer] = std::move(connection);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, peer] { ReadFrom(peer); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, peer] { Drop(peer); });
    if (socket->bytesAvailable() > 0) ReadFrom(peer);
  }
}

void ControlServer::ReadFrom(ControlPeer peer) {
  auto found = connections_.find(peer);
  if (found == connections_.end() || found->second->reading) return;
  const std::shared_ptr<Connection> held = found->second;
  Connection& connection = *held;
  connection.reading = true;
  while (!connection.gone && connection.socket) {
    if (connection.reader.HasFrame()) {
      const ControlFrame frame = connection.reader.TakeFrame();
      if (onFrame_) onFrame_(peer, frame);
      continue;
    }
    const qint64 available = connection.socket->bytesAvailable();
    if (available <= 0) break;
    const auto wanted = static_cast<qint64>(connection.reader.Wanted());
    const QByteArray bytes = connection.socket->read(std::min(available, wanted));
    if (bytes.isEmpty()) break;
    if (!connection.reader.Take(std::string_view(bytes.constData(), bytes.size()))) {
      TraceLog(kTraceError, "control: %s; connection closed",
               connection.reader.refusal().c_str());
      connection.socket->abort();
      break;
    }
  }
  connection.reading = false;
  if (connection.gone) {
    if (connection.socket) connection.socket->deleteLater();
    const auto still = connections_.find(peer);
    if (still != connections_.end() && still->second == held) connections_.erase(still);
  }
}

void ControlServer::Drop(ControlPeer peer) {
  auto found = connections_.find(peer);
  if (found == connections_.end() || found->second->gone) return;
  found->second->gone = true;
  if (onGone_) onGone_(peer);
  // A connection being read from is erased once its reader returns.
  found = connections_.find(peer);
  if (found != connections_.end() && !found->second->reading) {
    if (found->second->socket) found->second->socket->deleteLater();
    connections_.erase(found);
  }
}

void ControlServer::Send(ControlPeer to, const ControlFrame& frame) {
  auto found = connections_.find(to);
  if (found == connections_.end() || found->second->gone || !found->second->socket) return;
  const std::string bytes = EncodeControlFrame(frame);
  found->second->socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  found->second->socket->flush();
}

ControlChannel::ControlChannel(std::uint32_t windowWord, QString path)
    : server_(std::move(path)), router_(server_, windowWord) {
  server_.SetHandlers([this](ControlPeer peer, const ControlFrame& frame) { router_.OnFrame(peer, frame); },
                      [this](ControlPeer peer) { router_.OnPeerGone(peer); });
}

namespace {
ControlChannel* g_processChannel = nullptr;  // UI thread only
}  // namespace

void SetProcessControlChannel(ControlChannel* channel) { g_processChannel = channel; }

ControlChannel* ProcessControlChannel() { return g_processChannel; }

}  // namespace qv
