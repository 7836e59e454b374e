// location_dialog.h  "Location": the URL or IP address of a special service site.
#pragma once

#include <QDialog>

class QLineEdit;

namespace qv {

class LocationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LocationDialog(const QString& siteHost, QWidget* parent = nullptr);
  QString siteHost() const;

  // Runs the dialog on `siteHost`; true and the edited text on OK.
  static bool Ask(std::string& siteHost, QWidget* parent);

 private:
  QLineEdit* edit_;
};

}  // namespace qv
