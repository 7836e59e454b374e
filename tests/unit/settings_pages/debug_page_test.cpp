// The Debug page: the program's files with versions and sizes, the log file, the updater
// folder and mail to support.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include "dialogs/debug_page_logic.h"
#include "dialogs/settings_debug_page.h"
#include "page_fixture.h"

namespace qv {
namespace {

using Page = CMyPropertyPage5;

// An install folder is filled with made-up programs and libraries, and the page and its logic
// functions are run against it. Button clicks never leave the test: what would open a file or
// folder is recorded by the shell, messages by the boxes, and page requests in the pages vector.
// Settings pass through the profile, which a test writes before it activates a page. Tests that
// list files lay them out first, because the listing reads the real folder.
class DebugPageTest : public testing_support::PageFixture {
 protected:
  std::string install = folder.path() + "/install";

  // Creating the log folder also creates the install folder above it, so the helpers can write to
  // either one straight away.
  void SetUp() override { QDir().mkpath(QString::fromStdString(install + "/log")); }

  void WriteFile(const std::string& name, const std::string& bytes, bool executable) {
    QFile file(QString::fromStdString(install + "/" + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    // The owner's execute bit decides whether a plain file is listed as a program, so it is set
    // only on request.
    if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
  }
  void CopyLibrary(const char* from, const std::string& name) {
    // QFile::copy does not replace an existing file, so each name can be used once per test.
    ASSERT_TRUE(QFile::copy(from, QString::fromStdString(install + "/" + name)));
  }
  DebugPageParts Parts() {
    // The callback stores the requested page id instead of opening a page.
    return {profile, shell, boxes, [this](const std::string& id) { pages.push_back(id); },
            install, install};
  }
  std::vector<std::string> pages;
};

TEST_F(DebugPageTest, ListsProgramsThenLibrariesWithVersionsAndSizes) {
  WriteFile("quorvinkestivane", std::string(1234, 'x'), true);
  WriteFile("qvkestu", "ab", true);
  // Without the execute bit and without a library name, this file must not show up in the list.
  WriteFile("readme.txt", "not a program", false);
  WriteFile("libqvusvscp.so.4", std::string(77, 'l'), true);
  WriteFile("libqvuswav.so.1.2.3", "w", false);
  WriteFile("libbroken.so", "not a library at all", false);
  CopyLibrary(QV_VERSIONED_LIBRARY, "libexported.so");
  CopyLibrary(QV_PLAIN_LIBRARY, "libplain.so");
  ASSERT_TRUE(QFile::link("libqvuswav.so.1.2.3", QString::fromStdString(install + "/libqvuswav.so")));

  const std::vector<ProgramFileRow> rows = ListProgramFiles(install);
  std::vector<std::string> listed;
  for (const ProgramFileRow& row : rows) listed.push_back(row.name + " " + row.version);
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "quorvinkestivane [None]",
                        "qvkestu [None]",
                        "libbroken.so [None]",
                        "libexported.so 3.2.1.0",
                        "libplain.so [None]",
                        "libqvusvscp.so.4 4.0.0.0",
                        "libqvuswav.so 1.2.3.0",
                        "libqvuswav.so.1.2.3 1.2.3.0",
                    }));
  EXPECT_EQ(rows[0].size, "1234");
  EXPECT_EQ(rows[1].size, "2");
  // Row 5, counted from 0, is libqvusvscp.so.4 with its 77 bytes.
  EXPECT_EQ(rows[5].size, "77");
}

TEST_F(DebugPageTest, ASharedLibraryWithoutAVersionIsNone) {
  CopyLibrary(QV_PLAIN_LIBRARY, "libplain.so");
  EXPECT_EQ(SharedLibraryVersion(install + "/libplain.so"), "[None]");
  // A missing file gives the same answer as a library without a version, so callers need not check
  // first.
  EXPECT_EQ(SharedLibraryVersion(install + "/libmissing.so"), "[None]");
}

TEST_F(DebugPageTest, MailToSupportNeedsALanguageIdStartingWithADigit) {
  // Only the first character counts: "1036" passes, "x409" fails in spite of its later digits, and
  // an empty id has no first character to pass with.
  const struct {
    const char* langId;
    bool allowed;
  } cases[] = {{"0409", true}, {"1036", true}, {"en-US", false}, {"x409", false}, {"", false}};
  for (const auto& c : cases) {
    profile.SetLangId(c.langId);
    EXPECT_EQ(SendMailAllowed(profile), c.allowed) << c.langId;
    // A new page for each case makes the button state come from the id just stored and not from an
    // earlier round.
    Page page(Parts());
    page.Activate();
    EXPECT_EQ(Control<QPushButton>(page, Page::kSendMail)->isEnabled(), c.allowed) << c.langId;
  }
}

TEST_F(DebugPageTest, SendMailOpensTheSupportMailPage) {
  Page page(Parts());
  page.Activate();
  Control<QPushButton>(page, Page::kSendMail)->click();
  EXPECT_EQ(pages, std::vector<std::string>{"sendemail"});
}

TEST_F(DebugPageTest, WithoutALogFileTheUserLearnsHowToTurnTracingOn) {
  Page page(Parts());
  page.Activate();
  Control<QPushButton>(page, Page::kOpenLogFile)->click();
  EXPECT_TRUE(shell.opened.empty());
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("\"trace.txt\" in the folder \"log\""), std::string::npos);
  EXPECT_NE(boxes.texts[0].find(install), std::string::npos);
  EXPECT_EQ(boxes.captions[0], "QuorvinKestivane");

  // The page is neither rebuilt nor activated again, so the click itself has to look for the file.
  // An empty file is enough, as its content is not examined.
  WriteFile("log/trace.txt", "", false);
  Control<QPushButton>(page, Page::kOpenLogFile)->click();
  // Still the one message from the first click, so the second click opened the file without
  // another box.
  EXPECT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(shell.opened,
            std::vector<std::string>{
                QUrl::fromLocalFile(QString::fromStdString(install + "/log/trace.txt"))
                    .toString()
                    .toStdString()});
}

TEST_F(DebugPageTest, TheUpdaterFolderIsShownAndOpened) {
  profile.SetUpdaterPath(install);
  Page page(Parts());
  page.Activate();
  EXPECT_EQ(Control<QLabel>(page, Page::kUpdaterPath)->text().toStdString(), install);
  Control<QPushButton>(page, Page::kOpenFolder)->click();
  // The shell is handed a file URL, not a plain path, so the expected value is built the same way.
  const std::string url =
      QUrl::fromLocalFile(QString::fromStdString(install)).toString().toStdString();
  EXPECT_EQ(shell.opened, std::vector<std::string>{url});

  // Without an updater path there is nothing to open.
  shell.opened.clear();
  OpenFolder("", shell);
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(DebugPageTest, ThePageListsTheFilesInThreeColumns) {
  WriteFile("quorvinkestivane", "xyz", true);
  CopyLibrary(QV_PLAIN_LIBRARY, "libplain.so");
  profile.SetUpdaterPath(install);
  Page page(Parts());
  page.Activate();
  auto* list = Control<QTreeWidget>(page, Page::kProgramFiles);
  ASSERT_EQ(list->columnCount(), 3);
  EXPECT_EQ(list->headerItem()->text(0).toStdString(), "File Name");
  EXPECT_EQ(list->headerItem()->text(1).toStdString(), "Version");
  EXPECT_EQ(list->headerItem()->text(2).toStdString(), "Size");
  // Exactly one program and one library were written, and the program takes row 0.
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "3");
  EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), "[None]");
  EXPECT_TRUE(testing_support::RenderPage(page, "debug"));
}

}  // namespace
}  // namespace qv
