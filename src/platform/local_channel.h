// local_channel.h  per-user local sockets: the single-instance lock, the program's side of the
// launcher's starter signal, and the peer check every one of our sockets applies.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <functional>
#include <memory>

#include "platform/runtime_folder.h"

namespace qv {

// "<runtime dir>/quorvinkestivane/<name>" (RuntimeChannelFolder): private to the user.
// Empty when the user has no such folder.
QString LocalChannelPath(const QString& name);

// Listens on `path` (owner-only) unless a live server answers there; a socket file left by
// a crashed process is taken over. Nullptr when another holds it, when the folder it lies in
// is not this user's own and closed to others, or when listening fails. `backlog` peers may
// wait to be accepted.
std::unique_ptr<QLocalServer> ListenOnLocalChannel(const QString& path, int backlog = 30);

// True when the process at the other end runs as this user.
bool PeerIsSameUser(const QLocalSocket& socket);

// The first copy holds the lock "TorvikMutex"; a later copy asks it to raise its main window.
class SingleInstanceLock {
 public:
  using RaiseHandler = std::function<bool()>;  // raises the main window; false when none

  explicit SingleInstanceLock(QString name = "TorvikMutex");
  ~SingleInstanceLock();

  // True when no other copy holds the lock (a stale socket of a crashed copy is taken over).
  bool Acquire();
  void Release();
  // In the first copy: what to do when a second copy asks.
  void SetRaiseHandler(RaiseHandler handler) { raise_ = std::move(handler); }

  // In a second copy: asks the first to raise its main window. True when it had one.
  bool AskRunningCopyToRaise(int timeoutMs = 3000) const;

 private:
  void Answer(QLocalSocket* socket);

  QString path_;
  std::unique_ptr<QLocalServer> server_;
  RaiseHandler raise_;
};

// The program's side of "TorvikStarter": tells the launcher it has started.
bool SignalStarter(const QString& name = kStarterChannelName, int timeoutMs = 2000);

}  // namespace qv
