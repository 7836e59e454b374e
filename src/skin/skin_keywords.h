// skin_keywords.h  every vocabulary of skin descriptions, one declarative table each.
#pragma once

#include <span>
#include <string_view>

namespace qv {

enum SkinGroupId : int {
  kGroupLcd = 0,
  kGroupDialButtons = 1,
  kGroupDialNumberEdit = 2,
  kGroupSystem = 3,
  kGroupMedia = 4,
  kGroupFunction = 5,
  kGroupAccountInfo = 6,
  kGroupDialBox = 7,
  kGroupAd = 8,
};

enum SkinElementKind : int {
  kKindText = 0,
  kKindButton = 1,
  kKindSlider = 2,
  kKindAnimation = 3,
  kKindEdit = 4,
  kKindList = 5,
  kKindDButton = 6,
  kKindSkinChange = 7,
};
inline constexpr int kSkinElementKindCount = 8;

enum SkinAlignCode : int { kAlignLeft = 1, kAlignRight = 2, kAlignCenter = 4 };
enum SkinFontCode : int { kFontSmall = 16, kFontMedium = 32, kFontLarge = 64, kFontXLarge = 128 };

enum SkinAttrCode : int {
  kAttrNoAction = 1,
  kAttrNoEffect = 2,
  kAttrNormal = 4,
  kAttrHover = 8,
  kAttrVertical = 1,
  kAttrHorizontal = 2,
  kAttrCountryList = 256,
  kAttrRedialList = 512,
  kAttrDirectoryList = 1024,
  kAttrHelpList = 2048,
  kAttrSettingList = 4096,
  kAttrAccountList = 8192,
};

struct SkinKeyword {
  const char* name;
  int code;
};

// Element names carry their group: ids restart in each group, yet one flat table serves
// all groups, so a name is accepted anywhere.
struct SkinElementName {
  int groupId;
  const char* name;
  int elementId;
};

std::span<const SkinKeyword> SkinGroupNames();
std::span<const SkinElementName> SkinElementNames();
std::span<const SkinKeyword> SkinKindNames();
std::span<const SkinKeyword> SkinAlignNames();
std::span<const SkinKeyword> SkinFontNames();
std::span<const SkinKeyword> SkinAttrNames();

// Lookups ignore letter case and take the first match; unknown words give the fallback
// the description format defines for each table.
int GroupIdFromName(std::string_view word);      // unknown: 0
int ElementIdFromName(std::string_view word);    // unknown: 0
int KindFromName(std::string_view word);         // unknown (and empty): 0, text
int AlignFromName(std::string_view word);        // unknown: 1, left
int FontFromName(std::string_view word);         // unknown: 16, small
int AttrFromName(std::string_view word);         // unknown: 4, normal

// Names for listings; nullptr when the table has none.
const char* GroupName(int groupId);
const char* ElementName(int groupId, int elementId);
const char* KindName(int kind);

}  // namespace qv
