// network_page.cpp  a port outside its range keeps the page open with the range message.
#include "dialogs/network_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <ctime>
#include <random>

#include "base/string_table.h"
#include "dialogs/page_range_check.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

namespace qv {
namespace {

// Builds the Network page's widgets and moves their state to and from controls_. A click that
// affects other controls takes one path: Read copies the widgets into controls_, a
// NetworkPageLogic rule adjusts it, Show writes the result back and MarkChanged follows. Read has
// to come first, because Show overwrites every field and would drop text typed since the last
// Read. Load fills controls_ from the profile; Store checks the voice port, runs the write plan on
// the profile and then tells the main window.
constexpr int kCaptionString = 112;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* Label(const char* id, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(id);
  return label;
}

QLineEdit* Edit(const char* id, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(id);
  // One less than the 260 the page logic passes as capacity when it reads the proxy fields from
  // the profile.
  edit->setMaxLength(259);
  return edit;
}

}  // namespace

// Only builds and connects the widgets; their values arrive with Load. parts.profile is
// dereferenced here, so it must not be null. Each widget has a Qt parent that deletes it.
CMyPropertyPage3::CMyPropertyPage3(const SettingsPageParts& parts, QWidget* parent)
    : SettingsPage(parent), parts_(parts), logic_(*parts.profile) {
  auto* layout = new QVBoxLayout(this);

  auto* typeGroup = new QGroupBox(tr("Network Type"), this);
  auto* typeRows = new QVBoxLayout(typeGroup);
  types_ = new QButtonGroup(this);
  const QString types[] = {tr("I am not behind a firewall or NAT"), tr("I am behind NAT"),
                           tr("I am behind Symmetric NAT"),         tr("I am behind a firewall"),
                           tr("I am behind a strict firewall"),
                           tr("I am behind a very strict firewall")};
  // The index is the radio's id in the group and also the network type that is stored, so
  // reordering the captions would change what saved values mean. The object names run from 1087 to
  // 1092.
  for (int i = 0; i < 6; ++i) {
    auto* radio = new QRadioButton(types[i], typeGroup);
    radio->setObjectName(QString::number(1087 + i));
    types_->addButton(radio, i);
    typeRows->addWidget(radio);
  }
  wizard_ = new QPushButton(tr("Network Detect Wizard"), typeGroup);
  wizard_->setObjectName("1086");
  auto* wizardRow = new QHBoxLayout;
  wizardRow->addStretch(1);
  wizardRow->addWidget(wizard_);
  typeRows->addLayout(wizardRow);
  autoDetect_ =
      new QCheckBox(tr("Detect network type  when you launch this application."), typeGroup);
  autoDetect_->setObjectName("1135");
  typeRows->addWidget(autoDetect_);
  layout->addWidget(typeGroup);

  auto* portGroup = new QGroupBox(tr("Default real-time voice data transport port"), this);
  auto* portRow = new QHBoxLayout(portGroup);
  rtpPort_ = new QLineEdit(portGroup);
  rtpPort_->setObjectName("1028");
  rtpPort_->setMaxLength(5);
  randomPort_ = new QPushButton(tr("Select"), portGroup);
  randomPort_->setObjectName("1128");
  defaultPort_ = new QPushButton(tr("Default"), portGroup);
  defaultPort_->setObjectName("1130");
  // Out of their group the buttons' words say nothing: their names say what they do.
  rtpPort_->setAccessibleName(tr("Voice data port"));
  randomPort_->setAccessibleName(tr("Select a random port"));
  defaultPort_->setAccessibleName(tr("Default port"));
  auto* portNote = new QLabel(tr("(should be greater than 1024)"), portGroup);
  portNote->setWordWrap(true);
  rtpPort_->setAccessibleDescription(portNote->text());
  portRow->addWidget(rtpPort_);
  portRow->addWidget(portNote, 1);
  portRow->addWidget(randomPort_);
  portRow->addWidget(defaultPort_);
  layout->addWidget(portGroup);

  proxyGroup_ = new QGroupBox(tr("Proxy"), this);
  proxyGroup_->setObjectName("1040");
  auto* grid = new QGridLayout(proxyGroup_);
  useProxy_ = new QCheckBox(tr("I'll use a proxy server"), proxyGroup_);
  useProxy_->setObjectName("1031");
  qvSocks_ = new QCheckBox(tr("I'll use quorvin socks proxy server"), proxyGroup_);
  qvSocks_->setObjectName("1217");
  // Stays hidden until Show applies qvSocksVisible, which needs both the proxy area offered and
  // the proxy box ticked.
  qvSocks_->hide();
  grid->addWidget(useProxy_, 0, 0, 1, 4);
  grid->addWidget(qvSocks_, 1, 0, 1, 4);
  typeLabel_ = Label("1035", tr("Type"), proxyGroup_);
  proxyType_ = new QComboBox(proxyGroup_);
  proxyType_->setObjectName("1010");
  proxyType_->addItems({tr("SOCKS v4"), tr("SOCKS v5")});
  serverLabel_ = Label("1036", tr("Server"), proxyGroup_);
  server_ = Edit("1032", proxyGroup_);
  portLabel_ = Label("1038", tr("Port"), proxyGroup_);
  port_ = Edit("1014", proxyGroup_);
  userIdLabel_ = Label("1037", tr("User ID"), proxyGroup_);
  userId_ = Edit("1033", proxyGroup_);
  passwordLabel_ = Label("1039", tr("Password"), proxyGroup_);
  password_ = Edit("1015", proxyGroup_);
  password_->setEchoMode(QLineEdit::Password);
  typeLabel_->setBuddy(proxyType_);
  serverLabel_->setBuddy(server_);
  portLabel_->setBuddy(port_);
  userIdLabel_->setBuddy(userId_);
  passwordLabel_->setBuddy(password_);
  // A screen reader says which of the page's two ports and user IDs this is.
  proxyType_->setAccessibleName(tr("Proxy type"));
  server_->setAccessibleName(tr("Proxy server"));
  port_->setAccessibleName(tr("Proxy port"));
  userId_->setAccessibleName(tr("Proxy user ID"));
  password_->setAccessibleName(tr("Proxy password"));
  grid->addWidget(typeLabel_, 2, 0);
  grid->addWidget(proxyType_, 2, 1);
  grid->addWidget(serverLabel_, 3, 0);
  grid->addWidget(server_, 3, 1);
  grid->addWidget(portLabel_, 3, 2);
  grid->addWidget(port_, 3, 3);
  grid->addWidget(userIdLabel_, 4, 0);
  grid->addWidget(userId_, 4, 1);
  grid->addWidget(passwordLabel_, 4, 2);
  grid->addWidget(password_, 4, 3);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(3, 1);
  layout->addWidget(proxyGroup_);
  layout->addStretch(1);

  // idClicked comes only from a user's click, so the setChecked call in Show does not start this
  // handler again.
  connect(types_, &QButtonGroup::idClicked, this, [this](int type) {
    Read();
    NetworkPageLogic::NetworkTypeChosen(controls_, type);
    Show();
    MarkChanged();
  });
  // Shared by both proxy boxes. They can be clicked only while their group is enabled, so the area
  // is already offered and true is passed.
  auto areaOffered = [this] {
    Read();
    NetworkPageLogic::ProxyAreaRule(controls_, true);
    Show();
    MarkChanged();
  };
  connect(useProxy_, &QCheckBox::clicked, this, areaOffered);
  connect(qvSocks_, &QCheckBox::clicked, this, areaOffered);
  // activated, unlike currentIndexChanged, is silent when Show sets the index from code.
  connect(proxyType_, &QComboBox::activated, this, [this] {
    Read();
    NetworkPageLogic::ProxyTypeChanged(controls_);
    Show();
    MarkChanged();
  });
  connect(autoDetect_, &QCheckBox::clicked, this, [this] { MarkChanged(); });
  // textEdited is not emitted by setText, so filling the fields in Show does not mark the page as
  // changed.
  for (QLineEdit* edit : {rtpPort_, server_, port_, userId_, password_})
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  connect(randomPort_, &QPushButton::clicked, this, [this] {
    std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    SetPort(NetworkPageLogic::RandomPort([&generator] { return static_cast<unsigned>(generator()); }));
  });
  connect(defaultPort_, &QPushButton::clicked, this,
          [this] { SetPort(NetworkPageLogic::kDefaultPort); });
  connect(wizard_, &QPushButton::clicked, this, &CMyPropertyPage3::RunWizard);
}

QString CMyPropertyPage3::caption() const { return Q(LoadString(kCaptionString)); }

void CMyPropertyPage3::Load() {
  // Without an isIdle callback the session counts as not idle, which leaves the wizard button
  // disabled.
  controls_ = logic_.Load(parts_.isIdle && parts_.isIdle());
  Show();
}

// Returns false before anything is written when the voice port is refused, so a bad port never
// leaves the profile half updated.
bool CMyPropertyPage3::Store() {
  Read();
  // The refused text may be no number at all, so the message is asked for with kPortLow - 1, a
  // value sure to lie outside the range.
  if (!NetworkPageLogic::PortValue(controls_.rtpPort)) {
    // Not a number in the range: the range message, as for any number field.
    if (parts_.boxes)
      parts_.boxes->Show(RangeCheckMessage(NetworkPageLogic::kPortLow - 1, NetworkPageLogic::kPortLow,
                                           NetworkPageLogic::kPortHigh),
                         LoadString(3), MessageBoxButtons::Ok, MessageBoxIcon::Warning);
    rtpPort_->setFocus();
    rtpPort_->selectAll();
    return false;
  }
  // Writes only collects the values, and Run puts them in the profile. Writes may also clear
  // useQvSocks in controls_, so the page has to be shown again afterwards.
  logic_.Writes(controls_, parts_.socksServer).Run(*parts_.profile);
  Show();  // the quorvin socks box is cleared when the service has no SOCKS server
  // Posted after Run, so that the new values are already in the profile when the message is
  // handled.
  if (parts_.postToMainWindow) parts_.postToMainWindow(kMsgNetworkSettings, 0, 0);
  return true;
}

// Setting the text from code emits no textEdited, so the change has to be marked here.
void CMyPropertyPage3::SetPort(int port) {
  rtpPort_->setText(QString::number(port));
  MarkChanged();
}

void CMyPropertyPage3::Show() {
  showing_ = true;
  const NetworkControls& c = controls_;
  // button() gives null for an id without a radio; the ticked radio then stays as it is.
  if (QAbstractButton* type = types_->button(c.networkType)) type->setChecked(true);
  wizard_->setEnabled(c.wizardEnabled);
  autoDetect_->setChecked(c.autoDetect);
  rtpPort_->setText(Q(c.rtpPort));
  // A disabled group box disables its children whatever their own flags say. The flags set below
  // take effect only while the group is enabled.
  proxyGroup_->setEnabled(c.proxyAreaEnabled);
  useProxy_->setChecked(c.useProxy);
  qvSocks_->setChecked(c.useQvSocks);
  qvSocks_->setVisible(c.qvSocksVisible);
  proxyType_->setCurrentIndex(c.proxyType);
  server_->setText(Q(c.server));
  port_->setText(Q(c.port));
  userId_->setText(Q(c.userId));
  password_->setText(Q(c.password));
  for (QWidget* w : std::initializer_list<QWidget*>{typeLabel_, serverLabel_, userIdLabel_,
                                                    portLabel_, passwordLabel_, proxyType_,
                                                    server_, port_})
    w->setEnabled(c.detailsEnabled);
  // The two edits are left out of the loop because they follow the proxy type: with SOCKS v4 the
  // details are enabled, the user ID is too, but the password is not.
  userId_->setEnabled(c.userIdEnabled);
  password_->setEnabled(c.passwordEnabled);
  showing_ = false;
}

// Takes over only what the user can edit. The enabled and visible flags in controls_ are results
// of the rules and keep their values until a rule runs.
void CMyPropertyPage3::Read() {
  NetworkControls& c = controls_;
  // checkedId is -1 while no radio is ticked; that is read as type 0, the first radio.
  c.networkType = types_->checkedId() < 0 ? 0 : types_->checkedId();
  c.autoDetect = autoDetect_->isChecked();
  c.rtpPort = rtpPort_->text().toStdString();
  c.useProxy = useProxy_->isChecked();
  c.useQvSocks = qvSocks_->isChecked();
  c.proxyType = proxyType_->currentIndex() < 0 ? 0 : proxyType_->currentIndex();
  c.server = server_->text().toStdString();
  c.port = port_->text().toStdString();
  c.userId = userId_->text().toStdString();
  c.password = password_->text().toStdString();
}

void CMyPropertyPage3::RunWizard() {
  // Asked again at the click, since the session may have become busy after Load set the button's
  // state.
  if (!(parts_.isIdle && parts_.isIdle())) return;
  if (!parts_.runNetworkWizard) {
    if (parts_.boxes)
      parts_.boxes->Show(tr("The network setup wizard is not available in this version yet.")
                             .toStdString(),
                         LoadString(3), MessageBoxButtons::Ok, MessageBoxIcon::Information);
    return;
  }
  parts_.runNetworkWizard(this);
  // Fetches unsaved edits before Show rewrites the fields. TakeStoredType then compares the page's
  // type with the profile's: with 1 on the page and 3 stored, the page moves to 3 and is marked
  // changed. If they are equal, nothing is redrawn.
  Read();
  if (logic_.TakeStoredType(controls_)) {
    Show();
    MarkChanged();
  }
}

}  // namespace qv
