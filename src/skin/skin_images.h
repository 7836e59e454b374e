// skin_images.h  reading one element image from the package into a picture.
#pragma once

#include <string>

#include "skin/skin_picture.h"

namespace qv {

class SkinPackage;

// Extracts and decodes `name`; false (the picture emptied, the reader's and decoder's
// trace lines written) when it is missing or not an image. An empty name loads nothing.
bool LoadPackagePicture(SkinPackage& package, const std::string& name, SkinPicture& picture);

// Image names hold at most this many characters.
inline constexpr std::size_t kImageNameCapacity = 20;

}  // namespace qv
