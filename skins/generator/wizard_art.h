// wizard_art.h  the pictures of the two set-up wizards' left strip.
#pragma once

#include <QImage>

#include <string>

namespace qv::skingen {

inline constexpr int kWizardWidth = 164;
inline constexpr int kWizardHeight = 314;

// "audio" (the audio tuning wizard) or "network" (the network setup wizard).
QImage WizardPicture(const std::string& kind);

}  // namespace qv::skingen
