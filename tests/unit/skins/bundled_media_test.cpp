// bundled_media_test.cpp  the program's sounds and the wizards' pictures in the staged tree.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <string>

#include "bundled_package.h"

namespace qv {
namespace {

using testing_support::StagePath;

std::string ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// Works from the highest byte down, so the bytes 10 00 read as 0x0010, or 16. The cast to unsigned
// char keeps bytes of 0x80 and above from being sign-extended into the result. The caller must
// ensure that all the bytes lie inside the string.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
  return v;
}

struct Sound {
  const char* file;
  double minSeconds;
  double maxSeconds;
};

class BundledSoundTest : public ::testing::TestWithParam<Sound> {};

// Plain 16-bit PCM that any wave player takes, long enough to hear, never clipped or silent.
TEST_P(BundledSoundTest, IsAudiblePcmWave) {
  const std::string wav = ReadAll(StagePath(std::string("sound/") + GetParam().file));
  // 44 bytes is 12 of RIFF header, 24 of format chunk and 8 of data chunk header; the fixed
  // offsets read below depend on it.
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(Le(wav, 20, 2), 1u);   // PCM
  const std::uint32_t channels = Le(wav, 22, 2), rate = Le(wav, 24, 4), bits = Le(wav, 34, 2);
  EXPECT_EQ(channels, 1u);
  EXPECT_EQ(bits, 16u);
  EXPECT_GE(rate, 8000u);
  // A 16-byte format chunk gives 36, an 18-byte one 38.
  const std::size_t fmtEnd = 20 + Le(wav, 16, 4);
  ASSERT_EQ(wav.substr(fmtEnd, 4), "data");
  const std::uint32_t dataBytes = Le(wav, fmtEnd + 4, 4);
  // Exact equality makes the samples the last thing in the file, so the peak loop reads nothing
  // else.
  ASSERT_EQ(fmtEnd + 8 + dataBytes, wav.size());
  // Two bytes per mono sample: 16000 bytes at 8000 Hz last 1.0 second.
  const double seconds = dataBytes / 2.0 / rate;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
  int peak = 0;
  // The int16 cast restores the sign, and widening before abs turns -32768 into 32768, which then
  // fails the upper limit.
  for (std::size_t i = fmtEnd + 8; i + 1 < wav.size(); i += 2)
    peak = std::max(peak, std::abs(int(std::int16_t(Le(wav, i, 2)))));
  EXPECT_GT(peak, 32767 / 4);
  EXPECT_LT(peak, 32767);
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledSoundTest,
                         ::testing::Values(Sound{"call.wav", 1.0, 6.0}, Sound{"busy.wav", 1.0, 6.0},
                                           Sound{"ringback.wav", 1.0, 6.0},
                                           Sound{"thankyou.wav", 0.4, 3.0}),
                         [](const auto& info) {
                           // Test names may not contain a dot, so "call.wav" becomes "call".
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST(BundledWizardPictures, FillTheWizardsLeftStrip) {
  for (const char* name : {"image/wizard_audio.jpg", "image/wizard_network.jpg"}) {
    SCOPED_TRACE(name);
    const QImage picture(QString::fromStdString(StagePath(name)));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(164, 314));
  }
}

}  // namespace
}  // namespace qv
