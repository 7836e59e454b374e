// call_prompt_dialog.cpp  the call prompt's controls; its decisions are the plan's.
#include "dialogs/call_prompt_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/string_table.h"
#include "platform/widgets/standard_buttons.h"

namespace qv {
namespace {

// Shows the prompt for product, user ID and password that may precede a call. exec first has a
// plan made from the context and number; the plan either settles the matter without a window or
// says which rows to show and with what values. accept hands the entries back to the plan's logic,
// which either names a field to return to or lets the dialog close. Callers read the outcome
// through answer().
constexpr int kProgramNameString = 3;
constexpr int kCredentialChars = 20;
constexpr int kDialogWidth = 300;
constexpr int kFullHeight = 180;

QString Name(int id) { return QString::number(id); }

}  // namespace

CallPromptDialog::CallPromptDialog(const CallPromptContext& context, const DialNumber& number,
                                   QWidget* parent)
    : QDialog(parent), context_(context), number_(number) {
  setWindowTitle(QString::fromStdString(LoadString(kProgramNameString)));

  productLabel_ = new QLabel(tr("Product."), this);
  productLabel_->setObjectName(Name(kProductLabel));
  products_ = new QComboBox(this);
  products_->setObjectName(Name(kProductList));

  userIdLabel_ = new QLabel(tr("User ID"), this);
  userIdLabel_->setObjectName(Name(kUserIdLabel));
  userId_ = new QLineEdit(this);
  userId_->setObjectName(Name(kUserIdEdit));
  // Limits typing to 20 characters; the password field has the same limit.
  userId_->setMaxLength(kCredentialChars);

  passwordLabel_ = new QLabel(tr("Password "), this);
  passwordLabel_->setObjectName(Name(kPasswordLabel));
  password_ = new QLineEdit(this);
  password_->setObjectName(Name(kPasswordEdit));
  password_->setMaxLength(kCredentialChars);
  password_->setEchoMode(QLineEdit::Password);

  remember_ = new QCheckBox(tr("Remember Password"), this);
  remember_->setObjectName(Name(kRememberPassword));
  // Screen readers name each field by its label; Tab follows the rows.
  productLabel_->setBuddy(products_);
  userIdLabel_->setBuddy(userId_);
  passwordLabel_->setBuddy(password_);
  products_->setAccessibleName(tr("Product"));
  userId_->setAccessibleName(tr("User ID"));
  password_->setAccessibleName(tr("Password"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  NameStandardButtons(*buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CallPromptDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CallPromptDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(productLabel_, 0, 0);
  grid->addWidget(products_, 0, 1);
  grid->addWidget(userIdLabel_, 1, 0);
  grid->addWidget(userId_, 1, 1);
  grid->addWidget(passwordLabel_, 2, 0);
  grid->addWidget(password_, 2, 1);
  grid->addWidget(remember_, 3, 1);
  grid->addWidget(buttons, 4, 0, 1, 2);
  setTabOrder(products_, userId_);
  setTabOrder(userId_, password_);
  setTabOrder(password_, remember_);
}

int CallPromptDialog::exec() {
  plan_ = PlanCallPrompt(context_, number_, needed_);
  if (const std::optional<bool> settled = SettledWithoutAsking(plan_)) {
    if (*settled) answer_ = plan_.answer;
    setResult(*settled ? Accepted : Rejected);
    return result();
  }
  return Ask(plan_);
}

int CallPromptDialog::Ask(const CallPromptPlan& plan) {
  plan_ = plan;
  ApplyPlan();
  return QDialog::exec();
}

void CallPromptDialog::ApplyPlan() {
  // The dialog can be run more than once, and without clearing, the items of the last plan would
  // stay in front of the new ones.
  products_->clear();
  for (const CallPromptItem& item : plan_.items) {
    products_->addItem(QString::fromStdString(item.text));
  }
  if (products_->count() > 0) products_->setCurrentIndex(0);
  userId_->setText(QString::fromStdString(plan_.userId));
  password_->setText(QString::fromStdString(plan_.password));
  remember_->setChecked(plan_.rememberTicked);

  productLabel_->setVisible(plan_.showProductRow);
  products_->setVisible(plan_.showProductRow);
  userIdLabel_->setVisible(plan_.showUserRow);
  userId_->setVisible(plan_.showUserRow);
  passwordLabel_->setVisible(plan_.showPasswordRow);
  password_->setVisible(plan_.showPasswordRow);
  remember_->setVisible(plan_.showPasswordRow);
  // Hidden rows take their height with them: a plan with shrinkBy 40 gives a window 300 wide and
  // 140 high.
  setFixedSize(kDialogWidth, kFullHeight - plan_.shrinkBy);

  // Focus goes to the first thing likely to need typing: an empty user ID, then the password, then
  // the product list. With a user ID already filled in, the cursor starts in the password.
  if (plan_.showUserRow && userId_->text().isEmpty()) {
    userId_->setFocus();
  } else if (plan_.showPasswordRow) {
    password_->setFocus();
  } else {
    products_->setFocus();
  }
}

// Runs for OK. The dialog closes only through QDialog::accept at the end, so the early returns
// keep it open with the cursor in the field that AcceptCallPrompt named.
void CallPromptDialog::accept() {
  CallPromptEntries entries;
  entries.userId = userId_->text().toStdString();
  entries.password = password_->text().toStdString();
  // This is -1 when the product list is empty.
  entries.selectedItem = products_->currentIndex();
  entries.rememberPassword = remember_->isChecked();
  switch (AcceptCallPrompt(plan_, entries, answer_)) {
    case CallPromptFocus::kUserId:
      userId_->setFocus();
      return;
    case CallPromptFocus::kPassword:
      password_->setFocus();
      return;
    case CallPromptFocus::kNone:
      break;
  }
  QDialog::accept();
}

}  // namespace qv
