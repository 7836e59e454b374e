// program_icon.h  the program's icon: the windows' icon and the tray icons'.
#pragma once

#include <QIcon>

namespace qv {

// A handset on the service's green.
QIcon ProgramIcon();

}  // namespace qv
