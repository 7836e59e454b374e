// main_window_fakes.h  the still parts a real MainWindow is built from in a test: an engine
// that only reports, no recording, a shell that opens nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_window_controller.h"
#include "dialogs/record_window.h"
#include "platform/desktop_shell.h"

namespace qv::testing {

struct QuietEngine : MainWindowEngine {
  void ApplyNetworkSettings() override {}
  void ApplyAudioSettings(int) override {}
  std::uint16_t GetPlayVolume() override { return 40000; }
  std::uint16_t GetRecordVolume() override { return 30000; }
  void SetPlayVolume(std::uint16_t) override {}
  void SetRecordVolume(std::uint16_t) override {}
  void PlayKeyTone(char) override {}
  void HangUp() override {}
  void SetCallWaiting(bool) override {}
  int NetQuality() override { return 0; }
};

struct NoRecording : RecordingControl {
  int CallState() override { return 1; }
  void StartRecording() override {}
  void StopRecording() override {}
  std::string RecordingsFolder() override { return {}; }
  void OpenFolder(const std::string&) override {}
};

struct NoShell : DesktopShell {
  bool OpenAddress(const std::string&) override { return true; }
  std::string RegisteredBrowserCommand() override { return {}; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

}  // namespace qv::testing
