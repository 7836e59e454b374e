// settings_placeholder.h  the settings window's stand-in: the sheet's pages by name, and a
// plain word that they are not here yet, so a menu command never does nothing silently.
#pragma once

#include <QDialog>

class QTabWidget;

namespace qv {

class SettingsPlaceholder : public QDialog {
  Q_OBJECT
 public:
  explicit SettingsPlaceholder(QWidget* parent = nullptr);
  // Shows the window (when hidden) at page `page` (0 General ... 6 Info).
  void ShowPage(int page);

 private:
  QTabWidget* pages_ = nullptr;
};

}  // namespace qv
