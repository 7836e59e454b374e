// What the Location dialog takes from a typed site: names and addresses as typed, the host
// and path of a web address, and a clear refusal for what cannot reach a service.
#include "dialogs/location_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "qt_application_environment.h"
#include "dialog_accessibility.h"

namespace qv {
namespace {

struct SiteCase {
  const char* typed;
  const char* siteHost;  // nullptr: refused
};

TEST(LocationDialog, TakesTheHostAndPathOfAUrlAndRefusesWhatCannotReachTheService) {
  const SiteCase cases[] = {
      {"10.0.0.9", "10.0.0.9"},
      {"svc.example.net/qv", "svc.example.net/qv"},
      {"  svc.example.net  ", "svc.example.net"},
      {"", ""},
      {"http://127.0.0.1/", "127.0.0.1"},
      {"HTTPS://Svc.Example.NET", "svc.example.net"},
      {"https://svc.example.net/md/site/", "svc.example.net/md/site"},
      {"http://[::1]/", "::1"},
      {"ftp://svc.example.net/", nullptr},
      {"http://", nullptr},
      {"http://127.0.0.1:8080/", nullptr},
      {"http://user:secret@svc.example.net/", nullptr},
      {"http://svc.example.net/?a=1", nullptr},
  };
  for (const SiteCase& c : cases) {
    std::string problem;
    const std::optional<std::string> host = SiteHostFromInput(c.typed, problem);
    if (c.siteHost) {
      ASSERT_TRUE(host.has_value()) << c.typed << ": " << problem;
      EXPECT_EQ(*host, c.siteHost) << c.typed;
    } else {
      EXPECT_FALSE(host.has_value()) << c.typed << " gave " << host.value_or("");
      EXPECT_FALSE(problem.empty()) << c.typed;
    }
  }
}

TEST(LocationDialog, ARefusedAddressKeepsTheDialogAndTheTextAndSaysWhy) {
  LocationDialog dialog("old.example.net");
  dialog.show();
  auto* edit = dialog.findChild<QLineEdit*>("1171");
  auto* problem = dialog.findChild<QLabel*>("problem");
  edit->setText("ftp://svc.example.net/");
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(edit->text(), "ftp://svc.example.net/");
  EXPECT_FALSE(problem->isHidden());
  edit->setText("http://svc.example.net/");
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.siteHost(), "svc.example.net");
}

TEST(LocationDialog, EveryControlIsNamedAndTabGoesDownTheDialog) {
  LocationDialog dialog("old.example.net");
  EXPECT_TRUE(testing_support::UnnamedControls(dialog).empty());
  EXPECT_EQ(testing_support::TabOrderFrom(dialog.findChild<QLineEdit*>("1171"), 3),
            (std::vector<std::string>{"Site address", "OK", "Cancel"}));
}

}  // namespace
}  // namespace qv
