// mixer_events.h  ALSA's control events of one card: the sound levels are read again only
// when the card's mixer says something changed. A level read opens the card's mixer each
// time (through the sound server's ALSA plug-in: its configuration and a new connection),
// milliseconds of work that twice a second would be most of the engine's idle time.
#pragma once

#include <string>

typedef struct _snd_ctl snd_ctl_t;

namespace qv::engine {

class MixerEvents {
 public:
  // Watches the ALSA control device `name` ("default", "hw:0"); watching() tells whether
  // that worked.
  explicit MixerEvents(const std::string& name);
  ~MixerEvents();
  MixerEvents(const MixerEvents&) = delete;
  MixerEvents& operator=(const MixerEvents&) = delete;

  bool watching() const { return control_ != nullptr; }
  // True when the mixer changed since the last call (its events are taken), or when the
  // card cannot be watched.
  bool Changed();

 private:
  snd_ctl_t* control_ = nullptr;
};

// The ALSA control device of a sound card the stack names `name` with driver `driver`
// ("default" for the default device, "hw:N" for a card of that name), or empty when the
// card is not an ALSA one.
std::string AlsaControlName(const std::string& driver, const std::string& name);

}  // namespace qv::engine
