// password_hash.h  account passwords are kept as salted PBKDF2 hashes, never in the clear.
#pragma once

#include <string>

namespace qvdemo {

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" for a fresh random salt.
std::string HashPassword(const std::string& password);

// Whether `password` matches a stored hash; a malformed hash matches nothing.
bool CheckPassword(const std::string& password, const std::string& stored);

}  // namespace qvdemo
