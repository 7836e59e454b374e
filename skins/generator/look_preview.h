// look_preview.h  what a user sees: the background with texts and element images laid
// over it the way the program draws them, for people to look at while working on a skin.
#pragma once

#include "skin_layout.h"

#include <QImage>

#include <map>
#include <string>

namespace qv::skingen {

// A moment of the window: "idle" (clock, ready messages, banner) or "call" (a connected
// call: number, call time, account panel instead of the banner, hang-up face, a key held).
enum class LookMoment { Idle, Call };

// `members` holds the package's images decoded back from its own bytes, by member name.
QImage ComposeLook(const SkinLayout& layout, const QImage& background,
                   const std::map<std::string, QImage>& members, LookMoment moment);

}  // namespace qv::skingen
