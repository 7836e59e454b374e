// The desktop's opener refuses and the registered browser is started for real, through the
// program's own shell adapter.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/widgets/qt_desktop_shell.h"
#include "service/account_pages.h"
#include "service/service_client.h"
#include "settings/profile.h"
#include "skin/xml/xml_parser.h"

namespace qv {
namespace {

// The desktop's own opener refuses, so the user's $BROWSER is started for real: a script
// that writes down the arguments it was given.
struct DesktopWithoutOpener : QtDesktopShell {
  bool OpenAddress(const std::string&) override { return false; }
};

TEST(BrowserFallbackTest, RegisteredBrowserReceivesTheAddressAsOneArgument) {
  QTemporaryDir dir;
  const std::string script = dir.filePath("browser").toStdString();
  const std::string written = script + ".args";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
           "mv \"$0.tmp\" \"$0.args\"\n";
  }
  ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
  ASSERT_EQ(::setenv("BROWSER", (script + " --new-tab %s").c_str(), 1), 0);

  ProfileStore store{dir.filePath("machine").toStdString(), dir.filePath("user").toStdString()};
  Profile profile{store, CredentialProtection::Unavailable()};
  ServiceClient client{profile, nullptr, nullptr};
  const std::string address = "https://svc/faq?q=\"a b\"&x=' c'&y=$(id)";
  const std::string reply = "<xml><link><id>faq</id><url>" + address + "</url></link></xml>";
  XmlParser parser(client.config());
  ASSERT_TRUE(parser.Parse(reply.data(), static_cast<std::ptrdiff_t>(reply.size())));
  DesktopWithoutOpener shell;
  AccountPages pages(&client, shell);
  pages.OpenLinkPage("faq");

  // The program was started detached: wait for what it wrote.
  for (int i = 0; i < 1000 && !QFile::exists(QString::fromStdString(written)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(written);
  std::vector<std::string> arguments;
  for (std::string line; std::getline(in, line);) arguments.push_back(line);
  EXPECT_EQ(arguments, (std::vector<std::string>{"--new-tab", address}));
  ::unsetenv("BROWSER");
}

}  // namespace
}  // namespace qv
