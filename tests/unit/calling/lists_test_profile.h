// lists_test_profile.h  a Profile over temporary folders, for the calling list tests.
#pragma once

#include <QTemporaryDir>
#include <string>

#include "settings/profile.h"

namespace qv::testing {

inline CredentialProtection::Key ListsTestKey() {
  CredentialProtection::Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 5 + 3);
  return key;
}

// Owns the folders, the store and the Profile; `folder` is free for data files.
struct TempProfile {
  QTemporaryDir temp;
  std::string folder = temp.path().toStdString();
  ProfileStore store{folder + "/machine", folder + "/user"};
  CredentialProtection protection{ListsTestKey()};
  Profile profile{store, protection};
};

}  // namespace qv::testing
