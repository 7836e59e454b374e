// skin_fixture.h  skin packages built in code: a map, a background, images, a description.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skin/skin_description.h"
#include "skin/skin_package.h"
#include "skin/skin_window.h"

namespace qv::testing_support {

// A GIF of the picture (up to 255 colours; fully transparent pixels become the
// transparent index) and a PNG of it.
std::string GifFromImage(const QImage& image);
std::string PngFromImage(const QImage& image);
QImage FilledImage(int width, int height, QRgb color);

struct FixtureSkin {
  QImage map;         // saved as the GIF "qvin_map.gif"
  QImage background;  // saved as a PNG under "qvin.jpg" (decoders go by content)
  std::string description;
  std::vector<std::pair<std::string, std::string>> members;  // further members

  std::string Build() const;
};

// The package bytes and the skin loaded from them (description and images).
class LoadedSkin {
 public:
  explicit LoadedSkin(std::string packageBytes);
  SkinDescription& skin() { return *skin_; }
  SkinPackage& package() { return package_; }
  int loadResult() const { return loadResult_; }

 private:
  std::string bytes_;
  SkinPackage package_;
  std::unique_ptr<SkinDescription> skin_;
  int loadResult_ = 0;
};

// The messages the main window would receive.
class MessageRecorder : public QObject {
 public:
  MessageRecorder();
  ~MessageRecorder() override;
  struct Message {
    unsigned number;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  bool event(QEvent* event) override;
  // Delivers posted messages first.
  const std::vector<Message>& messages();
  std::vector<Message> Only(unsigned number);
  void Clear() { messages_.clear(); }

 private:
  std::vector<Message> messages_;
};

// A skin window without a screen: records what elements ask of it.
class FakeSkinWindow : public SkinWindow {
 public:
  FakeSkinWindow() { SetSkinWindow(this); }
  ~FakeSkinWindow() override { SetSkinWindow(nullptr); }

  class Field : public SkinEntryField {
   public:
    explicit Field(FakeSkinWindow& owner, const EntryFieldSpec& spec);
    ~Field() override;
    std::string Text() const override { return text; }
    void TypeCharacter(char c) override;
    FakeSkinWindow& owner;
    EntryFieldSpec spec;
    std::string text;
  };

  void Invalidate(const QRect& rect) override { invalidated.push_back(rect); }
  void InvalidateAll() override { ++invalidatedAll; }
  void ShowCursor(SkinCursor value) override { cursor = value; }
  void CaptureMouse() override { captured = true; }
  void ReleaseMouse() override { captured = false; }
  std::unique_ptr<SkinEntryField> CreateEntryField(const EntryFieldSpec& spec) override;
  void FocusMainWindow() override { ++mainWindowFocused; }
  // As a window near the bottom of the screen does, when `placeAbove` is set.
  void ShowDropDown(DropDownList& list) override;
  void UpdateDropDown(const DropDownList& list) override { dropDown = &list; }
  void CloseDropDown() override { dropDown = nullptr; }

  std::vector<QRect> invalidated;
  int invalidatedAll = 0;
  SkinCursor cursor = SkinCursor::Arrow;
  bool captured = false;
  Field* field = nullptr;
  int mainWindowFocused = 0;
  const DropDownList* dropDown = nullptr;
  bool placeAbove = false;
};

}  // namespace qv::testing_support
