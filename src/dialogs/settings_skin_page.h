// settings_skin_page.h  "Skin" (CMyPropertyPage4): the installed skins, a preview of the one
// selected, and switching to it. Writes nothing on apply: the catalogue saves the choice.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/settings_page.h"

class QPushButton;
class QTreeWidget;

namespace qv {

class SkinCatalogue;
class SkinPreviewWidget;
struct SkinRecord;

struct SkinPageParts {
  std::function<bool()> idle;                // no call in progress
  std::function<SkinCatalogue*()> catalogue;  // none once the main window has gone
  std::function<void(const std::string&)> openAccountPage;
};

class CMyPropertyPage4 : public SettingsPage {
  Q_OBJECT
 public:
  enum Control { kSkinTree = 1001, kPreviewArea = 1006, kApplyChange = 1051, kMoreSkins = 1052 };

  explicit CMyPropertyPage4(SkinPageParts parts, QWidget* parent = nullptr);
  ~CMyPropertyPage4() override;
  QString caption() const override;

 protected:
  void Load() override;
  bool Store() override { return true; }

 private:
  void ShowSelected();
  void ApplyChange();

  SkinPageParts parts_;
  QTreeWidget* tree_;
  SkinPreviewWidget* preview_;
  QPushButton* applyChange_;
  std::unique_ptr<SkinRecord> shown_;  // the record the preview draws
};

}  // namespace qv
