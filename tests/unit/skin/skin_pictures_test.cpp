// skin_pictures_test.cpp  pictures, GIF frames, animations and sliders.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QLibraryInfo>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/indexed_gif_builder.h"
#include "fixtures/zip_builder.h"
#include "skin/animation_element.h"
#include "skin/gif_frames.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"
#include "skin/skin_picture.h"
#include "skin/slider_element.h"
#include "skin/skin_tracker.h"
#include "skin_fixture.h"
#include "skin_test_support.h"

namespace qv {
namespace {

using fixtures::IndexedGifBuilder;
using fixtures::IndexedGifFrame;
using testing_support::FakeSkinWindow;
using testing_support::FilledImage;
using testing_support::GifFromImage;
using testing_support::MessageRecorder;
using testing_support::TraceFolder;

// Entries are 0xRRGGBB, and a frame's colour argument is an index into this list: 1 red, 2 green,
// 3 blue. White is absent on purpose for the drawing tests, whose canvases start white, so a white
// pixel there means nothing was drawn on it.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xff0000, 0x00ff00, 0x0000ff};

// Builds a frame of one flat colour, one palette index per byte, so the pixel count has to equal
// width times height. A delay of nullopt is kept apart from 0: such a frame is written without a
// graphic control extension.
IndexedGifFrame Frame(int left, int top, int width, int height, std::uint8_t colour,
                      std::optional<int> delay) {
  IndexedGifFrame frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<std::size_t>(width * height), colour);
  frame.delay = delay;
  return frame;
}

// A 6 x 4 screen: a red full frame, a green 2 x 2 patch at (1, 1), a blue 2 x 2 at (4, 2).
std::string ThreeFrames() {
  // The frames differ in what surrounds them: the first covers the whole screen, the second has a
  // comment block ahead of it, and the third carries no delay and touches the bottom right corner,
  // columns 4 to 5 and rows 2 to 3. Several tests rely on these exact positions and delays.
  return IndexedGifBuilder(6, 4, kPalette)
      .AddFrame(Frame(0, 0, 6, 4, 1, 10))
      .AddComment("between")
      .AddFrame(Frame(1, 1, 2, 2, 2, 25))
      .AddFrame(Frame(4, 2, 2, 2, 3, std::nullopt))
      .Build();
}

// The buffer writes straight into bytes, so bytes is declared first and outlives it. The result
// serves as well-formed image data that is not a GIF.
std::string JpegBytes() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  FilledImage(8, 8, 0xff336699).save(&buffer, "JPEG");
  return bytes.toStdString();
}

TEST(GifFrames, EachFrameBecomesASmallGifOfItsOwn) {
  const std::string gif = ThreeFrames();
  const std::optional<GifFrames> split = SplitGifFrames(gif);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->screenWidth, 6);
  EXPECT_EQ(split->screenHeight, 4);
  ASSERT_EQ(split->frames.size(), 3u);
  // 6 bytes of signature, 7 of screen descriptor and a 256-entry table of 3-byte colours: 781
  // bytes. Each split frame must repeat them unchanged, because its pixels are indexes into that
  // shared colour table.
  const std::size_t prologue = 13 + 3 * 256;
  for (const GifFrameFile& frame : split->frames) {
    EXPECT_EQ(frame.bytes.substr(0, prologue), gif.substr(0, prologue));
    // The semicolon is the GIF trailer byte. With the copied prologue in front and the trailer
    // behind, each piece is a complete file that SkinPicture can load without the others.
    EXPECT_EQ(frame.bytes.back(), ';');
    SkinPicture picture;
    EXPECT_TRUE(picture.LoadFromBytes(frame.bytes.data(), frame.bytes.size()));
  }
  EXPECT_EQ(split->frames[0].delay, 10);
  EXPECT_EQ(split->frames[1].delay, 25);
  EXPECT_EQ(split->frames[2].delay, std::nullopt);
  EXPECT_EQ(split->frames[1].left, 1);
  EXPECT_EQ(split->frames[2].top, 2);
  // The second frame starts at its graphic control extension (the comment before it
  // belongs to no frame).
  EXPECT_EQ(split->frames[1].bytes.substr(prologue, 3), std::string("\x21\xf9\x04", 3));
  // The third frame has no extension: it starts at its image descriptor.
  EXPECT_EQ(split->frames[2].bytes[prologue], '\x2c');
}

TEST(GifFrames, TruncatedOrForeignDataKeepsWhatIsWhole) {
  const std::string gif = ThreeFrames();
  // Dropping the last 12 bytes removes the trailer and the tail of the third frame. The two frames
  // before it are still whole, so the split succeeds with those instead of failing outright.
  const std::optional<GifFrames> cut = SplitGifFrames(gif.substr(0, gif.size() - 12));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->frames.size(), 2u);
  // This text is 13 bytes long, as much as a signature plus screen descriptor, so it is the wrong
  // version in the signature that gets it refused, not its length. The GIF87a header below has the
  // same length and is accepted although no frame follows, so callers must not take a returned
  // value to mean there are frames.
  EXPECT_FALSE(SplitGifFrames("GIF90a......."));
  EXPECT_FALSE(SplitGifFrames(JpegBytes()));
  EXPECT_TRUE(SplitGifFrames(std::string("GIF87a") + std::string(7, '\0')));
  for (std::size_t length = 0; length < gif.size(); length += 7)
    (void)SplitGifFrames(gif.substr(0, length));  // never reads past the data
}

class AnimationTest : public ::testing::Test {
 protected:
  std::unique_ptr<AnimationElement> Load(const std::string& member) {
    const std::string zip = fixtures::ZipBuilder().AddStored("qvin_ani0004.gif", member).Build();
    SkinPackage package;
    package.OpenBytes(zip.data(), zip.size());
    auto animation = std::make_unique<AnimationElement>(kGroupLcd, 4);
    animation->setX(2);
    animation->setY(3);
    animation->LoadImages(package, QImage());
    return animation;
  }
  QImage Draw(AnimationElement& animation) {
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SkinCanvas canvas{painter};
    animation.Draw(canvas);
    return image;
  }
};

TEST_F(AnimationTest, FramesAccumulateUpToTheCurrentOne) {
  AnimationElement animation(kGroupLcd, 4);
  const std::string gif = ThreeFrames();
  ASSERT_TRUE(animation.LoadFromData(gif.data(), gif.size()));
  EXPECT_EQ(animation.frameCount(), 3);
  EXPECT_EQ(animation.Rect(), QRect(0, 0, 6, 4));
  animation.setX(2);
  animation.setY(3);
  // SetFrame returns the delay of the frame it selects, here the 25 given to the second frame, and
  // not that of the frame it leaves.
  EXPECT_EQ(animation.SetFrame(1), 25);
  QImage image = Draw(animation);
  // Canvas positions are the element's place plus the frame's own offset plus the pixel. Frame 1
  // at (1, 1) in an element at (2, 3) starts at (3, 4), and frame 2 at (4, 2) starts at (6, 5).
  EXPECT_EQ(image.pixel(2, 3), qRgb(255, 0, 0));  // frame 0 under frame 1
  EXPECT_EQ(image.pixel(3, 4), qRgb(0, 255, 0));  // frame 1 at (1, 1)
  EXPECT_EQ(image.pixel(6, 5), qRgb(255, 0, 0));  // frame 2 not yet
  EXPECT_EQ(image.pixel(1, 3), qRgb(255, 255, 255));
  // The third frame has no delay of its own, which the element reports as 0. That differs from
  // kOutOfRange, the answer to a bad index.
  EXPECT_EQ(animation.SetFrame(2), 0);
  image = Draw(animation);
  EXPECT_EQ(image.pixel(6, 5), qRgb(0, 0, 255));
  // Three frames give the indexes 0 to 2. A refused index leaves the current frame as it was,
  // which the last check confirms.
  EXPECT_EQ(animation.SetFrame(5), AnimationElement::kOutOfRange);
  EXPECT_EQ(animation.SetFrame(-1), AnimationElement::kOutOfRange);
  EXPECT_EQ(animation.currentFrame(), 2);
}

// A GIF with a single frame counts as zero animation frames, so even SetFrame(0) is out of range
// and its delay of 5 plays no part. Code that needs to know whether there is something to draw
// must ask loaded() or hasStill(), not frameCount().
TEST_F(AnimationTest, OneFrameIsAStillPicture) {
  const auto owned = Load(IndexedGifBuilder(6, 4, kPalette).AddFrame(Frame(0, 0, 6, 4, 3, 5)).Build());
  AnimationElement& animation = *owned;
  EXPECT_TRUE(animation.loaded());
  EXPECT_TRUE(animation.hasStill());
  EXPECT_EQ(animation.frameCount(), 0);
  EXPECT_EQ(animation.SetFrame(0), AnimationElement::kOutOfRange);
  EXPECT_EQ(Draw(animation).pixel(4, 4), qRgb(0, 0, 255));
}

TEST_F(AnimationTest, JpegUnderAnAnimationNameLoadsNothing) {
  const auto owned = Load(JpegBytes());
  AnimationElement& animation = *owned;
  EXPECT_FALSE(animation.loaded());
  // Drawing an element that loaded nothing must be harmless and leave the canvas white. ASSERT
  // stops at the first wrong pixel instead of reporting up to 120 of them.
  const QImage image = Draw(animation);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(AnimationTest, ImageUrlMarksTheElementFedFromOutside) {
  AnimationElement animation(kGroupAd, 0);
  animation.SetImage(kImageUrl, "banner.gif");
  EXPECT_TRUE(animation.fedFromOutside());
  EXPECT_EQ(animation.source(), "banner.gif");
  // Both LoadImages calls get the same empty package. The first finds nothing, and the second
  // yields three frames, which can only come from the bytes handed over by SetExternalData in
  // between.
  SkinPackage empty;
  animation.LoadImages(empty, QImage());
  EXPECT_FALSE(animation.loaded());
  animation.SetExternalData(ThreeFrames());
  animation.LoadImages(empty, QImage());
  EXPECT_EQ(animation.frameCount(), 3);
}

// ---- pictures

std::string BmpFile(int width, int height, std::uint16_t planes) {
  // 24 bits per pixel, bottom-up; the top-left pixel magenta, the rest blue.
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string out = "BM";
  // BMP fields are little-endian, so the lowest byte goes out first whatever the host's byte
  // order.
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
  };
  // The pixels start after 54 bytes, a 14-byte file header and a 40-byte info header. For 4 x 3
  // pixels the stride is 12 and the file size 54 + 36 = 90.
  put32(static_cast<std::uint32_t>(54 + stride * height));
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));
  put16(planes);
  put16(24);
  // Six zero fields fill the info header up to its 40 bytes; the first of them marks the pixels as
  // uncompressed.
  for (int i = 0; i < 6; ++i) put32(0);
  // A positive height means the bottom row is stored first, so the loop runs backwards and the
  // marked corner, row 0, lands in the last row written.
  for (int row = height - 1; row >= 0; --row) {
    std::string line;
    for (int x = 0; x < width; ++x) {
      const bool corner = row == 0 && x == 0;
      // Pixels are stored blue, green, red. The explicit length of 3 is needed because the zero
      // bytes would otherwise end the string early.
      line += corner ? std::string("\xff\x00\xff", 3) : std::string("\xff\x00\x00", 3);
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16, while
    // 4 pixels take 12 and need no padding.
    line.resize(static_cast<std::size_t>(stride), '\0');
    out += line;
  }
  return out;
}

TEST(SkinPicture, RefusedBitmapLoadsThroughTheFallbackWithItsCornerTransparent) {
  TraceFolder trace;
  // Qt's reader refuses a plane count other than 1; the bits themselves are sound.
  const std::string bmp = BmpFile(4, 3, 0);
  SkinPicture picture;
  ASSERT_TRUE(picture.LoadFromBytes(bmp.data(), bmp.size()));
  EXPECT_TRUE(picture.HasBitmapOnly());
  EXPECT_EQ(picture.width(), 4);
  EXPECT_EQ(picture.height(), 3);
  // Only the first failure is traced, since the fallback then succeeds. When that fails as well, a
  // second line follows, as the test for undecodable bytes shows.
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"fail to load IPicture2 0x800a01e1"});
  QImage target(6, 5, QImage::Format_RGB32);
  target.fill(Qt::white);
  QPainter painter(&target);
  // The rectangle asks for 100 x 100, but a picture held only as a bitmap is not stretched. It
  // covers columns 1 to 4 and rows 1 to 3, so (4, 3) is its last pixel and (5, 4) lies outside.
  EXPECT_TRUE(picture.Draw(painter, QRect(1, 1, 100, 100)));  // own size, at the corner
  painter.end();
  EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));  // the corner colour is transparent
  EXPECT_EQ(target.pixel(2, 1), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(4, 3), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(5, 4), qRgb(255, 255, 255));
  // A sound bitmap decodes normally, nothing transparent.
  const std::string sound = BmpFile(4, 3, 1);
  SkinPicture normal;
  ASSERT_TRUE(normal.LoadFromBytes(sound.data(), sound.size()));
  EXPECT_TRUE(normal.HasPicture());
}

TEST(SkinPicture, UndecodableBytesFailWithTheirTraceLines) {
  TraceFolder trace;
  SkinPicture picture;
  EXPECT_FALSE(picture.LoadFromBytes("not an image", 12));
  EXPECT_TRUE(picture.IsEmpty());
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"fail to load IPicture2 0x800a01e1",
                                                          "LoadPictureData Failed"}));
}

// A picture of few colours is kept a byte a pixel: drawn plain or stretched, it shows the
// same pixels as the decoded picture itself, colours one step apart included; one of more
// colours, or with transparency, the same.
TEST(SkinPicture, DrawsTheDecodedPixelsWhateverItKeeps) {
  struct Case {
    const char* what;
    int colours;
    bool clearCorner;
  };
  for (const Case c : {Case{"two", 2, false}, Case{"256", 256, false}, Case{"300", 300, false},
                       Case{"clear corner", 3, true}}) {
    QImage source(20, 18, QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x)
        source.setPixel(x, y, 0xff000000u | (0x405060u + static_cast<unsigned>((y * 20 + x) % c.colours)));
    if (c.clearCorner) source.setPixel(0, 0, 0x00000000);
    // A GIF holds 256 colours at most; a PNG holds them all.
    QByteArray bytes;
    if (c.colours > 256) {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      ASSERT_TRUE(source.save(&buffer, "PNG")) << c.what;
    } else {
      const std::string gif = GifFromImage(source);
      bytes = QByteArray(gif.data(), static_cast<qsizetype>(gif.size()));
    }
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(bytes)) << c.what;
    SkinPicture picture;
    ASSERT_TRUE(picture.LoadFromBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()))) << c.what;
    for (const QRect rect : {QRect(3, 2, 20, 18), QRect(1, 1, 37, 29)}) {
      QImage expected(45, 40, QImage::Format_RGB32);
      expected.fill(Qt::white);
      QImage drawn = expected;
      {
        QPainter painter(&expected);
        painter.drawImage(rect, decoded);
      }
      {
        QPainter painter(&drawn);
        ASSERT_TRUE(picture.Draw(painter, rect)) << c.what;
      }
      EXPECT_EQ(drawn, expected) << c.what << " in " << rect.width() << "x" << rect.height();
    }
  }
}

TEST(SkinPicture, GifTransparencyStaysTransparentWhenStretched) {
  QImage source = FilledImage(4, 4, 0xffff0000);
  source.setPixel(0, 0, 0x00000000);
  const std::string gif = GifFromImage(source);
  SkinPicture picture;
  ASSERT_TRUE(picture.LoadFromBytes(gif.data(), gif.size()));
  EXPECT_EQ(picture.width(), 4);
  QImage target(8, 8, QImage::Format_RGB32);
  target.fill(Qt::white);
  QPainter painter(&target);
  // Doubling the size turns the one transparent source pixel into the target block from (0, 0) to
  // (1, 1), and both of its ends must stay white.
  picture.Draw(painter, QRect(0, 0, 8, 8));
  painter.end();
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(7, 7), qRgb(255, 0, 0));
  // MulDiv rounds to the nearest integer. 105 * 2540 / 96 is 2778.125, giving 2778; on the way
  // back 2778 * 96 / 2540 is about 104.995, which truncation would turn into 104.
  EXPECT_EQ(MulDiv(105, 2540, 96), 2778);
  EXPECT_EQ(MulDiv(2778, 96, 2540), 105);
}

TEST(SkinPicture, DamagedBitmapsAndGifsNeverReadOutsideTheirData) {
  // Run under the sanitizers this proves the bounds; without them it proves no crash.
  const std::string bmp = BmpFile(5, 3, 0);
  // Damage starts at byte 14 because the decoder is given the data from the info header on and
  // does not see the file header. A width of 5 brings row padding into play as well.
  for (std::size_t at = 14; at < bmp.size(); ++at)
    for (unsigned char value : {0x00, 0x7f, 0xff}) {
      std::string damaged = bmp;
      damaged[at] = static_cast<char>(value);
      const QImage image = DecodeDeviceIndependentBitmap(damaged.data() + 14, damaged.size() - 14);
      if (!image.isNull()) {
        // A damaged header can claim a huge size, so any image that is accepted must still have a
        // bounded pixel count.
        EXPECT_LE(image.width() * image.height(), 1 << 28);
      }
    }
  // One byte short of the 40-byte info header, so there is not even a complete header to read.
  EXPECT_TRUE(DecodeDeviceIndependentBitmap(bmp.data() + 14, 39).isNull());
  const std::string gif = ThreeFrames();
  // The 6 signature bytes stay intact, otherwise the splitter would refuse the data before
  // reaching the parts under test. XOR with a nonzero value changes the byte at every position,
  // whatever it held.
  for (std::size_t at = 6; at < gif.size(); ++at) {
    std::string damaged = gif;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
    const std::optional<GifFrames> split = SplitGifFrames(damaged);
    if (!split) continue;
    for (const GifFrameFile& frame : split->frames) {
      // A piece is cut from the input, so it may not outgrow it; the extra byte leaves room for a
      // closing trailer.
      EXPECT_LE(frame.bytes.size(), damaged.size() + 1);
    }
  }
}

// The image-format plug-ins mapped into this process now, by file name.
std::vector<std::string> MappedImagePlugins() {
  std::ifstream maps("/proc/self/maps");
  std::vector<std::string> plugins;
  for (std::string line; std::getline(maps, line);) {
    // A library is usually mapped in several segments, each with its own line, hence the duplicate
    // check below. The 14 is the length of the searched text, so only the file name is kept.
    const std::size_t at = line.find("/imageformats/");
    if (at == std::string::npos) continue;
    const std::string name = line.substr(at + 14);
    if (std::find(plugins.begin(), plugins.end(), name) == plugins.end()) plugins.push_back(name);
  }
  return plugins;
}

// The image plug-ins Qt may load to find the GIF one: its plug-in folder's entries in
// directory order, up to that one (named-format look-ups walk them in that order).
std::vector<std::string> PluginsUpToGif() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats";
  std::vector<std::string> names;
  // Unsorted matters here: sorting by name would put other plug-ins ahead of the GIF one than a
  // walk in directory order does. If libqgif.so is not in the folder, the list holds all its
  // files.
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Unsorted)) {
    names.push_back(name.toStdString());
    if (name == "libqgif.so") break;
  }
  return names;
}

// Loads GIF pictures, as skins carry, and ends the process: 0 when they loaded and no
// image plug-in past the GIF one got mapped. (The fixture is built by hand: Qt's own
// writers ask the plug-ins in turn too.)
[[noreturn]] void LoadSkinFormatsAndExit() {
  const std::string gif = GifFromImage(FilledImage(4, 4, 0xffff0000));
  bool sound = true;
  for (int i = 0; i < 2; ++i) {
    SkinPicture picture;
    // The earlier result comes last in the condition so that a failed first round does not skip
    // the second load.
    sound = picture.LoadFromBytes(gif.data(), gif.size()) && picture.HasPicture() && sound;
  }
  const std::vector<std::string> allowed = PluginsUpToGif();
  for (const std::string& plugin : MappedImagePlugins()) {
    if (std::find(allowed.begin(), allowed.end(), plugin) != allowed.end()) continue;
    std::fprintf(stderr, "also loaded: %s\n", plugin.c_str());
    sound = false;
  }
  std::fflush(stderr);
  // _Exit ends the process without running destructors or exit handlers, so only the checks above
  // decide the exit code. It need not flush open streams, which is why stderr is flushed first.
  std::_Exit(sound ? 0 : 1);
}

// A skin's GIF pictures load their own decoder, not every installed image plug-in: each
// costs start-up time and memory. Run in a fresh process of its own, so
// that what other tests loaded does not count.
TEST(SkinPictureDeathTest, GifPicturesLeaveTheOtherImagePluginsUnloaded) {
  // The threadsafe style starts the test binary afresh for the child. A plain fork would inherit
  // the plug-ins already mapped by earlier tests and report them as loaded here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoadSkinFormatsAndExit(), testing::ExitedWithCode(0), "");
}

// ---- sliders

std::unique_ptr<SliderElement> LoadedSlider(bool vertical, int thumb, int track) {
  // thumb and track are lengths along the direction of movement; the other side is fixed at 10.
  // The slider can therefore travel track minus thumb pixels.
  const QSize thumbSize = vertical ? QSize(10, thumb) : QSize(thumb, 10);
  const QSize trackSize = vertical ? QSize(10, track) : QSize(track, 10);
  const std::string zip =
      fixtures::ZipBuilder()
          .AddStored("qvin_action0401.gif", GifFromImage(FilledImage(thumbSize.width(), thumbSize.height(), 0xff00ff00)))
          .AddStored("qvin_trackspk.gif", GifFromImage(FilledImage(trackSize.width(), trackSize.height(), 0xff0000ff)))
          .Build();
  SkinPackage package;
  package.OpenBytes(zip.data(), zip.size());
  auto slider = std::make_unique<SliderElement>(kGroupMedia, 1);
  slider->setX(10);
  slider->setY(20);
  slider->setAttr(vertical ? kAttrVertical : kAttrHorizontal);
  slider->LoadImages(package, QImage());
  return slider;
}

TEST(SliderElement, VerticalMaximumIsAtTheTop) {
  const auto owned = LoadedSlider(true, 10, 60);
  SliderElement& slider = *owned;
  EXPECT_EQ(slider.Rect(), QRect(10, 20, 10, 10));
  EXPECT_EQ(slider.trackRect(), QRect(10, 20, 10, 60));
  // A 60 pixel track less the 10 pixel thumb. Offsets count from the top, so the value falls as
  // the offset grows.
  EXPECT_EQ(slider.travel(), 50);
  slider.SetValue(65535);
  EXPECT_EQ(slider.offset(), 0);
  EXPECT_EQ(slider.GetValue(), 65535);
  slider.SetValue(0);
  EXPECT_EQ(slider.offset(), 50);
  EXPECT_EQ(slider.GetValue(), 0);
  slider.SetValue(70000);  // ignored
  EXPECT_EQ(slider.offset(), 50);
  // (65535 - 32768) * 50 / 65535 is just under 25 and is cut to 24. Reading back gives 65535 -
  // 31456 = 34079, not 32768: the value is derived from the pixel offset, so a level between the
  // ends can shift.
  slider.SetValue(32768);
  EXPECT_EQ(slider.offset(), 24);
  EXPECT_EQ(slider.GetValue(), 65535 - 65535 * 24 / 50);
}

TEST(SliderElement, HorizontalDragStopsAtTheEndAndReportsOnRelease) {
  FakeSkinWindow window;
  MessageRecorder recorder;
  const auto owned = LoadedSlider(false, 10, 110);
  SliderElement& slider = *owned;
  SkinMap map;
  // The thumb starts at x = 10, so a press at 15 grabs it 5 pixels in. That grip is kept during
  // the drag: the pointer at 60 gives offset 60 - 5 - 10 = 45.
  slider.OnLButtonDown(map, 15, 25);
  ASSERT_NE(ActiveSkinTracker(), nullptr);
  ActiveSkinTracker()->OnMouseMove(map, 60, 25);
  EXPECT_EQ(slider.offset(), 60 - 5 - 10);
  EXPECT_GE(window.invalidatedAll, 1);
  // Far beyond the track, the offset stops at the travel of 110 - 10 = 100. The release below is
  // also outside the slider, yet it reaches the slider through the active tracker.
  ActiveSkinTracker()->OnMouseMove(map, 500, 25);
  EXPECT_EQ(slider.offset(), 100);
  ActiveSkinTracker()->OnLButtonUp(map, 600, 40);
  FinishSkinTracking();
  EXPECT_EQ(slider.GetValue(), 65535);
  const auto released = recorder.Only(kSliderReleased);
  // Two moves and one release must produce a single message of this kind, whose lParam matches the
  // slider's element number, 1.
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].lParam, 1);
  // Puts the thumb back at the left end, so that the second press at 15 again lands 5 pixels
  // inside it.
  slider.SetValue(0);
  slider.OnLButtonDown(map, 15, 25);
  ActiveSkinTracker()->OnLButtonUp(map, -50, 25);
  FinishSkinTracking();
  EXPECT_EQ(slider.GetValue(), 0);
}

TEST(SliderElement, NoTravelNeverDividesByZero) {
  const auto owned = LoadedSlider(false, 40, 40);
  SliderElement& slider = *owned;
  // Thumb and track are equally long, so there is no distance to divide by. The offset stays 0
  // whatever is set, and the value reads as the fixed maximum, not the 1000 just given.
  EXPECT_EQ(slider.travel(), 0);
  slider.SetValue(1000);
  EXPECT_EQ(slider.offset(), 0);
  EXPECT_EQ(slider.GetValue(), 65535);
}

TEST(MediaGroup, LevelsGoToTheSlidersAndAMissingSliderIsSkipped) {
  MediaGroup media;
  media.AddElement(LoadedSlider(true, 10, 60));  // element 1, the speaker
  // The maximum is used because it survives the round trip through pixels exactly: offset 0 reads
  // back as 65535. No microphone slider was added, so its level is dropped and reads back as
  // nullopt, not as 0.
  media.SetSpeakerLevel(65535);
  media.SetMicrophoneLevel(100);
  EXPECT_EQ(media.SpeakerLevel(), 65535);
  EXPECT_EQ(media.MicrophoneLevel(), std::nullopt);
}

}  // namespace
}  // namespace qv
