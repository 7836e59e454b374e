// skin_check.cpp  reads a package exactly as the program does, then reports what it found.
#include "skin/skin_check.h"

#include <QFileInfo>
#include <set>
#include <vector>

#include "skin/list_colors.h"
#include "skin/skin_description.h"
#include "skin/skin_keywords.h"
#include "skin/skin_package.h"

namespace qv {
namespace {

// Reads one package and writes its description to a stream as text, turning each failure into an
// "error:" line and a return value of 1. The description is parsed first, then listed group by
// group; while elements are listed, the member names they resolve to are collected behind the two
// global image names. A last pass compares that collection with the package, so the listing is
// complete before a missing member is reported. These words are indexed by image role; slot 0 is
// null, so a loop over roles must begin at 1.
const char* kRoleWords[kSkinImageRoleCount] = {nullptr,   "image",   "himage",  "duimage",
                                               "ddimage", "dhimage", "imageurl"};

// Components come out in decimal whatever notation the skin used: "0xff8000" is listed as
// 255,128,0.
std::ostream& operator<<(std::ostream& out, const SkinColor& color) {
  return out << color.red << ',' << color.green << ',' << color.blue;
}

// A null char pointer must not be streamed, so a code without a name is listed as a dash.
const char* OrDash(const char* name) { return name ? name : "-"; }

struct NamedMember {
  std::string name;
  std::string namedBy;
};

void ListElement(const SkinElement& element, std::ostream& out,
                 std::vector<NamedMember>& members) {
  const std::string label = "element " + std::to_string(element.groupId()) + "." +
                            std::to_string(element.elementId()) + " " +
                            OrDash(ElementName(element.groupId(), element.elementId()));
  // The rectangle is printed as left,top-right,bottom with the far edges exclusive: x 10 and width
  // 30 give 10 and 40.
  out << "  " << label << " " << OrDash(KindName(element.kind())) << " color "
      << element.keyColor() << " rect " << element.x() << ',' << element.y() << '-'
      << element.x() + element.width() << ',' << element.y() + element.height() << " attr "
      << element.attr();
  const ElementDescription& given = element.description();
  for (int role = 1; role < kSkinImageRoleCount; ++role) {
    const auto& value = given.images[static_cast<std::size_t>(role)];
    if (!value) continue;
    out << ' ' << kRoleWords[role] << '=';
    // Printed as written and not added to `members`, so this value is never reported missing.
    if (role == kImageUrl) {
      out << *value;
      continue;
    }
    const std::optional<std::string> member = ResolveImageName(
        element.kind(), role, element.groupId(), element.elementId(), *value);
    // An unresolved name is listed but not looked up in the package; one that resolves to empty
    // text is not collected either.
    if (!member) {
      out << *value << "(ignored)";
    } else {
      out << *member;
      if (!member->empty()) members.push_back({*member, label});
    }
  }
  if (given.skinName) out << " skin=" << *given.skinName;
  out << '\n';
}

int Fail(std::ostream& out, const std::string& reason) {
  out << "error: " << reason << '\n';
  return 1;
}

}  // namespace

int CheckSkinPackage(const std::string& path, std::ostream& out) {
  if (!QFileInfo(QString::fromLocal8Bit(path)).isFile())
    return Fail(out, "cannot read " + path + ": no such file");

  SkinPackage package;
  package.Open(path);
  if (package.MemberCount() == 0)
    return Fail(out, path + " is not a ZIP archive (no central directory found)");
  out << "package " << path << ": " << package.MemberCount() << " members\n";

  const char* data = nullptr;
  std::size_t length = 0;
  // Tested apart from GetFile so that an absent description and one that cannot be extracted give
  // different reasons.
  if (!package.HasMember(kSkinDescriptionMember))
    return Fail(out, std::string("no ") + kSkinDescriptionMember + " in the package");
  if (!package.GetFile(kSkinDescriptionMember, data, length))
    return Fail(out, std::string(kSkinDescriptionMember) + " cannot be extracted: " +
                         package.LastFailure());
  SkinDescription description;
  if (!description.ParseDescription(data, length))
    return Fail(out, std::string(kSkinDescriptionMember) + " has no <xml>");

  out << "global background " << description.backgroundColor() << " map "
      << description.mapImageName() << " image " << description.backgroundImageName() << '\n';
  // Must follow ParseDescription: "list" entries set these colours through SetListColor and are
  // not stored in `description`.
  const ListColors& colors = CurrentListColors();
  out << "list textcolor " << colors.text << " bkcolor " << colors.background << " htextcolor "
      << colors.highlightText << " hbkcolor " << colors.highlightBackground << " bordercolor "
      << colors.border << '\n';

  // These two must stay in front: the pass over `members` treats indexes 0 and 1 as required.
  std::vector<NamedMember> members = {{description.backgroundImageName(), "global image"},
                                      {description.mapImageName(), "global map"}};
  for (const auto& group : description.groups()) {
    out << "group " << group->groupId() << ' ' << OrDash(GroupName(group->groupId()))
        << " color " << group->keyColor() << " rect " << group->x() << ',' << group->y() << '-'
        << group->x() + group->width() << ',' << group->y() + group->height() << " attr "
        << group->attr() << '\n';
    for (const auto& element : group->elements()) ListElement(*element, out, members);
  }

  std::set<std::string> reported;
  bool requiredMissing = false;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const NamedMember& member = members[i];
    // Only absent names reach the insert, so a missing file named by five elements gives one line,
    // for its first user. The global images stand first and so take precedence over elements.
    if (package.HasMember(member.name) || !reported.insert(member.name).second) continue;
    out << "missing " << member.name << " (" << member.namedBy << ")\n";
    if (i < 2) requiredMissing = true;
  }
  if (requiredMissing)
    return Fail(out, "the background image and the map image are required");
  out << "ok\n";
  return 0;
}

}  // namespace qv
