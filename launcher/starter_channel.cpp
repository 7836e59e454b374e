// starter_channel.cpp  poll over the starter socket and the few peers that connect.
#include "starter_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qv::launcher {
namespace {

constexpr char kStarterSignal[] = "started\n";
constexpr std::size_t kLongestLine = 64;
// A peer says its one line at once; one that says nothing is not waited on.
constexpr auto kSilentPeer = std::chrono::seconds(5);
// Silent peers beyond this many push out the oldest, so they cannot crowd out the program.
constexpr std::size_t kMostPeers = 16;
constexpr int kBacklog = 30;
// How often the program's end is looked at while nothing else happens.
constexpr auto kProgramWatch = std::chrono::milliseconds(20);

}  // namespace

StarterChannel::~StarterChannel() {
  for (const Peer& peer : peers_) ::close(peer.fd);
  ReleaseClaimedSocket(path_, claimed_);
}

Claim StarterChannel::Listen(const std::string& path) {
  path_ = path;
  claimed_ = ClaimSocket(path, kBacklog);
  return claimed_.claim;
}

bool StarterChannel::WaitForSignal(Clock::time_point deadline, const std::function<bool()>& ended) {
  if (claimed_.claim != Claim::Listening) return false;
  for (;;) {
    // Asked before looking at the socket: whatever the program said before it ended is
    // in the socket by then and is read in this same round.
    const bool gone = ended && ended();
    const Clock::time_point now = Clock::now();
    Clock::time_point wake = std::min(deadline, now + kProgramWatch);
    if (gone || now >= deadline) wake = now;
    for (const Peer& peer : peers_) wake = std::min(wake, peer.silentAfter);
    std::vector<pollfd> watched{{claimed_.listener, POLLIN, 0}};
    for (const Peer& peer : peers_) watched.push_back({peer.fd, POLLIN, 0});
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(wake, now) - now);
    if (::poll(watched.data(), watched.size(), static_cast<int>(wait.count())) < 0 &&
        errno != EINTR)
      return false;
    if (Serve(Clock::now())) return true;
    if (gone || Clock::now() >= deadline) return false;
  }
}

bool StarterChannel::Serve(Clock::time_point now) {
  for (;;) {
    const int fd = ::accept4(claimed_.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    if (!PeerRunsAsThisUser(fd)) {
      ::close(fd);
      continue;
    }
    if (peers_.size() >= kMostPeers) {
      ::close(peers_.front().fd);
      peers_.erase(peers_.begin());
    }
    peers_.push_back({fd, now + kSilentPeer, {}});
  }
  bool signalled = false;
  for (auto peer = peers_.begin(); peer != peers_.end();) {
    const Heard heard = Read(*peer);
    signalled = signalled || heard == Heard::Signal;
    if (heard != Heard::Nothing || now >= peer->silentAfter) {
      ::close(peer->fd);
      peer = peers_.erase(peer);
    } else {
      ++peer;
    }
  }
  return signalled;
}

StarterChannel::Heard StarterChannel::Read(Peer& peer) {
  char bytes[kLongestLine];
  for (;;) {
    const ssize_t got = ::recv(peer.fd, bytes, kLongestLine - peer.line.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EAGAIN ? Heard::Nothing : Heard::Drop;
    if (got == 0) return Heard::Drop;
    peer.line.append(bytes, static_cast<std::size_t>(got));
    const auto end = peer.line.find('\n');
    if (end != std::string::npos)
      return peer.line.compare(0, end + 1, kStarterSignal) == 0 ? Heard::Signal : Heard::Drop;
    if (peer.line.size() >= kLongestLine) return Heard::Drop;
  }
}

}  // namespace qv::launcher
