// audio_wizard_pages.h  the wizard's pages: welcome, devices, playback, recording, done.
// Every page has the picture strip on its left; controls carry their ids as object names.
#pragma once

#include <QWizardPage>
#include <memory>
#include <optional>

#include "dialogs/audio_wizard_logic.h"

// Declares a common base page and the five pages built on it. The base lays out the picture and a
// content column, and derived constructors add their controls to that column. Activate and Leave
// do nothing unless overridden, so a page overrides them only if it has state to load or something
// to stop. Pages reach devices and settings through the shared wizard reference, which must
// outlive them.
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QVBoxLayout;

namespace qv {

class AudioWizard;
class LevelBar;
class VoiceCheck;

class AudioWizardPage : public QWizardPage {
  Q_OBJECT
 public:
  AudioWizardPage(AudioWizard& wizard, int templateId, int titleString);
  // The wizard calls these as the page becomes current and stops being current.
  virtual void Activate() {}
  virtual void Leave() {}

 protected:
  QVBoxLayout* content() const { return content_; }
  QLabel* AddText(const QString& text);
  AudioWizard& wizard_;

 private:
  // The column to the right of the picture, created by the base constructor and so ready when
  // derived constructors call content() or AddText.
  QVBoxLayout* content_;
};

class WelcomePage : public AudioWizardPage {
  Q_OBJECT
 public:
  explicit WelcomePage(AudioWizard& wizard);
};

class DevicePage : public AudioWizardPage {
  Q_OBJECT
 public:
  enum Control { kPlayList = 1029, kRecordList = 1030, kMessage = 1096, kHandsetBox = 1097,
                 kHandsetList = 1098, kPluginButton = 1134 };
  explicit DevicePage(AudioWizard& wizard);
  void Activate() override;
  bool validatePage() override;

 private:
  void Fill();
  // Set after the first Fill, so later activations leave lists and choices alone.
  bool filled_ = false;
  QComboBox* play_;
  QComboBox* record_;
  QLabel* message_;
  QCheckBox* handsetBox_;
  QComboBox* handsets_;
};

class PlaybackPage : public AudioWizardPage {
  Q_OBJECT
 public:
  enum Control { kVolume = 1024, kTestButton = 1022 };
  explicit PlaybackPage(AudioWizard& wizard);
  void Activate() override;
  void Leave() override;

 protected:
  bool event(QEvent* event) override;

 private:
  // Starts or stops the test sound and swaps the caption to match.
  void ToggleTest();
  void ShowVolume(std::optional<std::uint16_t> volume);
  QSlider* volume_;
  QPushButton* test_;
};

class RecordingPage : public AudioWizardPage {
  Q_OBJECT
 public:
  enum Control { kVolume = 1025, kMute = 1147, kLevel = 1041 };
  // The play-back button has no numeric id, so it is found by this name.
  static constexpr const char* kPlayBackName = "playBack";
  explicit RecordingPage(AudioWizard& wizard);
  ~RecordingPage() override;
  void Activate() override;
  void Leave() override;
  LevelBar* levelBar() const { return level_; }
  // The end of the clip "Play back" keeps (its timer's time-out).
  void FinishVoiceCheck();
  // The check is created in the constructor and kept until destruction, so the dereference is
  // valid throughout the page's life.
  const VoiceCheck& voiceCheck() const { return *voiceCheck_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void StartRecording();
  void StartVoiceCheck();
  void ShowVolume(std::optional<std::uint16_t> volume);
  QSlider* volume_;
  QCheckBox* mute_;
  LevelBar* level_;
  QPushButton* playBack_;
  QTimer* clipTimer_;
  std::unique_ptr<VoiceCheck> voiceCheck_;
};

class CompletePage : public AudioWizardPage {
  Q_OBJECT
 public:
  explicit CompletePage(AudioWizard& wizard);
};

}  // namespace qv
