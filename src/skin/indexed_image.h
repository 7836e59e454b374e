// indexed_image.h  an opaque picture of few colours as one byte a pixel.
#pragma once

#include <QImage>

namespace qv {

// An RGB32 image as Format_Indexed8 whose colour table holds its colours exactly (opaque),
// when it has at most 256 of them; otherwise (or for another format) a null image.
QImage IndexedCopyOfRgb32(const QImage& rgb32);

}  // namespace qv
