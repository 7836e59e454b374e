// service_queries.cpp  pure text building, shared by the client and its tests.
#include "service/service_queries.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

namespace qv {
namespace {

// Builds the text that follows the host name in a request. Each query starts with "?" and ends
// with the random field, whose number the caller passes in, so equal arguments give equal text.
// EscapeForUrl keeps free text from breaking the field structure; what is added without it must
// already fit a URL.
const char* const kSiteNames[] = {"english", "espanol", "chinese", "special"};

std::string RandomField(int random) { return "&rand=" + std::to_string(random); }

bool BeginsWithDigit(const std::string& text) {
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

}  // namespace

// Letters and digits are escaped as well: "A1" becomes "%41%31". The cut counts bytes, so it can
// fall inside a multi-byte character.
std::string EscapeForUrl(const std::string& value) {
  std::string out;
  std::size_t count = std::min(value.size(), kLongestEscapedValue);
  out.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    char piece[4];
    // Where char is signed, byte e9 would widen to ffffffe9 without the cast and be cut to "%ff".
    std::snprintf(piece, sizeof piece, "%%%02x", static_cast<unsigned char>(value[i]));
    out += piece;
  }
  return out;
}

int RandomTail() {
  std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)));
  return static_cast<int>(generator() % 32768);
}

// An ID beginning with a digit sends its first four characters: "12345678" gives
// "reseller=yes&prefix=1234", "alice" gives "reseller=no". An index outside 0..3 leaves the site
// field empty but present.
std::string GeneralQuery(int siteIndex, const std::string& userId, const std::string& hostName,
                         int random) {
  std::string query = "?site=";
  if (siteIndex >= 0 && siteIndex <= 3) query += kSiteNames[siteIndex];
  query += "&reseller=";
  if (BeginsWithDigit(userId)) {
    query += "yes&prefix=" + userId.substr(0, 4);
  } else {
    query += "no";
  }
  query += "&url=" + hostName;
  return query + RandomField(random);
}

std::string LoginQuery(const std::string& userId, const std::string& password, int random) {
  return "?login=" + EscapeForUrl(userId) + "&password=" + EscapeForUrl(password) +
         RandomField(random);
}

std::string ClientInfoQuery(const ClientInfoFields& f, int random) {
  return "?login=" + EscapeForUrl(f.userId) + "&id=" + std::to_string(f.userNumber) +
         "&os=" + std::to_string(f.osKind) + "&lang=" + EscapeForUrl(f.langId) +
         "&skin=" + EscapeForUrl(f.skin) + "&dev=" + EscapeForUrl(f.eventDevice) +
         "&sd=" + EscapeForUrl(f.playDevice) + "&mic=" + EscapeForUrl(f.recordDevice) +
         "&mute=" + std::to_string(f.audioCheck) + "&inet=" + std::to_string(f.lastNetError) +
         "&guest=" + std::to_string(f.guestMode) + "&mail=" + EscapeForUrl(f.email) +
         RandomField(random);
}

// A non-empty `extra` must bring its own leading "&", as it is joined directly to the login value.
std::string ProductQuery(const std::string& login, const std::string& extra, int random) {
  return "?login=" + EscapeForUrl(login) + extra + RandomField(random);
}

std::string CarrierCheckQuery(const std::string& number, const std::string& carrier,
                              int random) {
  return "?number=" + EscapeForUrl(number) + "&carrier=" + EscapeForUrl(carrier) +
         RandomField(random);
}

// No slash is inserted: user ID "12345678" and file "x.gif" give "/md/ad/1234x.gif", so `fileName`
// must bring any slash it needs.
std::string AdPath(bool useExtAd, const std::string& userId, const std::string& fileName) {
  if (!useExtAd) return fileName;
  return std::string(kAdFolderPath) + userId.substr(0, 4) + fileName;
}

}  // namespace qv
