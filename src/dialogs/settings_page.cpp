// settings_page.cpp  the changed mark and the activate/apply order every page shares.
#include "dialogs/settings_page.h"

namespace qv {

void SettingsPage::Activate() {
  activated_ = true;
  Load();
  ClearChanged();
}

bool SettingsPage::Apply() {
  if (!activated_) return true;
  if (!Store()) return false;
  ClearChanged();
  return true;
}

void SettingsPage::ClearChanged() {
  changed_ = false;
  emit changedStateChanged(false);
}

void SettingsPage::MarkChanged() {
  if (changed_) return;
  changed_ = true;
  emit changedStateChanged(true);
}

}  // namespace qv
