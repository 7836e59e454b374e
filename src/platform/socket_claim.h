// socket_claim.h  taking a local socket's place in a private folder, without Qt: the one
// claim both the launcher and the program's own sockets make.
#pragma once

#include <sys/un.h>

#include <string>

namespace qv {

// `path` as a local socket address; false when it does not fit.
bool LocalSocketAddress(const std::string& path, sockaddr_un& address);

// True when the process at the other end of the connected local socket `fd` runs as this
// user: the check every one of our sockets applies to a peer.
bool PeerRunsAsThisUser(int fd);

enum class Claim { Listening, Taken, Failed };

// A listening socket and the lock that keeps its place; close `lock` only after the socket
// file is gone.
struct ClaimedSocket {
  Claim claim = Claim::Failed;
  int listener = -1;
  int lock = -1;
};

// Listens on `path` (owner-only, non-blocking, not inherited) in a folder private to this
// user, holding "<path>.lock" (flock) for as long as `lock` is open. Taken when another holds
// the lock or a live server answers on `path`; a socket file nobody answers on is a crashed
// process's and is replaced. Both descriptors are -1 unless Listening.
ClaimedSocket ClaimSocket(const std::string& path, int backlog);

// Gives the place up: the socket file goes while the lock is still held, so it can never be
// a next claimer's; then both descriptors close. Nothing for a claim that is not Listening.
void ReleaseClaimedSocket(const std::string& path, const ClaimedSocket& claimed);

}  // namespace qv
