// audio_wizard_dialog.cpp  the frame: pages in order, Help on pages 2 to 4, activation and
// leaving as the current page changes, Finish writing the Profile, Cancel writing nothing.
#include "dialogs/audio_wizard_dialog.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include "base/string_table.h"
#include "base/trace_log.h"
#include "dialogs/audio_wizard_pages.h"
#include "dialogs/wizard_frame.h"
#include "platform/widgets/program_icon.h"
#include "platform/window_messages.h"
#include "service/account_pages.h"

namespace qv {

// Builds five pages over one borrowed CWaveCtrl and one AudioWizardData record, then drives them
// from currentIdChanged: the page being left gets Leave, the new one Activate. The record reaches
// the Profile only when done is called with Accepted. Both workers use the borrowed control, so
// done and the destructor each stop them; the second stop finds nothing running. Window messages
// go to whichever page is current.
AudioWizard::AudioWizard(QWidget* parent, const AudioWizardParts& parts, CWaveCtrl& wave)
    : QWizard(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint),
      parts_(parts),
      wave_(wave),
      test_(wave, *parts.profile),
      meter_(wave, &data_) {
  data_.wave = &wave;
  picture_.load(QString::fromStdString(parts_.pictureFile));
  // A missing picture is only traced; the wizard still opens, with picture() returning a null
  // image.
  if (picture_.isNull()) {
    TraceLog(kTraceError, "audio wizard: no picture %s", parts_.pictureFile.c_str());
  }
  setObjectName("audioTuningWizard");
  setWindowTitle(QString::fromStdString(LoadString(119)));
  setWindowIcon(ProgramIcon());
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnStartPage, false);
  // Help at the end of the row, as in the network wizard: Tab then reaches it last.
  setOption(QWizard::HelpButtonOnRight, true);
  NameWizardButtons(*this);
  setPage(kWelcome, new WelcomePage(*this));
  setPage(kDevices, new DevicePage(*this));
  setPage(kPlayback, new PlaybackPage(*this));
  setPage(kRecording, new RecordingPage(*this));
  setPage(kComplete, new CompletePage(*this));
  setStartId(kWelcome);
  connect(this, &QWizard::currentIdChanged, this, &AudioWizard::PageChanged);
  connect(this, &QWizard::helpRequested, this, &AudioWizard::OpenHelp);
  resize(500, 360);
}

AudioWizard::~AudioWizard() { StopWorkers(); }

void AudioWizard::StopWorkers() {
  test_.Stop();
  meter_.Stop();
}

void AudioWizard::PageChanged(int id) {
  // On the first change shownPage_ is still -1, page() gives null and the cast passes that on, so
  // no page is left.
  if (auto* left = dynamic_cast<AudioWizardPage*>(page(shownPage_))) left->Leave();
  shownPage_ = id;
  setOption(QWizard::HaveHelpButton, id == kDevices || id == kPlayback || id == kRecording);
  if (auto* shown = dynamic_cast<AudioWizardPage*>(page(id))) shown->Activate();
}

void AudioWizard::OpenHelp() {
  if (parts_.pages) parts_.pages->OpenWebPage("tutorial", "aud_wizard.html");
}

void AudioWizard::done(int result) {
  if (result == QDialog::Accepted) {
    // Written before Leave runs, so nothing the shown page does on leaving can alter what is
    // stored.
    WriteAudioWizardResult(*parts_.profile, data_);
  } else if (shownPage_ == kRecording) {
    TraceLog(kTraceError, "cancel event");
  }
  if (auto* shown = dynamic_cast<AudioWizardPage*>(page(shownPage_))) shown->Leave();
  StopWorkers();
  QWizard::done(result);
}

void AudioWizard::showEvent(QShowEvent* event) {
  QWizard::showEvent(event);
  FitWizardToPages(*this);
}

// Volume news reaches the wizard as well as the pages; the current page decides.
bool AudioWizard::event(QEvent* event) {
  if (event->type() == WindowMessageEvent::eventType()) {
    if (QWizardPage* shown = currentPage()) {
      const auto* message = static_cast<WindowMessageEvent*>(event);
      // sendEvent delivers at once and takes no ownership, so a copy on the stack is enough; Qt
      // keeps the original event.
      WindowMessageEvent copy(message->message(), message->wParam(), message->lParam());
      QCoreApplication::sendEvent(shown, &copy);
    }
    // Reported as handled even when no page is current, so these messages never reach QWizard.
    return true;
  }
  return QWizard::event(event);
}

}  // namespace qv
