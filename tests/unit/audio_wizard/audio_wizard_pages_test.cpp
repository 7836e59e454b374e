// The wizard's pages offscreen over a scripted CWaveCtrl: walking through the pages, the
// device page's lists and refusals, the playback test button, the recording page's level
// bar and messages, and what Finish and Cancel leave in the profile.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QThread>

#include "base/string_table.h"
#include "dialogs/audio_wizard_dialog.h"
#include "dialogs/audio_wizard_pages.h"
#include "dialogs/audio_wizard_voice_check.h"
#include "dialogs/audio_wizard_widgets.h"
#include "fixtures/trace_folder.h"
#include "platform/window_messages.h"
#include "qt_application_environment.h"
#include "scripted_wave.h"
#include "settings/credential_protection.h"
#include "settings/profile.h"
#include "settings/profile_store.h"
#include "unit/dialogs/dialog_accessibility.h"

namespace qv {
namespace {

using testing_support::ScriptedWave;
using testing_support::TraceFolder;

// Holds what a wizard needs. A test changes the wave, profile or parts first and then calls Open
// or WalkTo, since the wizard reads them when it is built or when a page is shown.
class AudioWizardPages : public ::testing::Test {
 protected:

  void SetUp() override {
    wave.play = {{200, "PulseAudio: Sink"}, {0, "ALSA: Card"}, {1, "ALSA: Other"}};
    wave.record = {{200, "PulseAudio: Source"}, {0, "ALSA: Mic"}, {100, "USB: Handset"}};
    // None of these stored values matches a listed device or a real choice, so a value written by
    // mistake shows up in Values(), and the device page opens with nothing selected.
    profile.SetWavoutDevId(55);
    profile.SetWavinDevId(66);
    profile.SetUseEventDevice(7);
    profile.SetEventDevice("untouched");
    parts.profile = &profile;
  }

  // A second call in one test replaces the wizard. The new one is built before the old one is
  // destroyed, and both use the same wave and profile.
  AudioWizard& Open() {
    wizard = std::make_unique<AudioWizard>(nullptr, parts, wave);
    wizard->show();
    return *wizard;
  }

  template <typename T>
  T* Control(int id) {
    // Controls are named after their number, and the search covers the current page only. Walk to
    // the right page first: a number that is not on it gives a null pointer.
    T* control = wizard->currentPage()->findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
  }

  // The device id is the item's data, so tests choose by id whatever the position. An id that is
  // not listed gives index -1, which clears the selection.
  void Choose(int list, std::uint32_t id) {
    auto* combo = Control<QComboBox>(list);
    combo->setCurrentIndex(combo->findData(id));
  }

  // Pumps posted messages until `done` holds (the level thread posts them).
  template <typename F>
  bool PumpUntil(F done) {
    // Gives up after 2000 rounds. Each sleeps 5 ms, so a condition that never holds takes at least
    // ten seconds to fail, and one that already holds returns at once.
    for (int i = 0; i < 2000 && !done(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(5);
    }
    return done();
  }

  // Through the device page with cards 1 and 0, to the page `id`.
  void WalkTo(int id) {
    // The device page accepts cards 1 and 0 as long as the wave's checkAnswer stays 1. If Next
    // were refused there, the loop below would never reach its page.
    Open();
    wizard->next();
    Choose(DevicePage::kPlayList, 1);
    Choose(DevicePage::kRecordList, 0);
    while (wizard->currentId() < id) wizard->next();
    // A failed assertion here leaves this helper but not the calling test, which goes on with its
    // next line.
    ASSERT_EQ(wizard->currentId(), id);
  }

  // Puts the four stored values into one string: playback id, recording id, handset use and
  // handset name. "55 66 7 untouched" is the state from SetUp; "1 0 0 " ends with a blank because
  // the name is empty.
  std::string Values() {
    std::string name;
    profile.GetEventDevice(name);
    return std::to_string(profile.GetWavoutDevId()) + " " + std::to_string(profile.GetWavinDevId()) +
           " " + std::to_string(profile.GetUseEventDevice()) + " " + name;
  }

  TraceFolder folder;
  ProfileStore store{folder.path() + "/machine", folder.path() + "/user"};
  CredentialProtection protection = CredentialProtection::Unavailable();
  Profile profile{store, protection};
  ScriptedWave wave;
  AudioWizardParts parts;
  // Declared last so that it is destroyed first, while the wave, the profile and the parts it was
  // given still exist.
  std::unique_ptr<AudioWizard> wizard;
};

TEST_F(AudioWizardPages, PagesCarryTheirTitlesButtonsAndPicture) {
  // A picture file that cannot be found must not cost the pages their picture strip, which is
  // looked up on every page below.
  parts.pictureFile = "missing.jpg";
  Open();
  EXPECT_EQ(wizard->windowTitle().toStdString(), LoadString(119));
  EXPECT_EQ(wizard->currentId(), AudioWizard::kWelcome);
  EXPECT_FALSE(wizard->button(QWizard::BackButton)->isEnabled());
  EXPECT_FALSE(wizard->button(QWizard::HelpButton)->isVisible());
  auto* heading = Control<QLabel>(1108);
  EXPECT_EQ(heading->text(), "Welcome to Quorvin");
  EXPECT_TRUE(heading->font().bold());
  EXPECT_EQ(heading->font().pixelSize(), 16);
  EXPECT_NE(Control<PictureStrip>(PictureStrip::kControlId), nullptr);
  // The expected object names of pages 0 to 4, in page order.
  const char* templates[] = {"137", "142", "145", "139", "144"};
  for (int id = 0; id < 5; ++id) {
    EXPECT_EQ(wizard->page(id)->objectName(), templates[id]);
    EXPECT_NE(wizard->page(id)->findChild<PictureStrip*>("1105"), nullptr);
  }
  // Titles 120 to 123 belong to pages 1 to 4, so title 120 is looked for on page 1. The welcome
  // page is left out; its heading was checked above.
  for (int title = 120; title <= 123; ++title) {
    const QString text = QString::fromStdString(LoadString(title));
    bool shown = false;
    // The title may be in any label of the page, so they are all searched for the text.
    for (QLabel* label : wizard->page(title - 119)->findChildren<QLabel*>()) {
      shown = shown || label->text() == text;
    }
    EXPECT_TRUE(shown) << title;
  }
  wizard->next();
  EXPECT_TRUE(wizard->button(QWizard::HelpButton)->isVisible());
  EXPECT_TRUE(wizard->button(QWizard::BackButton)->isEnabled());
}

TEST_F(AudioWizardPages, DevicePageListsByProbingOrderAndRefusesBadPairs) {
  Open();
  wizard->next();
  auto* play = Control<QComboBox>(DevicePage::kPlayList);
  auto* record = Control<QComboBox>(DevicePage::kRecordList);
  // The lists follow the order of probing, not that of the map: 200, 0, 1 for playback and 100,
  // 200, 0 for recording, with the handset first.
  ASSERT_EQ(play->count(), 3);
  EXPECT_EQ(play->itemText(0), "PulseAudio: Sink");
  EXPECT_EQ(play->itemData(2).toUInt(), 1u);
  ASSERT_EQ(record->count(), 3);
  EXPECT_EQ(record->itemText(0), "USB: Handset");
  EXPECT_EQ(play->currentIndex(), -1) << "the stored 55 is not listed";
  EXPECT_FALSE(Control<QCheckBox>(DevicePage::kHandsetBox)->isEnabled());
  EXPECT_FALSE(Control<QComboBox>(DevicePage::kHandsetList)->isEnabled());

  // Next is refused without a message when nothing is selected, since the page shows that by
  // itself.
  wizard->next();
  EXPECT_EQ(wizard->currentId(), AudioWizard::kDevices) << "nothing selected";
  EXPECT_TRUE(Control<QLabel>(DevicePage::kMessage)->text().isEmpty());

  // A card paired with handset 100 is refused with message 173, although the scripted library
  // would agree.
  Choose(DevicePage::kPlayList, 1);
  Choose(DevicePage::kRecordList, 100);
  wizard->next();
  EXPECT_EQ(wizard->currentId(), AudioWizard::kDevices);
  EXPECT_EQ(Control<QLabel>(DevicePage::kMessage)->text().toStdString(), LoadString(173));

  // The pair is valid now, so the refusal comes from the library and message 136 replaces 173.
  Choose(DevicePage::kRecordList, 0);
  wave.checkAnswer = 0;
  wizard->next();
  EXPECT_EQ(wizard->currentId(), AudioWizard::kDevices);
  EXPECT_EQ(Control<QLabel>(DevicePage::kMessage)->text().toStdString(), LoadString(136));

  // The same selections pass once the library agrees, and the choice is then found in the wizard's
  // data.
  wave.checkAnswer = 1;
  wizard->next();
  EXPECT_EQ(wizard->currentId(), AudioWizard::kPlayback);
  EXPECT_EQ(wizard->data().playDevice, 1u);
  EXPECT_EQ(wizard->data().recordDevice, 0u);
}

TEST_F(AudioWizardPages, DevicePageWithoutPlaybackExplainsAndDisablesTheLists) {
  // Recording devices remain scripted, yet both lists must be disabled: without playback the page
  // cannot be used.
  wave.play.clear();
  Open();
  wizard->next();
  EXPECT_EQ(Control<QLabel>(DevicePage::kMessage)->text().toStdString(), LoadString(141));
  EXPECT_FALSE(Control<QComboBox>(DevicePage::kPlayList)->isEnabled());
  EXPECT_FALSE(Control<QComboBox>(DevicePage::kRecordList)->isEnabled());
  wizard->next();
  EXPECT_EQ(wizard->currentId(), AudioWizard::kDevices);
}

TEST_F(AudioWizardPages, HandsetPacksFillTheHandsetList) {
  parts.handsetPacks = [] { return std::vector<std::string>{"Alpha", "Beta"}; };
  // SetUp stored 7, which would tick the box. With 0 the page starts unticked, so the click below
  // can show that ticking enables the list.
  profile.SetUseEventDevice(0);
  Open();
  wizard->next();
  auto* box = Control<QCheckBox>(DevicePage::kHandsetBox);
  auto* list = Control<QComboBox>(DevicePage::kHandsetList);
  EXPECT_TRUE(box->isEnabled());
  EXPECT_FALSE(list->isEnabled());
  box->click();
  EXPECT_TRUE(list->isEnabled());
  // Chooses the second pack, so that the name found in the data cannot simply be the default first
  // entry.
  list->setCurrentIndex(1);
  Choose(DevicePage::kPlayList, 1);
  Choose(DevicePage::kRecordList, 0);
  wizard->next();
  EXPECT_EQ(wizard->data().useHandset, 1);
  EXPECT_EQ(wizard->data().handsetName, "Beta");
}

TEST_F(AudioWizardPages, EveryControlOfEveryPageAndEveryButtonHasAnAccessibleName) {
  parts.handsetPacks = [] { return std::vector<std::string>{"Alpha"}; };
  Open();
  // Each page shown once, so that each is filled as a person meets it.
  wizard->next();
  // Without an accepted pair of devices Next would stay on this page and the loop below would not
  // end.
  Choose(DevicePage::kPlayList, 1);
  Choose(DevicePage::kRecordList, 0);
  while (wizard->currentId() < AudioWizard::kComplete) wizard->next();
  // Comparing with an empty list rather than counting makes a failure print the names of the
  // controls concerned.
  EXPECT_EQ(testing_support::UnnamedControls(*wizard), std::vector<std::string>{});
  for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton,
                                      QWizard::FinishButton, QWizard::CancelButton,
                                      QWizard::HelpButton})
    EXPECT_FALSE(testing_support::SpokenName(wizard->button(which)).empty()) << which;
}

TEST_F(AudioWizardPages, TabFollowsTheReadingOrderOfTheDevicePageAndThenTheButtons) {
  parts.handsetPacks = [] { return std::vector<std::string>{"Alpha"}; };
  // Ticks the handset box from the start, so that the handset list is enabled and Tab can stop at
  // it.
  profile.SetUseEventDevice(1);
  Open();
  wizard->next();
  // The first entry appears again at the end: after Help the focus must come back to the playback
  // list. The handset controls are reached before the wizard's buttons.
  const std::vector<std::string> order = {"Sound Playback", "Sound Recording",
                                          "Enable added handset functionality.", "Handset",
                                          "Handset plug-ins...", "Back", "Next", "Cancel",
                                          "Help", "Sound Playback"};
  EXPECT_EQ(testing_support::TabWalk(Control<QComboBox>(DevicePage::kPlayList), order.size()),
            order);
}

TEST_F(AudioWizardPages, PlaybackPageTogglesTheTestAndFollowsVolumeMessages) {
  // This language selects thankyou.wav, the sound expected below.
  profile.SetLangId("0409");
  WalkTo(AudioWizard::kPlayback);
  auto* slider = Control<QSlider>(PlaybackPage::kVolume);
  EXPECT_EQ(slider->maximum(), 65535);
  EXPECT_EQ(slider->tickInterval(), 4096);
  // 30000 is the wave's default playback volume, so the slider was set from the device and not
  // from a value of its own.
  EXPECT_EQ(slider->value(), 30000) << "read on activation";
  auto* button = Control<QPushButton>(PlaybackPage::kTestButton);
  EXPECT_EQ(button->text().toStdString(), LoadString(124));
  button->click();
  EXPECT_EQ(button->text().toStdString(), LoadString(125));
  EXPECT_TRUE(TestPlayingFlag());
  // The click starts a thread, so the sound may not have been played yet when click() returns.
  ASSERT_TRUE(wave.WaitForPlays(1));
  EXPECT_EQ(wave.played().front(), "sound/thankyou.wav 010");
  button->click();
  EXPECT_EQ(button->text().toStdString(), LoadString(124));
  EXPECT_FALSE(TestPlayingFlag());

  // Starts the test a second time, so that leaving the page is what has to stop it.
  button->click();
  wizard->back();  // leaving the page stops the test
  EXPECT_FALSE(TestPlayingFlag());
  wizard->next();

  // The last argument tells the direction: 1 is playback, 0 is recording. This page must follow
  // the first message and ignore the second.
  PostWindowMessage(wizard.get(), kMsgWaveVolume, 4096, 1);
  PostWindowMessage(wizard.get(), kMsgWaveVolume, 999, 0);  // for the recording page
  ASSERT_TRUE(PumpUntil([&] { return slider->value() == 4096; }));
  // The wait above can end between the two messages. Running the queue once more delivers the 999,
  // so the next check really shows that it was ignored.
  QCoreApplication::processEvents();
  EXPECT_EQ(slider->value(), 4096);
  wave.playVolume = 8192;
  // This message carries no volume. The page has to ask the device again, which now answers 8192.
  PostWindowMessage(wizard.get(), kMsgMixerControlChange);
  ASSERT_TRUE(PumpUntil([&] { return slider->value() == 8192; }));
  // Moving the slider is passed on to the device, also when it is done from code.
  slider->setValue(16384);
  EXPECT_EQ(wave.calls().back(), "play volume 16384");
}

TEST_F(AudioWizardPages, RecordingPageDrawsTheLevelAndStopsOnLeaving) {
  // The last level, 64, differs from the two before it, so waiting for it shows that the whole
  // sequence arrived.
  wave.levels = {128, 0, 64};
  // With a mute state of 0 the box is disabled; the next test covers 1, where it is enabled and
  // ticked.
  wave.muteState = 0;
  WalkTo(AudioWizard::kRecording);
  auto* slider = Control<QSlider>(RecordingPage::kVolume);
  EXPECT_EQ(slider->value(), 20000);
  EXPECT_FALSE(Control<QCheckBox>(RecordingPage::kMute)->isEnabled());
  auto* bar = Control<LevelBar>(RecordingPage::kLevel);
  // Drained means that the thread has read all the levels. They reach the bar as posted messages,
  // so the queue must be pumped as well. After that the thread is blocked and cannot overwrite the
  // levels set by hand below.
  ASSERT_TRUE(wave.WaitUntilDrained());
  ASSERT_TRUE(PumpUntil([&] { return bar->level() == 64; }));

  const int w = bar->width();
  bar->SetLevel(128);
  QImage drawn = bar->grab().toImage();
  // At full level the lower half is green, the next quarter yellow and the last quarter red. For a
  // width of 200 the three samples are at 50, 125 and 199, well inside their colours or on the
  // last visible pixel.
  EXPECT_EQ(drawn.pixelColor(w / 4, 5), QColor(0, 255, 0));
  EXPECT_EQ(drawn.pixelColor(5 * w / 8, 5), QColor(255, 255, 0));
  EXPECT_EQ(drawn.pixelColor(w - 1, 5), QColor(255, 0, 0));
  bar->SetLevel(0);
  drawn = bar->grab().toImage();
  EXPECT_EQ(drawn.pixelColor(0, 5), QColor(0, 0, 0));
  EXPECT_EQ(drawn.pixelColor(w - 1, 5), QColor(0, 0, 0));

  PostWindowMessage(wizard.get(), kMsgWaveVolume, 777, 0);
  ASSERT_TRUE(PumpUntil([&] { return slider->value() == 777; }));
  // Leaving the page must end the recording, both at the device and in the meter.
  wizard->next();
  EXPECT_EQ(wave.calls().back(), "record stop");
  EXPECT_FALSE(wizard->levelMeter().recording());
}

TEST_F(AudioWizardPages, MuteFollowsTheDeviceAndCancelOnRecordingIsTraced) {
  wave.muteState = 1;
  WalkTo(AudioWizard::kRecording);
  auto* mute = Control<QCheckBox>(RecordingPage::kMute);
  EXPECT_TRUE(mute->isEnabled());
  EXPECT_TRUE(mute->isChecked());
  // The box was ticked, so a click unticks it and sends 0 to the device.
  mute->click();
  EXPECT_EQ(wave.calls().back(), "mute 0");
  wizard->reject();
  // Cancelling while the recording page is shown leaves one trace line; the last test of this file
  // shows that the final page leaves none.
  EXPECT_EQ(folder.Count("cancel event"), 1);
  EXPECT_EQ(wave.calls().back(), "record stop");
  EXPECT_EQ(Values(), "55 66 7 untouched");
}

TEST_F(AudioWizardPages, PlayBackKeepsAClipAndPlaysItWithoutChangingTheFlow) {
  WalkTo(AudioWizard::kRecording);
  // The cast holds because WalkTo ended on the recording page.
  auto* page = static_cast<RecordingPage*>(wizard->currentPage());
  auto* button = page->findChild<QPushButton*>(RecordingPage::kPlayBackName);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  // The path is taken before the click, so the calls below can be compared with the very file the
  // page uses.
  const std::string clip = page->voiceCheck().file();
  button->click();
  EXPECT_FALSE(button->isEnabled()) << "while the clip is kept";
  EXPECT_EQ(wave.calls().back(), "file start " + clip);
  // Ends the clip by hand instead of waiting for it to end by itself, which keeps the test quick.
  // The file is closed first and then played once.
  page->FinishVoiceCheck();
  EXPECT_EQ(wave.calls().back(), "file stop");
  ASSERT_EQ(wave.played().size(), 1u);
  EXPECT_EQ(wave.played().back(), clip + " 010");
  EXPECT_TRUE(button->isEnabled());

  // Starts a second clip that is still being kept when Next is pressed.
  button->click();
  wizard->next();  // leaving ends the clip unheard; the page still lets the user on
  EXPECT_EQ(wizard->currentId(), AudioWizard::kComplete);
  EXPECT_EQ(wave.played().size(), 1u);
  const auto calls = wave.calls();
  // Other calls, such as the end of the recording, may follow the end of the clip, so it is looked
  // for among the last three calls instead of as the very last.
  EXPECT_NE(std::find(calls.end() - 3, calls.end(), "file stop"), calls.end());
  wizard->button(QWizard::FinishButton)->click();
  EXPECT_EQ(Values(), "1 0 0 ");
}

TEST_F(AudioWizardPages, PlayBackIsOffWhenRecordingDidNotStart) {
  // The device refuses to record, so there is nothing that a clip could be made from.
  wave.startAnswer = 0;
  WalkTo(AudioWizard::kRecording);
  EXPECT_FALSE(wizard->currentPage()->findChild<QPushButton*>(RecordingPage::kPlayBackName)
                   ->isEnabled());
  wizard->next();
  EXPECT_EQ(wizard->currentId(), AudioWizard::kComplete) << "Next is always allowed";
}

TEST_F(AudioWizardPages, FinishWritesTheChoiceAndCancelOnTheLastPageWritesNothing) {
  WalkTo(AudioWizard::kComplete);
  EXPECT_TRUE(wizard->button(QWizard::FinishButton)->isVisible());
  EXPECT_FALSE(wizard->button(QWizard::HelpButton)->isVisible());
  // Cancel comes after the choice was accepted on the device page, so this shows that the choice
  // stays in the wizard's data until Finish.
  wizard->reject();
  EXPECT_EQ(Values(), "55 66 7 untouched");
  EXPECT_EQ(folder.Count("cancel event"), 0);

  // Goes through a new wizard over the same profile, this time to Finish, so the change in the
  // values is due to that button alone.
  WalkTo(AudioWizard::kComplete);
  wizard->button(QWizard::FinishButton)->click();
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(Values(), "1 0 0 ");
}

}  // namespace
}  // namespace qv
