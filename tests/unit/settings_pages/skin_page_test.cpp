// The Skin page: the catalogue's skins, the preview of the one selected, and "Apply Change"
// only while idle, keeping the current skin when the catalogue no longer holds the name.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include "dialogs/settings_skin_page.h"
#include "dialogs/skin_page_logic.h"
#include "fixtures/zip_builder.h"
#include "page_fixture.h"
#include "skin/skin_catalogue.h"
#include "skin/widgets/skin_preview_widget.h"

namespace qv {
namespace {

using Page = CMyPropertyPage4;

// Builds two small skin packages in the test's folder, opens a catalogue over them and checks how
// skins are listed, previewed and applied. The first tests call LoadSkinPage and ApplySkinChange
// directly; the later ones reach the same rules through the page's tree and buttons. The page gets
// the idle state and the catalogue through callbacks into the fixture, so a test can change either
// while the page is open. Results are read from the catalogue's current index, the skin name in
// the profile and the trace log.
std::string PictureBytes(QColor color) {
  QImage image(120, 90, QImage::Format_RGB32);
  image.fill(color);
  QPainter painter(&image);
  painter.fillRect(10, 10, 40, 30, Qt::white);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

class SkinPageTest : public testing_support::PageFixture {
 protected:
  std::string image = folder.path() + "/image";
  std::unique_ptr<SkinCatalogue> catalogue;
  bool idle = true;
  std::vector<std::string> pages;

  void SetUp() override {
    QDir().mkpath(QString::fromStdString(image));
    // This text mixes in a comment line and blank lines, which the catalogue leaves out: "Amber"
    // becomes information[0] and "Warm colours" information[1]. The other package uses bare line
    // feeds, so both line endings are covered.
    AddPackage("amber", Qt::darkYellow, "Amber\r\n/ a comment\r\n\r\nWarm colours\r\n");
    AddPackage("QuorvinGreen", Qt::darkGreen, "Quorvin Green\nThe standard skin\n");
    // The saved name is in lower case while the package is "QuorvinGreen"; the tests expect it to
    // be found all the same, at index 1.
    profile.SetSkin("quorvingreen");
    // Created last, because the tests use the catalogue without a rescan and expect both packages
    // and the saved skin to be known.
    catalogue = std::make_unique<SkinCatalogue>(store, image);
  }
  void AddPackage(const std::string& title, QColor color, const std::string& info) {
    fixtures::ZipBuilder zip;
    zip.AddDeflated("qvin.info", info);
    zip.AddDeflated("qvin.jpg", PictureBytes(color));
    // The title is the package's file name, so "amber" is written as image/amber.qvz.
    folder.WriteFile("image/" + title + ".qvz", zip.Build());
  }
  std::string Saved() const {
    std::string value;
    profile.GetSkin(value);
    return value;
  }
  SkinPageParts Parts() {
    // The callbacks read the members when they are called, so setting `idle` later affects a page
    // that already exists.
    return {[this] { return idle; }, [this] { return catalogue.get(); },
            [this](const std::string& id) { pages.push_back(id); }};
  }
  static QTreeWidget* Tree(Page& page) { return Control<QTreeWidget>(page, Page::kSkinTree); }
  static const SkinRecord* Previewed(Page& page) {
    return Control<SkinPreviewWidget>(page, Page::kPreviewArea)->preview().record();
  }
};

TEST_F(SkinPageTest, ListsTheCatalogueAndMarksTheCurrentSkin) {
  const SkinPageView view = LoadSkinPage(catalogue.get(), true);
  // Plain byte order would put "QuorvinGreen" first, since 'Q' sorts before 'a'. The index
  // expected below depends on this order.
  EXPECT_EQ(view.titles, (std::vector<std::string>{"amber", "QuorvinGreen"}));
  EXPECT_EQ(view.current, 1);
  EXPECT_TRUE(view.applyEnabled);
  EXPECT_FALSE(LoadSkinPage(catalogue.get(), false).applyEnabled);
  EXPECT_TRUE(LoadSkinPage(nullptr, true).titles.empty());
}

TEST_F(SkinPageTest, ApplyChangeWithAnUnknownSkinKeepsTheCurrentOneAndSaysSo) {
  ASSERT_EQ(catalogue->CurrentIndex(), 1);
  // 0 means that no switch took place; the index, the saved name and the trace line below confirm
  // it.
  EXPECT_EQ(ApplySkinChange(catalogue.get(), true, "retired"), 0);
  EXPECT_EQ(catalogue->CurrentIndex(), 1);
  EXPECT_EQ(Saved(), "quorvingreen");
  EXPECT_EQ(folder.Count("fail to find skin(retired), so use current skin"), 1);
}

TEST_F(SkinPageTest, ApplyChangeSwitchesOnlyWhileIdleAndWithACatalogue) {
  EXPECT_EQ(ApplySkinChange(catalogue.get(), false, "amber"), 0);
  EXPECT_EQ(ApplySkinChange(nullptr, true, "amber"), 0);
  EXPECT_EQ(catalogue->CurrentIndex(), 1);
  // The name matches whatever its case, and what gets saved is the catalogue's own "amber", not
  // the "AMBER" passed in.
  EXPECT_EQ(ApplySkinChange(catalogue.get(), true, "AMBER"), 1);
  EXPECT_EQ(catalogue->CurrentIndex(), 0);
  EXPECT_EQ(Saved(), "amber");
}

TEST_F(SkinPageTest, SelectingASkinPreviewsItAndApplyChangeUsesIt) {
  Page page(Parts());
  page.Activate();
  QTreeWidget* tree = Tree(page);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->currentItem()->text(0).toStdString(), "QuorvinGreen");
  ASSERT_NE(Previewed(page), nullptr);
  EXPECT_EQ(Previewed(page)->information[1], "The standard skin");

  // Changing the current item is enough to update the preview; nothing is applied until the button
  // is clicked.
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_EQ(Previewed(page)->title, "amber");
  EXPECT_EQ(Previewed(page)->information[1], "Warm colours");
  EXPECT_TRUE(testing_support::RenderPage(page, "skin"));

  Control<QPushButton>(page, Page::kApplyChange)->click();
  EXPECT_EQ(catalogue->CurrentIndex(), 0);
  EXPECT_EQ(Saved(), "amber");
  // Applying the sheet writes nothing more.
  profile.SetSkin("quorvingreen");
  EXPECT_TRUE(page.Apply());
  EXPECT_EQ(Saved(), "quorvingreen");
}

TEST_F(SkinPageTest, ASkinGoneSinceTheListWasFilledIsNotApplied) {
  Page page(Parts());
  page.Activate();
  Tree(page)->setCurrentItem(Tree(page)->topLevelItem(0));
  ASSERT_TRUE(QFile::remove(QString::fromStdString(image + "/amber.qvz")));
  // The rescan drops "amber" from the catalogue, but the page is not activated again, so its tree
  // still offers the old row and the click asks for a skin that is gone.
  catalogue->Rescan();
  Control<QPushButton>(page, Page::kApplyChange)->click();
  EXPECT_EQ(folder.Count("fail to find skin(amber), so use current skin"), 1);
  EXPECT_EQ(Saved(), "quorvingreen");
  // The preview keeps its own copy of what it shows.
  EXPECT_EQ(Previewed(page)->title, "amber");
}

TEST_F(SkinPageTest, DuringACallApplyChangeIsDisabledAndDoesNothing) {
  idle = false;
  Page page(Parts());
  page.Activate();
  auto* apply = Control<QPushButton>(page, Page::kApplyChange);
  EXPECT_FALSE(apply->isEnabled());
  Tree(page)->setCurrentItem(Tree(page)->topLevelItem(0));
  idle = true;
  // The button's state is refreshed on activation, so `idle` has to change before this call for
  // the button to become enabled.
  page.Activate();
  EXPECT_TRUE(apply->isEnabled());
  Tree(page)->setCurrentItem(Tree(page)->topLevelItem(0));
  idle = false;  // a call started while the page was open
  // The button is still enabled here, which matters because click() on a disabled button does
  // nothing. The click therefore tests that the idle state is asked for again at that moment.
  apply->click();
  EXPECT_EQ(catalogue->CurrentIndex(), 1);
}

TEST_F(SkinPageTest, MoreSkinsOpensTheSkinPage) {
  Page page(Parts());
  page.Activate();
  Control<QPushButton>(page, Page::kMoreSkins)->click();
  EXPECT_EQ(pages, std::vector<std::string>{"skin"});
}

}  // namespace
}  // namespace qv
