// settings_sheet.h  the settings sheet ("Settings") and the frame that hosts it. The main
// window builds one frame on first use and keeps it: OK, Cancel and the close box only hide
// it, and every open brings it back at the requested page.
#pragma once

#include <QDialog>
#include <QWidget>
#include <string>
#include <vector>

#include "dialogs/settings_page.h"
#include "dialogs/settings_page_parts.h"

class QPushButton;
class QTabWidget;

namespace qv {

class CMyPropertySheet : public QWidget {
  Q_OBJECT
 public:
  CMyPropertySheet(const SettingsPageParts& parts, QWidget* parent = nullptr);

  // Selects page `index` and reloads it from the Profile; an index without a page keeps the
  // page shown.
  void SelectPage(int index);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  SettingsPage* page(int index) const;
  int currentIndex() const;

  // OK: every page writes (pages never shown write nothing); false when a page refused its
  // values, which is then shown.
  bool ApplyAll();
  // Apply: the pages with changes write.
  bool ApplyChanged();
  // Cancel: nothing is written; the next activation reloads.
  void ClearChanges();
  // After OK: a changed language restarts the main window, else "TOP WINDOW" is applied.
  void AfterOk();

 signals:
  void hideRequested();

 private:
  void ChangedStateChanged();
  bool ApplyPages(bool onlyChanged);

  SettingsPageParts parts_;
  std::string languageAtStart_;
  QTabWidget* tabs_ = nullptr;
  std::vector<SettingsPage*> pages_;
  QPushButton* apply_ = nullptr;
};

class CPropertyFrame : public QDialog {
  Q_OBJECT
 public:
  CPropertyFrame(const SettingsPageParts& parts, QWidget* owner);

  // Shows the frame (when hidden) at page `index` (0 General ... 6 Info).
  void ShowPage(int index);
  CMyPropertySheet& sheet() { return *sheet_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  CMyPropertySheet* sheet_ = nullptr;
  bool placed_ = false;
};

}  // namespace qv
