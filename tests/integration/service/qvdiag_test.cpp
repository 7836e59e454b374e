// The support tool against the demo service, with an installation profile of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <cstdio>

#include "demo_service_process.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::DemoServiceProcess;

// Runs the qvdiag program as a child process against the demo service and checks its printed text
// and exit status. SetUp writes the service's ports and CA file into a profile under a temporary
// folder, and Run hands that folder to the child through environment variables. The profile must
// therefore be written before Run is called.
class QvdiagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo.running());
    ProfileStore store(machine, user);
    CredentialProtection protection(service_testing::TestKey());
    Profile profile(store, protection);
    profile.SetServiceHttpPort(demo.httpPort());
    profile.SetServiceHttpsPort(demo.httpsPort());
    profile.SetServiceCaFile(demo.caFile());
  }

  // Runs qvdiag with `arguments` and `input` on standard input; the output and exit status.
  std::pair<std::string, int> Run(const std::string& arguments, const std::string& input = "") {
    // The shell splits `arguments` into words, while `input` stands in single quotes and so must
    // not contain one. printf adds the line end after the input.
    std::string command = "printf '%s\\n' '" + input + "' | QV_MACHINE_CONFIG_DIR=" + machine +
                          " QV_USER_CONFIG_DIR=" + user + " " + QV_QVDIAG + " --install " +
                          install.path().toStdString() + " " + arguments;
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {"", -1};
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    int status = ::pclose(pipe);
    // The status of a pipeline is that of its last command, here qvdiag; -1 stands for a child
    // that did not exit normally.
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  DemoServiceProcess demo;
  QTemporaryDir dir;
  QTemporaryDir install;
  // Initialized from `dir`, which has to be declared first.
  std::string machine = dir.filePath("machine").toStdString();
  std::string user = dir.filePath("user").toStdString();
};

TEST_F(QvdiagTest, SignInPrintsEveryRecord) {
  auto [output, status] = Run("signin 127.0.0.1 demo -", "demo1234");
  EXPECT_EQ(status, 0) << output;
  // The bracketed number is the unformatted balance: 120000 is printed as $12.00, so 10,000 units
  // make a dollar, while 450 minutes are not scaled.
  for (const char* expected :
       {"sign-in went on in ", "(plain test 1, secure test 1)", "  tgk 127.0.0.1:5060 ver 18",
        "  name Dana Demo", "  100002 QuorvinMonthly balance 450 mins (450) status 1 monthly",
        "  100005 QuorvinPrepaid balance $12.00 (120000) status 1", "carriers:\n  qvnet rate"}) {
    EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
  }
  // The password given on standard input must not be echoed.
  EXPECT_EQ(output.find("demo1234"), std::string::npos);
}

TEST_F(QvdiagTest, WrongPasswordPrintsTheAccountErrorWithItsCode) {
  auto [output, status] = Run("signin 127.0.0.1 demo -", "not-the-password");
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("message [QuorvinKestivane]: Invalid user ID or password. (A3) -> OK"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("sign-in failed with code A3"), std::string::npos) << output;
}

TEST_F(QvdiagTest, ConnectionPrintsTheStagesOfEveryTest) {
  auto [output, status] = Run("connection 127.0.0.1");
  // The exit status is 0 even though the service pack's secure test is expected to print BAD.
  EXPECT_EQ(status, 0) << output;
  for (const char* expected : {"built-in plain       stage   3", "built-in secure      stage   3",
                               "built-in secure      OK ", "service pack plain   stage  10",
                               "service pack secure  BAD"}) {
    EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
  }
}

}  // namespace
}  // namespace qv
