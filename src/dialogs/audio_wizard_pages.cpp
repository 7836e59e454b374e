// audio_wizard_pages.cpp  the pages' controls, filled and checked through the wizard logic.
#include "dialogs/audio_wizard_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "base/trace_log.h"
#include "dialogs/audio_wizard_dialog.h"
#include "dialogs/audio_wizard_voice_check.h"
#include "dialogs/audio_wizard_widgets.h"
#include "dialogs/wizard_frame.h"
#include "platform/window_messages.h"
#include "service/account_pages.h"

namespace qv {
namespace {

// Builds the controls of the sound wizard's five pages and ties them to the wizard's shared wave
// control, profile, playback test and level meter. Constructors lay out and connect; device state
// is read in Activate, and Leave stops the playback test, or the level meter and any clip being
// kept. Volume flows both ways: moving a slider writes to the wave control, while Activate and
// window messages bring values back through ShowVolume. The recording page's meter callbacks post
// messages to the page, whose event() then updates the widgets.
QString Text(int id) { return QString::fromStdString(LoadString(id)); }

// The pages' static texts.
QFont PageFont() {
  QFont font = WizardFont("MS Sans Serif", 11);
  font.setWeight(QFont::Normal);
  return font;
}

QFont HeadingFont() {
  QFont font = WizardFont("Arial", 16);
  font.setBold(true);
  return font;
}

// Returns its argument with the concrete type kept, so a control can be created, named and stored
// in one expression.
template <typename T>
T* Named(T* control, int id) {
  control->setObjectName(QString::number(id));
  return control;
}

QSlider* VolumeSlider(int id) {
  auto* slider = Named(new QSlider(Qt::Horizontal), id);
  // The range is that of std::uint16_t, so the casts in the valueChanged handlers lose nothing.
  // Ticks and page steps are a sixteenth of it: one page step from 8192 goes to 12288.
  slider->setRange(0, 65535);
  slider->setTickInterval(4096);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setPageStep(4096);
  return slider;
}

// Shows a value without emitting valueChanged. Without the blocker, the connected handler would
// write the volume just read straight back to the device. The blocker ends with the function, so
// the user's own moves still get through.
void SetSilently(QSlider* slider, int value) {
  const QSignalBlocker quiet(slider);
  slider->setValue(value);
}

}  // namespace

AudioWizardPage::AudioWizardPage(AudioWizard& wizard, int templateId, int titleString)
    : wizard_(wizard) {
  setObjectName(QString::number(templateId));
  setFont(PageFont());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // The strip holds a reference to the wizard's picture, not a copy, so that picture has to
  // outlive the page.
  row->addWidget(new PictureStrip(wizard.picture(), this));
  content_ = new QVBoxLayout;
  content_->setContentsMargins(12, 8, 8, 8);
  row->addLayout(content_, 1);
  // Strings 0 and 119 give no title line. The welcome page passes 119 and adds its own larger
  // heading; the other pages pass 120 to 123 and get the bold title.
  if (titleString != 0 && titleString != 119) {
    auto* title = new QLabel(Text(titleString), this);
    QFont bold = PageFont();
    bold.setBold(true);
    bold.setPixelSize(13);
    title->setFont(bold);
    title->setWordWrap(true);
    content_->addWidget(title);
    content_->addSpacing(6);
  }
}

// Adds the label at the end of the content column, so call order is screen order. The label is
// returned for callers that set a buddy, a name or a frame.
QLabel* AudioWizardPage::AddText(const QString& text) {
  auto* label = new QLabel(text, this);
  label->setWordWrap(true);
  content_->addWidget(label);
  return label;
}

WelcomePage::WelcomePage(AudioWizard& wizard) : AudioWizardPage(wizard, 137, 119) {
  auto* heading = Named(new QLabel(tr("Welcome to Quorvin"), this), 1108);
  heading->setFont(HeadingFont());
  heading->setWordWrap(true);
  content()->addWidget(heading);
  content()->addSpacing(10);
  AddText(tr("This wizard helps you choose the sound devices for your calls and set their "
             "volumes.\n\nYou will hear a test sound through your speakers or headset and see "
             "how loud your microphone picks up your voice.\n\nMake sure your speakers or "
             "headset and your microphone are connected, then click Next."));
  content()->addStretch(1);
}

DevicePage::DevicePage(AudioWizard& wizard) : AudioWizardPage(wizard, 142, 120) {
  AddText(tr("Select the devices you want to use for your calls."));
  QLabel* playLabel = AddText(tr("Sound Playback"));
  play_ = Named(new QComboBox(this), kPlayList);
  playLabel->setBuddy(play_);
  content()->addWidget(play_);
  QLabel* recordLabel = AddText(tr("Sound Recording"));
  record_ = Named(new QComboBox(this), kRecordList);
  recordLabel->setBuddy(record_);
  content()->addWidget(record_);
  // Starts empty, with its height reserved, so that a short message can appear later without
  // pushing the handset controls down.
  message_ = Named(AddText(QString()), kMessage);
  message_->setMinimumHeight(34);
  handsetBox_ = Named(new QCheckBox(tr("Enable added handset functionality."), this), kHandsetBox);
  content()->addWidget(handsetBox_);
  auto* handsetRow = new QHBoxLayout;
  handsets_ = Named(new QComboBox(this), kHandsetList);
  auto* handsetLabel = new QLabel(tr("Handset"), this);
  handsetLabel->setBuddy(handsets_);
  handsetRow->addWidget(handsetLabel);
  auto* plugin = Named(new QPushButton(tr("Plugin..."), this), kPluginButton);
  plugin->setAccessibleName(tr("Handset plug-ins..."));
  handsetRow->addWidget(handsets_, 1);
  handsetRow->addWidget(plugin);
  content()->addLayout(handsetRow);
  content()->addStretch(1);
  // toggled also fires when code changes the tick, which is why Fill blocks the box's signals
  // while it sets it.
  connect(handsetBox_, &QCheckBox::toggled, handsets_, &QWidget::setEnabled);
  connect(plugin, &QPushButton::clicked, this, [this] {
    // The account pages are optional here: with a null pointer the click does nothing.
    if (AccountPages* pages = wizard_.parts().pages) pages->OpenLinkPage("device");
  });
}

void DevicePage::Activate() {
  // The lists are filled on the first visit only. Coming back to the page keeps what the user
  // picked, and a second Fill would add every device again.
  if (!filled_) Fill();
  filled_ = true;
}

void DevicePage::Fill() {
  // The profile pointer is dereferenced here, so it has to be set before this page is first
  // activated.
  const DevicePageContent content =
      FillDevicePage(wizard_.wave(), *wizard_.parts().profile, wizard_.parts().handsetPacks);
  // Each entry carries its device id as item data, which lets validatePage read the id without
  // relying on list positions.
  for (const ListedDevice& device : content.play) {
    play_->addItem(QString::fromStdString(device.name), device.id);
  }
  for (const ListedDevice& device : content.record) {
    record_->addItem(QString::fromStdString(device.name), device.id);
  }
  // Selected after the items are in, since a combo box takes its first item as current when it is
  // added to an empty list. An index of -1 clears the selection.
  play_->setCurrentIndex(content.playSelected);
  record_->setCurrentIndex(content.recordSelected);
  if (content.message != 0) message_->setText(Text(content.message));
  play_->setEnabled(content.listsEnabled);
  record_->setEnabled(content.listsEnabled);
  for (const std::string& name : content.handsets) handsets_->addItem(QString::fromStdString(name));
  handsets_->setCurrentIndex(content.handsetSelected);
  {
    // With toggled blocked, the tick does not decide whether the handset list is usable;
    // handsetListEnabled does, a few lines down.
    const QSignalBlocker quiet(handsetBox_);
    handsetBox_->setChecked(content.handsetTicked);
  }
  handsetBox_->setEnabled(content.handsetBoxEnabled);
  handsets_->setEnabled(content.handsetListEnabled);
}

// QWizard calls this before moving forward, and false keeps the user on the page. The decision is
// CheckDeviceChoice's; the page only gathers the choice and shows the message, which is tested
// separately from the permission to go on.
bool DevicePage::validatePage() {
  DeviceChoice choice;
  // With nothing selected, the choice keeps its default. Reading currentData anyway would turn an
  // invalid variant into 0, which could pass for a device id.
  if (play_->currentIndex() >= 0) choice.play = play_->currentData().toUInt();
  if (record_->currentIndex() >= 0) choice.record = record_->currentData().toUInt();
  choice.useHandset = handsetBox_->isChecked();
  choice.handsetName = handsets_->currentText().toStdString();
  const DeviceCheck check = CheckDeviceChoice(wizard_.wave(), this, choice, wizard_.data());
  if (check.message != 0) message_->setText(Text(check.message));
  return check.allowed;
}

PlaybackPage::PlaybackPage(AudioWizard& wizard) : AudioWizardPage(wizard, 145, 121) {
  AddText(tr("Click Start Test to hear a sound through the playback device you chose, and move "
             "the slider until it sounds comfortable."));
  QLabel* volumeLabel = AddText(tr("Playback Volume"));
  volume_ = VolumeSlider(kVolume);
  volumeLabel->setBuddy(volume_);
  content()->addWidget(volume_);
  test_ = Named(new QPushButton(Text(124), this), kTestButton);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(test_);
  content()->addLayout(row);
  content()->addStretch(1);
  connect(volume_, &QSlider::valueChanged, this,
          [this](int value) { wizard_.wave().SetPlayVolume(static_cast<std::uint16_t>(value)); });
  connect(test_, &QPushButton::clicked, this, &PlaybackPage::ToggleTest);
}

// Shows the given volume or, when there is none, asks the wave control. If that read fails too,
// the slider stays where it was: a message carrying 32768 moves it to 32768, a failed read moves
// nothing.
void PlaybackPage::ShowVolume(std::optional<std::uint16_t> volume) {
  std::uint16_t current = 0;
  if (!volume && wizard_.wave().GetPlayVolume(&current)) volume = current;
  if (volume) SetSilently(volume_, *volume);
}

void PlaybackPage::Activate() {
  // Stopping the test and resetting the caption go together, so the button offers a start on each
  // visit.
  wizard_.playbackTest().Stop();
  test_->setText(Text(124));
  ShowVolume(std::nullopt);
}

void PlaybackPage::Leave() {
  wizard_.playbackTest().Stop();
  test_->setText(Text(124));
}

void PlaybackPage::ToggleTest() {
  PlaybackTest& test = wizard_.playbackTest();
  // The test itself is asked, not the caption, so the click acts on what is really running.
  if (test.running()) {
    test.Stop();
    test_->setText(Text(124));
  } else {
    test.Start();
    test_->setText(Text(125));
  }
}

// Handles the application's window messages, which arrive as one custom event type. The type check
// must come before the cast, and other events go to the base class so that normal page handling
// continues.
bool PlaybackPage::event(QEvent* event) {
  if (event->type() != WindowMessageEvent::eventType()) return AudioWizardPage::event(event);
  const auto* message = static_cast<WindowMessageEvent*>(event);
  if (message->message() == kMsgMixerControlChange) ShowVolume(std::nullopt);
  // Both pages receive the same volume message; lParam tells them apart, 1 for playback and 0 for
  // recording.
  if (message->message() == kMsgWaveVolume && message->lParam() == 1) {
    ShowVolume(static_cast<std::uint16_t>(message->wParam()));
  }
  return true;
}

RecordingPage::RecordingPage(AudioWizard& wizard) : AudioWizardPage(wizard, 139, 122) {
  AddText(tr("Read the text below aloud and set the volume so that the bar "
             "stays out of the red when you speak loudly."));
  QLabel* volumeLabel = AddText(tr("Recording Volume"));
  volume_ = VolumeSlider(kVolume);
  volumeLabel->setBuddy(volume_);
  content()->addWidget(volume_);
  mute_ = Named(new QCheckBox(tr("Mute"), this), kMute);
  content()->addWidget(mute_);
  level_ = Named(new LevelBar(this), kLevel);
  level_->setAccessibleName(tr("Recording level"));
  content()->addWidget(level_);
  content()->addSpacing(6);
  auto* reading = AddText(
      tr("\"I am setting up my computer to make telephone calls over the Internet. My voice "
         "should sound clear and steady to the people I call.\""));
  reading->setFrameShape(QFrame::StyledPanel);
  reading->setMargin(6);
  content()->addSpacing(6);
  auto* playRow = new QHBoxLayout;
  auto* hint =
      new QLabel(tr("Click Play back and say a few words: you will hear them three seconds later."),
                 this);
  hint->setWordWrap(true);
  playBack_ = new QPushButton(tr("Play back"), this);
  playBack_->setObjectName(kPlayBackName);
  playRow->addWidget(hint, 1);
  playRow->addWidget(playBack_);
  content()->addLayout(playRow);
  content()->addStretch(1);
  // The process id in the name keeps two running copies from writing the same clip: process 4321
  // uses qv-voice-check-4321.wav.
  const QString clip = QDir(QDir::tempPath())
                           .filePath(QStringLiteral("qv-voice-check-%1.wav")
                                         .arg(QCoreApplication::applicationPid()));
  voiceCheck_ = std::make_unique<VoiceCheck>(wizard_.wave(), clip.toStdString());
  clipTimer_ = new QTimer(this);
  clipTimer_->setSingleShot(true);
  // Taken from the clip length, so 3 seconds become 3000 ms and the timer follows if the length
  // changes.
  clipTimer_->setInterval(std::chrono::milliseconds(VoiceCheck::kLength));
  connect(clipTimer_, &QTimer::timeout, this, &RecordingPage::FinishVoiceCheck);
  connect(playBack_, &QPushButton::clicked, this, &RecordingPage::StartVoiceCheck);
  connect(volume_, &QSlider::valueChanged, this, [this](int value) {
    wizard_.wave().SetRecordVolume(static_cast<std::uint16_t>(value));
  });
  // clicked, unlike toggled, fires only for the user's action, so the setChecked call in Activate
  // does not write the mute state back.
  connect(mute_, &QCheckBox::clicked, this,
          [this](bool on) { wizard_.wave().SetRecordMute(on ? 1 : 0); });
}

// Defined here because the header only forward-declares VoiceCheck, and the unique_ptr needs the
// complete type to delete it.
RecordingPage::~RecordingPage() = default;

// When recording cannot start, the button and timer are left alone and the user can try again.
// Otherwise the button is disabled, so a second click cannot restart the clip while the timer
// runs.
void RecordingPage::StartVoiceCheck() {
  if (!voiceCheck_->Record()) return;
  playBack_->setEnabled(false);
  playBack_->setText(tr("Listening..."));
  clipTimer_->start();
}

void RecordingPage::FinishVoiceCheck() {
  // This method is public and may be called before the time-out; stopping the timer keeps it from
  // running a second time for the same clip.
  clipTimer_->stop();
  voiceCheck_->PlayBack();
  playBack_->setText(tr("Play back"));
  // Offered again only while the level meter is recording, the same condition StartRecording
  // applies.
  playBack_->setEnabled(wizard_.levelMeter().recording());
}

void RecordingPage::ShowVolume(std::optional<std::uint16_t> volume) {
  std::uint16_t current = 0;
  if (!volume && wizard_.wave().GetRecordVolume(&current)) volume = current;
  if (volume) SetSilently(volume_, *volume);
}

void RecordingPage::Activate() {
  // Ends any earlier run before StartRecording starts the meter again.
  wizard_.levelMeter().Stop();
  ShowVolume(std::nullopt);
  const int mute = wizard_.wave().GetRecordMute();
  mute_->setEnabled(mute != 0);
  mute_->setChecked(mute == 1);
  StartRecording();
}

// Clears the bar, then starts the meter. Its callbacks capture the page, so the meter has to be
// stopped before the page is destroyed; Leave does that when the page is left.
void RecordingPage::StartRecording() {
  level_->SetLevel(0);
  // The level thread only posts: levels as 0x464, volumes as 0x784 for recording.
  const bool started = wizard_.levelMeter().Start(
      [this](std::uint32_t level) { PostWindowMessage(this, kMsgRecordLevel, level); },
      [this](std::uint16_t volume) { PostWindowMessage(this, kMsgWaveVolume, volume, 0); });
  playBack_->setText(tr("Play back"));
  playBack_->setEnabled(started);
}

void RecordingPage::Leave() {
  // The timer goes first so that FinishVoiceCheck cannot play a clip after the user has left.
  // Cancel then ends the clip, doing nothing if none is being kept, before the meter stops.
  clipTimer_->stop();
  voiceCheck_->Cancel();
  wizard_.levelMeter().Stop();
}

bool RecordingPage::event(QEvent* event) {
  if (event->type() != WindowMessageEvent::eventType()) return AudioWizardPage::event(event);
  const auto* message = static_cast<WindowMessageEvent*>(event);
  switch (message->message()) {
    case kMsgRecordLevel:
      level_->SetLevel(static_cast<std::uint32_t>(message->wParam()));
      break;
    case kMsgMixerControlChange:
      ShowVolume(std::nullopt);
      break;
    case kMsgWaveVolume:
      if (message->lParam() == 0) ShowVolume(static_cast<std::uint16_t>(message->wParam()));
      break;
    default:
      break;
  }
  // Window messages the page has no use for are consumed as well and do not reach the base class.
  return true;
}

CompletePage::CompletePage(AudioWizard& wizard) : AudioWizardPage(wizard, 144, 123) {
  AddText(tr("Your sound devices are set up.\n\nClick Finish to keep these settings, or Back to "
             "change them. You can run this wizard again at any time from the Sound page of the "
             "settings."));
  content()->addStretch(1);
}

}  // namespace qv
