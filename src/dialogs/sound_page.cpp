// sound_page.cpp  with automatic quality the bandwidth choice sets both sliders.
#include "dialogs/sound_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Binds the audio settings widgets to one SoundControls value, which SoundPageLogic fills and
// adjusts. Load fills it from the profile and the device callbacks, and Show puts it on the
// widgets. A click goes through Changed, which reads the widgets back, runs one rule and shows the
// result. Store reads the widgets once more and runs the write plan on the profile. The showing_
// flag keeps the page's own widget updates from counting as changes by the user.
constexpr int kCaptionString = 111;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QCheckBox* Box(const char* id, const QString& text, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(id);
  return box;
}

// The ranges are only a few positions wide, so a page step moves by one and each position gets its
// own tick.
QSlider* Slider(const char* id, int high, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(id);
  slider->setRange(0, high);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  return slider;
}

}  // namespace

CMyPropertyPage2::CMyPropertyPage2(const SettingsPageParts& parts, QWidget* parent)
    : SettingsPage(parent), parts_(parts), logic_(*parts.profile) {
  auto* layout = new QVBoxLayout(this);

  auto* devices = new QGroupBox(this);
  auto* deviceRows = new QFormLayout(devices);
  playback_ = new QLineEdit(devices);
  playback_->setObjectName("1094");
  playback_->setReadOnly(true);
  recording_ = new QLineEdit(devices);
  recording_->setObjectName("1095");
  recording_->setReadOnly(true);
  deviceRows->addRow(tr("Sound Playback"), playback_);
  deviceRows->addRow(tr("Sound Recording"), recording_);
  wizard_ = new QPushButton(tr("Audio Tuning Wizard"), devices);
  wizard_->setObjectName("1085");
  auto* wizardRow = new QHBoxLayout;
  wizardRow->addStretch(1);
  wizardRow->addWidget(wizard_);
  deviceRows->addRow(wizardRow);
  layout->addWidget(devices);

  noEnding_ = Box("1158", tr("Do not play ending after the call."), this);
  // Stays hidden until Show sets it from noEndingVisible, which depends on the account's user ID.
  noEnding_->hide();
  layout->addWidget(noEnding_);

  auto* quality = new QGroupBox(this);
  auto* grid = new QGridLayout(quality);
  automatic_ = Box("1060", tr("Adjust automatically based on bandwidth setting (recommended)"),
                   quality);
  grid->addWidget(automatic_, 0, 0, 1, 3);
  auto* bandwidthLabel = new QLabel(tr("Bandwidth"), quality);
  bandwidthLabel->setObjectName("1133");
  bandwidth_ = new QComboBox(quality);
  bandwidth_->setObjectName("1047");
  // The order of the items matters: the index, 0 to 3, is what Read takes, what the profile stores
  // and what selects the row in the bandwidth table.
  bandwidth_->addItems({tr("14400 bps modem"), tr("28800 bps or faster modem"),
                        tr("Cable, xDSL or ISDN"), tr("Local Area Network")});
  bandwidthLabel->setBuddy(bandwidth_);
  grid->addWidget(bandwidthLabel, 1, 0);
  grid->addWidget(bandwidth_, 1, 1, 1, 2);
  faster_ = new QLabel(tr("Faster Audio"), quality);
  faster_->setObjectName("1062");
  better_ = new QLabel(tr("Quality Audio"), quality);
  better_->setObjectName("1061");
  quality_ = Slider("1050", SoundPageLogic::kQualityMax, quality);
  // Between its two labels: one name says what the ends mean.
  quality_->setAccessibleName(tr("Audio quality"));
  quality_->setAccessibleDescription(tr("From Faster Audio to Quality Audio"));
  grid->addWidget(faster_, 2, 0);
  grid->addWidget(quality_, 2, 1);
  grid->addWidget(better_, 2, 2);
  framesLabel_ = new QLabel(tr("Multiple frames per Packet:"), quality);
  framesLabel_->setObjectName("1063");
  frames_ = Slider("1059", SoundPageLogic::kFramesMax, quality);
  framesLabel_->setBuddy(frames_);
  grid->addWidget(framesLabel_, 3, 0);
  grid->addWidget(frames_, 3, 1);
  grid->setColumnStretch(1, 1);
  layout->addWidget(quality);

  codec_ = Box("1216", tr("Better sound quality for broadband user"), this);
  dynamicDelay_ = Box("1168", tr("Use dynamic audio quality adjustment"), this);
  silence_ = Box("1056", tr("Silence Suppression"), this);
  echo_ = Box("1167", tr("Echo Suppression"), this);
  for (QCheckBox* box : {codec_, dynamicDelay_, silence_, echo_}) layout->addWidget(box);
  layout->addStretch(1);

  // The clicked and activated signals come from user actions only, so the setChecked and
  // setCurrentIndex calls in Show do not run the rules again.
  connect(automatic_, &QCheckBox::clicked, this, [this] { Changed(&SoundPageLogic::AutomaticRule); });
  connect(codec_, &QCheckBox::clicked, this, [this] { Changed(&SoundPageLogic::CodecRule); });
  connect(bandwidth_, &QComboBox::activated, this,
          [this] { Changed(&SoundPageLogic::BandwidthChanged); });
  // These boxes affect no other control, so they pass no rule and the page is only read back and
  // marked.
  for (QCheckBox* box : {noEnding_, dynamicDelay_, silence_, echo_})
    connect(box, &QCheckBox::clicked, this, [this] { Changed(nullptr); });
  // Unlike clicked, valueChanged also fires when code calls setValue, so showing_ has to be tested
  // here. A moved slider only marks the page; its new value reaches controls_ at the next Read.
  for (QSlider* slider : {quality_, frames_})
    connect(slider, &QSlider::valueChanged, this, [this] {
      if (!showing_) MarkChanged();
    });
  connect(wizard_, &QPushButton::clicked, this, &CMyPropertyPage2::RunWizard);
}

QString CMyPropertyPage2::caption() const { return Q(LoadString(kCaptionString)); }

void CMyPropertyPage2::Load() {
  SoundContext context;
  // With no isIdle callback the program counts as busy, which leaves the wizard button disabled.
  context.idle = parts_.isIdle && parts_.isIdle();
  const Profile& profile = *parts_.profile;
  if (parts_.playDeviceName) context.playbackName = parts_.playDeviceName(profile.GetWavoutDevId());
  if (parts_.recordDeviceName)
    context.recordingName = parts_.recordDeviceName(profile.GetWavinDevId());
  if (parts_.accountUserId) context.accountUserId = parts_.accountUserId();
  controls_ = logic_.Load(context);
  Show();
}

bool CMyPropertyPage2::Store() {
  // Slider moves do not update controls_ by themselves, so the widgets must be read before the
  // plan is built.
  Read();
  logic_.Writes(controls_).Run(*parts_.profile);
  // Posted after the writes, so that a receiver reading the profile finds the new values.
  if (parts_.postToMainWindow) parts_.postToMainWindow(kMsgAudioSettings, 0, 0);
  return true;
}

// Read comes before the rule, because Show would otherwise put back old values over a slider the
// user has just moved. A null rule means that nothing else depends on the control.
void CMyPropertyPage2::Changed(void (*rule)(SoundControls&)) {
  if (showing_) return;
  Read();
  if (rule) rule(controls_);
  Show();
  MarkChanged();
}

void CMyPropertyPage2::Show() {
  // The slider signals arrive during setValue itself, so the flag must stay set until the last
  // widget is filled. Without it, loading the page would already mark it as changed.
  showing_ = true;
  const SoundControls& c = controls_;
  playback_->setText(Q(c.playbackName));
  recording_->setText(Q(c.recordingName));
  wizard_->setEnabled(c.wizardEnabled);
  noEnding_->setChecked(c.noEnding);
  noEnding_->setVisible(c.noEndingVisible);
  automatic_->setChecked(c.automatic);
  // An index of -1 clears the selection, and Read gets the same -1 back from the box.
  bandwidth_->setCurrentIndex(c.bandwidth);
  bandwidth_->setEnabled(c.bandwidthEnabled);
  quality_->setValue(c.quality);
  frames_->setValue(c.framesPerPacket);
  // The element type is written out because the list mixes labels and sliders, whose pointer types
  // differ, so none could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{faster_, better_, quality_, framesLabel_, frames_})
    w->setEnabled(c.slidersEnabled);
  codec_->setChecked(c.betterCodec);
  codec_->setEnabled(c.betterCodecEnabled);
  dynamicDelay_->setChecked(c.dynamicDelay);
  silence_->setChecked(c.silence);
  silence_->setEnabled(c.silenceEnabled);
  echo_->setChecked(c.echo);
  showing_ = false;
}

// Takes only what the user can edit. The enabled and visible flags and the device names in
// controls_ stay as they were, since the widgets are not their source.
void CMyPropertyPage2::Read() {
  SoundControls& c = controls_;
  c.noEnding = noEnding_->isChecked();
  c.automatic = automatic_->isChecked();
  c.bandwidth = bandwidth_->currentIndex();
  c.quality = quality_->value();
  c.framesPerPacket = frames_->value();
  c.betterCodec = codec_->isChecked();
  c.dynamicDelay = dynamicDelay_->isChecked();
  c.silence = silence_->isChecked();
  c.echo = echo_->isChecked();
}

// Refreshes the two names alone. A full Load would also replace the other controls with profile
// values and drop edits that are not stored yet.
void CMyPropertyPage2::ShowDeviceNames() {
  const Profile& profile = *parts_.profile;
  if (parts_.playDeviceName) controls_.playbackName = parts_.playDeviceName(profile.GetWavoutDevId());
  if (parts_.recordDeviceName)
    controls_.recordingName = parts_.recordDeviceName(profile.GetWavinDevId());
  playback_->setText(Q(controls_.playbackName));
  recording_->setText(Q(controls_.recordingName));
}

void CMyPropertyPage2::RunWizard() {
  // Asked again at the click, because the button's state dates from the last Load and a call may
  // have begun since.
  if (!(parts_.isIdle && parts_.isIdle())) return;
  if (!parts_.runAudioWizard) {
    if (parts_.boxes)
      parts_.boxes->Show(tr("The audio tuning wizard is not available in this version yet.")
                             .toStdString(),
                         LoadString(3), MessageBoxButtons::Ok, MessageBoxIcon::Information);
    return;
  }
  // The pause is lifted by the second call after the wizard returns, so no return may be added
  // between the two.
  if (parts_.pauseHandsetChecks) parts_.pauseHandsetChecks(true);
  parts_.runAudioWizard(this);
  if (parts_.pauseHandsetChecks) parts_.pauseHandsetChecks(false);
  // Sends 1 where Store sends 0, so the receiver can tell a wizard run from an apply.
  if (parts_.postToMainWindow) parts_.postToMainWindow(kMsgAudioSettings, 1, 0);
  ShowDeviceNames();
}

}  // namespace qv
