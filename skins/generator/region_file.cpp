// region_file.cpp  runs per row, merged downwards while the next row has the same runs.
#include "region_file.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace qv::skingen {
namespace {

using Runs = std::vector<std::pair<int, int>>;  // [left, right) per run

// Gives half-open runs of non-zero bytes: 0 255 255 0 255 becomes [1, 3) and [4, 5), and a blank
// row an empty list. It reads one byte per pixel, which relies on the format check in
// MaskRectangles.
Runs RowRuns(const QImage& mask, int y) {
  Runs runs;
  const uchar* row = mask.constScanLine(y);
  int x = 0;
  while (x < mask.width()) {
    while (x < mask.width() && row[x] == 0) ++x;
    const int start = x;
    while (x < mask.width() && row[x] != 0) ++x;
    // Blank pixels at the end of a row leave `start` at the width, and this test keeps that from
    // becoming an empty run.
    if (x > start) runs.emplace_back(start, x);
  }
  return runs;
}

void Put32(std::string& out, std::int32_t value) {
  const auto v = std::uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(char((v >> shift) & 0xff));
}

}  // namespace

std::vector<QRect> MaskRectangles(const QImage& mask) {
  if (mask.format() != QImage::Format_Grayscale8) throw std::invalid_argument("mask format");
  std::vector<QRect> rectangles;
  int y = 0;
  while (y < mask.height()) {
    const Runs runs = RowRuns(mask, y);
    int bottom = y + 1;
    while (bottom < mask.height() && RowRuns(mask, bottom) == runs) ++bottom;
    for (const auto& [left, right] : runs)
      rectangles.push_back(QRect(QPoint(left, y), QPoint(right - 1, bottom - 1)));
    // A blank band adds no rectangle but still moves `y` on.
    y = bottom;
  }
  return rectangles;
}

std::string EncodeRegion(const std::vector<QRect>& rectangles) {
  // A null QRect united with another gives the other, so the bounds can start empty. With no
  // rectangles they are written as four zeros.
  QRect bounds;
  for (const QRect& r : rectangles) bounds |= r;
  std::string out;
  Put32(out, 32);
  Put32(out, 1);
  Put32(out, std::int32_t(rectangles.size()));
  Put32(out, std::int32_t(rectangles.size() * 16));
  // QRect's right and bottom are inclusive; region data holds them exclusive.
  auto putRect = [&](const QRect& r) {
    Put32(out, r.left());
    Put32(out, r.top());
    Put32(out, r.left() + r.width());
    Put32(out, r.top() + r.height());
  };
  putRect(bounds);
  for (const QRect& r : rectangles) putRect(r);
  return out;
}

}  // namespace qv::skingen
