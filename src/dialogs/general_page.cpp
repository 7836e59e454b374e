// general_page.cpp  the three guarded boxes ask for the account password before they change.
#include "dialogs/general_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Builds the General page's widgets and moves data between them and one value, controls_. Load has
// the logic fill controls_, and Show copies it to the widgets. When a change affects other
// widgets, Read collects what they hold, the logic adjusts controls_, and Show displays it again.
// Store reads once more and runs the logic's write plan. While Show works, showing_ is set, so
// that the signals it causes are not taken for the user's edits.
constexpr int kCaptionString = 110;
constexpr int kProgramNameString = 3;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QCheckBox* Box(const char* id, const QString& text, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(id);
  return box;
}

}  // namespace

// The widgets are filled before any signal is connected, so no handler runs during construction.
// parts.profile must not be null, as it is dereferenced here.
CMyPropertyPage1::CMyPropertyPage1(const SettingsPageParts& parts, QWidget* parent)
    : SettingsPage(parent), parts_(parts), logic_(*parts.profile) {
  auto* layout = new QVBoxLayout(this);

  auto* account = new QGroupBox(this);
  auto* form = new QFormLayout(account);
  site_ = new QComboBox(account);
  site_->setObjectName("1082");
  // The row number is itself the location that Read takes and the Profile stores, so changing the
  // order would change what saved settings mean.
  site_->addItems({tr("English"), tr("Spanish"), tr("Chinese"), tr("Use Special Site")});
  form->addRow(tr("Site"), site_);
  specialLabel_ = new QLabel(tr("Location"), account);
  specialLabel_->setObjectName("1170");
  special_ = new QLineEdit(account);
  special_->setObjectName("1169");
  special_->setMaxLength(260);
  specialLabel_->setBuddy(special_);
  form->addRow(specialLabel_, special_);
  userId_ = new QLineEdit(account);
  userId_->setObjectName("1011");
  userId_->setMaxLength(20);
  form->addRow(tr("User ID"), userId_);
  password_ = new QLineEdit(account);
  password_->setObjectName("1012");
  password_->setMaxLength(20);
  password_->setEchoMode(QLineEdit::Password);
  form->addRow(tr("Password"), password_);
  layout->addWidget(account);

  runAtStartup_ = Box("1027", tr("Run this program when your computer starts."), this);
  askPassword_ = Box("1026", tr("Ask for the password whenever you make a call."), this);
  askLogin_ = Box("1013", tr("Ask for User ID/Password when you launch this application."), this);
  iconHide_ = Box("1110", tr("Remove icon from the taskbar when minimized. "), this);
  topWindow_ = Box("1116", tr("Always put this program on top."), this);
  showLastCall_ = Box("1174", tr("Always show the length of the last call."), this);
  for (QCheckBox* box :
       {runAtStartup_, askPassword_, askLogin_, iconHide_, topWindow_, showLastCall_})
    layout->addWidget(box);

  auto* languageGroup = new QGroupBox(tr("Select language"), this);
  auto* languageRow = new QHBoxLayout(languageGroup);
  language_ = new QComboBox(languageGroup);
  language_->setObjectName("1062");
  language_->setAccessibleName(tr("Language"));
  moreLanguages_ = new QPushButton(tr("More..."), languageGroup);
  moreLanguages_->setObjectName("1102");
  moreLanguages_->setAccessibleName(tr("More languages..."));
  languageRow->addWidget(language_, 1);
  languageRow->addWidget(moreLanguages_);
  layout->addWidget(languageGroup);

  auto* updateGroup = new QGroupBox(tr("Auto Update during launch this application"), this);
  auto* updateRows = new QVBoxLayout(updateGroup);
  updateRules_ = new QButtonGroup(this);
  const QString rules[] = {tr("Disable auto update."),
                           tr("Check the newest version but do not update."),
                           tr("Ask the user when the newest version is available."),
                           tr("Update always when the newest version is available.")};
  // The index serves as the button's id and is the update rule that Show and Read use; the object
  // names run from "1159" to "1162".
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(rules[i], updateGroup);
    radio->setObjectName(QString::number(1159 + i));
    updateRules_->addButton(radio, i);
    updateRows->addWidget(radio);
  }
  update_ = new QPushButton(tr("Update"), updateGroup);
  update_->setObjectName("1165");
  auto* updateRow = new QHBoxLayout;
  updateRow->addStretch(1);
  updateRow->addWidget(update_);
  updateRows->addLayout(updateRow);
  layout->addWidget(updateGroup);
  layout->addStretch(1);

  // The order matters: Read first saves what was typed in the other fields, because Show
  // overwrites every widget from controls_. The showing_ check keeps Show's own setCurrentIndex
  // from starting this handler again.
  connect(site_, &QComboBox::currentIndexChanged, this, [this] {
    if (showing_) return;
    Read();
    logic_.LocationChanged(controls_);
    Show();
    if (controls_.specialSiteEnabled) special_->setFocus();
    MarkChanged();
  });
  // textEdited is sent for the user's typing but not for setText, so Show does not set it off.
  for (QLineEdit* edit : {special_, userId_, password_})
    connect(edit, &QLineEdit::textEdited, this, &CMyPropertyPage1::Edited);
  for (QCheckBox* box : {iconHide_, topWindow_, showLastCall_})
    connect(box, &QCheckBox::clicked, this, &CMyPropertyPage1::Edited);
  // clicked is not sent for setChecked, so putting a box back in LockedBoxClicked does not ask for
  // the password a second time. The argument is the state after the click.
  connect(runAtStartup_, &QCheckBox::clicked, this,
          [this](bool on) { LockedBoxClicked(runAtStartup_, LockedBox::RunAtStartup, on); });
  connect(askPassword_, &QCheckBox::clicked, this,
          [this](bool on) { LockedBoxClicked(askPassword_, LockedBox::AskPassword, on); });
  connect(askLogin_, &QCheckBox::clicked, this,
          [this](bool on) { LockedBoxClicked(askLogin_, LockedBox::AskLogin, on); });
  connect(language_, &QComboBox::currentIndexChanged, this, &CMyPropertyPage1::Edited);
  // Read comes before Show here too, or edits not yet stored would be lost.
  connect(updateRules_, &QButtonGroup::idClicked, this, [this] {
    Read();
    logic_.UpdateRuleChanged(controls_);
    Show();
    MarkChanged();
  });
  connect(moreLanguages_, &QPushButton::clicked, this, [this] {
    if (parts_.openAccountPage) parts_.openAccountPage("language");
  });
  connect(update_, &QPushButton::clicked, this, &CMyPropertyPage1::UpdateNow);
}

QString CMyPropertyPage1::caption() const { return Q(LoadString(kCaptionString)); }

void CMyPropertyPage1::Load() {
  GeneralContext context;
  // A callback that is not set counts as not idle, and below as not a guest.
  context.idle = parts_.isIdle && parts_.isIdle();
  context.guest = parts_.guestMode && parts_.guestMode();
  if (parts_.languagePackFiles) context.languagePackFiles = parts_.languagePackFiles();
  context.languageName = parts_.languageName;
  controls_ = logic_.Load(context);
  Show();
}

bool CMyPropertyPage1::Store() {
  // Needed because plain edits only mark the page changed and do not reach controls_.
  Read();
  logic_.Writes(controls_).Run(*parts_.profile);
  return true;
}

void CMyPropertyPage1::Show() {
  // Combo boxes report changes made by code as well, and both refilling the language list and
  // selecting a row can move the current index.
  showing_ = true;
  const GeneralControls& c = controls_;
  site_->setCurrentIndex(c.location);
  special_->setText(Q(c.specialSite));
  special_->setEnabled(c.specialSiteEnabled);
  specialLabel_->setEnabled(c.specialSiteEnabled);
  userId_->setText(Q(c.userId));
  password_->setText(Q(c.password));
  userId_->setEnabled(c.credentialsEnabled);
  password_->setEnabled(c.credentialsEnabled);
  runAtStartup_->setChecked(c.runAtStartup);
  askPassword_->setChecked(c.askPassword);
  askLogin_->setChecked(c.askLogin);
  for (QCheckBox* box : {runAtStartup_, askPassword_, askLogin_}) box->setEnabled(c.lockedEnabled);
  iconHide_->setChecked(c.iconHide);
  topWindow_->setChecked(c.topWindow);
  showLastCall_->setChecked(c.showLastCall);
  // The list is rebuilt each time, so the selection survives only through c.language, which Read
  // must have taken before.
  language_->clear();
  for (const LanguageChoice& choice : c.languages)
    language_->addItem(Q(choice.displayName), Q(choice.identifier));
  language_->setCurrentIndex(c.language);
  language_->setEnabled(c.languageEnabled);
  moreLanguages_->setEnabled(c.languageEnabled);
  // button() gives null for an id outside the group. Ticking one radio clears the others, as a
  // button group is exclusive by default.
  if (QAbstractButton* rule = updateRules_->button(c.updateRule)) rule->setChecked(true);
  updateRules_->button(0)->setEnabled(c.disableRuleEnabled);
  update_->setEnabled(c.updateEnabled);
  // Has to be reached on every way out of Show; while the flag is set, Edited ignores changes.
  showing_ = false;
}

void CMyPropertyPage1::Read() {
  GeneralControls& c = controls_;
  c.location = site_->currentIndex();
  c.specialSite = special_->text().toStdString();
  c.userId = userId_->text().toStdString();
  c.password = password_->text().toStdString();
  c.runAtStartup = runAtStartup_->isChecked();
  c.askPassword = askPassword_->isChecked();
  c.askLogin = askLogin_->isChecked();
  c.iconHide = iconHide_->isChecked();
  c.topWindow = topWindow_->isChecked();
  c.showLastCall = showLastCall_->isChecked();
  c.language = language_->currentIndex();
  // checkedId() is -1 when no radio is ticked, which is read as rule 0.
  c.updateRule = updateRules_->checkedId() < 0 ? 0 : updateRules_->checkedId();
}

void CMyPropertyPage1::Edited() {
  // The language list reports here during Show as well; without this check, merely loading the
  // page could mark it changed.
  if (!showing_) MarkChanged();
}

void CMyPropertyPage1::LockedBoxClicked(QCheckBox* box, LockedBox which, bool ticked) {
  // The box has already changed when this runs, so the question is whether the new state may stay.
  if (!GeneralPageLogic::NeedsPassword(which, ticked)) {
    MarkChanged();
    return;
  }
  // Without a prompt callback there is no typed password, and the box is put back without a
  // message.
  const std::optional<std::string> typed =
      parts_.askPassword ? parts_.askPassword(this) : std::nullopt;
  // typed is tested first, so an empty optional is not dereferenced. Without a checking callback,
  // each typed password counts as refused.
  const bool accepted = typed && parts_.passwordAccepted && parts_.passwordAccepted(*typed);
  switch (GeneralPageLogic::JudgePassword(typed, accepted)) {
    case LockedChange::Keep: MarkChanged(); return;
    case LockedChange::PutBackRefused:
      if (parts_.boxes)
        parts_.boxes->Show(LoadString(GeneralPageLogic::kRefusedPasswordString),
                           LoadString(kProgramNameString), MessageBoxButtons::Ok,
                           MessageBoxIcon::Error);
      [[fallthrough]];
    // ticked is the state after the click, so its opposite is the state before it. A refused
    // password arrives here too, after its message.
    case LockedChange::PutBack: box->setChecked(!ticked); return;
  }
}

void CMyPropertyPage1::UpdateNow() {
  // Asked afresh, because the button was enabled from the idle state at loading, which may have
  // changed since.
  if (!(parts_.isIdle && parts_.isIdle())) return;
  Read();
  logic_.UpdateNowWrites(controls_).Run(*parts_.profile);
  // The plan has just written the edits, so nothing is pending when the close message goes out.
  ClearChanged();
  // The program ends and its end starts the updater.
  if (parts_.postToMainWindow) parts_.postToMainWindow(kMsgClose, 0, 0);
}

}  // namespace qv
