// profile.h  every persistent setting: one getter (holding the default) and one setter each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/credential_protection.h"
#include "settings/profile_store.h"

namespace qv {

// Number values: accessor name, value name, scope, default.
#define QV_PROFILE_NUMBERS(X)                                   \
  X(RememberPassword, "REMEMBERPASSWORD", User, 0)              \
  X(AutoLogin, "AUTO LOGIN", User, 0)                           \
  X(AskPassword, "ASK PASSWORD", Machine, 1)                    \
  X(IconHide, "ICON HIDE", Machine, 0)                          \
  X(TopWindow, "TOP WINDOW", Machine, 0)                        \
  X(SelectProductMethod, "SELECT PRODUCT METHOD", Machine, 0)   \
  X(ProductCount, "PRODUCT COUNT", Machine, 1)                  \
  X(Location, "LOCATION", Machine, 0)                           \
  X(Bandwidth, "BANDWIDTH", Machine, 1)                         \
  X(NetworkType, "NETWORK TYPE", Machine, 0)                    \
  X(OrgNetworkType, "ORG NETWORK TYPE", Machine, -1)            \
  X(RtpPort, "RTP PORT", Machine, 51200)                        \
  X(UseProxy, "USE PROXY", Machine, 0)                          \
  X(ProxyType, "PROXY TYPE", Machine, 1)                        \
  X(UseQvSocks, "USE QV SOCKS", Machine, 0)                     \
  X(UseEventDevice, "USEEVENTDEVICE", Machine, 0)               \
  X(WavinDevId, "WAVIN DEV ID", Machine, 0)                     \
  X(WavoutDevId, "WAVOUT DEV ID", Machine, 0)                   \
  X(AudioQualityAuto, "AUDIO QUALITY AUTO", Machine, 1)         \
  X(DynamicAudioDelay, "DYNAMIC AUDIO DELAY", Machine, 0)       \
  X(EchoSuppression, "ECHO SUPPRESSION", Machine, 0)            \
  X(SilenceSuppression, "SILENCE SUPPRESSION", Machine, 1)      \
  X(AudioDelay, "AUDIO DELAY", Machine, 0)                      \
  X(AudioMfactor, "AUDIO MFACTOR", Machine, 0)                  \
  X(Codec, "CODEC", Machine, 5)                                 \
  X(PlayEnding, "PLAY ENDING", Machine, 1)                      \
  X(FirstInstallation, "FIRST INSTALLATION", Machine, 0)        \
  X(UseInet, "USE INET", Machine, 1)                            \
  X(Seperator, "SEPERATOR", Machine, 0)                         \
  X(RedialCount, "REDIAL COUNT", User, 10)                      \
  X(ClearRedial, "CLEAR REDIAL", User, 0)                       \
  X(CallhistoryCount, "CALLHISTORY COUNT", User, 0)             \
  X(NetworkAutoDetect, "NETWORK AUTO DETECT", Machine, 0)       \
  X(NetworkDetect, "NETWORK DETECT", Machine, 1)                \
  X(UpdatePacket, "UPDATE PACKET", Machine, 0)                  \
  X(UpdateRule, "UPDATE RULE", Machine, 2)                      \
  X(AutoUpdater, "AUTO UPDATER", Machine, 1)                    \
  X(NewVersion, "NEWVERSION", Machine, 0)                       \
  X(Dnd, "DND", Machine, 0)                                     \
  X(CallWait, "CALL WAIT", Machine, 0)                          \
  X(ShowLastCallInfo, "SHOWLASTCALLINFO", Machine, 0)           \
  X(SelectCarrier, "SELECT CARRIER", Machine, 0)                \
  X(DialRetry, "DIALRETRY", Machine, 0)                         \
  X(MsgVersion, "MSG VERSION", Machine, 0)                      \
  X(UseQvCall, "USE QVCALL", Machine, 0)                        \
  /* Installation settings (ours): ports of the account service for plain and secure  \
     requests, so a service can run on unprivileged ports. */                         \
  X(ServiceHttpPort, "SERVICE HTTP PORT", Machine, 80)          \
  X(ServiceHttpsPort, "SERVICE HTTPS PORT", Machine, 443)        \
  /* Installation setting (ours): 1 = call recordings go to the user's own music (or   \
     documents) folder, as a per-user install sets it; 0 = beside the voice engine. */ \
  X(RecordingsInUserFolder, "RECORDINGS IN USER FOLDER", User, 0)

// Text values in the clear: accessor name, value name, scope, default.
#define QV_PROFILE_TEXTS(X)                               \
  X(CountryCodeText, "COUNTRY CODE", User, "")            \
  X(UpdaterPath, "UPDATER PATH", Machine, "")             \
  X(ProductName, "PRODUCT NAME", Machine, "")             \
  X(Skin, "SKIN", Machine, "quorvingreen")                \
  X(Hostname, "HOSTNAME", Machine, "")                    \
  X(ReplaceFile, "Replace File", Machine, "")             \
  X(LangId, "LANGID", Machine, "0409")                    \
  X(ProxyServer, "PROXY SERVER", Machine, "")             \
  X(ProxyPort, "PROXY PORT", Machine, "1080")             \
  X(ProxyId, "PROXY ID", Machine, "")                     \
  X(EventDevice, "EVENTDEVICE", Machine, "")              \
  X(WavinDevName, "WAVIN DEV NAME", Machine, "")          \
  X(WavoutDevName, "WAVOUT DEV NAME", Machine, "")        \
  /* Installation setting (ours): an extra CA file the service's certificate chains to. */ \
  X(ServiceCaFile, "SERVICE CA FILE", Machine, "")

inline constexpr std::size_t kTextCapacity = 261;  // paths, hosts, product names

// The program's settings. Holds no cache: every call opens, reads or writes, and closes.
class Profile {
 public:
  Profile(const ProfileStore& store, const CredentialProtection& protection);

#define QV_DECLARE_NUMBER(Accessor, Name, Scope, Default) \
  int Get##Accessor() const;                              \
  int Set##Accessor(int value) const;
  QV_PROFILE_NUMBERS(QV_DECLARE_NUMBER)
#undef QV_DECLARE_NUMBER

  // Text getters return whether the value was read; `out` then holds it, else the default.
#define QV_DECLARE_TEXT(Accessor, Name, Scope, Default)                             \
  bool Get##Accessor(std::string& out, std::size_t capacity = kTextCapacity) const; \
  int Set##Accessor(const std::string& value) const;
  QV_PROFILE_TEXTS(QV_DECLARE_TEXT)
#undef QV_DECLARE_TEXT

  // "USERNAME"/"PASSWORD" and "PROXYUSERID"/"PROXYPWD": protected pairs. The getters write
  // the outputs only when both values were read and unprotected and fit `capacity` bytes.
  int GetCredentials(std::string& user, std::string& password, std::size_t capacity = 21) const;
  int SetCredentials(const std::string& user, const std::string& password) const;
  // Drops the stored "PASSWORD" and keeps "USERNAME". 1 when a password was stored.
  int ForgetPassword() const;
  int GetProxyCredentials(std::string& user, std::string& password,
                          std::size_t capacity = 21) const;
  int SetProxyCredentials(const std::string& user, const std::string& password) const;

  // "PROXY PASSWORD", protected; absent gives an empty text.
  bool GetProxyPassword(std::string& out, std::size_t capacity = 65) const;
  int SetProxyPassword(const std::string& value) const;

  // "COUNTRY CODE", where a stored "0" reads as empty. Returns whether a value was stored.
  bool GetCountryCode(std::string& out, std::size_t capacity = kTextCapacity) const;
  // Reads "Replace File" and empties it; 1 when a non-empty path was taken.
  int TakeReplaceFile(std::string& out, std::size_t capacity = 260) const;
  // 1 exactly once per store: marks the installation run and drops the old log-on entry.
  int CheckFirstInstallation() const;

  // The per-account number kept under the user ID's own name.
  int GetUserNumber(const std::string& name) const;
  int SetUserNumber(const std::string& name, int value) const;

  // Address book entry n (display name in the address key, command in the program key).
  int GetAddressBookEntry(int index, std::string& name, std::string& command) const;

  // Start at log-on: an XDG autostart entry running "<UPDATER PATH>/qvkestu /wait".
  int IsRunAtStartup() const;
  int SetRunAtStartup() const;
  int ClearRunAtStartup() const;

  const ProfileStore& store() const { return store_; }
  const CredentialProtection& protection() const { return protection_; }

 private:
  int ReadNumber(Root root, const char* name, int defaultValue) const;
  int WriteNumber(Root root, const char* name, int value) const;
  bool ReadTextValue(Root root, const char* name, const char* defaultValue, std::string& out,
                     std::size_t capacity) const;
  int WriteTextValue(Root root, const char* name, const std::string& value) const;
  int GetProtectedPair(const char* userName, const char* passwordName, std::string& user,
                       std::string& password, std::size_t capacity) const;
  int SetProtectedPair(const char* userName, const char* passwordName, const std::string& user,
                       const std::string& password) const;

  const ProfileStore& store_;
  const CredentialProtection& protection_;
};

// The program's name text, also the log-on entry's value name.
inline constexpr const char* kRunValueName = "QuorvinKestivane";
// The older two-word entry that the first run after installation removes.
inline constexpr const char* kOldRunValueName = "Quorvin Kestivane";

}  // namespace qv
