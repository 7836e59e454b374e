// sound_page.h  the Sound page: devices, the audio wizard and the audio quality choices. The
// rules live in SoundPageLogic; this binds them to widgets.
#pragma once

#include "dialogs/settings_page.h"
#include "dialogs/settings_page_parts.h"
#include "dialogs/sound_page_logic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace qv {

class CMyPropertyPage2 : public SettingsPage {
  Q_OBJECT
 public:
  CMyPropertyPage2(const SettingsPageParts& parts, QWidget* parent = nullptr);
  QString caption() const override;

 protected:
  void Load() override;
  bool Store() override;

 private:
  void Show();
  void Read();
  void ShowDeviceNames();
  void RunWizard();
  // Takes the controls, runs one rule, shows the result and marks the page changed.
  void Changed(void (*rule)(SoundControls&));

  SettingsPageParts parts_;
  SoundPageLogic logic_;
  SoundControls controls_;
  bool showing_ = false;

  QLineEdit* playback_;
  QLineEdit* recording_;
  QPushButton* wizard_;
  QCheckBox* noEnding_;
  QCheckBox* automatic_;
  QComboBox* bandwidth_;
  QLabel* faster_;
  QLabel* better_;
  QSlider* quality_;
  QCheckBox* codec_;
  QCheckBox* dynamicDelay_;
  QCheckBox* silence_;
  QCheckBox* echo_;
  QLabel* framesLabel_;
  QSlider* frames_;
};

}  // namespace qv
