// password_hash.cpp  PBKDF2-HMAC-SHA256 from OpenSSL, compared in constant time.
#include "password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace qvdemo {
namespace {

// Enough for a demo on loopback and cheap enough that a sign-in stays fast.
constexpr int kIterations = 10000;
// CheckPassword takes the salt's length from the stored text but insists on kHashBytes for the
// hash. Changing the salt size leaves older entries usable; changing the hash size makes them all
// fail.
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// High four bits first, so the byte 0x0a becomes "0a" and each byte takes exactly two digits,
// which FromHex relies on.
std::string ToHex(const unsigned char* bytes, std::size_t count) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// Undoes ToHex two digits at a time; an odd length is refused before out is touched.
bool FromHex(const std::string& hex, std::vector<unsigned char>& out) {
  if (hex.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    if (std::sscanf(hex.substr(i, 2).c_str(), "%2x", &value) != 1) return false;
    out.push_back(static_cast<unsigned char>(value));
  }
  return true;
}

std::vector<unsigned char> Derive(const std::string& password,
                                  const std::vector<unsigned char>& salt, int iterations) {
  // The buffer must have the full length beforehand, since OpenSSL writes kHashBytes into it
  // directly.
  std::vector<unsigned char> hash(kHashBytes);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                        hash.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return hash;
}

}  // namespace

std::string HashPassword(const std::string& password) {
  std::vector<unsigned char> salt(kSaltBytes);
  if (RAND_bytes(salt.data(), kSaltBytes) != 1) throw std::runtime_error("no random bytes");
  // The count and salt are written beside the hash, so raising kIterations affects new hashes
  // only; old ones are checked with their own count.
  std::vector<unsigned char> hash = Derive(password, salt, kIterations);
  return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + ToHex(salt.data(), salt.size()) +
         "$" + ToHex(hash.data(), hash.size());
}

bool CheckPassword(const std::string& password, const std::string& stored) {
  const std::string scheme = "pbkdf2-sha256$";
  if (stored.compare(0, scheme.size(), scheme) != 0) return false;
  // The three fields lie between the '$' signs: a is the first digit of the count, b the '$'
  // before the salt and c the '$' before the hash.
  std::size_t a = scheme.size();
  std::size_t b = stored.find('$', a);
  if (b == std::string::npos) return false;
  std::size_t c = stored.find('$', b + 1);
  if (c == std::string::npos) return false;
  int iterations = std::atoi(stored.substr(a, b - a).c_str());
  std::vector<unsigned char> salt, expected;
  // atoi gives 0 for text without digits, which the lower bound refuses. The upper bound limits
  // how long one check can run.
  if (iterations < 1 || iterations > 10000000 || !FromHex(stored.substr(b + 1, c - b - 1), salt) ||
      !FromHex(stored.substr(c + 1), expected) || expected.size() != kHashBytes) {
    return false;
  }
  std::vector<unsigned char> actual = Derive(password, salt, iterations);
  // Reads kHashBytes from both buffers, so the size test on expected above has to come first.
  return CRYPTO_memcmp(actual.data(), expected.data(), kHashBytes) == 0;
}

}  // namespace qvdemo
