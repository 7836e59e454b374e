// skin_render_bench.cpp  a 400 x 600 skin with a keypad, texts, sliders and a banner.
// Targets: a full paint under 2 ms, the shape under 10 ms (from the map, or from a region
// file of 20,000 rectangles), a hit test under 20 us.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/indexed_gif_builder.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/text_element.h"
#include "skin/window_shape.h"
#include "skin_fixture.h"

namespace {

using qv::testing_support::FilledImage;
using qv::testing_support::FixtureSkin;
using qv::testing_support::GifFromImage;
using qv::testing_support::LoadedSkin;

// Two digits per channel, so (200, 255, 200) becomes 0xc8ffc8. Channels from 0 to 255 give eight
// characters plus the terminator, well within the buffer.
std::string Hex(int r, int g, int b) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02x%02x%02x", r, g, b);
  return text;
}

// Writes one item of the description. leaves goes in verbatim after the position, so it must be
// well-formed XML or empty. For keys, sliders and the indicator, FullSkin fills the map at the
// same place with the same key colour, and the two have to stay equal.
std::string Item(const char* id, const char* action, QColor key, int x, int y,
                 const std::string& leaves) {
  return std::string("<item id=\"") + id + "\" action=\"" + action + "\"><color>" +
         Hex(key.red(), key.green(), key.blue()) + "</color><x>" + std::to_string(x) +
         "</x><y>" + std::to_string(y) + "</y>" + leaves + "</item>";
}

FixtureSkin FullSkin() {
  FixtureSkin skin;
  // The map starts white and the rounded rectangle covers all but its corners. Without a pen the
  // shape is one flat colour. Later fills overwrite earlier ones, so each group's area has to be
  // drawn before the elements inside it.
  skin.map = FilledImage(400, 600, 0xffffffff);
  QPainter map(&skin.map);
  map.setPen(Qt::NoPen);
  map.setBrush(QColor(20, 20, 20));
  map.drawRoundedRect(QRect(0, 0, 400, 600), 40, 40);
  std::string xml = "<xml>";

  // Display: six texts and an animated indicator.
  map.fillRect(QRect(20, 20, 360, 120), QColor(0, 40, 0));
  // The same colour as the fill above: green 40 is 0x28. The other groups follow the same pattern,
  // blue 200 being 0xc8 and green 200 being 0xc800.
  xml += "<group id=\"lcd\"><color>0x002800</color>";
  const char* lcdNames[] = {"time", "message1", "message2", "phonenumber", "balance"};
  for (int i = 0; i < 5; ++i)
    xml += Item(lcdNames[i], "text", QColor(200, 255, 200), 30, 30 + 20 * i, "<font>large</font>");
  map.fillRect(QRect(330, 30, 40, 20), QColor(90, 90, 10));
  xml += Item("indicator", "animation", QColor(90, 90, 10), 330, 30, "<image>default</image>");
  xml += "</group>";
  qv::fixtures::IndexedGifBuilder indicator(40, 20, {0x000000, 0xff0000, 0x00ff00, 0x0000ff});
  // Each frame is a strip 10 wide and 20 high, hence 200 pixels, at left 0, 10, 20 and 30, so
  // together they cover the 40 pixels. The palette indexes are 1, 2, 3 and 1 again; 0 is not
  // drawn.
  for (int frame = 0; frame < 4; ++frame) {
    qv::fixtures::IndexedGifFrame part;
    part.left = frame * 10;
    part.width = 10;
    part.height = 20;
    part.pixels.assign(200, static_cast<std::uint8_t>(1 + frame % 3));
    part.delay = 20;
    indicator.AddFrame(part);
  }
  skin.members.push_back({"qvin_ani0004.gif", indicator.Build()});

  // Keypad: twelve keys, each with pressed and hover images.
  map.fillRect(QRect(20, 160, 360, 280), QColor(0, 0, 200));
  xml += "<group id=\"dialbuttons\"><color>0xc8</color>";
  // Three columns, four rows: key 7 sits at x = 40 + 1 * 110 = 150, y = 170 + 2 * 65 = 300. Its
  // red is 100 + 70 = 170; the steps of 10 give every key its own colour on the map.
  for (int key = 0; key < 12; ++key) {
    const int x = 40 + (key % 3) * 110;
    const int y = 170 + (key / 3) * 65;
    const QColor colour(100 + key * 10, 100, 100);
    map.fillRect(QRect(x, y, 100, 55), colour);
    xml += Item(std::to_string(key).c_str(), "button", colour, x, y,
                "<attr>hover</attr><image>default</image><himage>default</himage>");
    char name[32];
    // The member name carries the key's number in two digits: key 7 gets qvin_action0107.gif here
    // and qvin_hover0107.gif below.
    std::snprintf(name, sizeof name, "qvin_action01%02d.gif", key);
    skin.members.push_back({name, GifFromImage(FilledImage(100, 55, 0xffcc3333))});
    std::snprintf(name, sizeof name, "qvin_hover01%02d.gif", key);
    skin.members.push_back({name, GifFromImage(FilledImage(100, 55, 0xff33cc33))});
  }
  xml += "</group>";

  // Volume sliders.
  map.fillRect(QRect(20, 460, 360, 40), QColor(0, 200, 0));
  xml += "<group id=\"media\"><color>0xc800</color>";
  // The two handles differ in red only, 60 against 80, which is enough to tell them apart on the
  // map. Their 12 x 20 size matches the action images added below.
  map.fillRect(QRect(40, 470, 12, 20), QColor(60, 60, 200));
  map.fillRect(QRect(220, 470, 12, 20), QColor(80, 60, 200));
  xml += Item("mic", "slider", QColor(60, 60, 200), 40, 470, "<attr>horizontal</attr>");
  xml += Item("spk", "slider", QColor(80, 60, 200), 220, 470, "<attr>horizontal</attr>");
  xml += "</group>";
  for (const char* name : {"qvin_action0400.gif", "qvin_action0401.gif"})
    skin.members.push_back({name, GifFromImage(FilledImage(12, 20, 0xffffffff))});
  for (const char* name : {"qvin_trackmic.gif", "qvin_trackspk.gif"})
    skin.members.push_back({name, GifFromImage(FilledImage(140, 20, 0xff8080ff))});

  // Account panel, shown.
  map.fillRect(QRect(20, 510, 360, 70), QColor(200, 0, 0));
  xml += "<group id=\"accountinfo\"><color>0xc80000</color>";
  const char* account[] = {"a_callplan", "a_balance", "a_maxcalllen", "a_origin", "a_dest", "a_user"};
  // Two columns, three rows: a_origin (i = 3) goes to x = 210, y = 535.
  for (int i = 0; i < 6; ++i)
    xml += Item(account[i], "text", QColor(255, 255, 255), 30 + (i % 2) * 180, 515 + (i / 2) * 20, "");
  xml += "</group></xml>";
  // Painting has to end before skin is returned, as the painter works on the image inside it.
  map.end();
  skin.description = xml;
  QImage background(400, 600, QImage::Format_RGB32);
  // A gradient, so that the background is not one plain colour.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 400; ++x) background.setPixel(x, y, qRgb(x % 256, y % 256, 128));
  skin.background = background;
  return skin;
}

// The one skin all these benchmarks share, built and filled with sample values on the first call.
// The initialiser of filled uses loaded, so loaded has to be declared first. The reference is
// mutable: a change made by one benchmark is still there for the next.
LoadedSkin& Skin() {
  static LoadedSkin loaded(FullSkin().Build());
  static bool filled = [] {
    qv::SkinDescription& skin = loaded.skin();
    auto* lcd = dynamic_cast<qv::LcdGroup*>(skin.FindGroup(qv::kGroupLcd));
    lcd->SetMessages("Ready to call", "Balance $12.50");
    lcd->SetTime("12:34:56", false);
    lcd->SetPhoneNumber("442071234567");
    lcd->SetIndicator(3);
    auto* panel = dynamic_cast<qv::AccountInfoGroup*>(skin.FindGroup(qv::kGroupAccountInfo));
    panel->SetAccountPanel("alice", "Gold", "120 min", "United States", "United Kingdom");
    qv::SetGroupVisible(*panel, true);
    dynamic_cast<qv::MediaGroup*>(skin.FindGroup(qv::kGroupMedia))->SetSpeakerLevel(40000);
    return true;
  }();
  (void)filled;
  return loaded;
}

// target lives outside the loop, so each paint after the first is given the image the previous one
// left.
void BM_PaintFullWindow(benchmark::State& state) {
  qv::SkinDescription& skin = Skin().skin();
  if (Skin().loadResult() != 1) state.SkipWithError("fixture skin did not load");
  QImage target;
  for (auto _ : state) {
    skin.Paint(target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_PaintFullWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WindowShapeFromMap(benchmark::State& state) {
  qv::SkinDescription& skin = Skin().skin();
  for (auto _ : state) {
    QRegion shape = skin.WindowShapeFromMap();
    benchmark::DoNotOptimize(shape);
  }
}
BENCHMARK(BM_WindowShapeFromMap)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The rectangles of a finely cut outline: bands of 100 one-pixel runs, every other band
// shifted by a pixel; in band order as the platform writes them, or scrambled as a
// damaged file could hold them.
std::vector<QRect> OutlineRectangles(int count, bool scrambled) {
  // Rectangle k is run k % 100 of band k / 100: k = 305 gives left 2 * 5 + 1 = 11, top 3. The gaps
  // between runs and the shift between bands keep neighbours from merging, so a region really
  // holds count rectangles.
  std::vector<QRect> rects;
  for (int i = 0; i < count; ++i) {
    // 7919 shares no factor with 20000, so each index still comes up exactly once, only out of
    // order: i = 1 picks k = 7919, which is band 79, run 19. The product is taken in long long
    // since it would leave the range of int for i above 271181.
    const int k = scrambled ? static_cast<int>((static_cast<long long>(i) * 7919) % count) : i;
    rects.emplace_back(2 * (k % 100) + (k / 100) % 2, k / 100, 1, 1);
  }
  return rects;
}

// Eight header integers of 4 bytes, then four per rectangle: 20,000 rectangles make 32 + 320,000
// bytes.
std::string RegionFile(const std::vector<QRect>& rects) {
  std::string data;
  // Lowest byte first on any machine: 32 becomes 20 00 00 00 in hex.
  auto put = [&](int v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff));
  };
  const int count = static_cast<int>(rects.size());
  put(32); put(1); put(count); put(16 * count);
  // The bounds suit OutlineRectangles only, whose right edges reach 200 at most; the height is the
  // number of bands, rounded up. Other rectangles would need bounds of their own.
  put(0); put(0); put(201); put((count + 99) / 100);
  for (const QRect& r : rects) {
    // QRect's right and bottom are the last pixels inside, while the file holds the edges just
    // past them, hence the + 1.
    put(r.left()); put(r.top()); put(r.right() + 1); put(r.bottom() + 1);
  }
  return data;
}

// A region file taken in one pass (banded), or refused at once (scrambled: the map's shape
// is used instead, see BM_WindowShapeFromMap).
void BM_WindowShapeFromRegionFile(benchmark::State& state) {
  const bool scrambled = state.range(1) != 0;
  const std::string data = RegionFile(OutlineRectangles(static_cast<int>(state.range(0)), scrambled));
  for (auto _ : state) {
    std::optional<QRegion> shape = qv::RegionFromData(data.data(), data.size());
    // Equal means wrong in both cases: a scrambled file that was accepted, or a banded one that
    // was refused.
    if (shape.has_value() == scrambled) state.SkipWithError("unexpected answer");
    benchmark::DoNotOptimize(shape);
  }
}
BENCHMARK(BM_WindowShapeFromRegionFile)
    ->ArgNames({"rectangles", "scrambled"})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The yardstick: the same rectangles added to a region one by one, as a region file used
// to be read (seconds for a scrambled file of 20,000).
void BM_WindowShapeRectangleByRectangle(benchmark::State& state) {
  const std::vector<QRect> rects =
      OutlineRectangles(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    QRegion shape;
    for (const QRect& rect : rects) shape += rect;
    benchmark::DoNotOptimize(shape);
  }
}
// One iteration, because otherwise the library would choose the count and could repeat a pass that
// takes seconds.
BENCHMARK(BM_WindowShapeRectangleByRectangle)
    ->ArgNames({"rectangles", "scrambled"})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// (90, 200) lies in key 0, which covers x 40 to 139 and y 170 to 224. The check before the loop
// makes sure a hit is timed and not a miss.
void BM_HitTestKey(benchmark::State& state) {
  qv::SkinDescription& skin = Skin().skin();
  if (!skin.FindElementAt(90, 200)) state.SkipWithError("no key at the point");
  for (auto _ : state) benchmark::DoNotOptimize(skin.FindElementAt(90, 200));
}
BENCHMARK(BM_HitTestKey)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// (10, 300) is inside the window's outline but left of all the groups, which start at x = 20, so
// it shows the cost of finding nothing.
void BM_HitTestNothing(benchmark::State& state) {
  qv::SkinDescription& skin = Skin().skin();
  for (auto _ : state) benchmark::DoNotOptimize(skin.FindElementAt(10, 300));
}
BENCHMARK(BM_HitTestNothing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform plugin on construction;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name, so the benchmark flags are left for Initialize. QGuiApplication
  // keeps a reference to this variable, so it has to outlive app.
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
