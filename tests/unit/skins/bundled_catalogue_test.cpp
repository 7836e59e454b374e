// bundled_catalogue_test.cpp  the staged image folder as the skin catalogue sees it: the
// default skin is current on a fresh profile, and each swap button reaches its sibling.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "bundled_package.h"
#include "skin/skin_catalogue.h"

namespace qv {
namespace {

using testing_support::BundledSkin;
using testing_support::StagePath;

// Every test gets a new temporary folder and so starts with no stored choice of skin. The folder
// is declared before the store that writes into it, so it is made first and removed last.
class BundledCatalogueTest : public ::testing::Test {
 protected:
  QTemporaryDir profileDir_;
  ProfileStore store_{profileDir_.path().toStdString() + "/machine",
                      profileDir_.path().toStdString() + "/user"};
  const std::string image_ = StagePath("image");
};

TEST_F(BundledCatalogueTest, FreshProfileStartsWithQuorvingreenAndListsItsSibling) {
  SkinCatalogue catalogue(store_, image_);
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), image_ + "/quorvingreen.qvz");
  std::vector<std::string> titles;
  for (int i = 0; i < catalogue.Count(); ++i) titles.push_back(catalogue.Record(i)->title);
  EXPECT_NE(std::find(titles.begin(), titles.end(), "quorvindark"), titles.end());
  EXPECT_EQ(catalogue.SelectSkin("quorvindark"), 1);
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), image_ + "/quorvindark.qvz");
}

TEST_F(BundledCatalogueTest, SwapButtonsGoBackAndForth) {
  SkinCatalogue catalogue(store_, image_);
  // Starts from the default skin, so the first swap leads to the other one; each turn reads the
  // current skin anew.
  for (const char* expected : {"quorvindark", "quorvingreen", "quorvindark"}) {
    const std::string current = *catalogue.GetCurrentSkinPath();
    // Cuts the title out of the path. The 5 taken off is the slash plus the four characters of
    // ".qvz", so "/a/bc.qvz", with its last slash at 2, gives 9 - 2 - 5 = 2 characters: "bc".
    const std::string title = current.substr(current.rfind('/') + 1, current.size() - current.rfind('/') - 5);
    BundledSkin skin(title);
    const SkinElement* swap = skin.description().FindElement(3, 2);
    ASSERT_NE(swap, nullptr);
    ASSERT_TRUE(swap->description().skinName);
    ASSERT_EQ(catalogue.SwapSkinFile(*swap->description().skinName), 1);
    EXPECT_EQ(catalogue.GetCurrentSkinPath(), image_ + "/" + expected + ".qvz");
  }
}

}  // namespace
}  // namespace qv
