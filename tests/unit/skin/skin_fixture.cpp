// skin_fixture.cpp
#include "skin_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <map>

#include "fixtures/indexed_gif_builder.h"
#include "fixtures/zip_builder.h"
#include "platform/window_messages.h"
#include "skin/drop_down_list.h"

namespace qv::testing_support {

// Builds skin packages in memory, loads them, and stands in for the two windows a skin talks to.
// FixtureSkin::Build turns its pictures into GIF and PNG bytes and zips them with the description;
// LoadedSkin then opens those bytes and loads the description and the images. MessageRecorder and
// FakeSkinWindow register themselves globally while they live and clear that registration when
// destroyed, so a test must create them before the skin posts or asks anything.
std::string GifFromImage(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint32_t> palette;
  std::map<std::uint32_t, std::uint8_t> index;
  std::optional<std::uint8_t> transparent;
  fixtures::IndexedGifFrame frame;
  frame.width = image.width();
  frame.height = image.height();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) == 0) {
        if (!transparent) {
          // The transparent entry is not put into `index`, so opaque black gets its own entry: a
          // transparent pixel followed by a black one gives palette {0, 0} with indices 0 and 1.
          transparent = static_cast<std::uint8_t>(palette.size());
          palette.push_back(0x000000);
        }
        frame.pixels.push_back(*transparent);
        continue;
      }
      const std::uint32_t rgb = pixel & 0xffffff;
      auto found = index.find(rgb);
      if (found == index.end()) {
        found = index.emplace(rgb, static_cast<std::uint8_t>(palette.size())).first;
        palette.push_back(rgb);
      }
      frame.pixels.push_back(found->second);
    }
  frame.transparentIndex = transparent;
  fixtures::IndexedGifBuilder builder(image.width(), image.height(), palette);
  builder.AddFrame(std::move(frame));
  return builder.Build();
}

std::string PngFromImage(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

QImage FilledImage(int width, int height, QRgb color) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

std::string FixtureSkin::Build() const {
  fixtures::ZipBuilder zip;
  zip.AddDeflated("qvin_table.xml", description);
  if (!map.isNull()) zip.AddDeflated("qvin_map.gif", GifFromImage(map));
  if (!background.isNull()) zip.AddDeflated("qvin.jpg", PngFromImage(background));
  for (const auto& [name, content] : members) zip.AddDeflated(name, content);
  return zip.Build();
}

LoadedSkin::LoadedSkin(std::string packageBytes)
    : bytes_(std::move(packageBytes)), skin_(std::make_unique<SkinDescription>()) {
  package_.OpenBytes(bytes_.data(), bytes_.size());
  // Images are loaded only after the description has loaded; otherwise loadResult_ stays 0.
  if (skin_->LoadDescription(package_)) loadResult_ = skin_->LoadImages(package_);
  // Opened again so that tests using package() start from a freshly opened archive.
  package_.OpenBytes(bytes_.data(), bytes_.size());
}

MessageRecorder::MessageRecorder() { SetMainWindow(this); }
MessageRecorder::~MessageRecorder() { SetMainWindow(nullptr); }

bool MessageRecorder::event(QEvent* event) {
  if (event->type() == WindowMessageEvent::eventType()) {
    auto* message = static_cast<WindowMessageEvent*>(event);
    messages_.push_back({message->message(), message->wParam(), message->lParam()});
    return true;
  }
  return QObject::event(event);
}

const std::vector<MessageRecorder::Message>& MessageRecorder::messages() {
  // Delivers the queued events synchronously, so tests need no running event loop.
  QCoreApplication::sendPostedEvents(this);
  return messages_;
}

std::vector<MessageRecorder::Message> MessageRecorder::Only(unsigned number) {
  std::vector<Message> out;
  for (const Message& message : messages())
    if (message.number == number) out.push_back(message);
  return out;
}

// The initial text is cut to maxLength: "12345" with a limit of 3 becomes "123".
FakeSkinWindow::Field::Field(FakeSkinWindow& owner, const EntryFieldSpec& spec)
    : owner(owner), spec(spec), text(spec.text.substr(0, static_cast<std::size_t>(spec.maxLength))) {
  owner.field = this;
}

FakeSkinWindow::Field::~Field() {
  // A newer field may already have taken this place; its pointer must survive the older field's
  // destruction.
  if (owner.field == this) owner.field = nullptr;
}

void FakeSkinWindow::Field::TypeCharacter(char c) {
  // A native field limited to maxLength characters refuses the rest.
  if (static_cast<int>(text.size()) < spec.maxLength) text.push_back(c);
}

std::unique_ptr<SkinEntryField> FakeSkinWindow::CreateEntryField(const EntryFieldSpec& spec) {
  return std::make_unique<Field>(*this, spec);
}

void FakeSkinWindow::ShowDropDown(DropDownList& list) {
  // The list is placed before it is recorded, so a test that reads dropDown sees the final
  // position.
  if (placeAbove) list.PlaceAbove();
  dropDown = &list;
}

}  // namespace qv::testing_support
