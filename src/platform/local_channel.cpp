// local_channel.cpp  QLocalServer on a full path in the runtime folder, uid-checked.
#include "platform/local_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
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
  if (!FolderIsPrivate(QFileInfo(path).absolutePath())) return nullptr;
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
  // Qt makes the runtime folder private to the user when it has to create it.
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) runtime = QDir::tempPath() + "/runtime-" + QString::number(::getuid());
  const QString folder = runtime + "/quorvinkestivane";
  QDir().mkpath(folder);
  ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
  return folder + "/" + name;
}

bool FolderIsPrivate(const QString& folder) {
  struct stat info {};
  if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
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

StarterListener::StarterListener(QString name) : path_(LocalChannelPath(name)) {}

StarterListener::~StarterListener() {
  if (server_) server_->close();
}

bool StarterListener::Listen() {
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
      auto read = [this, socket] {
        if (!socket->canReadLine() || socket->readLine(64) != kStarterSignal) return;
        signalled_ = true;
        if (waiting_) waiting_->quit();
      };
      QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
      read();
    }
  });
  return true;
}

bool StarterListener::WaitForSignal(int timeoutMs, const std::function<bool()>& stillRunning) {
  if (!server_) return false;
  if (signalled_) return true;
  QEventLoop loop;
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  QTimer watch;
  if (stillRunning) {
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
      if (!stillRunning()) loop.quit();
    });
    watch.start(100);
  }
  waiting_ = &loop;
  loop.exec();
  waiting_ = nullptr;
  return signalled_;
}

}  // namespace qv
