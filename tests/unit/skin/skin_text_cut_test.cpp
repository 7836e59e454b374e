// skin_text_cut_test.cpp  texts held to a byte capacity keep whole UTF-8 characters.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <string>

#include "base/string_table.h"
#include "settings/credential_protection.h"
#include "settings/profile.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/skin_preview.h"
#include "skin/text_element.h"
#include "skin_test_support.h"

namespace qv {
namespace {

bool IsWholeUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString() == text;
}

std::string TextOf(const SkinGroup& group, int elementId) {
  return dynamic_cast<const TextElement&>(*group.FindElement(elementId)).text();
}

// "é" takes two bytes: each text below has one that starts on the capacity's last byte.
TEST(SkinTextCut, TextsKeptToACapacityEndOnACharacter) {
  const std::string e = "\xC3\xA9";
  struct Case {
    const char* where;
    std::string kept;
    std::size_t capacity;
  };
  std::vector<Case> cases;

  TextElement element(kGroupLcd, 1);
  element.SetText(std::string(254, 'a') + e + "z");
  cases.push_back({"text element", element.text(), TextElement::kTextCapacity});

  // The account panel's label lines: 256 bytes for the user, 64 for the others.
  AccountInfoGroup panel;
  for (int id = 0; id < 6; ++id) panel.AddElement(std::make_unique<TextElement>(kGroupAccountInfo, id));
  const std::string label = LoadString(158) + " : ";
  const std::string planLabel = LoadString(148) + " : ";
  panel.SetAccountPanel(std::string(255 - label.size(), 'u') + e, std::string(63 - planLabel.size(), 'p') + e,
                        "", "", "");
  cases.push_back({"user line", TextOf(panel, AccountInfoGroup::kUser), 256});
  cases.push_back({"plan line", TextOf(panel, AccountInfoGroup::kCallPlan), 64});

  // The number the entry group keeps (20 bytes), as read back from its entry field.
  NumberEntryGroup entry;
  entry.SetValue(DialNumber("011", "44", std::string(19, '5') + e));
  cases.push_back({"dialled number", entry.GetValue().Number(), 20});

  const std::vector<std::string> lines = ParseInformationLines(std::string(259, 'i') + e + "\nnext");
  ASSERT_EQ(lines.size(), 2u);
  cases.push_back({"information line", lines[0], kInformationLineCapacity});

  for (const Case& c : cases) {
    EXPECT_TRUE(IsWholeUtf8(c.kept)) << c.where;
    EXPECT_EQ(c.kept.size(), c.capacity - 1) << c.where;  // the split "é" is left out whole
  }
}

TEST(SkinTextCut, ASkinTitleIsSavedWithWholeCharacters) {
  testing_support::TraceFolder folder;
  QDir(QString::fromStdString(folder.path())).mkpath("image");
  const std::string title = std::string(19, 's') + "\xC3\xBC" + "ber";  // "ü" on bytes 20-21
  folder.WriteFile("image/" + title + ".qvz", "PK");
  folder.WriteFile("image/aaa.qvz", "PK");
  ProfileStore store(folder.path() + "/machine", folder.path() + "/user");
  const CredentialProtection protection = CredentialProtection::Unavailable();
  Profile profile(store, protection);
  {
    SkinCatalogue catalogue(store, folder.path() + "/image");
    ASSERT_EQ(catalogue.SelectSkin(title), 1);
  }
  std::string saved;
  profile.GetSkin(saved);
  EXPECT_EQ(saved, std::string(19, 's'));
  SkinCatalogue restarted(store, folder.path() + "/image");
  EXPECT_EQ(restarted.Record(restarted.CurrentIndex())->title, title);
}

// A text cut to the element's width loses whole characters from its front, never half of
// a character outside the basic plane.
TEST(SkinTextCut, VisibleTailNeverSplitsASurrogatePair) {
  const std::string smile = "\xF0\x9F\x98\x80";
  TextElement element(kGroupLcd, 3);
  const std::string text = "a" + smile + "b" + smile + "c" + smile + "d" + smile + "e";
  element.SetText(text);
  for (int width = 1; width <= 80; ++width) {
    element.setWidth(width);
    const std::string tail = element.VisibleTail();
    // A split pair would come back as a replacement character: not a tail of the text.
    EXPECT_TRUE(text.ends_with(tail)) << width << ": " << tail;
  }
}

}  // namespace
}  // namespace qv
