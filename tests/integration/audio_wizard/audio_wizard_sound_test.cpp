// The audio tuning wizard on a real X server with the staged wave-audio library, against a
// PulseAudio server of its own (with_sound_server.sh): the device page lists the server's
// devices, the level bar rises with the 440 Hz source, "Start Test" and "Play back" reach
// the null sink. With QV_WIZARD_SHOT_DIR set, each page is saved there as a PNG.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/string_table.h"
#include "dialogs/audio_wizard_dialog.h"
#include "dialogs/audio_wizard_pages.h"
#include "dialogs/audio_wizard_voice_check.h"
#include "dialogs/audio_wizard_widgets.h"
#include "settings/credential_protection.h"
#include "settings/profile.h"
#include "settings/profile_store.h"

namespace qv {
namespace {

// QApplication keeps references to argc and argv, so all three are static and live as long as it
// does. A process may hold one application object, hence the shared instance made on the first
// call.
QApplication& App() {
  static int argc = 1;
  static char name[] = "audio_wizard_integration_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Returns the standard output of pactl's short list, one entry a line. An empty string means an
// empty list, and is also what a failed popen gives.
std::string Pactl(const std::string& what) {
  std::string text;
  if (std::FILE* pipe = ::popen(("pactl list short " + what).c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) text += line;
    ::pclose(pipe);
  }
  return text;
}

class AudioWizardSound : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run through with_sound_server.sh";
    ASSERT_TRUE(QFile::exists("sound/call.wav")) << "run in the staged program folder";
    const std::string home = std::getenv("QV_TEST_HOME") ? std::getenv("QV_TEST_HOME") : ".";
    // The store has to exist before the profile built on it, and both are declared in that order
    // so the profile is destroyed first.
    store = std::make_unique<ProfileStore>(home + "/machine", home + "/user");
    profile = std::make_unique<Profile>(*store, protection);
    profile->SetLangId("0409");
    parts.profile = profile.get();
    wave = CreateWaveCtrl(nullptr, 1);
    ASSERT_TRUE(wave) << "libqvuswav.so.1 beside the program";
    wizard = std::make_unique<AudioWizard>(nullptr, parts, *wave);
    wizard->show();
    Pump(100);
  }

  void TearDown() override {
    // The wizard was built on *wave, so it goes first. A test may have reset both already;
    // resetting an empty pointer does nothing.
    wizard.reset();
    wave.reset();
  }

  // Each round handles the pending events and returns at once when there are none, so the count
  // limits work and is no waiting time.
  static void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // Sleeps 10 ms a round for up to 1000 rounds, so it gives up after ten seconds at the earliest.
  // The condition is asked once more at the end, so it must stay true once met and bear being
  // called repeatedly.
  template <typename F>
  static bool PumpUntil(F done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(10);
    }
    return done();
  }

  template <typename T>
  T* Control(int id) {
    // Controls carry their number as object name. The search covers the current page, so go to the
    // page first; a wrong number or type gives null.
    return wizard->currentPage()->findChild<T*>(QString::number(id));
  }

  static int IndexHolding(QComboBox* list, const QString& part) {
    for (int i = 0; i < list->count(); ++i) {
      if (list->itemText(i).contains(part)) return i;
    }
    // Passed on to setCurrentIndex, -1 leaves the list with nothing selected.
    return -1;
  }

  void Shot(const char* name) {
    const char* folder = std::getenv("QV_WIZARD_SHOT_DIR");
    if (!folder) return;
    // Lets outstanding layout and paint events run, so the picture shows the page's present state.
    Pump(20);
    wizard->grab().save(QDir(folder).filePath(QString(name) + ".png"));
  }

  // Device page with the null sink for playback and `source` for recording.
  void ChooseDevices(const QString& source) {
    // Expects to start on the welcome page, so that one step leads to the device page.
    wizard->next();
    auto* play = Control<QComboBox>(DevicePage::kPlayList);
    auto* record = Control<QComboBox>(DevicePage::kRecordList);
    ASSERT_NE(play, nullptr);
    play->setCurrentIndex(IndexHolding(play, "QvNullSink"));
    record->setCurrentIndex(IndexHolding(record, source));
    Shot("2-devices");
    // If the device page refuses the choice, the wizard stays on it and the check below prints
    // that page's message.
    wizard->next();
    ASSERT_EQ(wizard->currentId(), AudioWizard::kPlayback)
        << Control<QLabel>(DevicePage::kMessage)->text().toStdString();
  }

  CredentialProtection protection = CredentialProtection::Unavailable();
  std::unique_ptr<ProfileStore> store;
  std::unique_ptr<Profile> profile;
  AudioWizardParts parts;
  WaveCtrlPointer wave{nullptr, {}};
  std::unique_ptr<AudioWizard> wizard;
};

TEST_F(AudioWizardSound, ListsTheServersDevicesAndAcceptsTheNullSinkWithTheSineSource) {
  Shot("1-welcome");
  wizard->next();
  auto* play = Control<QComboBox>(DevicePage::kPlayList);
  auto* record = Control<QComboBox>(DevicePage::kRecordList);
  ASSERT_NE(play, nullptr);
  ASSERT_GE(play->count(), 1);
  EXPECT_EQ(play->itemText(0), "PulseAudio: QvNullSink");
  // The item data is the device number. The same 200 comes back as playDevice and, after Finish,
  // in the profile.
  EXPECT_EQ(play->itemData(0).toUInt(), 200u);
  EXPECT_GE(IndexHolding(record, "QvNullSource"), 0);
  EXPECT_GE(IndexHolding(record, "Sine source"), 0);
  EXPECT_TRUE(Control<QLabel>(DevicePage::kMessage)->text().isEmpty());
  // Back to the welcome page, where ChooseDevices expects to begin.
  wizard->back();
  ChooseDevices("Sine source");
  EXPECT_EQ(wizard->data().playDevice, 200u);
}

TEST_F(AudioWizardSound, StartTestReachesTheSoundServerAndStopTestEndsIt) {
  ChooseDevices("Sine source");
  auto* button = Control<QPushButton>(PlaybackPage::kTestButton);
  // The sink has to be idle first, or a stream found later would prove nothing.
  ASSERT_EQ(Pactl("sink-inputs"), "");
  button->click();
  EXPECT_EQ(button->text().toStdString(), LoadString(125));
  Shot("3-playback");
  // The server lists the new stream some time after the click, so this polls.
  EXPECT_TRUE(PumpUntil([] { return !Pactl("sink-inputs").empty(); }))
      << "no stream reached the null sink";
  button->click();
  EXPECT_FALSE(TestPlayingFlag());
  wizard.reset();
  wave.reset();  // the library releases its stream with the devices
  EXPECT_TRUE(PumpUntil([] { return Pactl("sink-inputs").empty(); }));
}

TEST_F(AudioWizardSound, LevelBarRisesWithTheToneAndPlayBackPlaysTheClip) {
  ChooseDevices("Sine source");
  wizard->next();
  ASSERT_EQ(wizard->currentId(), AudioWizard::kRecording);
  auto* bar = Control<LevelBar>(RecordingPage::kLevel);
  ASSERT_NE(bar, nullptr);
  // The level follows recorded sound that arrives while events are served, so it needs time to
  // climb.
  EXPECT_TRUE(PumpUntil([&] { return bar->level() > 64; })) << "level " << bar->level();
  Shot("4-recording");

  auto* page = static_cast<RecordingPage*>(wizard->currentPage());
  auto* playBack = page->findChild<QPushButton*>(RecordingPage::kPlayBackName);
  const std::string clip = page->voiceCheck().file();
  playBack->click();
  // The button is disabled for as long as the clip plays; its return to enabled is the sign of the
  // end awaited next.
  ASSERT_FALSE(playBack->isEnabled());
  EXPECT_TRUE(PumpUntil([&] { return playBack->isEnabled(); })) << "the clip never ended";
  // Can be checked after the clip has ended because the library keeps its stream until the devices
  // are released.
  EXPECT_TRUE(PumpUntil([] { return !Pactl("sink-inputs").empty(); }))
      << "the clip did not reach the null sink";
  QFile file(QString::fromStdString(clip));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << clip;
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("RIFF"));
  // Three seconds of 16-bit mono at 16 kHz (the tone's rate), however the server bunched
  // its input, plus what the UI thread took to end the clip.
  EXPECT_GT(bytes.size(), 44 + 2 * 16000 * 25 / 10);
  EXPECT_LT(bytes.size(), 44 + 2 * 16000 * 38 / 10);

  wizard->next();
  Shot("5-complete");
  // Finish is what stores the chosen playback device in the profile.
  wizard->button(QWizard::FinishButton)->click();
  EXPECT_EQ(profile->GetWavoutDevId(), 200);
}

}  // namespace
}  // namespace qv
