// audio_wizard_widgets.h  the wizard's drawn controls: the picture strip down the left
// side (1105) and the recording level bar (1041).
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

namespace qv {

// Draws the wizard picture scaled into its whole rectangle on every repaint.
class PictureStrip : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kControlId = 1105;
  PictureStrip(const QImage& picture, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage& picture_;
};

// Green up to half, yellow to three quarters, red beyond, black after the level.
class LevelBar : public QWidget {
  Q_OBJECT
 public:
  explicit LevelBar(QWidget* parent);
  void SetLevel(std::uint32_t level);
  std::uint32_t level() const { return level_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t level_ = 0;
};

}  // namespace qv
