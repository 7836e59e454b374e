// bundled_skin_test.cpp  each bundled package holds a complete description and every
// member it names, in the sizes its description gives.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <sstream>

#include "bundled_package.h"
#include "skin/list_colors.h"
#include "skin/skin_check.h"
#include "skin/skin_image_names.h"
#include "skin/skin_keywords.h"

namespace qv {
namespace {

std::string Label(int group, int element) {
  const char* groupName = GroupName(group);
  const char* elementName = ElementName(group, element);
  return std::string(groupName ? groupName : "?") + "/" +
         (elementName ? elementName : std::to_string(element));
}

using testing_support::BundledSkin;
using testing_support::kBundledSkins;

constexpr int kText = 0, kButton = 1, kSlider = 2, kAnimation = 3, kEdit = 4, kList = 5,
              kDButton = 6, kSkinChange = 7;

struct Required {
  int group;
  int element;
  int kind;
  int attrBits;  // bits the element's attr must hold
};

// What the program talks to: every group and element it addresses by id.
const Required kRequired[] = {
    {0, 0, kText, 0},         {0, 1, kText, 0},       {0, 2, kText, 0},
    {0, 3, kText, 0},         {0, 4, kAnimation, 0},  {0, 5, kText, 0},
    {1, 0, kButton, 8},       {1, 1, kButton, 8},     {1, 2, kButton, 8},
    {1, 3, kButton, 8},       {1, 4, kButton, 8},     {1, 5, kButton, 8},
    {1, 6, kButton, 8},       {1, 7, kButton, 8},     {1, 8, kButton, 8},
    {1, 9, kButton, 8},       {1, 10, kButton, 8},    {1, 11, kButton, 8},
    {2, 0, kEdit, 256},       {2, 1, kList, 256 | 8}, {2, 2, kEdit, 512},
    {2, 3, kList, 512 | 8},   {3, 0, kButton, 8},     {3, 1, kButton, 8},
    {3, 2, kSkinChange, 8},   {4, 0, kSlider, 0},     {4, 1, kSlider, 0},
    {5, 0, kList, 1024 | 8},  {5, 1, kList, 8192 | 8}, {5, 2, kList, 4096 | 8},
    {5, 3, kList, 2048 | 8},  {5, 4, kButton, 8},     {6, 0, kText, 0},
    {6, 1, kText, 0},         {6, 2, kText, 0},       {6, 3, kText, 0},
    {6, 4, kText, 0},         {6, 5, kText, 0},       {7, 0, kDButton, 8},
    {7, 1, kButton, 8},       {8, 0, kAnimation, 0},
};

class BundledSkinTest : public ::testing::TestWithParam<const char*> {
 protected:
  BundledSkin skin{GetParam()};
};

TEST_P(BundledSkinTest, PassesTheAuthorsCheckWithNothingLacking) {
  std::ostringstream listing;
  EXPECT_EQ(CheckSkinPackage(skin.path(), listing), 0) << listing.str();
  EXPECT_EQ(listing.str().find("missing "), std::string::npos) << listing.str();
  for (const char* member : {"qvin_table.xml", "qvin.jpg", "qvin_map.gif", "qvin_map.rgn", "qvin.info"})
    EXPECT_TRUE(skin.Member(member)) << member;
}

TEST_P(BundledSkinTest, DescriptionHasEveryGroupAndElementTheProgramUses) {
  ASSERT_TRUE(skin.parsed());
  for (const Required& r : kRequired) {
    SCOPED_TRACE(Label(r.group, r.element));
    const SkinElement* element = skin.description().FindElement(r.group, r.element);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->kind(), r.kind);
    EXPECT_EQ(element->attr() & r.attrBits, r.attrBits);
    EXPECT_EQ(element->attr() & 1, 0) << "an element the program needs takes no action";
  }
  // Each group once, so a lookup by id finds the one the art shows.
  for (int id = 0; id <= 8; ++id) {
    int count = 0;
    for (const auto& group : skin.description().groups()) count += group->groupId() == id;
    EXPECT_EQ(count, 1) << "group " << id;
  }
}

TEST_P(BundledSkinTest, SwapButtonNamesTheSiblingInTheSameFolder) {
  const SkinElement* swap = skin.description().FindElement(3, 2);
  ASSERT_NE(swap, nullptr);
  const auto& name = swap->description().skinName;
  ASSERT_TRUE(name);
  EXPECT_LE(name->size(), 23u);
  EXPECT_NE(*name, skin.title() + ".qvz");
  EXPECT_TRUE(QFileInfo(QFileInfo(QString::fromStdString(skin.path())).dir().filePath(
                            QString::fromStdString(*name)))
                  .isFile())
      << *name;
}

// The delay fields of a GIF's graphic control extensions, walking its blocks.
std::vector<int> FrameDelays(const std::string& gif) {
  std::vector<int> delays;
  auto byte = [&](std::size_t at) { return at < gif.size() ? static_cast<unsigned char>(gif[at]) : 0; };
  auto skipSubBlocks = [&](std::size_t at) {
    while (at < gif.size() && byte(at) != 0) at += 1 + byte(at);
    return at + 1;
  };
  std::size_t at = 13;
  if (byte(10) & 0x80) at += 3u * (1u << ((byte(10) & 7) + 1));
  while (at < gif.size() && byte(at) != 0x3b) {
    if (byte(at) == 0x21) {
      if (byte(at + 1) == 0xf9) delays.push_back(byte(at + 4) | (byte(at + 5) << 8));
      at = skipSubBlocks(at + 2);
    } else if (byte(at) == 0x2c) {
      const unsigned packed = byte(at + 9);
      at += 10;
      if (packed & 0x80) at += 3u * (1u << ((packed & 7) + 1));
      at = skipSubBlocks(at + 1);  // past the minimum code size, then the data
    } else {
      break;
    }
  }
  return delays;
}

TEST_P(BundledSkinTest, BannerIsFedFromOutsideWithTheSkinsOwnPictureToFallBackOn) {
  const SkinElement* banner = skin.description().FindElement(8, 0);
  ASSERT_NE(banner, nullptr);
  const auto& url = banner->description().images[kImageUrl];
  ASSERT_TRUE(url);
  EXPECT_FALSE(url->empty());
  const auto frames = skin.Frames("qvin_ani0800.gif");
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0].size(), QSize(banner->width(), banner->height()));
  // GIF delays count hundredths of a second: a few seconds each.
  const std::vector<int> delays = FrameDelays(*skin.Member("qvin_ani0800.gif"));
  ASSERT_EQ(delays.size(), frames.size());
  for (int delay : delays) {
    EXPECT_GE(delay, 200);
    EXPECT_LE(delay, 1000);
  }
}

// Every image the description names decodes, and where the image's size becomes the
// element's size it is the size the description gives, so art and map stay in register.
TEST_P(BundledSkinTest, ElementImagesDecodeInTheSizeOfTheirElement) {
  int images = 0;
  for (const auto& group : skin.description().groups()) {
    for (const auto& element : group->elements()) {
      for (int role = 1; role < kSkinImageRoleCount; ++role) {
        const auto& value = element->description().images[std::size_t(role)];
        if (!value || role == kImageUrl) continue;
        const auto name = ResolveImageName(element->kind(), role, element->groupId(),
                                           element->elementId(), *value);
        if (!name || name->empty()) continue;
        SCOPED_TRACE(*name);
        const QImage image = skin.Image(*name);
        ASSERT_FALSE(image.isNull());
        ++images;
        const bool track = element->kind() == kSlider && role == 2;
        if (track) {
          // The track is as high as the thumb and longer than it.
          EXPECT_EQ(image.height(), element->height());
          EXPECT_GT(image.width(), element->width());
        } else {
          EXPECT_EQ(image.size(), QSize(element->width(), element->height()));
        }
      }
    }
  }
  EXPECT_GE(images, 50);
}

// The thumb moves along its track: outside its round outline the track must show through.
TEST_P(BundledSkinTest, SliderThumbsAreTransparentAroundTheirOutline) {
  for (const char* name : {"qvin_action0400.gif", "qvin_action0401.gif"}) {
    SCOPED_TRACE(name);
    const QImage thumb = skin.Image(name).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(thumb.isNull());
    const int w = thumb.width() - 1, h = thumb.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
      EXPECT_EQ(qAlpha(thumb.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(thumb.pixel(w / 2, h / 2)), 255);
  }
}

TEST_P(BundledSkinTest, IndicatorHasOneFramePerQualityLevel) {
  const SkinElement* indicator = skin.description().FindElement(0, 4);
  ASSERT_NE(indicator, nullptr);
  const auto bytes = skin.Member("qvin_ani0004.gif");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->substr(0, 6), "GIF89a");
  const auto frames = skin.Frames("qvin_ani0004.gif");
  ASSERT_EQ(frames.size(), 6u);  // quality 0 (no bars) to 5 (all bars)
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]) << i;
}

// Texts are drawn by the program in the element's key colour over the background: each
// must stand out from what lies under it (a contrast ratio of at least 4.5, as for body
// text on the web), and the number entry's fields start with the field's own fill.
double Luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

TEST_P(BundledSkinTest, TextsStandOutFromTheBackgroundUnderThem) {
  const QImage& background = skin.background();
  ASSERT_FALSE(background.isNull());
  for (const auto& group : skin.description().groups()) {
    for (const auto& element : group->elements()) {
      if (element->kind() != kText && element->kind() != kEdit) continue;
      SCOPED_TRACE(Label(element->groupId(), element->elementId()));
      const SkinColor& key = element->keyColor();
      const double text = Luminance(qRgb(key.red, key.green, key.blue));
      // The line the text takes: 40 pixels from its reference point along its alignment.
      const int align = element->description().align.value_or(1);
      const int left = (align & 1) ? element->x() : (align & 2) ? element->x() - 40 : element->x() - 20;
      double worst = 100;
      for (int y = element->y(); y < element->y() + 12; ++y)
        for (int x = left; x < left + 40; ++x) {
          const double under = Luminance(background.pixel(x, y));
          worst = std::min(worst, (std::max(text, under) + 0.05) / (std::min(text, under) + 0.05));
        }
      EXPECT_GE(worst, 4.5);
    }
  }
}

// The entry field takes its fill from the background at the edit's top-left corner: the
// art under the whole edit is that one colour, so the field opens without a visible patch.
TEST_P(BundledSkinTest, EntryFieldsLieOnAFlatFill) {
  for (int id : {0, 2}) {
    const SkinElement* edit = skin.description().FindElement(2, id);
    ASSERT_NE(edit, nullptr);
    SCOPED_TRACE(Label(2, id));
    const QImage& background = skin.background();
    const QRgb fill = background.pixel(edit->x(), edit->y());
    int off = 0;
    for (int y = edit->y(); y < edit->y() + edit->height(); ++y)
      for (int x = edit->x(); x < edit->x() + edit->width(); ++x) {
        const QRgb c = background.pixel(x, y);
        // JPEG leaves a little noise; a border or a gradient leaves more.
        off += std::abs(qRed(c) - qRed(fill)) + std::abs(qGreen(c) - qGreen(fill)) +
                   std::abs(qBlue(c) - qBlue(fill)) > 12;
      }
    EXPECT_EQ(off, 0);
  }
}

double Contrast(const SkinColor& a, const SkinColor& b) {
  const double la = Luminance(qRgb(a.red, a.green, a.blue)), lb = Luminance(qRgb(b.red, b.green, b.blue));
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The drop-down lists and the tooltip take the skin's list colours; the tooltip shows the
// list text colour on the highlight background.
TEST_P(BundledSkinTest, ListColoursAreReadableInListsAndTooltip) {
  ASSERT_TRUE(skin.parsed());
  const std::string xml = *skin.Member("qvin_table.xml");
  for (const char* name : {"textcolor", "bkcolor", "htextcolor", "hbkcolor", "bordercolor"})
    EXPECT_NE(xml.find(std::string("<") + name + ">"), std::string::npos) << name;
  const ListColors& colors = CurrentListColors();
  EXPECT_GE(Contrast(colors.text, colors.background), 4.5);
  EXPECT_GE(Contrast(colors.highlightText, colors.highlightBackground), 4.5);
  EXPECT_GE(Contrast(colors.text, colors.highlightBackground), 4.5);
}

TEST_P(BundledSkinTest, InformationLinesNameTheSkinForThePreview) {
  const auto info = skin.Member("qvin.info");
  ASSERT_TRUE(info);
  std::vector<std::string> lines;
  std::istringstream in(*info);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (!line.empty() && line[0] != '/') lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 1u);
  EXPECT_LE(lines.size(), 6u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 260u);
  // The preview picture is the background, a portrait that fills the preview's height.
  EXPECT_GT(skin.background().height(), skin.background().width());
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledSkinTest, ::testing::ValuesIn(kBundledSkins),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace qv
