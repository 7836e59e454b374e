// ctarq_wrapper.h  the voice engine as the program sees it: calls, audio and network tests.
//
// The engine library (libqvusvscp) implements this class; tests implement it with a script.
// Every operation returns 0 for success. Events arrive through the callback on the
// engine's own threads: the callback may only post messages, write trace lines and copy
// the statistics it is handed (see voice_engine.h).
#pragma once

#include <cstdint>

namespace qv {

// Engine events (the first callback value).
enum TarqEvent : std::uint32_t {
  kTarqEventCallStatus = 1,     // value 1: call state (1 idle .. 5 ending)
  kTarqEventCallError = 2,      // value 1: call error number
  kTarqEventTrace = 3,          // value 1: severity; value 2: const char* text
  kTarqEventStatistics = 4,     // value 2: const std::uint32_t[26]
  kTarqEventIncomingCall = 5,   // value 1: 1 when a call waits for Answer
  kTarqEventHandsetKey = 6,     // value 1: key code
  kTarqEventVolumeChange = 7,   // value 1: level 0..65535; value 2: 0 microphone, 1 speaker
};

// Words of the statistics record of event 4.
inline constexpr int kCallStatisticsWords = 26;

// The second value carries a pointer for events 3 and 4, hence pointer-sized.
using TarqEventCallback = void (*)(std::uint32_t event, std::uint32_t value1,
                                   std::uintptr_t value2);

// Addresses are IPv4 numbers with the first part most significant (10.1.2.3 = 0x0a010203).
class CTarqWrapper {
 public:
  virtual ~CTarqWrapper() = default;

  virtual std::int32_t put_eventCallback(TarqEventCallback callback) = 0;
  virtual std::int32_t Initialize() = 0;
  virtual std::int32_t Shutdown() = 0;

  // Network.
  virtual std::int32_t put_networkType(std::int32_t type) = 0;
  virtual std::int32_t put_predefinedRTPPort(std::int32_t port) = 0;
  // `record` is the 284-byte proxy record.
  virtual std::int32_t put_proxyInfo(const unsigned char* record) = 0;
  virtual std::int32_t check_networkType(std::uint32_t address1, std::uint32_t address2,
                                         std::uint16_t port) = 0;
  // Non-zero while a detection runs; 0 with the type (0..5) when done.
  virtual std::int32_t get_networkType(std::int32_t* type) = 0;
  virtual std::int32_t check_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) = 0;
  virtual std::int32_t check_tarqGateKeeper(std::uint32_t address, std::uint16_t port) = 0;
  virtual std::int32_t put_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) = 0;
  virtual std::int32_t put_tarqGateKeeper(std::uint32_t address, std::uint16_t port) = 0;
  virtual std::int32_t put_CallWait(std::int32_t on, std::int32_t reserved,
                                    std::int32_t port) = 0;

  // Audio.
  virtual std::int32_t put_audioParams(std::int32_t delay, std::int32_t silenceSuppression,
                                       std::int32_t framesPerPacket,
                                       std::int32_t echoSuppression,
                                       std::int32_t dynamicDelay) = 0;
  virtual std::int32_t put_networkBandwidth(std::int32_t bandwidth,
                                            std::int32_t echoSuppression,
                                            std::int32_t dynamicDelay) = 0;
  virtual std::int32_t get_playVolume(std::uint16_t* volume) = 0;
  virtual std::int32_t get_recordVolume(std::uint16_t* volume) = 0;
  virtual std::int32_t put_playVolume(std::uint16_t volume) = 0;
  virtual std::int32_t put_recordVolume(std::uint16_t volume) = 0;
  // `name` holds 260 bytes.
  virtual std::int32_t get_playDeviceName(std::uint32_t id, char* name) = 0;
  virtual std::int32_t get_recordDeviceName(std::uint32_t id, char* name) = 0;
  // Returns 1 when the devices have a problem; `result` gets the details.
  virtual std::int32_t get_checkAudioDevice(void* window, std::uint32_t playId,
                                            std::uint32_t recordId,
                                            std::uint32_t* result) = 0;
  virtual std::int32_t RecordStart() = 0;
  virtual std::int32_t RecordStop() = 0;
  virtual std::int32_t PauseCheckPhoneState(std::int32_t pause) = 0;

  // Calls.
  virtual std::int32_t put_billingInfo(const char* userId, const char* password,
                                       std::int32_t product) = 0;
  virtual std::int32_t Dial(const char* number, std::int32_t mode, std::int32_t route) = 0;
  virtual std::int32_t Answer(std::int32_t answer) = 0;  // 1 accept, 2 reject
  virtual std::int32_t Hangup() = 0;
  virtual std::int32_t play_dialSound(const char* key) = 0;
  virtual std::int32_t play_ending(const char* file, std::int32_t kind) = 0;
  virtual std::int32_t get_netQuality(std::int32_t* quality) = 0;
  // `origination` and `destination` hold 65 bytes.
  virtual std::int32_t get_billingInfo(std::uint32_t* secondsLeft, std::uint32_t* product,
                                       char* origination, std::uint32_t* rate,
                                       char* destination) = 0;
};

// The library's exports (looked up by these names).
using StCreateTarqFunction = std::int32_t (*)(CTarqWrapper** instance);
using StCloseTarqFunction = std::int32_t (*)();
using LibraryFileVersionFunction = const char* (*)();
inline constexpr const char* kStCreateTarqSymbol = "stCreateTarq";
inline constexpr const char* kStCloseTarqSymbol = "stCloseTarq";
inline constexpr const char* kLibraryFileVersionSymbol = "GetLibraryFileVersion";
inline constexpr const char* kEngineLibraryName = "libqvusvscp.so.4";
// Read by Initialize: the folder call recordings go to (default: "recordings" in the
// engine's own folder).
inline constexpr const char* kRecordingsFolderVariable = "QV_RECORDINGS_DIR";

}  // namespace qv
