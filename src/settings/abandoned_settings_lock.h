// abandoned_settings_lock.h  a settings file's write lock that a killed writer left empty.
#pragma once

#include <QString>

namespace qv {

// QSettings guards each write with "<file>.lock". A writer killed between creating that
// file and writing its owner into it leaves it empty, and Qt then waits 30 s for it to age
// before the next write goes on. An empty lock that stays empty for a moment has no owner:
// this removes it, waiting at most that moment for a writer that is just taking it.
void ClearAbandonedSettingsLock(const QString& settingsFile);

}  // namespace qv
