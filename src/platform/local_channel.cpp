// local_channel.cpp  QLocalServer on a full path in the runtime folder, uid-checked.
#include "platform/local_channel.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "platform/runtime_folder.h"
#include "platform/socket_claim.h"

namespace qv {
namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kStarterSignal[] = "started\n";
// Both sides say their one line at once; a peer that says nothing is not waited on.
constexpr int kLineTimeoutMs = 5000;

void CloseWhenSilent(QLocalSocket* socket) {
  QTimer::singleShot(kLineTimeoutMs, socket, [socket] { socket->abort(); });
}

// Keeps the claim's lock with the server: released when the server goes, after Qt has
// removed the socket file.
class ClaimLock : public QObject {
 public:
  ClaimLock(int fd, QObject* server) : QObject(server), fd_(fd) {}
  ~ClaimLock() override { ::close(fd_); }

 private:
  int fd_;
};

}  // namespace

// The launcher makes the very same claim (ClaimSocket); Qt only serves the socket.
std::unique_ptr<QLocalServer> ListenOnLocalChannel(const QString& path, int backlog) {
  const ClaimedSocket claimed = ClaimSocket(QFile::encodeName(path).toStdString(), backlog);
  if (claimed.claim != Claim::Listening) return nullptr;
  auto server = std::make_unique<QLocalServer>();
  server->setMaxPendingConnections(backlog);
  if (!server->listen(claimed.listener)) {
    ReleaseClaimedSocket(QFile::encodeName(path).toStdString(), claimed);
    return nullptr;
  }
  new ClaimLock(claimed.lock, server.get());
  return server;
}

QString LocalChannelPath(const QString& name) {
  // The launcher finds the folder with the same function, without Qt.
  return QFile::decodeName(RuntimeChannelPath(QFile::encodeName(name).toStdString()).c_str());
}

bool PeerIsSameUser(const QLocalSocket& socket) {
  return PeerRunsAsThisUser(static_cast<int>(socket.socketDescriptor()));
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
