// network_wizard_pages.cpp  the pages' controls, and the views the test and the detection
// draw on.
#include "dialogs/network_wizard_pages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizard>

#include "base/string_table.h"
#include "base/wait_pumping.h"
#include "dialogs/network_wizard.h"
#include "dialogs/wizard_frame.h"

namespace qv {
namespace {

// Builds the two working pages of the wizard and carries out what the connection test and the
// detection ask of their views. The first visit to a page starts its work after a short delay; the
// button on the page starts it again. A run is framed by BeginBusy and EndBusy, which close and
// reopen the ways off the page through the shared BeginWork and EndWork. The detection page passes
// its type to the wizard, while the test page passes the proxy texts to its test.
constexpr int kStartDelayMs = 500;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The Network page's names of the six network types, translated as the page's.
constexpr std::array<const char*, 6> kNetworkTypeTexts = {
    QT_TRANSLATE_NOOP("qv::CMyPropertyPage3", "I am not behind a firewall or NAT"),
    QT_TRANSLATE_NOOP("qv::CMyPropertyPage3", "I am behind NAT"),
    QT_TRANSLATE_NOOP("qv::CMyPropertyPage3", "I am behind Symmetric NAT"),
    QT_TRANSLATE_NOOP("qv::CMyPropertyPage3", "I am behind a firewall"),
    QT_TRANSLATE_NOOP("qv::CMyPropertyPage3", "I am behind a strict firewall"),
    QT_TRANSLATE_NOOP("qv::CMyPropertyPage3", "I am behind a very strict firewall")};

// While a page works the wizard's ways off it are closed, so no second test starts and the
// page is not left; nothing is grabbed, so a box that opens meanwhile takes its clicks.
constexpr QWizard::WizardButton kWaysOff[] = {QWizard::BackButton, QWizard::NextButton,
                                              QWizard::FinishButton, QWizard::CancelButton};

// Qt stacks override cursors, so each call needs exactly one EndWork, or the wait cursor stays.
// The wizard is null for a page that is not in one.
void BeginWork(QWizard* wizard) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (wizard)
    for (QWizard::WizardButton which : kWaysOff)
      if (QAbstractButton* button = wizard->button(which)) button->setEnabled(false);
}

void EndWork(QWizardPage& page, QWizard* wizard) {
  QApplication::restoreOverrideCursor();
  if (!wizard) return;
  // Cancel is not among the buttons the wizard works out again, so it is enabled by hand.
  if (QAbstractButton* cancel = wizard->button(QWizard::CancelButton)) cancel->setEnabled(true);
  // The wizard sets Back, Next and Finish again as the page's place and state allow.
  emit page.completeChanged();
}

// The page's buttons were disabled or hidden while it worked, so the focus moved on, to
// "Back" at worst; Enter then went back. It belongs on Next: the text says to click it.
void FocusNext(QWizard* wizard, QWizardPage* page) {
  // When another page is showing by now, its focus is left alone.
  if (!wizard || wizard->currentPage() != page) return;
  if (QAbstractButton* next = wizard->button(QWizard::NextButton)) next->setFocus();
}

}  // namespace

void UseWizardFont(QWidget* widget) { widget->setFont(WizardFont("MS Sans Serif", 11)); }

// ConnectionTestView is a private base, so the cast has to be made here; make_unique could not
// convert to it. The test is built before the widgets, whose pointers are still null, so it must
// not call the view until this constructor is done.
ConnectionTestPage::ConnectionTestPage(ConnectionTestService& service, const Profile& profile)
    : test_(std::make_unique<ConnectionTest>(service, static_cast<ConnectionTestView&>(*this),
                                             profile, ProcessConnectionTestState())) {
  setTitle(Text(LoadString(159)));
  UseWizardFont(this);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("1122"));
  progress_->setRange(0, 100);
  progress_->setValue(0);
  tryAgain_ = new QPushButton(tr("Try again"), this);
  tryAgain_->setObjectName(QStringLiteral("1121"));
  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("1126"));
  result_->setWordWrap(true);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("1120"));
  list_->setColumnCount(1);
  list_->setHeaderLabels({tr("Status")});
  list_->setAccessibleName(tr("Connection test steps"));
  progress_->setAccessibleName(tr("Connection test progress"));
  list_->setRootIsDecorated(false);
  list_->header()->setStretchLastSection(true);

  proxyGroup_ = new QGroupBox(tr("Proxy Setting"), this);
  proxyGroup_->setObjectName(QStringLiteral("1138"));
  idLabel_ = new QLabel(tr("ID"), proxyGroup_);
  idLabel_->setObjectName(QStringLiteral("1139"));
  passwordLabel_ = new QLabel(tr("Password"), proxyGroup_);
  passwordLabel_->setObjectName(QStringLiteral("1140"));
  id_ = new QLineEdit(proxyGroup_);
  id_->setObjectName(QStringLiteral("1033"));
  id_->setMaxLength(static_cast<int>(kProxyFieldCapacity) - 1);
  password_ = new QLineEdit(proxyGroup_);
  password_->setObjectName(QStringLiteral("1137"));
  password_->setEchoMode(QLineEdit::Password);
  password_->setMaxLength(static_cast<int>(kProxyFieldCapacity) - 1);
  idLabel_->setBuddy(id_);
  passwordLabel_->setBuddy(password_);
  // "ID" alone does not say whose: these are the proxy's.
  id_->setAccessibleName(tr("Proxy user ID"));
  password_->setAccessibleName(tr("Proxy password"));
  auto* proxyLayout = new QGridLayout(proxyGroup_);
  proxyLayout->addWidget(idLabel_, 0, 0);
  proxyLayout->addWidget(id_, 0, 1);
  proxyLayout->addWidget(passwordLabel_, 1, 0);
  proxyLayout->addWidget(password_, 1, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(progress_, 1);
  top->addWidget(tryAgain_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(result_);
  layout->addWidget(list_, 1);
  layout->addWidget(proxyGroup_);
  // The fields start hidden and come up only through ShowProxyFields; BeginBusy hides them again
  // for the next run.
  SetProxyFieldsVisible(false);

  // The texts are read at the moment of the click, so what the user has just typed goes into the
  // new run.
  connect(tryAgain_, &QPushButton::clicked, this,
          [this] { test_->TryAgain(id_->text().toStdString(), password_->text().toStdString()); });
}

ConnectionTestPage::~ConnectionTestPage() = default;

void ConnectionTestPage::initializePage() {
  // QWizard calls this again when the user goes Back and then Next. The flag keeps that from
  // starting another run; "Try again" is the way to one.
  if (started_) return;
  started_ = true;
  // The delay lets the wizard finish the page change before the work starts. With the page as
  // context, the timer does nothing once the page is gone.
  QTimer::singleShot(kStartDelayMs, this, [this] { test_->Run(); });
}

void ConnectionTestPage::Leave() {
  // The texts go over whether or not the fields were shown; both are empty until ShowProxyFields
  // first fills them.
  test_->Leave(id_->text().toStdString(), password_->text().toStdString());
}

void ConnectionTestPage::SetProxyFieldsVisible(bool visible) {
  proxyGroup_->setVisible(visible);
  idLabel_->setVisible(visible);
  passwordLabel_->setVisible(visible);
  id_->setVisible(visible);
  password_->setVisible(visible);
}

// Results of the run before are hidden, not erased: the rows stay until ClearLines, and the list
// and the result text come back through ShowList and ShowResultText.
void ConnectionTestPage::BeginBusy() {
  BeginWork(wizard());
  tryAgain_->setEnabled(false);
  list_->hide();
  result_->hide();
  SetProxyFieldsVisible(false);
}

void ConnectionTestPage::EndBusy() {
  tryAgain_->setEnabled(true);
  // Has to come before FocusNext: it gets Next enabled again, and a disabled button does not take
  // the focus.
  EndWork(*this, wizard());
  FocusNext(wizard(), this);  // the proxy fields take it when they are shown
}

void ConnectionTestPage::ClearLines() { list_->clear(); }

void ConnectionTestPage::AddLine(const std::string& line) {
  // The tree owns the added item, and clear() in ClearLines deletes it.
  list_->addTopLevelItem(new QTreeWidgetItem(QStringList{Text(line)}));
  list_->scrollToBottom();
}

void ConnectionTestPage::SetProgress(int percent) { progress_->setValue(percent); }

void ConnectionTestPage::SetResultText(const std::string& text) { result_->setText(Text(text)); }

void ConnectionTestPage::ShowResultText() { result_->show(); }

void ConnectionTestPage::ShowList() { list_->show(); }

void ConnectionTestPage::ShowProxyFields(const std::string& user, const std::string& password) {
  SetProxyFieldsVisible(true);
  // Both texts replace whatever was typed into the fields before.
  id_->setText(Text(user));
  password_->setText(Text(password));
  id_->setFocus();
}

// As on the test page, the private view base is cast here, and the detection must not call the
// view before the widgets below exist.
NetworkDetectionPage::NetworkDetectionPage(NetworkDetectionEngine& engine, NetworkWizard& wizard)
    : wizard_(wizard),
      detection_(std::make_unique<NetworkDetection>(
          engine, static_cast<NetworkDetectionView&>(*this), &WaitPumpingMessages)) {
  setTitle(Text(LoadString(127)));
  UseWizardFont(this);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("1106"));
  progress_->setRange(0, 100);
  progress_->setValue(0);
  find_ = new QPushButton(tr("Find"), this);
  find_->setAccessibleName(tr("Find the network type"));
  progress_->setAccessibleName(tr("Network detection progress"));
  find_->setObjectName(QStringLiteral("1093"));
  find_->hide();
  radios_ = new QButtonGroup(this);
  auto* group = new QGroupBox(QCoreApplication::translate("qv::CMyPropertyPage3", "Network Type"), this);
  radioGroup_ = group;
  auto* radioLayout = new QVBoxLayout(group);
  // The type is at once the index of the text, the button id and the index in radio_, so the three
  // must keep one order. The object name counts up from 1087: type 3 is "1090".
  for (int type = 0; type < 6; ++type) {
    auto* radio = new QRadioButton(
        QCoreApplication::translate("qv::CMyPropertyPage3", kNetworkTypeTexts[type]), group);
    radio->setObjectName(QString::number(1087 + type));
    radios_->addButton(radio, type);
    radioLayout->addWidget(radio);
    radio_[static_cast<std::size_t>(type)] = radio;
  }
  // The strictest type is for the detection to find, not for the user to pick here.
  radio_[5]->setEnabled(false);

  auto* top = new QHBoxLayout;
  top->addWidget(progress_, 1);
  top->addWidget(find_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(group);
  layout->addStretch(1);

  connect(find_, &QPushButton::clicked, this, [this] { RunDetection(); });
  // idClicked comes from the user's clicks only. The radios that BeginBusy and EndBusy set in code
  // do not reach the wizard this way, so RunDetection hands over the type itself.
  connect(radios_, &QButtonGroup::idClicked, this, [this](int type) { wizard_.setNetworkType(type); });
}

NetworkDetectionPage::~NetworkDetectionPage() = default;

void NetworkDetectionPage::initializePage() {
  // One automatic run for the life of the page; later ones come from "Find".
  if (started_) return;
  started_ = true;
  QTimer::singleShot(kStartDelayMs, this, [this] { RunDetection(); });
}

void NetworkDetectionPage::RunDetection() {
  const int type = detection_->Run();
  // A negative result is no type, and the wizard keeps the one it had.
  if (type >= 0) wizard_.setNetworkType(type);
}

void NetworkDetectionPage::BeginBusy() {
  BeginWork(wizard());
  radioGroup_->setEnabled(false);
  find_->hide();
  progress_->show();
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
  // all radios are cleared.
  radios_->setExclusive(false);
  for (QRadioButton* radio : radio_) radio->setChecked(false);
  radios_->setExclusive(true);
}

void NetworkDetectionPage::SetProgress(int percent) { progress_->setValue(percent); }

void NetworkDetectionPage::EndBusy(int type) {
  progress_->hide();
  // Set back while hidden, so the next run shows an empty bar from the start.
  progress_->setValue(0);
  find_->show();
  // Enabling the group leaves radio_[5] disabled, because it was disabled on its own.
  radioGroup_->setEnabled(true);
  EndWork(*this, wizard());
  FocusNext(wizard(), this);
  // The check keeps the index inside radio_. With -1 the radios stay blank, as BeginBusy left
  // them; with 5 the disabled radio is still checked, since setChecked works on it.
  if (type >= 0 && type < 6) radio_[static_cast<std::size_t>(type)]->setChecked(true);
}

}  // namespace qv
