// profile_store.cpp  registry semantics (scopes, access-denied fall-back) over files.
#include "settings/profile_store.h"

#include "settings/abandoned_settings_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace qv {
namespace {

bool IEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Registry value names may hold '/' and '\', which QSettings reads as group separators.
QString EncodeValueName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '%') out += "%25";
    else if (c == '/') out += "%2F";
    else if (c == '\\') out += "%5C";
    else out += c;
  }
  return QString::fromStdString(out);
}

// A name becomes one file in a folder: nothing that could climb out of it.
bool SafePathComponent(const std::string& part) {
  return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos &&
         part.find('\0') == std::string::npos;
}

struct Location {
  QString file;
  bool autostart = false;  // the Run key: one .desktop file per value
};

std::optional<Location> Locate(const std::string& rootDir, const std::string& key,
                               const std::string& name) {
  Location where;
  if (IEquals(key, kRunKey)) {
    if (!SafePathComponent(name)) return std::nullopt;
    where.file = QString::fromStdString(rootDir + "/autostart/" + name + ".desktop");
    where.autostart = true;
    return where;
  }
  std::string rest = key;
  const std::string software = "SOFTWARE\\";
  if (rest.size() > software.size() && IEquals(rest.substr(0, software.size()), software))
    rest = rest.substr(software.size());
  std::string path = rootDir;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(start, end - start);
    if (!SafePathComponent(part)) return std::nullopt;
    path += "/" + part;
    start = end + 1;
  }
  where.file = QString::fromStdString(path + ".conf");
  return where;
}

// Registry keys are opened with full access, so a machine store this user cannot write
// refuses reads as well as writes: that is the "access denied" that sends us to user scope.
bool AccessDenied(const QString& file) {
  QFileInfo info(file);
  if (info.exists()) return !info.isWritable() || !info.isReadable();
  // The nearest thing that exists on the way up must be a folder we may create in.
  QString path = info.absolutePath();
  while (!QFileInfo::exists(path)) {
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path) return true;
    path = parent;
  }
  if (!QFileInfo(path).isDir()) return true;
  return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0;
}

bool EnsureFolder(const QString& file, bool privateFolder) {
  QDir dir = QFileInfo(file).absoluteDir();
  if (dir.exists()) return true;
  if (!QDir().mkpath(dir.absolutePath())) return false;
  if (privateFolder)
    ::chmod(QFile::encodeName(dir.absolutePath()).constData(), S_IRWXU);
  return true;
}

// A desktop entry's Exec line is the value; nothing else of the file is ours to read.
std::optional<std::string> ReadAutostart(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray content = in.read(64 * 1024);
  for (const QByteArray& line : content.split('\n')) {
    if (line.startsWith("Exec=")) return line.mid(5).trimmed().toStdString();
  }
  return std::nullopt;
}

bool WriteAutostart(const QString& file, const std::string& name, const std::string& command) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  std::string text = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + command +
                     "\nX-GNOME-Autostart-enabled=true\n";
  out.write(text.data(), static_cast<qint64>(text.size()));
  return out.commit();
}

}  // namespace

ProfileStore::ProfileStore(std::string machineRoot, std::string userRoot)
    : machineRoot_(std::move(machineRoot)), userRoot_(std::move(userRoot)) {}

ProfileStore ProfileStore::ForThisSystem() {
  std::string machine;
  if (const char* v = std::getenv("QV_MACHINE_CONFIG_DIR"); v && *v) {
    machine = v;
  } else {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string first = (dirs && *dirs) ? std::string(dirs) : std::string("/etc/xdg");
    machine = first.substr(0, first.find(':'));
  }
  std::string user;
  if (const char* v = std::getenv("QV_USER_CONFIG_DIR"); v && *v) {
    user = v;
  } else {
    user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
  }
  return ProfileStore(machine, user);
}

namespace {

// Runs `op` under the root, repeating it once under user scope when machine scope refuses.
template <typename Op>
auto WithScope(const ProfileStore& store, Root root, const std::string& key,
               const std::string& name, Op op) {
  if (root == Root::Machine) {
    auto where = Locate(store.machineRoot(), key, name);
    if (where && !AccessDenied(where->file)) return op(*where, false);
    if (where) {
      auto userWhere = Locate(store.userRoot(), key, name);
      if (userWhere) return op(*userWhere, true);
    }
    return op(std::optional<Location>{}, false);
  }
  auto where = Locate(store.userRoot(), key, name);
  return op(where, true);
}

}  // namespace

std::uint32_t ProfileStore::ReadDword(Root root, const std::string& key, const std::string& name,
                                      std::uint32_t defaultValue) const {
  std::string text;
  if (!ReadText(root, key, name, "", text, 64)) return defaultValue;
  bool ok = false;
  const qlonglong value = QString::fromStdString(text).trimmed().toLongLong(&ok);
  return ok ? static_cast<std::uint32_t>(value) : defaultValue;
}

int ProfileStore::WriteDword(Root root, const std::string& key, const std::string& name,
                             std::uint32_t value) const {
  return WriteText(root, key, name, std::to_string(value));
}

std::size_t ProfileStore::ReadText(Root root, const std::string& key, const std::string& name,
                                   const std::string& defaultValue, std::string& out,
                                   std::size_t capacity) const {
  auto fail = [&]() -> std::size_t {
    out = defaultValue.substr(0, capacity ? capacity - 1 : 0);
    return 0;
  };
  auto read = [&](const std::optional<Location>& where, bool) -> std::size_t {
    if (!where || !QFileInfo::exists(where->file)) return fail();
    std::optional<std::string> value;
    if (where->autostart) {
      value = ReadAutostart(where->file);
    } else {
      QSettings settings(where->file, QSettings::IniFormat);
      const QVariant v = settings.value(EncodeValueName(name));
      if (v.isValid()) value = v.toString().toStdString();
    }
    if (!value || value->size() + 1 > capacity) return fail();
    out = *value;
    return value->size() + 1;
  };
  return WithScope(*this, root, key, name, read);
}

int ProfileStore::WriteText(Root root, const std::string& key, const std::string& name,
                            const std::string& text) const {
  auto write = [&](const std::optional<Location>& where, bool userScope) -> int {
    if (!where || !EnsureFolder(where->file, userScope)) return 0;
    if (where->autostart) return WriteAutostart(where->file, name, text) ? 1 : 0;
    // QSettings writes a new file beside the old one and renames it over, so a crash leaves
    // the old values or the new ones; the new file takes the old one's mode. A first user
    // profile is made private before anything is written, so it never stands readable.
    if (userScope && !QFileInfo::exists(where->file)) {
      const int fd = ::open(QFile::encodeName(where->file).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
      if (fd >= 0) ::close(fd);
    }
    ClearAbandonedSettingsLock(where->file);
    {
      QSettings settings(where->file, QSettings::IniFormat);
      settings.setAtomicSyncRequired(true);
      settings.setValue(EncodeValueName(name), QString::fromStdString(text));
      settings.sync();
      if (settings.status() != QSettings::NoError) return 0;
    }
    // The user's profile holds remembered credentials: readable by its user only.
    if (userScope) QFile::setPermissions(where->file, QFile::ReadOwner | QFile::WriteOwner);
    return 1;
  };
  return WithScope(*this, root, key, name, write);
}

int ProfileStore::DeleteValue(Root root, const std::string& key, const std::string& name) const {
  auto remove = [&](const std::optional<Location>& where, bool) -> int {
    if (!where || !QFileInfo::exists(where->file)) return 0;
    if (where->autostart) return QFile::remove(where->file) ? 1 : 0;
    ClearAbandonedSettingsLock(where->file);
    QSettings settings(where->file, QSettings::IniFormat);
    settings.setAtomicSyncRequired(true);
    const QString encoded = EncodeValueName(name);
    if (!settings.contains(encoded)) return 0;
    settings.remove(encoded);
    settings.sync();
    return settings.status() == QSettings::NoError ? 1 : 0;
  };
  return WithScope(*this, root, key, name, remove);
}

}  // namespace qv
