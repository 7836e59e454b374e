// mixer_events.cpp  a non-blocking control handle subscribed to events; a poll without
// waiting tells whether any came.
#include "mixer_events.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <vector>

namespace qv::engine {

MixerEvents::MixerEvents(const std::string& name) {
  if (name.empty() || snd_ctl_open(&control_, name.c_str(), SND_CTL_NONBLOCK) < 0) {
    control_ = nullptr;
    return;
  }
  if (snd_ctl_subscribe_events(control_, 1) < 0 || snd_ctl_poll_descriptors_count(control_) <= 0) {
    snd_ctl_close(control_);
    control_ = nullptr;
  }
}

MixerEvents::~MixerEvents() {
  if (control_) snd_ctl_close(control_);
}

bool MixerEvents::Changed() {
  if (!control_) return true;
  const int count = snd_ctl_poll_descriptors_count(control_);
  if (count <= 0) return true;
  std::vector<pollfd> descriptors(static_cast<std::size_t>(count));
  snd_ctl_poll_descriptors(control_, descriptors.data(), static_cast<unsigned>(count));
  if (::poll(descriptors.data(), descriptors.size(), 0) <= 0) return false;
  unsigned short events = 0;
  snd_ctl_poll_descriptors_revents(control_, descriptors.data(), static_cast<unsigned>(count),
                                   &events);
  if ((events & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
    // The control went away (the sound server restarted): reading every time is safe.
    snd_ctl_close(control_);
    control_ = nullptr;
    return true;
  }
  if ((events & POLLIN) == 0) return false;
  snd_ctl_event_t* event = nullptr;
  snd_ctl_event_alloca(&event);
  bool any = false;
  while (snd_ctl_read(control_, event) > 0) any = true;
  return any;
}

std::string AlsaControlName(const std::string& driver, const std::string& name) {
  if (driver != "ALSA") return {};
  if (name == "default") return "default";
  for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
    char* cardName = nullptr;
    if (snd_card_get_name(card, &cardName) != 0 || !cardName) continue;
    const bool same = name == cardName;
    ::free(cardName);
    if (same) return "hw:" + std::to_string(card);
  }
  return {};
}

}  // namespace qv::engine
