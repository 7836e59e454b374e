// profile.cpp  getters hold the defaults; protected values pass through the protection.
#include "settings/profile.h"

#include <QDir>

namespace qv {
namespace {

// Gives typed access to the persistent settings on top of a key-value store, with every value
// addressed by scope, key and name. Plain numbers and texts get their accessors from the tables in
// the header, all passing through four small private helpers. Credentials take a longer path: they
// are protected before a write, and unprotected and checked against the caller's capacity after a
// read. The remaining methods combine these accessors with direct store calls for values that need
// extra rules, such as the log-on entry.
constexpr std::size_t kStoredFormScratch = 256;

// A desktop entry's Exec needs quotes around a program path with blanks or quotes in it.
std::string QuoteProgram(const std::string& path) {
  // A path with none of these characters is returned unchanged. Otherwise it is wrapped in double
  // quotes, and the four characters tested in the loop get a backslash: /opt/a$b becomes
  // "/opt/a\$b".
  if (path.find_first_of(" \t\"'\\$`") == std::string::npos) return path;
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

// Both arguments are kept as references, so the store and the protection must outlive this object.
Profile::Profile(const ProfileStore& store, const CredentialProtection& protection)
    : store_(store), protection_(protection) {}

// The store works in unsigned 32-bit values, so negatives travel as their wrapped form. A -1 is
// stored as "4294967295" and the cast brings it back as -1, for stored values and defaults alike.
int Profile::ReadNumber(Root root, const char* name, int defaultValue) const {
  return static_cast<int>(
      store_.ReadDword(root, kProgramKey, name, static_cast<std::uint32_t>(defaultValue)));
}

int Profile::WriteNumber(Root root, const char* name, int value) const {
  return store_.WriteDword(root, kProgramKey, name, static_cast<std::uint32_t>(value));
}

// ReadText returns the length plus one, so a stored empty text counts as read, while 0 means the
// default was used. A value that doesn't fit capacity, terminator included, also yields the
// default.
bool Profile::ReadTextValue(Root root, const char* name, const char* defaultValue,
                            std::string& out, std::size_t capacity) const {
  return store_.ReadText(root, kProgramKey, name, defaultValue, out, capacity) != 0;
}

int Profile::WriteTextValue(Root root, const char* name, const std::string& value) const {
  return store_.WriteText(root, kProgramKey, name, value);
}

// Expands one table row into a getter and setter pair. The RtpPort row becomes GetRtpPort and
// SetRtpPort on "RTP PORT" in machine scope, with 51200 when nothing is stored. Adding a row is
// enough to define a new setting.
#define QV_DEFINE_NUMBER(Accessor, Name, Scope, Default)                                \
  int Profile::Get##Accessor() const { return ReadNumber(Root::Scope, Name, Default); } \
  int Profile::Set##Accessor(int value) const { return WriteNumber(Root::Scope, Name, value); }
QV_PROFILE_NUMBERS(QV_DEFINE_NUMBER)
#undef QV_DEFINE_NUMBER

#define QV_DEFINE_TEXT(Accessor, Name, Scope, Default)                              \
  bool Profile::Get##Accessor(std::string& out, std::size_t capacity) const {       \
    return ReadTextValue(Root::Scope, Name, Default, out, capacity);                \
  }                                                                                 \
  int Profile::Set##Accessor(const std::string& value) const {                      \
    return WriteTextValue(Root::Scope, Name, value);                                \
  }
QV_PROFILE_TEXTS(QV_DEFINE_TEXT)
#undef QV_DEFINE_TEXT

int Profile::GetProtectedPair(const char* userName, const char* passwordName, std::string& user,
                              std::string& password, std::size_t capacity) const {
  // Everything is read into locals first, so a failure at any step leaves the caller's user and
  // password untouched. With a capacity of 21, each text may have up to 20 characters.
  std::string storedUser, storedPassword, plainUser, plainPassword;
  // An absent value ends the read here, before any decryption is tried. The scratch size of 256
  // admits 255 characters plus the terminator, matching the longest form UnprotectText accepts.
  if (!store_.ReadText(Root::User, kProgramKey, userName, "", storedUser, kStoredFormScratch))
    return 0;
  if (!store_.ReadText(Root::User, kProgramKey, passwordName, "", storedPassword,
                       kStoredFormScratch))
    return 0;
  if (!protection_.UnprotectText(storedUser, plainUser) ||
      !protection_.UnprotectText(storedPassword, plainPassword))
    return 0;
  // Never hand back more than the caller's field holds.
  if (plainUser.size() + 1 > capacity || plainPassword.size() + 1 > capacity) return 0;
  user = plainUser;
  password = plainPassword;
  return 1;
}

int Profile::SetProtectedPair(const char* userName, const char* passwordName,
                              const std::string& user, const std::string& password) const {
  // One buffer serves both values, because ProtectText replaces its content on success and a
  // failure returns before it is written.
  std::string stored;
  if (!protection_.ProtectText(user, stored)) return 0;
  if (!store_.WriteText(Root::User, kProgramKey, userName, stored)) return 0;
  if (!protection_.ProtectText(password, stored)) return 0;
  return store_.WriteText(Root::User, kProgramKey, passwordName, stored);
}

int Profile::GetCredentials(std::string& user, std::string& password,
                            std::size_t capacity) const {
  return GetProtectedPair("USERNAME", "PASSWORD", user, password, capacity);
}

int Profile::SetCredentials(const std::string& user, const std::string& password) const {
  return SetProtectedPair("USERNAME", "PASSWORD", user, password);
}

int Profile::ForgetPassword() const {
  // 0 can mean that there was nothing to delete as well as that the store failed.
  return store_.DeleteValue(Root::User, kProgramKey, "PASSWORD");
}

int Profile::GetProxyCredentials(std::string& user, std::string& password,
                                 std::size_t capacity) const {
  return GetProtectedPair("PROXYUSERID", "PROXYPWD", user, password, capacity);
}

int Profile::SetProxyCredentials(const std::string& user, const std::string& password) const {
  return SetProtectedPair("PROXYUSERID", "PROXYPWD", user, password);
}

bool Profile::GetProxyPassword(std::string& out, std::size_t capacity) const {
  std::string stored, plain;
  // Cleared up front so that every failure leaves an empty text, unlike the pair getters, which
  // keep the caller's old content.
  out.clear();
  if (!store_.ReadText(Root::Machine, kProgramKey, "PROXY PASSWORD", "", stored,
                       kStoredFormScratch))
    return false;
  if (!protection_.UnprotectText(stored, plain) || plain.size() + 1 > capacity) return false;
  out = plain;
  return true;
}

int Profile::SetProxyPassword(const std::string& value) const {
  std::string stored;
  if (!protection_.ProtectText(value, stored)) return 0;
  return store_.WriteText(Root::Machine, kProgramKey, "PROXY PASSWORD", stored);
}

bool Profile::GetCountryCode(std::string& out, std::size_t capacity) const {
  const bool stored = GetCountryCodeText(out, capacity);
  // Only the text changes: a stored "0" still returns true, so callers can tell it from a value
  // that was never stored.
  if (out == "0") out.clear();
  return stored;
}

int Profile::TakeReplaceFile(std::string& out, std::size_t capacity) const {
  // The value must be read before it is emptied below. A path too long for capacity fails here and
  // stays in the store.
  if (!GetReplaceFile(out, capacity)) {
    out.clear();
    return 0;
  }
  SetReplaceFile("");
  // A stored but empty value reads successfully, so the text itself decides whether a path was
  // taken.
  return out.empty() ? 0 : 1;
}

int Profile::CheckFirstInstallation() const {
  // An absent flag reads as its default 0, so a fresh store counts as a first run. Any other value
  // leaves the old log-on entry alone.
  if (GetFirstInstallation() != 0) return 0;
  SetFirstInstallation(1);
  store_.DeleteValue(Root::Machine, kRunKey, kOldRunValueName);
  return 1;
}

// The name is used directly as a value name in the program key, next to the fixed settings. Absent
// and stored 0 both return 0.
int Profile::GetUserNumber(const std::string& name) const {
  return static_cast<int>(store_.ReadDword(Root::Machine, kProgramKey, name, 0));
}

int Profile::SetUserNumber(const std::string& name, int value) const {
  return store_.WriteDword(Root::Machine, kProgramKey, name, static_cast<std::uint32_t>(value));
}

int Profile::GetAddressBookEntry(int index, std::string& name, std::string& command) const {
  // Entry 0 has no number in its name: index 0 gives "ADDRESS BOOK" and index 1 gives "ADDRESS
  // BOOK1". The same name is looked up under both keys.
  const std::string valueName =
      index == 0 ? std::string("ADDRESS BOOK") : "ADDRESS BOOK" + std::to_string(index);
  if (!store_.ReadText(Root::Machine, kProgramKey, valueName, "", command, 260)) return 0;
  return store_.ReadText(Root::Machine, kAddressKey, valueName, "", name, 260) ? 1 : 0;
}

int Profile::IsRunAtStartup() const {
  std::string command;
  return store_.ReadText(Root::Machine, kRunKey, kRunValueName, "", command, 260) ? 1 : 0;
}

int Profile::SetRunAtStartup() const {
  std::string folder;
  // An unset or empty updater path falls back to the process's current folder, so the entry then
  // depends on where the program was started.
  if (!GetUpdaterPath(folder, 260) || folder.empty())
    folder = QDir::currentPath().toStdString();
  // Only the program path is quoted, so /wait stays a separate argument: "/opt/my app/qvkestu"
  // /wait.
  const std::string command = QuoteProgram(folder + "/qvkestu") + " /wait";
  return store_.WriteText(Root::Machine, kRunKey, kRunValueName, command);
}

int Profile::ClearRunAtStartup() const {
  return store_.DeleteValue(Root::Machine, kRunKey, kRunValueName);
}

}  // namespace qv
