// element_art.h  how each element looks in each of its states.
#pragma once

#include "skin_layout.h"

#include <QPainter>

namespace qv::skingen {

// The state an element is drawn in: the background shows every element at rest; each
// pressed, hover, toggled, thumb, track or animation image shows one element changed.
struct ArtState {
  enum class Face { Rest, Hover, Pressed };
  // Slider parts: the track alone, the thumb over the track, or the thumb alone (its
  // outline, which the thumb image keeps opaque).
  enum class Part { Whole, Track, Thumb, ThumbAlone };
  Face face = Face::Rest;
  bool toggled = false;  // two-state button: its second face
  int frame = -1;        // animation frame; -1 for the background's still picture
  Part part = Part::Whole;
};

// Draws `item`'s art (its "look") clipped to its area; texts and edits draw nothing,
// the program draws their text.
void DrawElement(QPainter& painter, const ItemLayout& item, const Theme& theme, const ArtState& state);

// Frames of an animation element's picture (1 for a look without frames).
int FrameCount(const ItemLayout& item);
// The delay each frame of an animation is stored with.
int FrameDelay(const ItemLayout& item);

}  // namespace qv::skingen
