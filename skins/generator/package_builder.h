// package_builder.h  a skin package made from its layout: art, map, shape, description.
#pragma once

#include "skin_layout.h"

#include <QString>

#include <string>

namespace qv::skingen {

// The ".qvz" archive's bytes. When `previewDir` is not empty, PNG copies of the background,
// the map and every image member (decoded back from the package's own bytes) are written
// there, with each state image shown in place on the background, for people to look at.
std::string BuildPackage(const SkinLayout& layout, const QString& previewDir);

}  // namespace qv::skingen
