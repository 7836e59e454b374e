// input_devices.h  the handsets among the input devices: found under /dev/input by their
// telephony keys, or one event source named by a setting (a recorded stream in a FIFO).
#pragma once

#include <string>
#include <vector>

namespace usbhandset {

struct InputDevice {
  std::string path;
  int fd = -1;
  bool hasCallLight = false;  // LED_MISC, written while a call is under way
};

using TraceFunction = void (*)(int severity, const std::string& text);

// Opens `path` as an event source. A device node must report telephony keys; a FIFO is
// taken as it is (held open for writing too, so a writer closing it is no end). False
// (with a trace line) when it cannot be opened; false silently for a device that is no
// handset.
bool OpenEventSource(const std::string& path, bool mustBeHandset, InputDevice& device,
                     TraceFunction trace);

// The "/dev/input/event*" nodes, sorted.
std::vector<std::string> InputEventNodes(const std::string& folder = "/dev/input");

// Lights or darkens the device's call light, when it has one.
void SetCallLight(const InputDevice& device, bool on);

}  // namespace usbhandset
