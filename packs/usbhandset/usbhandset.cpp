// usbhandset.cpp  the device pack for USB telephony handsets and headsets: a thread reads
// their key events and hands the keys to the main window; the call state lights the
// device's call light.
//
// QV_HANDSET_EVENTS names one event source instead of the search of /dev/input (a device
// node, or a FIFO carrying recorded struct input_event records).
#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "handset_keys.h"
#include "input_devices.h"
#include "quorvin/device_pack.h"

namespace usbhandset {
namespace {

// How often the search of /dev/input looks for a handset plugged in since.
constexpr int kRescanMs = 2000;

struct Pack {
  qv_main_window* window = nullptr;
  std::string source;  // from QV_HANDSET_EVENTS, else empty
  int wake = -1;       // eventfd: UnInitialize ends the thread through it
  std::thread thread;
  std::atomic<bool> callUp{false};
  std::mutex lock;  // the device list: the thread and SendStatus
  std::vector<InputDevice> devices;
  std::set<std::string> tried;  // nodes already opened or refused
};

Pack* g_pack = nullptr;

void Trace(int severity, const std::string& text) {
  if (g_pack && g_pack->window && g_pack->window->trace)
    g_pack->window->trace(g_pack->window, severity, text.c_str());
}

void AddDevices(Pack& pack) {
  std::vector<std::string> candidates;
  if (!pack.source.empty()) candidates.push_back(pack.source);
  else candidates = InputEventNodes();
  for (const std::string& path : candidates) {
    if (pack.tried.count(path)) continue;
    pack.tried.insert(path);
    InputDevice device;
    if (!OpenEventSource(path, pack.source.empty(), device, &Trace)) continue;
    SetCallLight(device, pack.callUp);
    std::lock_guard<std::mutex> guard(pack.lock);
    pack.devices.push_back(device);
  }
}

void DropDevice(Pack& pack, int fd) {
  std::lock_guard<std::mutex> guard(pack.lock);
  for (auto it = pack.devices.begin(); it != pack.devices.end(); ++it) {
    if (it->fd != fd) continue;
    Trace(2, "usbhandset: " + it->path + " is gone");
    pack.tried.erase(it->path);  // plugged in again, it is found again
    close(fd);
    pack.devices.erase(it);
    return;
  }
}

// Reads whole records; a device's reads never split one, a FIFO's may.
void ReadEvents(Pack& pack, int fd, std::string& pending) {
  char buffer[64 * sizeof(input_event)];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    if (got <= 0) {
      DropDevice(pack, fd);
      return;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t used = 0;
    while (pending.size() - used >= sizeof(input_event)) {
      input_event event;
      std::memcpy(&event, pending.data() + used, sizeof(event));
      used += sizeof(event);
      if (event.type != EV_KEY) continue;
      const auto message = MessageForKey(event.code, event.value, pack.callUp);
      if (message && event.code == KEY_PHONE)
        Trace(2, message->key == 's' ? "usbhandset: off the hook" : "usbhandset: hung up");
      if (message && pack.window->post_handset_key)
        pack.window->post_handset_key(pack.window, message->key, message->kind);
    }
    pending.erase(0, used);
  }
}

void Run(Pack& pack) {
  std::vector<std::string> partial;  // per device, a record cut by a FIFO read
  std::vector<int> partialFd;
  while (true) {
    AddDevices(pack);
    std::vector<pollfd> fds{{pack.wake, POLLIN, 0}};
    {
      std::lock_guard<std::mutex> guard(pack.lock);
      for (const InputDevice& device : pack.devices) fds.push_back({device.fd, POLLIN, 0});
    }
    // A named source is there or not; only the search of /dev/input looks again.
    const int timeout = pack.source.empty() ? kRescanMs : -1;
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;
    if (fds[0].revents) return;
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      std::size_t slot = 0;
      while (slot < partialFd.size() && partialFd[slot] != fds[i].fd) ++slot;
      if (slot == partialFd.size()) {
        partialFd.push_back(fds[i].fd);
        partial.emplace_back();
      }
      if (fds[i].revents & (POLLERR | POLLNVAL)) {
        DropDevice(pack, fds[i].fd);
      } else {
        ReadEvents(pack, fds[i].fd, partial[slot]);
      }
    }
  }
}

}  // namespace
}  // namespace usbhandset

using usbhandset::g_pack;

extern "C" QV_DEVICE_PACK_EXPORT int Initialize(qv_main_window* window) {
  if (!window || window->size < sizeof(qv_main_window) || g_pack) return 0;
  auto* pack = new usbhandset::Pack;
  pack->window = window;
  if (const char* source = std::getenv("QV_HANDSET_EVENTS"); source && *source)
    pack->source = source;
  pack->wake = eventfd(0, EFD_CLOEXEC);
  if (pack->wake < 0) {
    delete pack;
    return 0;
  }
  g_pack = pack;
  pack->thread = std::thread([pack] { usbhandset::Run(*pack); });
  return 1;
}

extern "C" QV_DEVICE_PACK_EXPORT void UnInitialize(void) {
  if (!g_pack) return;
  usbhandset::Pack* pack = g_pack;
  const std::uint64_t one = 1;
  if (write(pack->wake, &one, sizeof(one)) < 0) {
    // An eventfd write only fails on overflow; the thread has been woken already.
  }
  if (pack->thread.joinable()) pack->thread.join();
  for (const usbhandset::InputDevice& device : pack->devices) {
    usbhandset::SetCallLight(device, false);
    close(device.fd);
  }
  close(pack->wake);
  g_pack = nullptr;
  delete pack;
}

extern "C" QV_DEVICE_PACK_EXPORT void SendStatus(int status) {
  if (!g_pack) return;
  const bool callUp = usbhandset::CallUpAfter(status, g_pack->callUp);
  if (g_pack->callUp.exchange(callUp) == callUp) return;
  usbhandset::Trace(2, callUp ? "usbhandset: call under way" : "usbhandset: no call");
  std::lock_guard<std::mutex> guard(g_pack->lock);
  for (const usbhandset::InputDevice& device : g_pack->devices)
    usbhandset::SetCallLight(device, callUp);
}
