// skin_keywords.cpp  the tables; parsing, the authoring tool and tests all read these.
#include "skin/skin_keywords.h"

#include <iterator>

#include "skin/ascii_text.h"

namespace qv {
namespace {

// Turns the words of a skin description into numeric codes, and codes back into names, by scanning
// constant tables from the top. The keyword tables share LookUp, which takes the fallback code
// from its caller; the element table has its own loops because its entries also carry a group. The
// first match ends a scan in both directions, so the order of entries matters wherever two of them
// share a code. The tables are constants, so no call has to come before another.
constexpr SkinKeyword kGroupNames[] = {
    {"lcd", kGroupLcd},       {"dialbuttons", kGroupDialButtons},
    {"dialnumberedit", kGroupDialNumberEdit}, {"system", kGroupSystem},
    {"media", kGroupMedia},   {"function", kGroupFunction},
    {"accountinfo", kGroupAccountInfo},       {"dialbox", kGroupDialBox},
    {"ad", kGroupAd},
};

// No name occurs twice here, which is what lets ElementIdFromName search without knowing the
// group; a new entry has to keep that. The entries keydial and screen share both group and id 0,
// so the reverse lookup gives keydial for that pair.
constexpr SkinElementName kElementNames[] = {
    {kGroupLcd, "time", 0},           {kGroupLcd, "message1", 1},
    {kGroupLcd, "message2", 2},       {kGroupLcd, "phonenumber", 3},
    {kGroupLcd, "indicator", 4},      {kGroupLcd, "balance", 5},
    {kGroupDialButtons, "key0", 0},   {kGroupDialButtons, "key1", 1},
    {kGroupDialButtons, "key2", 2},   {kGroupDialButtons, "key3", 3},
    {kGroupDialButtons, "key4", 4},   {kGroupDialButtons, "key5", 5},
    {kGroupDialButtons, "key6", 6},   {kGroupDialButtons, "key7", 7},
    {kGroupDialButtons, "key8", 8},   {kGroupDialButtons, "key9", 9},
    {kGroupDialButtons, "keystar", 10}, {kGroupDialButtons, "keypond", 11},
    {kGroupDialNumberEdit, "codeedit", 0}, {kGroupDialNumberEdit, "codelist", 1},
    {kGroupDialNumberEdit, "numberedit", 2}, {kGroupDialNumberEdit, "numberlist", 3},
    {kGroupSystem, "minimize", 0},    {kGroupSystem, "close", 1},
    {kGroupSystem, "swapskin", 2},    {kGroupSystem, "title", 3},
    {kGroupMedia, "mic", 0},          {kGroupMedia, "spk", 1},
    {kGroupFunction, "directory", 0}, {kGroupFunction, "account", 1},
    {kGroupFunction, "setting", 2},   {kGroupFunction, "help", 3},
    {kGroupFunction, "logo", 4},
    {kGroupAccountInfo, "a_callplan", 0}, {kGroupAccountInfo, "a_balance", 1},
    {kGroupAccountInfo, "a_maxcalllen", 2}, {kGroupAccountInfo, "a_origin", 3},
    {kGroupAccountInfo, "a_dest", 4}, {kGroupAccountInfo, "a_user", 5},
    {kGroupDialBox, "keydial", 0},    {kGroupDialBox, "keyclear", 1},
    {kGroupDialBox, "screen", 0},
};

constexpr SkinKeyword kKindNames[] = {
    {"text", kKindText},         {"button", kKindButton}, {"slider", kKindSlider},
    {"animation", kKindAnimation}, {"edit", kKindEdit},   {"list", kKindList},
    {"dbutton", kKindDButton},   {"skinchange", kKindSkinChange},
};
// The array takes its length from its entries, so a kind that is counted but not named stops the
// build. Only the number of entries is compared, not their codes.
static_assert(std::size(kKindNames) == kSkinElementKindCount, "one name per element kind");

constexpr SkinKeyword kAlignNames[] = {
    {"left", kAlignLeft}, {"right", kAlignRight}, {"center", kAlignCenter}};

constexpr SkinKeyword kFontNames[] = {
    {"small", kFontSmall}, {"medium", kFontMedium}, {"large", kFontLarge},
    {"xlarge", kFontXLarge}};

// Codes repeat in this table: noaction and vertical both give 1, noeffect and horizontal both give
// 2. A code alone therefore does not tell which word was written; the reader has to know what sort
// of element it belongs to.
constexpr SkinKeyword kAttrNames[] = {
    {"noaction", kAttrNoAction},         {"noeffect", kAttrNoEffect},
    {"normal", kAttrNormal},             {"hover", kAttrHover},
    {"vertical", kAttrVertical},         {"horizontal", kAttrHorizontal},
    {"countrylist", kAttrCountryList},   {"countryedit", kAttrCountryList},
    {"rediallist", kAttrRedialList},     {"numberedit", kAttrRedialList},
    {"directorylist", kAttrDirectoryList}, {"helplist", kAttrHelpList},
    {"settinglist", kAttrSettingList},   {"accountlist", kAttrAccountList},
};

// The result does not show whether the word was found: with the align table, both "left" and an
// unknown word give 1.
int LookUp(std::span<const SkinKeyword> table, std::string_view word, int fallback) {
  for (const SkinKeyword& entry : table)
    if (EqualsIgnoringCase(entry.name, word)) return entry.code;
  return fallback;
}

}  // namespace

// These spans view arrays with static storage, so callers may keep them for as long as the program
// runs.
std::span<const SkinKeyword> SkinGroupNames() { return kGroupNames; }
std::span<const SkinElementName> SkinElementNames() { return kElementNames; }
std::span<const SkinKeyword> SkinKindNames() { return kKindNames; }
std::span<const SkinKeyword> SkinAlignNames() { return kAlignNames; }
std::span<const SkinKeyword> SkinFontNames() { return kFontNames; }
std::span<const SkinKeyword> SkinAttrNames() { return kAttrNames; }

int GroupIdFromName(std::string_view word) { return LookUp(kGroupNames, word, 0); }

// The group is not consulted, so the id means something only together with a group found
// separately: "close" gives 1 whatever group it was written under.
int ElementIdFromName(std::string_view word) {
  for (const SkinElementName& entry : kElementNames)
    if (EqualsIgnoringCase(entry.name, word)) return entry.elementId;
  return 0;
}

int KindFromName(std::string_view word) { return LookUp(kKindNames, word, kKindText); }
int AlignFromName(std::string_view word) { return LookUp(kAlignNames, word, kAlignLeft); }
int FontFromName(std::string_view word) { return LookUp(kFontNames, word, kFontSmall); }
int AttrFromName(std::string_view word) { return LookUp(kAttrNames, word, kAttrNormal); }

const char* GroupName(int groupId) {
  for (const SkinKeyword& entry : kGroupNames)
    if (entry.code == groupId) return entry.name;
  return nullptr;
}

// Both numbers must match because ids restart in each group: id 1 is message1 in the lcd group but
// close in the system group.
const char* ElementName(int groupId, int elementId) {
  for (const SkinElementName& entry : kElementNames)
    if (entry.groupId == groupId && entry.elementId == elementId) return entry.name;
  return nullptr;
}

const char* KindName(int kind) {
  for (const SkinKeyword& entry : kKindNames)
    if (entry.code == kind) return entry.name;
  return nullptr;
}

}  // namespace qv
