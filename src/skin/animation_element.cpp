// animation_element.cpp  frames are split by us and decoded one small GIF at a time.
#include "skin/animation_element.h"

#include <QPainter>
#include <new>

#include "base/trace_log.h"
#include "skin/gif_frames.h"
#include "skin/skin_image_names.h"
#include "skin/skin_images.h"
#include "skin/skin_map.h"
#include "skin/skin_package.h"

namespace qv {

// Shows a GIF as a skin element, taken either from the skin package or from bytes handed over from
// outside. LoadImages picks the source and passes it to LoadFromData, which keeps a one-frame GIF
// whole in still_ and splits a longer one into frames_. SetFrame then selects the current frame
// and Draw composes it. SetFrame may run on another thread, so it reads delays_ under framesLock_
// and leaves the pictures alone.
void AnimationElement::SetImage(int role, const std::string& fileName) {
  if (role == kImageUrl) {
    source_ = fileName;
    fedFromOutside_ = true;
    return;
  }
  const std::optional<std::string> name =
      ResolveImageName(kind(), role, groupId(), elementId(), fileName);
  // An unresolved name leaves the earlier one in place.
  if (name) fileName_ = name->substr(0, kImageNameCapacity);
}

void AnimationElement::SetExternalData(std::string data) {
  std::lock_guard guard(externalLock_);
  external_ = std::move(data);
}

void AnimationElement::Unload() {
  {
    std::lock_guard guard(framesLock_);
    frameCount_ = 0;
    delays_.clear();
    current_ = 0;
  }
  frames_.clear();
  still_.Clear();
  loaded_ = false;
  isGif_ = false;
}

bool AnimationElement::LoadFromData(const char* data, std::size_t size) {
  Unload();
  std::string copy;
  try {
    copy.assign(data, size);
  } catch (const std::bad_alloc&) {
    TraceLog(kTraceError, "Load: Error locking memory");
    return false;
  }
  const std::optional<GifFrames> split = SplitGifFrames(copy);
  if (!split || split->frames.empty()) return false;
  isGif_ = true;
  setWidth(split->screenWidth);
  setHeight(split->screenHeight);
  if (split->frames.size() == 1) {
    loaded_ = still_.LoadFromBytes(copy.data(), copy.size());
    return loaded_;
  }
  for (const GifFrameFile& file : split->frames) {
    SkinPicture picture;
    // A frame that cannot be decoded is dropped, and the later ones move down one index.
    if (!picture.LoadFromBytes(file.bytes.data(), file.bytes.size())) continue;
    Frame frame{QImage(), file.left, file.top, file.width, file.height, file.delay.value_or(0)};
    const QImage& decoded = picture.image();
    // The decoder may place the frame on the whole logical screen; keep its own rectangle.
    const bool onScreen = decoded.width() >= file.left + file.width &&
                          decoded.height() >= file.top + file.height &&
                          decoded.size() != QSize(file.width, file.height);
    // For a 20x10 frame at (30, 5), a decoded 100x50 picture covers the frame's far corner (50,
    // 15) and differs in size, so the frame's rectangle is cut out. A decoded 20x10 picture is
    // kept as it is.
    frame.image = onScreen ? decoded.copy(file.left, file.top, file.width, file.height) : decoded;
    frames_.push_back(std::move(frame));
  }
  {
    std::lock_guard guard(framesLock_);
    // The delays are taken from frames_, not from the split result, so an index means the same
    // frame in both even after a dropped one.
    for (const Frame& frame : frames_) delays_.push_back(frame.delay);
    frameCount_ = static_cast<int>(frames_.size());
  }
  loaded_ = !frames_.empty();
  return loaded_;
}

void AnimationElement::LoadImages(SkinPackage& package, const QImage&) {
  if (fedFromOutside_) {
    std::string data;
    {
      std::lock_guard guard(externalLock_);
      // Copying under the lock lets the decoding below run without holding up SetExternalData.
      data = external_;
    }
    // With no bytes fed yet, whatever is loaded now stays.
    if (data.empty() || LoadFromData(data.data(), data.size())) return;
    // Data the element cannot show: it becomes the skin's own animation again.
    fedFromOutside_ = false;
    SetImage(kImagePressed, "default");
  }
  if (fileName_.empty()) SetImage(kImagePressed, "");
  const char* data = nullptr;
  std::size_t length = 0;
  if (!package.GetFile(fileName_, data, length)) {
    Unload();
    return;
  }
  LoadFromData(data, length);
}

void AnimationElement::Draw(SkinCanvas& canvas) {
  if (!loaded_ || width() <= 0 || height() <= 0) return;
  const QRect target = Rect();
  QPainter& painter = canvas.painter;
  painter.save();
  // Nothing of the element's pictures reaches past its rectangle.
  painter.setClipRect(target, Qt::IntersectClip);
  painter.translate(target.topLeft());
  if (frames_.size() > 1) {
    // Frames build on one another: every frame up to the current one over what the
    // composition shows under the element.
    const int current = current_.load();
    for (int i = 0; i <= current && i < static_cast<int>(frames_.size()); ++i)
      painter.drawImage(QPoint(frames_[i].left, frames_[i].top), frames_[i].image);
  } else {
    still_.Draw(painter, QRect(0, 0, width(), height()));
  }
  painter.restore();
}

bool AnimationElement::HitTest(const SkinMap& map, int x, int y) const {
  return MapHitsKeyColor(map, x, y, keyColor());
}

int AnimationElement::SetFrame(int index) {
  std::lock_guard guard(framesLock_);
  if (index < 0 || index >= static_cast<int>(delays_.size())) return kOutOfRange;
  current_ = index;
  return delays_[static_cast<std::size_t>(index)];
}

}  // namespace qv
