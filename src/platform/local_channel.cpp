// local_channel.cpp  QLocalServer on a full path in the runtime folder, uid-checked.
#include "platform/local_channel.h"

#include "platform/runtime_folder.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>

namespace qv {
namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kStarterSignal[] = "started\n";
// Both sides say their one line at once; a peer that says nothing is not waited on.
constexpr int kLineTimeoutMs = 5000;

void CloseWhenSilent(QLocalSocket* socket) {
  QTimer::singleShot(kLineTimeoutMs, socket, [socket] { socket->abort(); });
}

}  // namespace

// Listens on `path` unless a live copy answers there. Qt's listen() replaces an existing
// socket file, so the probe comes first, and a short lock makes probe-then-listen atomic
// between two copies started together. A socket nobody answers on is a crashed copy's.
std::unique_ptr<QLocalServer> ListenOnLocalChannel(const QString& path, int backlog) {
  // In a folder another user holds or may enter, that user could put a socket of their own
  // in our place, or take the lock; nothing is served from there.
  if (path.isEmpty() ||
      !FolderIsPrivate(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString()))
    return nullptr;
  QLockFile claim(path + ".lock");
  if (!claim.tryLock(2000)) return nullptr;
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(500)) return nullptr;  // somebody holds it
  QLocalServer::removeServer(path);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  server->setMaxPendingConnections(backlog);
  if (!server->listen(path)) return nullptr;
  return server;
}

QString LocalChannelPath(const QString& name) {
  // The launcher finds the folder with the same function, without Qt.
  const std::string folder = RuntimeChannelFolder();
  if (folder.empty()) return {};
  return QFile::decodeName(folder.c_str()) + "/" + name;
}

bool PeerIsSameUser(const QLocalSocket& socket) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  const int fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
    return false;
  return credentials.uid == ::getuid();
}

SingleInstanceLock::SingleInstanceLock(QString name) : path_(LocalChannelPath(name)) {}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

bool SingleInstanceLock::Acquire() {
  server_ = ListenOnLocalChannel(path_);
  if (!server_) return false;
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (!PeerIsSameUser(*socket)) {
        socket->abort();
        continue;
      }
      CloseWhenSilent(socket);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Answer(socket); });
      if (socket->bytesAvailable()) Answer(socket);
    }
  });
  return true;
}

void SingleInstanceLock::Answer(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > 64) socket->abort();
    return;
  }
  const QByteArray request = socket->readLine(64);
  const bool raised = request == kRaiseRequest && raise_ && raise_();
  socket->write(raised ? "raised\n" : "none\n");
  socket->flush();
  socket->disconnectFromServer();
}

void SingleInstanceLock::Release() {
  if (server_) server_->close();
  server_.reset();
}

bool SingleInstanceLock::AskRunningCopyToRaise(int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(path_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRaiseRequest);
  socket.waitForBytesWritten(timeoutMs);
  QElapsedTimer clock;
  clock.start();
  while (!socket.canReadLine() && clock.elapsed() < timeoutMs)
    if (!socket.waitForReadyRead(static_cast<int>(timeoutMs - clock.elapsed()))) break;
  return socket.readLine(64) == "raised\n";
}

bool SignalStarter(const QString& name, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(LocalChannelPath(name));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kStarterSignal);
  const bool written = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return written;
}

}  // namespace qv
