// Pages come from the configuration's links; menus show only what exists; only web
// addresses leave the program, and never through a shell.
#include "service/account_pages.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/last_error_code.h"
#include "service/guest_mode.h"
#include "service/service_client.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Runs the account pages against a service client and a scripted shell that records instead of
// opening or starting anything. Links feeds a small XML reply through the real parser into the
// client's configuration; the pages and menu builders read it from there, and what would leave the
// program ends up in `opened` or `started`. Guest mode and the last error code are set through
// free functions and outlive a test, so the fixture resets both before and after each one.
struct ScriptedShell : DesktopShell {
  // False makes the desktop refuse, which sends the page on to the registered browser command. The
  // address is recorded either way.
  bool opens = true;
  std::string registered;
  std::vector<std::string> opened;
  std::vector<std::vector<std::string>> started;
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return opens;
  }
  std::string RegisteredBrowserCommand() override { return registered; }
  bool StartProgram(const std::vector<std::string>& arguments) override {
    started.push_back(arguments);
    return true;
  }
};

class AccountPagesTest : public ::testing::Test {
 protected:
  QTemporaryDir temp;
  // Members are built in the order they are declared: the store needs the folder, the profile the
  // store, the client the profile, and the pages both client and shell.
  ProfileStore store{temp.filePath("machine").toStdString(), temp.filePath("user").toStdString()};
  Profile profile{store, CredentialProtection::Unavailable()};
  ServiceClient client{profile, nullptr, nullptr};
  ScriptedShell shell;
  AccountPages pages{&client, shell};

  void SetUp() override {
    SetGuestMode(0);
    SetLastErrorCode("");
  }
  void TearDown() override {
    SetGuestMode(0);
    SetLastErrorCode("");
  }
  // Ids and addresses go into the reply unescaped; the browser test passes `&` and quotes this way
  // and expects them back unchanged. A failed assertion here leaves only this helper, and the
  // calling test runs on.
  void Links(const std::vector<std::pair<std::string, std::string>>& links) {
    std::string reply = "<xml>";
    for (const auto& [id, url] : links) reply += "<link><id>" + id + "</id><url>" + url + "</url></link>";
    reply += "</xml>";
    XmlParser parser(client.config());
    ASSERT_TRUE(parser.Parse(reply.data(), static_cast<std::ptrdiff_t>(reply.size())));
  }
  // Each row becomes "text=code", so a test sees gaps in the codes as well as the rows.
  std::vector<std::string> Texts(int list) {
    std::vector<std::string> texts;
    for (const auto& row : BuildMenuRows(list, pages, profile))
      texts.push_back(row.text + "=" + std::to_string(row.code));
    return texts;
  }
  // Entry 0 has no number in its value name, entry 1 is "ADDRESS BOOK1". Command and name share
  // that value name under two different keys; a null leaves its half unwritten.
  void AddressBookEntry(int n, const char* name, const char* command) {
    const std::string value = n == 0 ? "ADDRESS BOOK" : "ADDRESS BOOK" + std::to_string(n);
    if (command) store.WriteText(Root::Machine, kProgramKey, value, command);
    if (name) store.WriteText(Root::Machine, kAddressKey, value, name);
  }
};

TEST_F(AccountPagesTest, AccountMenuFollowsLinksAndGuestMode) {
  Links({{"myaccount", "https://svc/my"}, {"register", "https://svc/reg"},
         {"addfund", "https://svc/add"}, {"viewrate", "https://svc/rate"}});
  EXPECT_EQ(Texts(kAccountMenu),
            (std::vector<std::string>{"My Account=0", "Add Funds=1", "View Rates=2"}));  // no store
  SetGuestMode(1);
  EXPECT_EQ(Texts(kAccountMenu)[0], "Register=0");
  // Code 0 is My Account outside guest mode and Register inside it, so a code only has meaning in
  // the mode its menu was built in.
  EXPECT_EQ(AccountMenuPage(0), "register");
}

TEST_F(AccountPagesTest, HelpMenuNamesTheErrorAndOpensItsPage) {
  Links({{"tutorial", "https://svc/tut"}, {"faq", "https://svc/faq"}, {"error", "https://svc/err"}});
  // The "error" link is there, but without a last error code it gets no row.
  EXPECT_EQ(Texts(kHelpMenu), (std::vector<std::string>{"Tutorial=0", "Customer Support=1"}));
  SetLastErrorCode("A2");
  EXPECT_EQ(Texts(kHelpMenu).back(), "What is? error=A2=2");
  pages.OpenWebPage("error", LastErrorCode());
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0], "https://svc/err?ec=A2");
}

TEST_F(AccountPagesTest, SendMailCarriesUserAndEmptyErrorCode) {
  Links({{"sendemail", "https://svc/mail"}});
  client.SetAccount("1234", "pw");
  // The text given here does not reach the address, and neither does the account's password.
  pages.OpenWebPage("sendemail", "ignored");
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0], "https://svc/mail?Subject=TH&UserID=1234&ErrorCode=");
}

TEST_F(AccountPagesTest, MissingLinksOpenNothingAndOnlyWebAddressesLeave) {
  pages.OpenLinkPage("store");
  Links({{"store", "file:///etc/passwd"}, {"home", "HTTPS://svc/"}});
  pages.OpenLinkPage("store");
  // The scheme is matched whatever its case, and the address goes out as it was written.
  pages.OpenLinkPage("home");
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"HTTPS://svc/"}));
  AccountPages signedOut(nullptr, shell);
  EXPECT_FALSE(signedOut.HasLink("home"));
}

TEST_F(AccountPagesTest, RegisteredBrowserGetsTheAddressAsOneArgument) {
  using Arguments = std::vector<std::string>;
  // The address takes the place of the placeholder and whatever follows is dropped: `firefox %1
  // -x` gives firefox and ADDR. Without a placeholder it is added at the end. ADDR is no web
  // address, so this function does not check the scheme.
  const struct {
    const char* registered;
    const char* address;
    Arguments expected;
  } cases[] = {
      {"\"/opt/web browser/run\" -new \"%1\" --extra args", "ADDR",
       {"/opt/web browser/run", "-new", "ADDR"}},
      {"firefox %1 -x", "ADDR", {"firefox", "ADDR"}},
      {"chromium %s", "ADDR", {"chromium", "ADDR"}},
      {"lynx", "ADDR", {"lynx", "ADDR"}},
      // Quotes and blanks in the address never make more arguments.
      {"firefox \"%1\"", "https://svc/faq?q=\"a b\"", {"firefox", "https://svc/faq?q=\"a b\""}},
      {"firefox %1", "https://svc/x\" --new-window \"file:///etc/passwd",
       {"firefox", "https://svc/x\" --new-window \"file:///etc/passwd"}},
      {"firefox", "https://svc/a'b\\\" c", {"firefox", "https://svc/a'b\\\" c"}},
      // A registered command that cannot be split starts nothing.
      {"\"/opt/unclosed %1", "ADDR", {}},
      {"   %1", "ADDR", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.registered);
    EXPECT_EQ(BrowserArguments(c.registered, c.address), c.expected);
  }

  Links({{"faq", "https://svc/faq?a=1&b=$(rm -rf ~)&q=\"x y\""}});
  shell.opens = false;
  shell.registered = "\"/opt/web browser/run\" \"%1\" --drop";
  pages.OpenLinkPage("faq");
  ASSERT_EQ(shell.started.size(), 1u);
  // One argument for the address, whatever it holds; no shell ever sees it.
  EXPECT_EQ(shell.started[0], (Arguments{"/opt/web browser/run",
                                         "https://svc/faq?a=1&b=$(rm -rf ~)&q=\"x y\""}));
  shell.registered = "\"unclosed";
  pages.OpenLinkPage("faq");
  EXPECT_EQ(shell.started.size(), 1u);
}

TEST_F(AccountPagesTest, TooLongAddressIsRefused) {
  // Address and suffix count together: 500 + 19 = 519 characters still pass, 520 give an empty
  // result instead of a shortened address.
  EXPECT_EQ(BuildPageAddress("x", std::string(500, 'a'), std::string(19, 'b'), "", ""),
            std::string(500, 'a') + std::string(19, 'b'));
  EXPECT_EQ(BuildPageAddress("x", std::string(500, 'a'), std::string(20, 'b'), "", ""), "");
}

TEST_F(AccountPagesTest, DirectoryMenuListsEntriesWithoutGaps) {
  Links({{"address book", "https://svc/ab"}, {"quickdial", "https://svc/qd"}});
  // Quick dial has code 2 even though no row has code 1.
  EXPECT_EQ(Texts(kDirectoryMenu),
            (std::vector<std::string>{"Address Book=0", "QuorvinQuickdial=2"}));
  OpenDirectoryChoice(2, pages, shell, profile);
  EXPECT_EQ(shell.opened.back(), "https://svc/qd");

  AddressBookEntry(0, "Contacts", "/usr/bin/contacts --open");
  AddressBookEntry(1, "Phone list", "phonelist");
  AddressBookEntry(3, "Never seen", "never");
  // Stored entries push quick dial out and take codes from 2 up: entry 0 is 2, entry 1 is 3. Entry
  // 2 is missing, so the listing stops before entry 3.
  EXPECT_EQ(Texts(kDirectoryMenu), (std::vector<std::string>{"Address Book=0", "Contacts=2",
                                                             "Phone list=3"}));
  // The same code 2 that opened a page above now starts the entry's command, split into arguments.
  OpenDirectoryChoice(2, pages, shell, profile);
  ASSERT_EQ(shell.started.size(), 1u);
  EXPECT_EQ(shell.started[0], (std::vector<std::string>{"/usr/bin/contacts", "--open"}));

  AddressBookEntry(2, nullptr, "nameless");  // a command without a name ends the list
  EXPECT_EQ(Texts(kDirectoryMenu).size(), 3u);
}

TEST(SplitCommandLine, QuotesAndBlanks) {
  // Runs of blanks separate once, single quotes keep their blank, `\"` inside double quotes is a
  // plain quote, and f"g" without a blank between joins to fg.
  EXPECT_EQ(SplitCommandLine("a  'b c' \"d \\\" e\" f\"g\""),
            (std::vector<std::string>{"a", "b c", "d \" e", "fg"}));
  // An unclosed quote voids the whole line, including the complete word before it.
  EXPECT_TRUE(SplitCommandLine("open \"unclosed").empty());
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

}  // namespace
}  // namespace qv
