// credential_protection.h  the reversible, printable protection of stored credentials.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace qv {

// AES-128-SIV: deterministic (the same text always gives the same stored form, on every
// machine, so data files can be protected before delivery) and authenticated (a changed
// stored form is refused). The key is an installation setting, never a program constant.
class CredentialProtection {
 public:
  using Key = std::array<unsigned char, 32>;
  explicit CredentialProtection(const Key& key);

  // Reads the installation key: 64 hex digits in "data/protect.key" under `installFolder`.
  static std::optional<CredentialProtection> FromInstallation(const std::string& installFolder);
  // A protection that refuses everything, for when the installation key is missing.
  static CredentialProtection Unavailable();

  // 1 and the printable stored form; 0 for a text of 42 characters or more.
  int ProtectText(const std::string& text, std::string& stored) const;
  // 1 and the original text; 0 for a stored form of 256 characters or more, or a damaged one.
  int UnprotectText(const std::string& stored, std::string& text) const;

 private:
  CredentialProtection() = default;
  Key key_{};
  bool usable_ = false;
};

}  // namespace qv
