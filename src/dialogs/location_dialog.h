// location_dialog.h  "Location": the URL or IP address of a special service site.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace qv {

// The site host text for what the user typed: a name or address as typed (with a path
// after a "/" when given), or the host and path of an http or https URL
// ("http://10.0.0.9/qv/" gives "10.0.0.9/qv"). None, with `problem` saying why, for a URL
// the service cannot be reached by.
std::optional<std::string> SiteHostFromInput(const std::string& typed, std::string& problem);

class LocationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LocationDialog(const QString& siteHost, QWidget* parent = nullptr);
  // The site host text taken from the edit (valid once the dialog was accepted).
  QString siteHost() const;

  // OK with text that names no site keeps the dialog open and says why.
  void accept() override;

  // Runs the dialog on `siteHost`; true and the edited text on OK.
  static bool Ask(std::string& siteHost, QWidget* parent);

 private:
  QLineEdit* edit_;
  QLabel* problem_;
  QString siteHost_;
};

}  // namespace qv
