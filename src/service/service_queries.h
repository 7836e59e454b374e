// service_queries.h  the paths and queries of the service's requests, fields in order.
#pragma once

#include <string>

namespace qv {

inline constexpr const char* kTestPath = "/md/config/test.php";
inline constexpr const char* kGeneralPath = "/md/config/general.php";
inline constexpr const char* kLoginPath = "/md/config/login.php";
inline constexpr const char* kClientInfoPath = "/md/config/pinfo.php";
inline constexpr const char* kProductPath = "/md/config/product.php";
inline constexpr const char* kCarrierCheckPath = "/md/config/checkc.php";
inline constexpr const char* kAdFolderPath = "/md/ad/";

// The longest value EscapeForUrl takes: three characters per byte in a 259-character buffer.
inline constexpr std::size_t kLongestEscapedValue = 86;

// Every byte as "%" and two lower-case hex digits; values longer than 86 bytes are cut there.
std::string EscapeForUrl(const std::string& value);

// 0..32767 from a generator seeded with the current time, so caches never answer.
int RandomTail();

std::string GeneralQuery(int siteIndex, const std::string& userId, const std::string& hostName,
                         int random);
std::string LoginQuery(const std::string& userId, const std::string& password, int random);

// What the client information report tells the service about this installation.
struct ClientInfoFields {
  std::string userId;
  int userNumber = 0;  // kept under the user ID in the Profile
  int osKind = 0;
  std::string langId, skin, eventDevice;
  std::string playDevice, recordDevice;  // the sound output and input devices
  int audioCheck = 0;                    // the audio device check's result
  int lastNetError = 0;
  int guestMode = 0;
  std::string email;
};
std::string ClientInfoQuery(const ClientInfoFields& fields, int random);

// `extra` travels unchanged (the call report builds it escaped).
std::string ProductQuery(const std::string& login, const std::string& extra, int random);
std::string CarrierCheckQuery(const std::string& number, const std::string& carrier, int random);

// The ad file's path after the path prefix: the per-user ad folder when `useExtAd`.
std::string AdPath(bool useExtAd, const std::string& userId, const std::string& fileName);

}  // namespace qv
