// skin_images.cpp
#include "skin/skin_images.h"

#include "skin/skin_package.h"

namespace qv {

// Fetches the named member's bytes from the package and has the picture decode them before the
// package buffer is reused.
bool LoadPackagePicture(SkinPackage& package, const std::string& name, SkinPicture& picture) {
  picture.Clear();
  if (name.empty()) return false;
  const char* data = nullptr;
  std::size_t length = 0;
  if (!package.GetFile(name, data, length)) return false;
  return picture.LoadFromBytes(data, length);
}

}  // namespace qv
