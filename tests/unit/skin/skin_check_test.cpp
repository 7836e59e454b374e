// skin_check_test.cpp  the authoring check's listing and verdicts for packages built here.
#include "skin/skin_check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fixtures/zip_builder.h"
#include "skin/list_colors.h"
#include "skin_test_support.h"

namespace qv {
namespace {

using fixtures::ZipBuilder;

// Each test packs a skin in memory, runs the authoring check on it and compares the text printed.
// List colours are shared state that outlives a description, and the listing prints them, so they
// are reset on both sides of a test.
class SkinCheckTest : public testing::Test {
 protected:
  void SetUp() override { ResetListColors(); }
  void TearDown() override { ResetListColors(); }

  // The package name is fixed, so a second call within a test replaces both the archive and
  // output_.
  int Check(const std::string& archive) {
    folder_.WriteFile("skin.qvz", archive);
    std::ostringstream out;
    const int result = CheckSkinPackage(folder_.path() + "/skin.qvz", out);
    output_ = out.str();
    return result;
  }
  // Skips trailing newlines, then searches back for the newline before the last line. For the two
  // lines "a" and "ok", end is 3 and start is 1, so two characters are taken from index 2. With a
  // single line start is npos, and the unsigned subtraction wraps to end + 1, the full length.
  std::string LastLine() const {
    const std::size_t end = output_.find_last_not_of('\n');
    const std::size_t start = output_.rfind('\n', end);
    return output_.substr(start == std::string::npos ? 0 : start + 1, end - start);
  }

  testing_support::TraceFolder folder_;
  std::string output_;
};

const char* kDescription =
    "<xml><global><background>0xff00ff</background><image>back.jpg</image></global>"
    "<list><hbkcolor>0x010203</hbkcolor></list>"
    "<group id=\"dialbuttons\"><color>0x102030</color><x>5</x><y>6</y><width>100</width>"
    "<height>50</height>"
    "<item id=\"key5\" action=\"button\"><color>0x0a0b0c</color><x>10</x><y>20</y>"
    "<width>30</width><height>40</height><attr>normal</attr><attr>hover</attr>"
    "<image>default</image><himage>default</himage><duimage>x.gif</duimage></item></group>"
    "<group id=\"system\"><item id=\"swapskin\" action=\"skinchange\"><skin>blue.qvz</skin>"
    "<image>swap.gif</image></item></group>"
    "<group id=\"9\"><item id=\"thing\" action=\"animation\"><imageurl>http://a/b.gif</imageurl>"
    "<image></image></item></group></xml>";

TEST_F(SkinCheckTest, ListsGroupsElementsAndMissingMembers) {
  // BACK.JPG is stored in capitals while the description asks for back.jpg, and no missing line is
  // expected for it: member names match without regard to case. Absent element images are listed,
  // but the result stays 0.
  EXPECT_EQ(Check(ZipBuilder()
                      .AddDeflated("qvin_table.xml", kDescription)
                      .AddStored("BACK.JPG", "jpeg")
                      .AddStored("qvin_map.gif", "gif")
                      .AddStored("qvin_action0105.gif", "gif")
                      .Build()),
            0);
  // Rectangles print as left,top-right,bottom, so x 5 with width 100 ends at 105. Default names
  // carry two-digit group and element numbers, 0105 for key5 in group 1; an empty image, as in
  // group 9, falls back to such a name too. The ignored image, the skin name and the image URL get
  // no missing line.
  const std::string expected =
      "package " + folder_.path() + "/skin.qvz: 4 members\n"
      "global background 255,0,255 map qvin_map.gif image back.jpg\n"
      "list textcolor 51,51,51 bkcolor 153,204,153 htextcolor 0,0,0 hbkcolor 1,2,3 "
      "bordercolor 255,255,255\n"
      "group 1 dialbuttons color 16,32,48 rect 5,6-105,56 attr 0\n"
      "  element 1.5 key5 button color 10,11,12 rect 10,20-40,60 attr 12 "
      "image=qvin_action0105.gif himage=qvin_hover0105.gif duimage=x.gif(ignored)\n"
      "group 3 system color 0,0,0 rect 0,0-0,0 attr 0\n"
      "  element 3.2 swapskin skinchange color 0,0,0 rect 0,0-0,0 attr 0 image=swap.gif "
      "skin=blue.qvz\n"
      "group 9 - color 0,0,0 rect 0,0-0,0 attr 0\n"
      "  element 9.0 - animation color 0,0,0 rect 0,0-0,0 attr 0 image=qvin_ani0900.gif "
      "imageurl=http://a/b.gif\n"
      "missing qvin_hover0105.gif (element 1.5 key5)\n"
      "missing swap.gif (element 3.2 swapskin)\n"
      "missing qvin_ani0900.gif (element 9.0 -)\n"
      "ok\n";
  EXPECT_EQ(output_, expected);
}

TEST_F(SkinCheckTest, RequiredImagesMissingIsAnError) {
  // The root element is there, so the check gets past the description and fails on the images.
  // Both default names are listed before the single closing error.
  EXPECT_EQ(Check(ZipBuilder().AddStored("qvin_table.xml", "<xml><a>1</a></xml>").Build()), 1);
  EXPECT_NE(output_.find("missing qvin.jpg (global image)\n"), std::string::npos);
  EXPECT_NE(output_.find("missing qvin_map.gif (global map)\n"), std::string::npos);
  EXPECT_EQ(LastLine(), "error: the background image and the map image are required");
}

struct VerdictCase {
  const char* label;
  std::string archive;
  std::string reason;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its label instead
// of dumping the bytes of the struct.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.label; }

class DamagedSkins : public SkinCheckTest, public testing::WithParamInterface<VerdictCase> {};

TEST_P(DamagedSkins, EndWithAClearReason) {
  EXPECT_EQ(Check(GetParam().archive), 1);
  EXPECT_EQ(LastLine().substr(0, 7), "error: ");
  EXPECT_NE(LastLine().find(GetParam().reason), std::string::npos) << output_;
}

fixtures::ZipMember Method12() {
  return fixtures::MakeMember("qvin_table.xml", "<xml></xml>", 12);
}

// The cases fail at successive stages: opening the archive, finding the description, extracting
// it, finding its root. Forty bytes end inside the first member's header, which takes 30 bytes
// plus a 14-character name, so the central directory is gone. Labels become test names and must be
// unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, DamagedSkins,
    testing::Values(
        VerdictCase{"not_a_zip", "just some text, no archive", "is not a ZIP archive"},
        VerdictCase{"truncated_zip",
                    ZipBuilder().AddStored("qvin_table.xml", "<xml></xml>").Build().substr(0, 40),
                    "is not a ZIP archive"},
        VerdictCase{"no_description", ZipBuilder().AddStored("qvin.jpg", "x").Build(),
                    "no qvin_table.xml in the package"},
        VerdictCase{"description_not_extractable", ZipBuilder().Add(Method12()).Build(),
                    "qvin_table.xml cannot be extracted: compression method 12"},
        VerdictCase{"no_xml_root",
                    ZipBuilder().AddStored("qvin_table.xml", "<html></html>").Build(),
                    "qvin_table.xml has no <xml>"}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.label); });

TEST_F(SkinCheckTest, MissingPackageFile) {
  // Calls the check directly, because the Check helper would first write the package.
  std::ostringstream out;
  EXPECT_EQ(CheckSkinPackage(folder_.path() + "/none.qvz", out), 1);
  EXPECT_NE(out.str().find("no such file"), std::string::npos);
}

}  // namespace
}  // namespace qv
