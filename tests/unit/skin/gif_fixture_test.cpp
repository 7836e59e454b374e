// gif_fixture_test.cpp  the shared GIF builder makes files Qt's decoder reads frame by frame.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "fixtures/gif_builder.h"

namespace qv {
namespace {

using fixtures::GifBuilder;

// Builds GIF files in memory with the shared builder and reads them back through Qt, frame by
// frame with QImageReader and in one go with QImage. The two tests check size, colour, delay and
// frame order of what the decoder returns.
TEST(GifFixture, FramesDecodeWithTheirDelaysAndColours) {
  const std::string gif = GifBuilder(5, 3)
                              .Loop()
                              .AddFrame(10, fixtures::kGifRed)
                              .AddFrame(25, fixtures::kGifGreen)
                              .AddFrame(7, fixtures::kGifBlue)
                              .Build();
  QByteArray bytes(gif.data(), static_cast<qsizetype>(gif.size()));
  // QBuffer works on the byte array it is given and does not copy it, so bytes has to outlive both
  // the buffer and the reader. The reader opens the device itself.
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "gif");
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  EXPECT_EQ(reader.imageCount(), 3);

  const QRgb expected[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  // GIF delays count hundredths of a second and nextImageDelay returns milliseconds, so 10, 25 and
  // 7 become 100, 250 and 70.
  const int delays[] = {100, 250, 70};
  for (int frame = 0; frame < 3; ++frame) {
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << frame << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(5, 3));
    // The mask drops the alpha byte. This pixel and (4,2) are opposite corners of the 5x3 frame.
    EXPECT_EQ(image.pixel(0, 0) & 0xffffff, expected[frame] & 0xffffff) << frame;
    EXPECT_EQ(image.pixel(4, 2) & 0xffffff, expected[frame] & 0xffffff) << frame;
    EXPECT_EQ(reader.nextImageDelay(), delays[frame]) << frame;  // of the frame just read
  }
}

TEST(GifFixture, SingleFrameLoadsAsAnImage) {
  // A width of 300 does not fit in one byte, and reading pixel (299,1) shows that the columns past
  // 255 were decoded too.
  const std::string gif = GifBuilder(300, 2).AddFrame(0, fixtures::kGifBlue).Build();
  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(gif.data()),
                                 static_cast<int>(gif.size())));
  EXPECT_EQ(image.size(), QSize(300, 2));
  EXPECT_EQ(image.pixel(299, 1) & 0xffffff, qRgb(0, 0, 255) & 0xffffff);
}

}  // namespace
}  // namespace qv
