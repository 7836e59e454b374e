// slider_element.h  a thumb dragged along a track: the volume sliders.
#pragma once

#include <string>

#include "skin/skin_element.h"
#include "skin/skin_picture.h"

namespace qv {

class SliderElement : public SkinElement {
 public:
  static constexpr int kMaximum = 65535;

  SliderElement(int groupId, int elementId) : SkinElement(groupId, elementId, 2) {}

  void LoadImages(SkinPackage& package, const QImage& background) override;
  void Draw(SkinCanvas& canvas) override;
  bool HitTest(const SkinMap& map, int x, int y) const override;
  void OnLButtonDown(const SkinMap& map, int x, int y) override;
  void OnMouseMove(const SkinMap& map, int x, int y) override;
  void SetImage(int role, const std::string& fileName) override;

  bool vertical() const { return (attr() & 1) != 0; }
  // 0 ... 65,535; values outside are ignored. With no travel the thumb stays at the start.
  void SetValue(int value);
  // Maximum at the right (horizontal) or the top (vertical). With no travel: the value
  // the thumb's one position stands for, 65,535 horizontal and vertical alike.
  int GetValue() const;
  // Centres the thumb on a pointer coordinate along the track, clamped to the travel.
  void MoveThumbTo(int pointerX, int pointerY);

  int offset() const { return offset_; }
  int travel() const { return travel_; }
  const QRect& trackRect() const { return track_; }
  const std::string& thumbName() const { return thumbName_; }
  const std::string& trackName() const { return trackName_; }

 private:
  std::string thumbName_;
  std::string trackName_;
  SkinPicture thumb_;
  SkinPicture trackPicture_;
  QRect track_;
  int travel_ = 0;
  int offset_ = 0;
};

}  // namespace qv
