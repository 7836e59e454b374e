// skin_tracker.h  the mouse-tracking loops of the elements, as state machines: the skin
// window routes the mouse and typed characters to the active tracker until it finishes.
#pragma once

namespace qv {

class SkinElement;
class SkinMap;

class SkinTracker {
 public:
  virtual ~SkinTracker() = default;
  // The element that tracks the mouse.
  virtual const SkinElement* Element() const = 0;
  // Called once when the tracker takes the capture.
  virtual void Start() {}
  virtual void OnLButtonDown(const SkinMap& map, int x, int y) = 0;
  virtual void OnLButtonUp(const SkinMap& map, int x, int y) = 0;
  virtual void OnMouseMove(const SkinMap& map, int x, int y) = 0;
  // A typed character; true when the tracker consumed it, false to pass it to the main
  // window.
  virtual bool OnCharacter(char /*c*/) { return true; }
  // Keys without a character (arrows, Return, Escape, Ctrl+Break); true when consumed.
  virtual bool OnKey(int /*qtKey*/, bool /*control*/) { return false; }
  virtual void OnTimer() {}
  // The capture was taken away: end as the loop would.
  virtual void OnCaptureLost() { finished_ = true; }
  // After the capture is released: send what the loop ends with.
  virtual void Report() {}
  // Without a report (the skin is being destroyed).
  virtual void Abandon() {}

  bool finished() const { return finished_; }

 protected:
  void Finish() { finished_ = true; }

 private:
  bool finished_ = false;
};

}  // namespace qv
