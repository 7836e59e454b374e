// colour_quantizer.cpp  median cut over the colour histogram, then k-means refinement.
#include "colour_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace qv::skingen {
namespace {

// Turns a set of images into one shared palette, and single images into palette indices.
// BuildPalette counts the distinct colours into bins and returns them unchanged when they fit.
// Otherwise it cuts the bins into boxes, averages each box into a colour and refines those
// averages. The boxes are index ranges over one vector that is sorted in place, so they must stay
// disjoint and together cover it. MapToPalette runs later on a finished palette and picks colours
// by the same weighted distance as the refinement.
struct Bin {
  std::array<int, 3> rgb;
  std::uint64_t count;
};

std::array<int, 3> Channels(QRgb c) { return {qRed(c), qGreen(c), qBlue(c)}; }

// Converting to RGB32 first lets each scan line be read as plain QRgb values. Forcing the top byte
// to 0xff makes pixels of the same colour share one key.
std::unordered_map<QRgb, std::uint64_t> Histogram(const std::vector<QImage>& images) {
  std::unordered_map<QRgb, std::uint64_t> counts;
  for (const QImage& source : images) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) ++counts[row[x] | 0xff000000u];
    }
  }
  return counts;
}

// One box of the median cut: a range of the bin vector.
struct Box {
  // The range is half-open, so bin `end` is already outside. The fields below describe the range
  // only once Measure has run on it.
  std::size_t begin;
  std::size_t end;
  int axis = 0;
  int spread = 0;
  std::uint64_t weight = 0;
};

// Must run again whenever a box's range changes. Spread starts at -1 so that a box of a single
// colour, whose spread is 0, still sets an axis. On a tie the earlier channel wins.
void Measure(const std::vector<Bin>& bins, Box& box) {
  std::array<int, 3> low{255, 255, 255};
  std::array<int, 3> high{0, 0, 0};
  box.weight = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min(low[c], bins[i].rgb[c]);
      high[c] = std::max(high[c], bins[i].rgb[c]);
    }
    box.weight += bins[i].count;
  }
  box.axis = 0;
  box.spread = -1;
  for (int c = 0; c < 3; ++c) {
    if (high[c] - low[c] > box.spread) {
      box.spread = high[c] - low[c];
      box.axis = c;
    }
  }
}

// Each colour counts once per pixel, and adding 0.5 rounds to the nearest value: 10 on three
// pixels and 20 on one give 50 / 4 = 12.5, stored as 13. The range must not be empty, since the
// weight is the divisor.
QRgb Mean(const std::vector<Bin>& bins, std::size_t begin, std::size_t end) {
  std::array<double, 3> sum{0, 0, 0};
  double weight = 0;
  for (std::size_t i = begin; i < end; ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += double(bins[i].rgb[c]) * double(bins[i].count);
    weight += double(bins[i].count);
  }
  auto channel = [&](int c) { return std::clamp(int(sum[c] / weight + 0.5), 0, 255); };
  return qRgb(channel(0), channel(1), channel(2));
}

// Left squared because only the order of distances matters. The largest result, 9 * 255 * 255 =
// 585225, fits an int easily.
int Distance(const std::array<int, 3>& a, QRgb b) {
  const int dr = a[0] - qRed(b), dg = a[1] - qGreen(b), db = a[2] - qBlue(b);
  // Green weighs most and blue least, roughly as the eye does.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// On equal distances the lowest index wins, so the result depends on the palette's order.
std::size_t Nearest(const std::array<int, 3>& rgb, const std::vector<QRgb>& palette) {
  std::size_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int d = Distance(rgb, palette[i]);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Reorders `bins` as it works, and returns one colour per box.
std::vector<QRgb> MedianCut(std::vector<Bin>& bins, int maxColours) {
  std::vector<Box> boxes{{0, bins.size()}};
  Measure(bins, boxes.front());
  while (int(boxes.size()) < maxColours) {
    // Split the box whose colours spread widest, weighted by how many pixels it holds.
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
      const auto score = [](const Box& x) {
        // The square root keeps sheer area from deciding alone: spread 100 over 100 pixels scores
        // 1000, spread 20 over 10000 pixels scores 2000 and is split first. A box with one bin
        // scores 0, so it loses to a box that can be split.
        return x.end - x.begin < 2 ? 0.0 : double(x.spread) * std::sqrt(double(x.weight));
      };
      return score(a) < score(b);
    });
    // The winner is indivisible only when no box can be split, so the loop ends here.
    if (widest->end - widest->begin < 2 || widest->spread <= 0) break;
    const int axis = widest->axis;
    // Sorts only this box's own range; the ranges of the other boxes keep their bins.
    std::sort(bins.begin() + std::ptrdiff_t(widest->begin), bins.begin() + std::ptrdiff_t(widest->end),
              [axis](const Bin& a, const Bin& b) { return a.rgb[axis] < b.rgb[axis]; });
    // The walk below takes bins from the low end while their pixels stay within half the box.
    // Counts 1, 1, 6 give half 4, so two bins go to the lower part.
    std::uint64_t half = widest->weight / 2, running = 0;
    std::size_t cut = widest->begin;
    while (cut < widest->end - 1 && running + bins[cut].count <= half) running += bins[cut++].count;
    // Keeps a bin on both sides. Counts 10, 1, 1 give half 6, the walk never moves, and the cut is
    // raised from `begin` to `begin + 1`.
    cut = std::clamp(cut, widest->begin + 1, widest->end - 1);
    Box upper{cut, widest->end};
    widest->end = cut;
    Measure(bins, *widest);
    Measure(bins, upper);
    // Must come last: push_back may move the vector's storage, after which `widest` is no longer
    // valid.
    boxes.push_back(upper);
  }
  std::vector<QRgb> palette;
  for (const Box& box : boxes) palette.push_back(Mean(bins, box.begin, box.end));
  return palette;
}

void Refine(const std::vector<Bin>& bins, std::vector<QRgb>& palette, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    // Slots 0 to 2 hold the weighted channel sums, slot 3 the pixel count. The palette changes
    // only after every bin is assigned, so a round compares against one fixed set of colours.
    std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
    for (const Bin& bin : bins) {
      auto& sum = sums[Nearest(bin.rgb, palette)];
      for (int c = 0; c < 3; ++c) sum[c] += double(bin.rgb[c]) * double(bin.count);
      sum[3] += double(bin.count);
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
      // An entry that attracted no bin keeps its colour, which also avoids dividing by zero.
      if (sums[i][3] == 0) continue;
      auto channel = [&](int c) { return std::clamp(int(sums[i][c] / sums[i][3] + 0.5), 0, 255); };
      palette[i] = qRgb(channel(0), channel(1), channel(2));
    }
  }
}

}  // namespace

std::vector<QRgb> BuildPalette(const std::vector<QImage>& images, int maxColours) {
  const auto counts = Histogram(images);
  std::vector<Bin> bins;
  bins.reserve(counts.size());
  for (const auto& [rgb, count] : counts) bins.push_back({Channels(rgb), count});
  // A stable order keeps the output the same from build to build.
  std::sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return a.rgb < b.rgb; });
  if (int(bins.size()) <= maxColours) {
    std::vector<QRgb> exact;
    for (const Bin& bin : bins) exact.push_back(qRgb(bin.rgb[0], bin.rgb[1], bin.rgb[2]));
    return exact;
  }
  std::vector<QRgb> palette = MedianCut(bins, maxColours);
  Refine(bins, palette, 4);
  return palette;
}

// The indices run row by row from the top without padding. They are 8 bits wide, so the palette
// may hold at most 256 colours.
std::vector<std::uint8_t> MapToPalette(const QImage& source, const std::vector<QRgb>& palette) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint8_t> indices;
  indices.reserve(std::size_t(image.width()) * std::size_t(image.height()));
  // Scanning the palette is the slow part, so each distinct colour is looked up once and then
  // reused.
  std::unordered_map<QRgb, std::uint8_t> cache;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb rgb = row[x] | 0xff000000u;
      auto found = cache.find(rgb);
      if (found == cache.end())
        found = cache.emplace(rgb, std::uint8_t(Nearest(Channels(rgb), palette))).first;
      indices.push_back(found->second);
    }
  }
  return indices;
}

}  // namespace qv::skingen
