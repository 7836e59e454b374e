// skin_messages.h  the messages elements send to the main window, by their own names.
#pragma once

#include "platform/window_messages.h"

namespace qv {

inline constexpr unsigned kElementClicked = kMsgElementClicked;    // wParam: the element
inline constexpr unsigned kSliderReleased = kMsgSliderReleased;    // lParam: element id
inline constexpr unsigned kEntryDone = kMsgCountryChosen;          // group id, element id
inline constexpr unsigned kRedialChosen = kMsgRedialChosen;        // lParam: the entry
inline constexpr unsigned kDirectoryChosen = kMsgDirectoryMenu;    // lParam: row index
inline constexpr unsigned kAccountMenuChosen = kMsgAccountMenu;
inline constexpr unsigned kSettingsMenuChosen = kMsgSettingsMenu;
inline constexpr unsigned kHelpMenuChosen = kMsgHelpMenu;
inline constexpr unsigned kListHover = kMsgListHover;  // group | element << 16, x | y << 16
inline constexpr unsigned kReloadGroupImages = kMsgReloadGroupImages;  // wParam: the group

}  // namespace qv
