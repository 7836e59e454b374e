// network_wizard.cpp  the frame: four pages with their own buttons, the picture down the
// left side, the proxy fields kept on leaving the test page, and the type stored on Finish.
#include "dialogs/network_wizard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "calling/voice_engine.h"
#include "dialogs/network_wizard_link.h"
#include "dialogs/network_wizard_pages.h"
#include "dialogs/wizard_frame.h"
#include "platform/widgets/qt_desktop_shell.h"
#include "service/account_pages.h"

namespace qv {
namespace {

// Puts the four-page network wizard together and runs it modally. The pages do the testing and
// detecting; the wizard swaps the button row on each page change, holds the network type it is
// handed, and refuses to move on or close while either working page is busy. The type goes to the
// profile in accept, just before the base class closes the dialog.
constexpr const char* kWizardPicture = "image/wizard_network.jpg";
constexpr const char* kHelpPage = "net_wizard.html";

// The page comes back without a parent; setPage then makes the wizard its owner. The text must be
// marked with the same context, qv::NetworkWizard, or its translation is not found.
QWizardPage* TextPage(int titleString, const char* text) {
  auto* page = new QWizardPage;
  page->setTitle(QString::fromStdString(LoadString(titleString)));
  UseWizardFont(page);
  auto* label = new QLabel(QCoreApplication::translate("qv::NetworkWizard", text), page);
  label->setWordWrap(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(label);
  layout->addStretch(1);
  return page;
}

constexpr const char* kWelcomeText = QT_TRANSLATE_NOOP(
    "qv::NetworkWizard",
    "This wizard checks that your computer reaches the calling service and finds out how "
    "your computer is connected to the Internet: directly, or behind a firewall or NAT.\n\n"
    "Click \"Next\" to test your connection.");
constexpr const char* kCompleteText = QT_TRANSLATE_NOOP(
    "qv::NetworkWizard",
    "The network setup is complete.\n\nClick \"Finish\" to keep the network type, or "
    "\"Back\" to look at it again.");

}  // namespace

NetworkWizard::NetworkWizard(ConnectionTestService& service, NetworkDetectionEngine& engine,
                             const Profile& profile, std::function<void()> help,
                             QWidget* parent)
    : QWizard(parent), profile_(profile) {
  setWindowTitle(QString::fromStdString(LoadString(126)));
  setWizardStyle(QWizard::ClassicStyle);
  setPixmap(QWizard::WatermarkPixmap, QPixmap(QString::fromLatin1(kWizardPicture)));
  setOption(QWizard::NoBackButtonOnStartPage, true);
  setOption(QWizard::HaveHelpButton, static_cast<bool>(help));
  NameWizardButtons(*this);

  testPage_ = new ConnectionTestPage(service, profile);
  // The page gets this wizard so that it can hand over the type found or picked, through
  // setNetworkType.
  detectionPage_ = new NetworkDetectionPage(engine, *this);
  setPage(kWelcomePage, TextPage(126, kWelcomeText));
  setPage(kTestPage, testPage_);
  setPage(kDetectionPage, detectionPage_);
  setPage(kCompletePage, TextPage(128, kCompleteText));
  setStartId(kWelcomePage);

  if (help) connect(this, &QWizard::helpRequested, this, [help] { help(); });
  // Connected before the first show: QWizard enters the start page then, and that signal already
  // sets the first button row.
  connect(this, &QWizard::currentIdChanged, this, [this](int id) { PageChanged(id); });
}

NetworkWizard::~NetworkWizard() = default;

void NetworkWizard::PageChanged(int id) {
  // The signal brings just the new id, so shownPage_ remembers the old one. Back counts as leaving
  // as much as Next does.
  if (shownPage_ == kTestPage && id != kTestPage) testPage_->Leave();
  shownPage_ = id;
  // The detection has no way back; Help belongs to the test and the detection.
  QList<WizardButton> buttons{Stretch};
  // The test page thus gets Back, Next, Cancel and, with a help action, Help; the welcome page
  // gets Next and Cancel.
  if (id == kTestPage || id == kCompletePage) buttons << BackButton;
  buttons << (id == kCompletePage ? FinishButton : NextButton) << CancelButton;
  if ((id == kTestPage || id == kDetectionPage) && testOption(HaveHelpButton))
    buttons << HelpButton;
  setButtonLayout(buttons);
}

void NetworkWizard::showEvent(QShowEvent* event) {
  QWizard::showEvent(event);
  FitWizardToPages(*this);
}

bool NetworkWizard::Busy() const { return testPage_->busy() || detectionPage_->busy(); }

// QWizard calls this for Next and Finish, so a running test or detection holds both back.
bool NetworkWizard::validateCurrentPage() { return !Busy() && QWizard::validateCurrentPage(); }

void NetworkWizard::accept() {
  if (Busy()) return;
  StoreWizardNetworkType(profile_, networkType_);
  QWizard::accept();
}

void NetworkWizard::reject() {
  if (Busy()) return;
  QWizard::reject();
}

bool RunNetworkSetupWizard(QWidget* parent, const NetworkWizardParts& parts) {
  // Without a profile no wizard is shown, and the result is the same false as for a cancelled run.
  if (!parts.profile) return false;
  // Calling an empty std::function throws, so a missing one is replaced by one that gives no
  // engine.
  auto voice = parts.voice ? parts.voice : [] { return static_cast<VoiceEngine*>(nullptr); };
  VoiceEngineWizardLink link(voice);
  QtDesktopShell shell;
  auto help = [voice, &shell] {
    VoiceEngine* engine = voice();
    AccountPages pages(engine ? engine->serviceClient() : nullptr, shell);
    pages.OpenWebPage("tutorial", kHelpPage);
  };
  // The link serves as both test service and detection engine. It and the shell are used by
  // reference, so they are declared before the wizard and outlive it.
  NetworkWizard wizard(link, link, *parts.profile, help, parent);
  return wizard.exec() == QDialog::Accepted;
}

}  // namespace qv
