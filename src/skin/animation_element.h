// animation_element.h  a GIF shown frame by frame: the lcd indicator, the ad banner.
#pragma once

#include <QImage>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "skin/skin_element.h"
#include "skin/skin_picture.h"

namespace qv {

class AnimationElement : public SkinElement {
 public:
  static constexpr int kOutOfRange = 1000;

  struct Frame {
    QImage image;  // the frame's own rectangle
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delay = 0;  // hundredths of a second; 0 when the frame has no delay
  };

  AnimationElement(int groupId, int elementId) : SkinElement(groupId, elementId, 3) {}

  void LoadImages(SkinPackage& package, const QImage& background) override;
  void Draw(SkinCanvas& canvas) override;
  bool HitTest(const SkinMap& map, int x, int y) const override;
  void SetImage(int role, const std::string& fileName) override;

  // Outside 0 ... frames - 1: 1,000 and no change; else the frame's delay. The banner
  // thread may call it while the window paints; frames only change on the UI thread.
  int SetFrame(int index);

  // Loads the picture from bytes (the package member, or data fed from outside).
  bool LoadFromData(const char* data, std::size_t size);
  // Bytes fed from outside (the ad banner) for the next LoadImages; any thread.
  void SetExternalData(std::string data);

  bool fedFromOutside() const { return fedFromOutside_; }
  const std::string& source() const { return source_; }
  const std::string& fileName() const { return fileName_; }
  bool loaded() const { return loaded_; }
  bool isGif() const { return isGif_; }
  int frameCount() const { return frameCount_.load(); }
  int currentFrame() const { return current_.load(); }
  const std::vector<Frame>& frames() const { return frames_; }
  bool hasStill() const { return !still_.IsEmpty(); }

 private:
  void Unload();

  std::string fileName_;
  std::string source_;
  std::string external_;
  std::atomic<bool> fedFromOutside_{false};  // the banner thread reads it once
  bool isGif_ = false;
  bool loaded_ = false;
  std::vector<Frame> frames_;
  // What the banner thread reads through SetFrame, under the lock; the pictures
  // themselves are touched on the UI thread only.
  std::mutex framesLock_;
  std::vector<int> delays_;
  std::atomic<int> frameCount_{0};
  std::atomic<int> current_{0};
  std::mutex externalLock_;
  SkinPicture still_;
};

}  // namespace qv
