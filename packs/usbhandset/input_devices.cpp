// input_devices.cpp  evdev: EVIOCGBIT for the capabilities, struct input_event for LEDs.
#include "input_devices.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "handset_keys.h"

namespace usbhandset {
namespace {

// Lists input nodes, opens those that qualify as event sources and switches their call light.
// Paths from InputEventNodes go to OpenEventSource, which reads the device's key and LED bitmaps
// and fills in an InputDevice; SetCallLight relies on the hasCallLight decided there. After
// success the caller owns the descriptor and must close it.
constexpr std::size_t kLongBits = sizeof(unsigned long) * 8;

// Picks the word, then the bit in it: with 64-bit longs, bit 70 is bit 6 of word 1.
bool TestBit(const unsigned long* bits, unsigned bit) {
  return (bits[bit / kLongBits] >> (bit % kLongBits)) & 1UL;
}

bool ReportsTelephonyKeys(int fd) {
  // KEY_MAX is the highest code, not the count, so this rounds KEY_MAX + 1 bits up to whole words.
  unsigned long keys[(KEY_MAX + kLongBits) / kLongBits] = {};
  if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof(keys)), keys) < 0) return false;
  for (unsigned code = 0; code <= KEY_MAX; ++code)
    if (TestBit(keys, code) && IsTelephonyKey(code)) return true;
  return false;
}

bool HasLed(int fd, unsigned led) {
  unsigned long leds[(LED_MAX + kLongBits) / kLongBits] = {};
  if (ioctl(fd, EVIOCGBIT(EV_LED, sizeof(leds)), leds) < 0) return false;
  return TestBit(leds, led);
}

}  // namespace

bool OpenEventSource(const std::string& path, bool mustBeHandset, InputDevice& device,
                     TraceFunction trace) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    trace(0, "usbhandset: cannot open " + path + ": " + std::strerror(errno));
    return false;
  }
  const bool fifo = S_ISFIFO(info.st_mode);
  // Read and write: a device's LEDs are written to it; a FIFO stays open between writers.
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // A node that may only be read still delivers keys. A FIFO gets no second try: open for reading
  // alone, it would report an end when its writer closes.
  if (fd < 0 && !fifo) fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    trace(0, "usbhandset: cannot open " + path + ": " + std::strerror(errno));
    return false;
  }
  if (!fifo && mustBeHandset && !ReportsTelephonyKeys(fd)) {
    close(fd);
    return false;
  }
  device.path = path;
  device.fd = fd;
  // The access mode is checked because the read-only fallback cannot write to the LED.
  device.hasCallLight = !fifo && HasLed(fd, LED_MISC) &&
                        (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
  trace(2, "usbhandset: using " + path);
  return true;
}

std::vector<std::string> InputEventNodes(const std::string& folder) {
  std::vector<std::string> nodes;
  std::error_code ec;
  // The error_code forms do not throw: a missing folder gives an empty list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("event", 0) == 0) nodes.push_back(it->path().string());
  }
  // Sorted as text, so event10 comes before event2.
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

void SetCallLight(const InputDevice& device, bool on) {
  if (!device.hasCallLight) return;
  input_event events[2] = {};
  events[0].type = EV_LED;
  events[0].code = LED_MISC;
  events[0].value = on ? 1 : 0;
  events[1].type = EV_SYN;
  events[1].code = SYN_REPORT;
  // A light that cannot be set changes nothing for the call.
  if (write(device.fd, events, sizeof(events)) < 0) return;
}

}  // namespace usbhandset
