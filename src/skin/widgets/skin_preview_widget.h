// skin_preview_widget.h  the Skin page's preview of the skin selected in its tree.
#pragma once

#include <QWidget>

#include "skin/skin_preview.h"

namespace qv {

class SkinPreviewWidget : public QWidget {
 public:
  explicit SkinPreviewWidget(QWidget* parent = nullptr) : QWidget(parent) {}
  void ShowSkin(SkinRecord* record);
  const SkinPreview& preview() const { return preview_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SkinPreview preview_;
};

}  // namespace qv
