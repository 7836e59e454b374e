// abandoned_settings_lock.cpp  clears a write lock that no writer finished taking.
#include "settings/abandoned_settings_lock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace qv {
namespace {

// A live writer fills its lock right after creating it; far longer than that, it is nobody's.
constexpr qint64 kOwnerlessAfterMs = 500;
constexpr unsigned long kLookAgainMs = 25;

}  // namespace

void ClearAbandonedSettingsLock(const QString& settingsFile) {
  const QString lock = settingsFile + QStringLiteral(".lock");
  for (;;) {
    const QFileInfo info(lock);
    if (!info.exists() || info.size() > 0) return;
    const qint64 ageMs = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (ageMs >= kOwnerlessAfterMs || ageMs < -kOwnerlessAfterMs) {
      QFile::remove(lock);
      return;
    }
    QThread::msleep(kLookAgainMs);
  }
}

}  // namespace qv
