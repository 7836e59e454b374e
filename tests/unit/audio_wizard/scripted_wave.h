// scripted_wave.h  a CWaveCtrl whose devices, answers and input levels the test sets, and
// which records what the wizard asked of it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "calling/wave_ctrl.h"

namespace qv::testing_support {

// The wizard's threads call this object while the test reads it, so the logs and the recording
// state are guarded by lock_. The public settings are plain fields: set them before the thread
// that reads them starts.
class ScriptedWave : public CWaveCtrl {
 public:
  std::map<std::uint32_t, std::string> play, record;  // id → name
  int checkAnswer = 1;
  // The recording page disables its mute box for 0 and enables and ticks it for 1.
  int muteState = 2;
  std::uint16_t playVolume = 30000, recordVolume = 20000;

  int GetPlayDeviceNameByID(std::uint32_t id, char* name) override {
    return Lookup(play, id, name, "play");
  }
  int GetRecordDeviceNameByID(std::uint32_t id, char* name) override {
    return Lookup(record, id, name, "record");
  }
  int CheckDevice(void*, std::uint32_t playId, std::uint32_t recordId,
                  std::uint32_t* result) override {
    // Locks and writes to calls_ directly; the note shows up in calls() even when the answer is a
    // refusal.
    std::lock_guard guard(lock_);
    calls_.push_back("check " + std::to_string(playId) + " " + std::to_string(recordId));
    if (result) *result = 0;
    return checkAnswer;
  }
  int PlayFile(const char* file, int a, int b, int c) override {
    std::lock_guard guard(lock_);
    // The three numbers are joined without blanks, so 0, 1, 0 gives "call.wav 010".
    played_.push_back(std::string(file) + " " + std::to_string(a) + std::to_string(b) +
                      std::to_string(c));
    changed_.notify_all();
    return 1;
  }
  int GetPlayVolume(std::uint16_t* volume) override {
    *volume = playVolume;
    return 1;
  }
  int SetPlayVolume(std::uint16_t volume) override {
    Note("play volume " + std::to_string(volume));
    return 1;
  }
  int GetRecordVolume(std::uint16_t* volume) override {
    *volume = recordVolume;
    return 1;
  }
  int SetRecordVolume(std::uint16_t volume) override {
    Note("record volume " + std::to_string(volume));
    return 1;
  }
  int GetRecordMute() override { return muteState; }
  void SetRecordMute(int on) override { Note("mute " + std::to_string(on)); }
  int RecordStart(int) override {
    std::lock_guard guard(lock_);
    calls_.push_back("record start");
    recording_ = true;
    return startAnswer;
  }
  // Hands out the scripted levels (more = 0 on every second one), then blocks until the
  // recording stops and returns 0.
  int RecordData(char*, std::uint32_t size, std::uint32_t* more, std::uint32_t* level) override {
    std::unique_lock lock(lock_);
    // Any other buffer size gets 0, the same answer as a recording that has ended, so a reader
    // with the wrong size gets no levels.
    if (size != 8192) return 0;
    if (!levels.empty()) {
      *level = levels.front();
      levels.pop_front();
      *more = ++reads_ % 2;
      return 1;
    }
    // Waking the waiters before setting the flag works because lock_ is held: they cannot look at
    // drained_ until the wait below releases it or the method returns.
    changed_.notify_all();
    drained_ = true;
    // Blocks like a device with no new data until RecordStop is called. With endWithoutStop set it
    // returns at once, although recording_ is still true.
    changed_.wait(lock, [this] { return !recording_ || endWithoutStop; });
    return 0;
  }
  int RecordFileStart(const char* path) override {
    std::lock_guard guard(lock_);
    calls_.push_back(std::string("file start ") + path);
    return recording_ ? 1 : 0;
  }
  void RecordFileStop() override { Note("file stop"); }
  void RecordStop() override {
    std::lock_guard guard(lock_);
    calls_.push_back("record stop");
    recording_ = false;
    // Wakes a reader blocked in RecordData, without which its thread could not end.
    changed_.notify_all();
  }

  // Waits until `count` sounds were played; false when they never come.
  bool WaitForPlays(std::size_t count) {
    std::unique_lock lock(lock_);
    // The condition is checked first, so a sound played before this call counts too.
    return changed_.wait_for(lock, std::chrono::seconds(20),
                             [&] { return played_.size() >= count; });
  }
  bool WaitUntilDrained() {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return drained_; });
  }
  // Returns a copy made under the lock, so the caller can go through it while other threads add to
  // the original.
  std::vector<std::string> played() {
    std::lock_guard guard(lock_);
    return played_;
  }
  std::vector<std::string> calls() {
    std::lock_guard guard(lock_);
    return calls_;
  }

  std::deque<std::uint32_t> levels;
  int startAnswer = 1;
  bool endWithoutStop = false;

 private:
  int Lookup(const std::map<std::uint32_t, std::string>& devices, std::uint32_t id, char* name,
             const char* what) {
    Note(std::string("ask ") + what + " " + std::to_string(id));
    const auto found = devices.find(id);
    if (found == devices.end()) return 0;
    // Copies at most 259 characters and then ends the text at index 259, so the caller's buffer
    // must hold at least 260 bytes.
    std::strncpy(name, found->second.c_str(), 259);
    name[259] = 0;
    return 1;
  }
  // Takes lock_ itself, and a std::mutex cannot be locked twice by one thread. Methods that
  // already hold the lock therefore write to calls_ directly instead of calling this.
  void Note(const std::string& call) {
    std::lock_guard guard(lock_);
    calls_.push_back(call);
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> played_, calls_;
  // Once set, drained_ is never cleared, so one object can report a single run of levels.
  bool recording_ = false, drained_ = false;
  unsigned reads_ = 0;
};

}  // namespace qv::testing_support
