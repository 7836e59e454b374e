// location_dialog.cpp  one edit, OK and Cancel.
#include "dialogs/location_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/widgets/standard_buttons.h"

namespace qv {

// Turns typed text into a site host and wraps that step in a modal dialog. Ask runs the dialog on
// the caller's string; OK goes through accept, which parses the edit with SiteHostFromInput and
// closes only when a host comes back, so siteHost_ is set by the time Ask copies it out. Text
// without "://" is only trimmed, while a full URL has to pass every check and is then cut to its
// host and path.
std::optional<std::string> SiteHostFromInput(const std::string& typed, std::string& problem) {
  const QString text = QString::fromStdString(typed).trimmed();
  // Empty stays empty: the sign-in then waits for a site.
  if (!text.contains("://")) return text.toStdString();
  // Strict mode makes QUrl report malformed text as invalid instead of quietly repairing it.
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
    problem = QCoreApplication::translate(
                  "LocationDialog",
                  "This is not a web address the program can use: enter one that begins with "
                  "http:// or https://, or only the site's name or IP address.")
                  .toStdString();
    return std::nullopt;
  }
  if (url.port() != -1) {
    problem = QCoreApplication::translate(
                  "LocationDialog", "The site's address cannot name a port: enter it without \":%1\".")
                  .arg(url.port())
                  .toStdString();
    return std::nullopt;
  }
  if (url.hasQuery() || !url.userInfo().isEmpty()) {
    problem = QCoreApplication::translate(
                  "LocationDialog",
                  "Enter only the site's address and path, without a user name or query.")
                  .toStdString();
    return std::nullopt;
  }
  QString path = url.path();
  while (path.endsWith('/')) path.chop(1);
  return (url.host() + path).toStdString();
}

LocationDialog::LocationDialog(const QString& siteHost, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Location"));
  auto* layout = new QVBoxLayout(this);
  auto* ask = new QLabel(tr("Please enter the URL or IP address of the site."), this);
  layout->addWidget(ask);
  edit_ = new QLineEdit(siteHost, this);
  // Screen readers name the field by its label.
  ask->setBuddy(edit_);
  edit_->setAccessibleName(tr("Site address"));
  edit_->setObjectName("1171");
  edit_->setMaxLength(260);
  layout->addWidget(edit_);
  problem_ = new QLabel(this);
  problem_->setObjectName("problem");
  problem_->setWordWrap(true);
  problem_->setStyleSheet("color: #b00020");
  problem_->setAccessibleName(tr("Problem"));
  problem_->hide();
  layout->addWidget(problem_);
  layout->addWidget(new QLabel(
      tr("You will need to get this information from customer\nsupport or your local reseller "
         "if you do not have it\nalready"),
      this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  NameStandardButtons(*buttons);
  // accept is virtual, so this pointer to the base slot still reaches the override that checks the
  // text.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString LocationDialog::siteHost() const { return siteHost_; }

void LocationDialog::accept() {
  std::string problem;
  const std::optional<std::string> host = SiteHostFromInput(edit_->text().toStdString(), problem);
  if (!host) {
    problem_->setText(QString::fromStdString(problem));
    problem_->show();
    edit_->setFocus();
    // With the refused text selected, the next key typed replaces it.
    edit_->selectAll();
    return;
  }
  siteHost_ = QString::fromStdString(*host);
  QDialog::accept();
}

// On Cancel the caller's string is left as it was.
bool LocationDialog::Ask(std::string& siteHost, QWidget* parent) {
  LocationDialog dialog(QString::fromStdString(siteHost), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  siteHost = dialog.siteHost().toStdString();
  return true;
}

}  // namespace qv
