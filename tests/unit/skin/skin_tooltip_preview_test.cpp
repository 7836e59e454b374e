// skin_tooltip_preview_test.cpp  the element tooltip, the skin preview, and qvskin render.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include "fixtures/zip_builder.h"
#include "skin/list_colors.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_description.h"
#include "skin/skin_preview.h"
#include "skin/skin_render.h"
#include "skin/skin_tooltip.h"
#include "skin_fixture.h"

namespace qv {
namespace {

using testing_support::FilledImage;
using testing_support::FixtureSkin;
using testing_support::GifFromImage;
using testing_support::PngFromImage;

// Checks the skin tooltip, the preview pane and the package renderer by comparing rectangles and
// painted pixels with worked-out values. The list colours are shared by the whole process and
// parsing a skin changes them, so the colour test resets them before and after. The last preview
// test and the render test write small packages to a temporary folder and pass on their paths. The
// render test then compares the result with a picture built from the same map and background.
TEST(SkinTooltip, WindowSitsAboveRightOfThePointAsWideAsTheTextPlusFour) {
  SkinTooltip tooltip;
  const std::string text(400, 'W');  // wider than any screen: still one line
  const QRect geometry = tooltip.ShowText(100, 50, text);
  const QFontMetrics metrics(tooltip.font());
  // The left edge is 100 + 1, and the top is the text height above 50, so the last row is 49 and
  // the window stays clear of the point itself.
  EXPECT_EQ(geometry, QRect(101, 50 - metrics.height(),
                            metrics.horizontalAdvance(QString::fromStdString(text)) + 4,
                            metrics.height()));
  // Guards against a width held to the screen, which the comparison above would miss if the font
  // gave a very narrow text.
  EXPECT_GT(geometry.width(), 4000);
  EXPECT_EQ(tooltip.font().pixelSize(), 12);
}

TEST(SkinTooltip, ColoursFollowTheSkinLoadedLast) {
  ResetListColors();
  SkinTooltip tooltip;
  const QRect geometry = tooltip.ShowText(0, 20, "x");
  auto paint = [&] {
    QImage image(geometry.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    tooltip.Paint(painter, image.size());
    return image;
  };
  QImage before = paint();
  EXPECT_EQ(before.pixel(0, 0), qRgb(0, 0, 0));  // the frame
  // This pixel is one in from the top right corner, so it shows the background and not the frame.
  EXPECT_EQ(before.pixel(geometry.width() - 2, 1), qRgb(204, 255, 204));
  SkinDescription skin;
  const std::string description =
      "<xml><list><hbkcolor>0x102030</hbkcolor><textcolor>0xff0000</textcolor></list></xml>";
  // Parsing alone changes the shared colours. The tooltip made earlier is not told, so the next
  // paint has to look them up again.
  ASSERT_TRUE(skin.ParseDescription(description.data(), description.size()));
  QImage after = paint();
  EXPECT_EQ(after.pixel(geometry.width() - 2, 1), qRgb(0x10, 0x20, 0x30));
  // Smoothed text has few pixels of the pure colour, so one strongly red pixel is enough. The
  // background's red is 0x10 and cannot pass the limit of 200.
  bool red = false;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) red |= qRed(after.pixel(x, y)) > 200;
  EXPECT_TRUE(red);  // the text colour
  ResetListColors();
}

TEST(SkinPreview, InformationLinesSkipCommentsAndEmptyLinesAndStopAtSix) {
  // The text mixes the line ends \r\n, \n and \r, and each of them must end a line. The comment
  // and the empty lines do not count towards the six, so Six is still kept and Seven is dropped.
  const std::string info = "/ comment\r\nOne\r\n\r\nTwo\nThree\rFour\n\nFive\nSix\nSeven\n";
  EXPECT_EQ(ParseInformationLines(info),
            (std::vector<std::string>{"One", "Two", "Three", "Four", "Five", "Six"}));
  EXPECT_TRUE(ParseInformationLines("").empty());
}

TEST(SkinPreview, PictureFillsTheHeightWhenSquareAndTheWidthWhenWide) {
  const QRect client(0, 0, 300, 400);
  const QRect area = PreviewPictureArea(client);
  // A margin of 5 on both sides leaves 300 - 10 = 290 for the width, and the height follows it to
  // make a square.
  EXPECT_EQ(area, QRect(5, 5, 290, 290));
  EXPECT_EQ(PreviewSeparator(client), QRect(3, 303, 294, 4));

  const QRect wideArea(0, 0, 200, 100);
  // The square picture grows to the height of 100 and is centred: (200 - 100) / 2 = 50 from the
  // left.
  EXPECT_EQ(PreviewPictureRect(wideArea, 50, 50), QRect(50, 0, 100, 100));   // square
  EXPECT_EQ(PreviewPictureRect(wideArea, 100, 50), QRect(0, 0, 200, 100));
  // The 2:1 picture takes the width of 200, so its height is 100 and it starts (200 - 100) / 2 =
  // 50 down.
  EXPECT_EQ(PreviewPictureRect(QRect(0, 0, 200, 200), 100, 50), QRect(0, 50, 200, 100));
  // A picture without width has no proportions to keep, so an empty rectangle is expected.
  EXPECT_EQ(PreviewPictureRect(QRect(0, 0, 200, 200), 0, 50), QRect());
}

TEST(SkinPreview, ShowSkinReadsLinesAndKeepsThePreviousPictureWhenNoneIsGiven) {
  QTemporaryDir dir;
  // The file closes when the lambda returns, so its bytes are on disk before the preview opens the
  // package.
  auto write = [&](const char* name, const std::string& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return dir.filePath(name).toStdString();
  };
  // The picture member is named .jpg but holds PNG bytes; the width of 40 checked below shows that
  // it is read all the same.
  const std::string first = write(
      "first.qvz", fixtures::ZipBuilder()
                       .AddDeflated("qvin.info", "/ by us\nGreen\nA calm skin\n")
                       .AddDeflated("qvin.jpg", PngFromImage(FilledImage(40, 20, 0xff00ff00)))
                       .Build());
  const std::string second =
      write("second.qvz", fixtures::ZipBuilder().AddDeflated("qvin.info", "Other\n").Build());
  SkinRecord a;
  a.path = first;
  SkinRecord b;
  b.path = second;
  // The second package has a single information line, so this entry shows whether ShowSkin clears
  // the lines it has no text for.
  b.information[1] = "kept from before";
  SkinPreview preview;
  preview.ShowSkin(&a);
  EXPECT_EQ(a.information[0], "Green");
  EXPECT_EQ(a.information[1], "A calm skin");
  EXPECT_EQ(preview.picture().width(), 40);
  preview.ShowSkin(&b);
  EXPECT_EQ(b.information[0], "Other");
  EXPECT_EQ(b.information[1], "kept from before");
  EXPECT_EQ(preview.picture().width(), 40);  // the previous picture stays

  QImage image(300, 400, QImage::Format_RGB32);
  QPainter painter(&image);
  preview.Paint(painter, image.rect());
  painter.end();
  // The 40 by 20 picture becomes 290 by 145 inside the 290 by 290 area, starting near row 77. Row
  // 150 therefore falls in the picture and row 30 in the black above it.
  EXPECT_EQ(image.pixel(150, 150), qRgb(0, 255, 0));  // 2:1 picture centred vertically
  EXPECT_EQ(image.pixel(150, 30), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(150, 305), qRgb(255, 255, 255));  // the separator
  bool yellow = false;
  // The scan starts at row 310, below the separator's rows 303 to 306, so a yellow pixel found
  // here comes from the information text.
  for (int y = 310; y < 400; ++y)
    for (int x = 0; x < 300; ++x)
      yellow |= qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) > 200 &&
                qBlue(image.pixel(x, y)) < 50;
  EXPECT_TRUE(yellow);
}

// ---- qvskin render

TEST(SkinRender, RenderedPackageMatchesTheExpectedPicture) {
  // A circle-shaped skin: white outside, one group with a pressed and hovered key.
  FixtureSkin fixture;
  fixture.map = FilledImage(40, 40, 0xffffffff);
  {
    QPainter painter(&fixture.map);
    // An outline would add pixels of the pen's colour to the map, which must hold just the colours
    // named in the description and white.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 200));
    painter.drawEllipse(QRect(0, 0, 40, 40));
    // The greys 100 and 120 are 0x64 and 0x78, the colours that tie these squares to items 1 and 2
    // below.
    painter.fillRect(QRect(10, 15, 8, 8), QColor(100, 100, 100));
    painter.fillRect(QRect(22, 15, 8, 8), QColor(120, 120, 120));
  }
  QImage background(40, 40, QImage::Format_RGB32);
  // The colour changes with x and y, so a background that is shifted or scaled fails the
  // comparison. The largest value is 39 * 6 = 234, within a byte.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) background.setPixel(x, y, qRgb(x * 6, y * 6, 90));
  fixture.background = background;
  fixture.description =
      "<xml><group id=\"dialbuttons\"><color>0xc8</color>"
      "<item id=\"1\" action=\"button\"><color>0x646464</color><x>10</x><y>15</y>"
      "<attr>hover</attr><image>default</image><himage>default</himage></item>"
      "<item id=\"2\" action=\"button\"><color>0x787878</color><x>22</x><y>15</y>"
      "<attr>hover</attr><image>default</image><himage>default</himage></item></group></xml>";
  // Four different plain colours show which member was drawn: red is expected for the pressed key
  // 1 and green for the hovered key 2, while yellow or cyan would mean a mix-up.
  fixture.members = {{"qvin_action0101.gif", GifFromImage(FilledImage(8, 8, 0xffff0000))},
                     {"qvin_hover0101.gif", GifFromImage(FilledImage(8, 8, 0xffffff00))},
                     {"qvin_action0102.gif", GifFromImage(FilledImage(8, 8, 0xff00ffff))},
                     {"qvin_hover0102.gif", GifFromImage(FilledImage(8, 8, 0xff00ff00))}};
  QTemporaryDir dir;
  const QString path = dir.filePath("round.qvz");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = fixture.Build();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  RenderOptions options;
  // One address uses the group's name and the other its number; both mean group 1.
  options.pressed = ParseElementAddress("dialbuttons:1");
  options.hover = ParseElementAddress("1:2");
  std::string error;
  const QImage rendered = RenderSkinPackage(path.toStdString(), options, error);
  ASSERT_FALSE(rendered.isNull()) << error;

  QImage expected(40, 40, QImage::Format_ARGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // White in the map lies outside the skin's shape and must come out fully transparent. The
      // mask drops the alpha byte before comparing.
      const bool inside = (fixture.map.pixel(x, y) & 0xffffff) != 0xffffff;
      QRgb colour = background.pixel(x, y);
      if (QRect(10, 15, 8, 8).contains(x, y)) colour = 0xffff0000;
      if (QRect(22, 15, 8, 8).contains(x, y)) colour = 0xff00ff00;
      expected.setPixel(x, y, inside ? colour : 0u);
    }
  // QImage comparison also looks at the format, so the rendered picture is first brought to that
  // of the expected one.
  EXPECT_EQ(rendered.convertToFormat(QImage::Format_ARGB32), expected);

  RenderOptions missing;
  // The address is well formed but names nothing in this skin, so the failure comes from rendering
  // and not from parsing.
  missing.hover = ParseElementAddress("7:7");
  EXPECT_TRUE(RenderSkinPackage(path.toStdString(), missing, error).isNull());
  EXPECT_EQ(error, "no button 7:7 in the skin");
  RenderOptions hidden;
  hidden.shownGroups = {6};
  EXPECT_TRUE(RenderSkinPackage(path.toStdString(), hidden, error).isNull());
  EXPECT_EQ(error, "no group 6 in the skin");
  EXPECT_EQ(ParseGroupAddress("accountinfo"), 6);
  EXPECT_EQ(ParseGroupAddress("1:2"), std::nullopt);
  std::ostringstream hit;
  // Point 12,18 lies in the first key, which covers columns 10 to 17 and rows 15 to 22. Point 1,1
  // below is in the white corner outside the circle.
  EXPECT_EQ(HitTestSkinPackage(path.toStdString(), 12, 18, hit), 0);
  EXPECT_EQ(hit.str(), "group 1 element 1\n");
  std::ostringstream none;
  HitTestSkinPackage(path.toStdString(), 1, 1, none);
  EXPECT_EQ(none.str(), "none\n");
}

}  // namespace
}  // namespace qv
