// recordings_folder.cpp  the desktop's own folders come from the XDG user-dirs settings.
#include "app/recordings_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "calling/ctarq_wrapper.h"
#include "settings/profile.h"

namespace qv {
namespace {

QString UserFolder() {
  const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Without user-dirs settings both fall back to the home folder itself: then a music
  // folder is made rather than recordings spread into the home folder.
  const QString home = QDir::homePath();
  if (!music.isEmpty() && music != home && QFileInfo(music).isDir()) return music;
  if (!documents.isEmpty() && documents != home && QFileInfo(documents).isDir()) return documents;
  return music.isEmpty() || music == home ? home + "/Music" : music;
}

}  // namespace

std::string RecordingsFolder(const Profile& profile) {
  if (profile.GetRecordingsInUserFolder() == 1)
    return QDir::cleanPath(UserFolder() + "/" + kUserRecordingsFolderName).toStdString();
  return QDir::current().absoluteFilePath("data/engine/recordings").toStdString();
}

void TellEngineTheRecordingsFolder(const std::string& folder) {
  qputenv(kRecordingsFolderVariable, QByteArray::fromStdString(folder));
}

}  // namespace qv
