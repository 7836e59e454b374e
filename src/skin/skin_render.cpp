// skin_render.cpp  loads a package exactly as the program does, without a window.
#include "skin/skin_render.h"

#include <QFileInfo>
#include <QPainter>

#include "skin/animation_element.h"
#include "skin/ascii_text.h"
#include "skin/button_element.h"
#include "skin/skin_description.h"
#include "skin/skin_keywords.h"
#include "skin/skin_package.h"

namespace qv {
namespace {

// Loads a skin package without a window, then either renders it to an image or reports the element
// at a point. Both entry points go through LoadSkin, which stops at the first failed step and
// leaves the reason in the error string. Rendering applies the options to the loaded elements
// first and paints once afterwards, so an address that does not resolve ends the call before
// anything is drawn. Address parts that start with a letter are looked up by name, others are read
// as decimal numbers.
int ReadPart(const std::string& part, int (*fromName)(std::string_view)) {
  if (!part.empty() && IsAsciiLetter(part[0])) return fromName(part);
  return ReadDecimal(part);
}

// The steps build on each other: the file must exist, the archive must list members, and the
// description is loaded before the images. On false, package and skin may be partly filled and
// should not be used.
bool LoadSkin(const std::string& path, SkinPackage& package, SkinDescription& skin,
              std::string& error) {
  if (!QFileInfo(QString::fromLocal8Bit(path)).isFile()) {
    error = "cannot read " + path + ": no such file";
    return false;
  }
  package.Open(path);
  if (package.MemberCount() == 0) {
    error = path + " is not a ZIP archive (no central directory found)";
    return false;
  }
  if (!skin.LoadDescription(package)) {
    error = std::string("no usable ") + kSkinDescriptionMember + " in " + path;
    return false;
  }
  if (!skin.LoadImages(package)) {
    error = "the background image " + skin.backgroundImageName() + " or the map image " +
            skin.mapImageName() + " cannot be loaded";
    return false;
  }
  package.Open(path);
  return true;
}

// FindElement's null passes through dynamic_cast as null, so a missing element and one of another
// type give the same error.
ButtonElement* AddressedButton(SkinDescription& skin, const ElementAddress& address,
                               std::string& error) {
  SkinElement* element = skin.FindElement(address.groupId, address.elementId);
  auto* button = dynamic_cast<ButtonElement*>(element);
  if (!button)
    error = "no button " + std::to_string(address.groupId) + ":" +
            std::to_string(address.elementId) + " in the skin";
  return button;
}

}  // namespace

// Splits at the first colon and refuses an empty side, so ":5" and "5:" give nullopt. Whether the
// ids exist is not checked here; that shows when the skin is searched for them.
std::optional<ElementAddress> ParseElementAddress(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  ElementAddress address;
  address.groupId = ReadPart(text.substr(0, colon), GroupIdFromName);
  address.elementId = ReadPart(text.substr(colon + 1), ElementIdFromName);
  return address;
}

std::optional<int> ParseGroupAddress(const std::string& text) {
  if (text.empty() || text.find(':') != std::string::npos) return std::nullopt;
  return ReadPart(text, GroupIdFromName);
}

QImage RenderSkinPackage(const std::string& path, const RenderOptions& options, std::string& error) {
  SkinPackage package;
  SkinDescription skin;
  if (!LoadSkin(path, package, skin, error)) return {};
  if (options.hover) {
    ButtonElement* button = AddressedButton(skin, *options.hover, error);
    if (!button) return {};
    button->setState(ButtonElement::kInside);
  }
  // Applied after hover, so when both address the same button the pressed state is the last one
  // set.
  if (options.pressed) {
    ButtonElement* button = AddressedButton(skin, *options.pressed, error);
    if (!button) return {};
    button->setState(ButtonElement::kPressed | ButtonElement::kInside);
  }
  for (const ElementAddress& address : options.toggled) {
    auto* key = dynamic_cast<DButtonElement*>(skin.FindElement(address.groupId, address.elementId));
    if (!key) {
      error = "no two-state button " + std::to_string(address.groupId) + ":" +
              std::to_string(address.elementId) + " in the skin";
      return {};
    }
    key->SetToggled(true);
  }
  for (int groupId : options.shownGroups) {
    SkinGroup* group = skin.FindGroup(groupId);
    if (!group) {
      error = "no group " + std::to_string(groupId) + " in the skin";
      return {};
    }
    group->setVisible(true);
  }
  for (const auto& [address, text] : options.texts) {
    SkinElement* element = skin.FindElement(address.groupId, address.elementId);
    if (!element) {
      error = "no element " + std::to_string(address.groupId) + ":" +
              std::to_string(address.elementId) + " in the skin";
      return {};
    }
    element->SetText(text);
  }
  for (const auto& [address, frame] : options.frames) {
    auto* animation =
        dynamic_cast<AnimationElement*>(skin.FindElement(address.groupId, address.elementId));
    // SetFrame runs inside the condition and does the actual change; the null test before it must
    // stay first.
    if (!animation || animation->SetFrame(frame) == AnimationElement::kOutOfRange) {
      error = "no frame " + std::to_string(frame) + " of an animation " +
              std::to_string(address.groupId) + ":" + std::to_string(address.elementId);
      return {};
    }
  }
  // The skin is painted in full, then copied through the window shape onto a transparent image of
  // the same size. Pixels outside the clip region are not touched by the copy and keep alpha 0.
  QImage composed;
  skin.Paint(composed);
  QImage out(composed.size(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setClipRegion(skin.WindowShape(package));
  painter.drawImage(QPoint(0, 0), composed);
  return out;
}

// A point with no element is a valid answer: it prints "none" and returns 0. Load errors go to the
// same stream as results, so a caller tells them apart by the return value.
int HitTestSkinPackage(const std::string& path, int x, int y, std::ostream& out) {
  SkinPackage package;
  SkinDescription skin;
  std::string error;
  if (!LoadSkin(path, package, skin, error)) {
    out << "error: " << error << '\n';
    return 1;
  }
  if (SkinElement* element = skin.FindElementAt(x, y))
    out << "group " << element->groupId() << " element " << element->elementId() << '\n';
  else
    out << "none\n";
  return 0;
}

}  // namespace qv
