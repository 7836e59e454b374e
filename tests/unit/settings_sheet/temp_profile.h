// temp_profile.h  a real Profile over two temporary folders (machine and user scope).
#pragma once

#include <QTemporaryDir>

#include "settings/profile.h"

namespace qv::testing {

inline CredentialProtection::Key SheetTestKey() {
  CredentialProtection::Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 5 + 3);
  return key;
}

struct TempProfile {
  QTemporaryDir temp;
  ProfileStore store{temp.filePath("machine").toStdString(), temp.filePath("user").toStdString()};
  CredentialProtection protection{SheetTestKey()};
  Profile profile{store, protection};
};

}  // namespace qv::testing
