// scripted_tarq.h  an engine that writes down what it was asked and answers from a script.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calling/ctarq_wrapper.h"

namespace qv::testing {

// Takes the engine's place: the requests that tests look at become text lines in one list, and the
// rest succeed without a trace. A line is usually the method's name and its arguments separated by
// spaces, built by the method and stored through Log. Nothing here raises events, so tests call
// the handlers themselves. The public billing values have to be set before the handlers ask for
// them.
class ScriptedTarq : public CTarqWrapper {
 public:
  // One list for all logged methods, so it also keeps the order between different requests.
  // Nothing here empties it.
  std::vector<std::string> calls;

  // What get_billingInfo answers.
  std::uint32_t secondsLeft = 0, billingProduct = 0, rate = 0;
  // Texts longer than 64 characters are cut when they are handed out.
  std::string origination, destination;

  // Only the calls a test looks for, in order, that begin with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      // Searching backwards from position 0 can match only at the start. The space in "Dial "
      // keeps out other names that begin with the same letters; an empty prefix matches each line.
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }

  // The callback is dropped, so no event can arrive behind a test's back.
  std::int32_t put_eventCallback(TarqEventCallback) override { return 0; }
  std::int32_t Initialize() override { return 0; }
  std::int32_t Shutdown() override { return 0; }
  std::int32_t put_networkType(std::int32_t type) override {
    return Log("put_networkType " + std::to_string(type));
  }
  std::int32_t put_predefinedRTPPort(std::int32_t) override { return 0; }
  std::int32_t put_proxyInfo(const unsigned char*) override { return 0; }
  std::int32_t check_networkType(std::uint32_t, std::uint32_t, std::uint16_t) override { return 0; }
  std::int32_t get_networkType(std::int32_t* type) override {
    *type = 0;
    return 0;
  }
  std::int32_t check_reflectorGateKeeper(std::uint32_t, std::uint16_t) override { return 0; }
  std::int32_t check_tarqGateKeeper(std::uint32_t, std::uint16_t) override { return 0; }
  std::int32_t put_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) override {
    // The address appears as a decimal number, not in dotted form.
    return Log("put_reflectorGateKeeper " + std::to_string(address) + " " + std::to_string(port));
  }
  std::int32_t put_tarqGateKeeper(std::uint32_t address, std::uint16_t port) override {
    return Log("put_tarqGateKeeper " + std::to_string(address) + " " + std::to_string(port));
  }
  std::int32_t put_CallWait(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  // Accepted without a line, so audio settings do not disturb tests that expect an empty record.
  std::int32_t put_audioParams(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t) override {
    return 0;
  }
  std::int32_t put_networkBandwidth(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  std::int32_t get_playVolume(std::uint16_t* v) override { *v = 0; return 0; }
  std::int32_t get_recordVolume(std::uint16_t* v) override { *v = 0; return 0; }
  std::int32_t put_playVolume(std::uint16_t) override { return 0; }
  std::int32_t put_recordVolume(std::uint16_t) override { return 0; }
  // Ends the name at once, so the caller reads an empty string instead of whatever its buffer
  // held.
  std::int32_t get_playDeviceName(std::uint32_t, char* name) override { name[0] = 0; return 0; }
  std::int32_t get_recordDeviceName(std::uint32_t, char* name) override { name[0] = 0; return 0; }
  std::int32_t get_checkAudioDevice(void*, std::uint32_t, std::uint32_t,
                                    std::uint32_t* result) override {
    *result = 0;
    return 0;
  }
  std::int32_t RecordStart() override { return Log("RecordStart"); }
  std::int32_t RecordStop() override { return Log("RecordStop"); }
  std::int32_t PauseCheckPhoneState(std::int32_t) override { return 0; }
  std::int32_t put_billingInfo(const char* user, const char* password,
                               std::int32_t product) override {
    // Neither text may be null, because both are appended to a std::string.
    return Log(std::string("put_billingInfo ") + user + " " + password + " " +
               std::to_string(product));
  }
  std::int32_t Dial(const char* number, std::int32_t mode, std::int32_t route) override {
    // A first call reads "Dial 14155551234 0 0"; an automatic redial has 1 as the mode.
    return Log(std::string("Dial ") + number + " " + std::to_string(mode) + " " +
               std::to_string(route));
  }
  // 1 accepts the offered call and 2 refuses it.
  std::int32_t Answer(std::int32_t answer) override { return Log("Answer " + std::to_string(answer)); }
  std::int32_t Hangup() override { return Log("Hangup"); }
  std::int32_t play_dialSound(const char* key) override { return Log(std::string("tone ") + key); }
  std::int32_t play_ending(const char* file, std::int32_t kind) override {
    return Log(std::string("play_ending ") + file + " " + std::to_string(kind));
  }
  std::int32_t get_netQuality(std::int32_t* quality) override {
    *quality = 0;
    return 0;
  }
  std::int32_t get_billingInfo(std::uint32_t* seconds, std::uint32_t* product, char* origin,
                               std::uint32_t* perMinute, char* dest) override {
    *seconds = secondsLeft;
    *product = billingProduct;
    *perMinute = rate;
    // strncpy writes no end mark when the text has 64 characters or more, so one is set at index
    // 64. The caller's buffers therefore need at least 65 bytes.
    std::strncpy(origin, origination.c_str(), 64);
    origin[64] = 0;
    std::strncpy(dest, destination.c_str(), 64);
    dest[64] = 0;
    return 0;
  }

 private:
  std::int32_t Log(std::string line) {
    // The line is stored before 0 is returned, so a method can log and report success in one
    // statement.
    calls.push_back(std::move(line));
    return 0;
  }
};

}  // namespace qv::testing
