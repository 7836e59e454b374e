// settings_page.h  what the settings sheet asks of each of its pages. A page is built once
// with the sheet and lives as long as the main window; its controls are filled from the
// Profile every time it becomes the active page.
#pragma once

#include <QString>
#include <QWidget>

namespace qv {

class SettingsPage : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // The tab's caption ("General", "Sound", ...), from the string table.
  virtual QString caption() const = 0;

  // Reads the Profile into the controls. Called on every activation, so edits left unsaved
  // on a page the user left are gone when it comes back.
  void Activate();

  // Writes the page's values in its fixed order; a page never activated writes nothing.
  // False when a value failed its check: the sheet then stays open at this page.
  bool Apply();

  // Cancel: forget the edits; the next activation reloads.
  void ClearChanged();

  bool changed() const { return changed_; }
  bool activated() const { return activated_; }

 signals:
  // The sheet enables Apply while any page is changed.
  void changedStateChanged(bool changed);

 protected:
  virtual void Load() = 0;
  virtual bool Store() = 0;

  // Every control's change signal ends here.
  void MarkChanged();

 private:
  bool activated_ = false;
  bool changed_ = false;
};

}  // namespace qv
