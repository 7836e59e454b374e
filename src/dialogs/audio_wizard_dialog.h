// audio_wizard_dialog.h  the five-page wizard (templates 137, 142, 145, 139, 144) over one
// CWaveCtrl; its pages only show what audio_wizard_logic decides.
#pragma once

#include <QImage>
#include <QWizard>
#include <memory>

#include "dialogs/audio_wizard.h"

namespace qv {

// Window messages the pages take: the sound mixer changed, a new volume from the wave
// library (wParam volume, lParam 1 playback / 0 recording), and a level from the level
// thread (wParam level).
inline constexpr unsigned kMsgMixerControlChange = 0x3D1;
inline constexpr unsigned kMsgWaveVolume = 0x784;
inline constexpr unsigned kMsgRecordLevel = 0x464;

class AudioWizardPage;

class AudioWizard : public QWizard {
  Q_OBJECT
 public:
  enum PageId { kWelcome = 0, kDevices, kPlayback, kRecording, kComplete };

  AudioWizard(QWidget* parent, const AudioWizardParts& parts, CWaveCtrl& wave);
  ~AudioWizard() override;

  const AudioWizardData& data() const { return data_; }
  AudioWizardData& data() { return data_; }
  const AudioWizardParts& parts() const { return parts_; }
  CWaveCtrl& wave() { return wave_; }
  const QImage& picture() const { return picture_; }
  PlaybackTest& playbackTest() { return test_; }
  LevelMeter& levelMeter() { return meter_; }

  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PageChanged(int id);
  void OpenHelp();
  void StopWorkers();

  AudioWizardParts parts_;
  CWaveCtrl& wave_;
  AudioWizardData data_;
  QImage picture_;
  PlaybackTest test_;
  LevelMeter meter_;
  int shownPage_ = -1;
};

}  // namespace qv
