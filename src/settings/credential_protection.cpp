// credential_protection.cpp  AES-128-SIV from OpenSSL, hex as the printable stored form.
#include "settings/credential_protection.h"

#include <openssl/evp.h>

#include <QFile>
#include <memory>
#include <vector>

namespace qv {
namespace {

// Turns short credential texts into hex strings and back, using a 32-byte key read from the
// installation folder. Protecting puts a marker byte before the text, encrypts it, and writes tag
// then ciphertext as lowercase hex; unprotecting walks the same steps backwards and checks each
// one. Both directions share one cipher routine and one byte layout, so a change to the marker,
// the associated data or the tag position makes existing stored forms unreadable. An instance
// without a key refuses both directions, and failures come back as 0 or an empty optional.
constexpr std::size_t kLongestText = 41;
constexpr std::size_t kLongestStored = 255;
constexpr int kTagSize = 16;
// OpenSSL's SIV refuses an empty message, so every message starts with this marker byte.
constexpr unsigned char kMessageMarker = 0x01;
// Binds stored forms to their purpose, so other data under the same key never passes.
constexpr unsigned char kAssociatedData[] = "QuorvinKestivane credential";

// One deleter serves both OpenSSL handle types, so every early return in RunSiv frees whatever was
// allocated.
struct CipherDeleter {
  void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::string ToHex(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict inverse of ToHex that also takes uppercase digits. Odd length or any other character,
// even a blank, rejects the whole text; empty input gives an empty vector, which callers catch by
// size. "1f" becomes 1 * 16 + 15 = 31.
std::optional<std::vector<unsigned char>> FromHex(const std::string& text) {
  if (text.size() % 2) return std::nullopt;
  std::vector<unsigned char> out(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return out;
}

// One SIV run in either direction; SIV takes the whole message in a single update.
bool RunSiv(const CredentialProtection::Key& key, bool encrypt, const unsigned char* in,
            int inLength, unsigned char* out, unsigned char* tag) {
  std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(EVP_CIPHER_fetch(nullptr, "AES-128-SIV", nullptr));
  std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!cipher || !ctx) return false;
  if (EVP_CipherInit_ex2(ctx.get(), cipher.get(), key.data(), nullptr, encrypt ? 1 : 0, nullptr) != 1)
    return false;
  // Decryption needs the expected tag before any data goes in, whereas encryption can only hand
  // its tag out after the final step below.
  if (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, kTagSize, tag) != 1)
    return false;
  int length = 0;
  // A null output pointer marks this input as associated data: authenticated but not encrypted.
  // The - 1 leaves out the literal's terminating zero.
  if (EVP_CipherUpdate(ctx.get(), nullptr, &length, kAssociatedData,
                       static_cast<int>(sizeof kAssociatedData - 1)) != 1)
    return false;
  unsigned char scratch[1];
  if (EVP_CipherUpdate(ctx.get(), out, &length, in, inLength) != 1) return false;
  if (EVP_CipherFinal_ex(ctx.get(), scratch, &length) != 1) return false;
  if (encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, kTagSize, tag) != 1)
    return false;
  return true;
}

}  // namespace

CredentialProtection::CredentialProtection(const Key& key) : key_(key), usable_(true) {}

CredentialProtection CredentialProtection::Unavailable() { return CredentialProtection(); }

std::optional<CredentialProtection> CredentialProtection::FromInstallation(
    const std::string& installFolder) {
  QFile file(QString::fromStdString(installFolder + "/data/protect.key"));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Trimming lets the key file end in a newline, which FromHex would otherwise reject.
  const std::string text = file.read(256).trimmed().toStdString();
  auto bytes = FromHex(text);
  // The exact size check keeps the copy below within the fixed 32-byte array.
  if (!bytes || bytes->size() != Key().size()) return std::nullopt;
  Key key;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return CredentialProtection(key);
}

int CredentialProtection::ProtectText(const std::string& text, std::string& stored) const {
  if (!usable_ || text.size() > kLongestText) return 0;
  // Sized once and filled in place: GCC 12 misreads an insert into a one-byte vector.
  std::vector<unsigned char> message(text.size() + 1);
  message[0] = kMessageMarker;
  std::copy(text.begin(), text.end(), message.begin() + 1);
  // The tag fills the first 16 bytes and the ciphertext, as long as the message, follows. "abc"
  // gives a 4-byte message, 20 sealed bytes and 40 hex digits.
  std::vector<unsigned char> sealed(kTagSize + message.size());
  if (!RunSiv(key_, true, message.data(), static_cast<int>(message.size()),
              sealed.data() + kTagSize, sealed.data()))
    return 0;
  stored = ToHex(sealed);
  return 1;
}

int CredentialProtection::UnprotectText(const std::string& stored, std::string& text) const {
  if (!usable_ || stored.size() > kLongestStored) return 0;
  auto sealed = FromHex(stored);
  // The smallest valid form is tag plus marker, 17 bytes or 34 digits, which is what an empty text
  // produces. This also keeps length at 1 or more, so message[0] exists.
  if (!sealed || sealed->size() < static_cast<std::size_t>(kTagSize) + 1) return 0;
  const int length = static_cast<int>(sealed->size()) - kTagSize;
  std::vector<unsigned char> message(static_cast<std::size_t>(length));
  if (!RunSiv(key_, false, sealed->data() + kTagSize, length, message.data(), sealed->data()))
    return 0;
  if (message[0] != kMessageMarker) return 0;
  text.assign(message.begin() + 1, message.end());
  return 1;
}

}  // namespace qv
