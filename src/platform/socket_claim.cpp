// socket_claim.cpp  flock, probe, replace a stale file, bind owner-only, listen.
#include "platform/socket_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime_folder.h"

namespace qv {
namespace {

// Whether a server answers on `path` now. A full backlog still means someone listens.
bool Answered(const sockaddr_un& address) {
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return false;
  const int result = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const bool answered = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
  ::close(probe);
  return answered;
}

Claim Bind(const std::string& path, const sockaddr_un& address, int backlog, int& listener) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Claim::Failed;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Claim::Failed;
  // The socket file takes the socket's mode: owner-only from the moment it exists.
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return Claim::Failed;
  }
  if (::listen(fd, backlog) != 0) {
    ::unlink(path.c_str());
    ::close(fd);
    return Claim::Failed;
  }
  listener = fd;
  return Claim::Listening;
}

}  // namespace

bool LocalSocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

bool PeerRunsAsThisUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == ::geteuid();
}

ClaimedSocket ClaimSocket(const std::string& path, int backlog) {
  sockaddr_un address{};
  // In a folder another user holds or may enter, that user could put a socket of their own
  // in our place, or take the lock; nothing is served from there.
  if (path.empty() || !LocalSocketAddress(path, address) || !FolderIsPrivate(ParentFolder(path)))
    return {};
  // The lock file stays when we end: removing it would let two later claims lock two
  // different files. The holder's end (even a crash) lets the lock go.
  const std::string lockPath = path + ".lock";
  const int lock =
      ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (lock < 0) return {};
  ClaimedSocket claimed;
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0)
    claimed.claim = errno == EWOULDBLOCK ? Claim::Taken : Claim::Failed;
  else if (Answered(address))  // a server that takes no lock (an older copy) still counts
    claimed.claim = Claim::Taken;
  else
    claimed.claim = Bind(path, address, backlog, claimed.listener);
  if (claimed.claim == Claim::Listening)
    claimed.lock = lock;
  else
    ::close(lock);
  return claimed;
}

void ReleaseClaimedSocket(const std::string& path, const ClaimedSocket& claimed) {
  if (claimed.claim != Claim::Listening) return;
  ::unlink(path.c_str());
  ::close(claimed.listener);
  ::close(claimed.lock);
}

}  // namespace qv
