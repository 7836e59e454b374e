// The sign-in steps with a scripted engine and service.
#include "app/sign_in_flow.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>

#include "app/startup_state.h"
#include "service/guest_mode.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Runs network detection, automatic sign-in and the login dialog's steps against a backend that
// plays back prepared answers. Started checks, applied settings and sign-ins go into one list of
// text entries, so a test can compare their order and arguments together. StartNetworkCheck
// selects the script that NetworkCheckRunning then consumes, so a check has to be started before
// it is polled. The fixture resets the global startup state and guest mode before each test, and
// its wait function counts pauses instead of sleeping.
struct ScriptedBackend : SignInBackend {
  bool canDetect = true;
  // A queue needs at least one value. {0, 0, 2} answers "running" twice and then finishes with
  // type 2.
  std::vector<std::deque<int>> detectors;  // per entry: polls while running, then the type
  int signInResult = 1;
  std::vector<std::string> calls;
  int current = -1;
  bool CanDetectNetwork() const override { return canDetect; }
  int DetectorCount() const override { return static_cast<int>(detectors.size()); }
  bool StartNetworkCheck(int index) override {
    calls.push_back("check " + std::to_string(index));
    current = index;
    return true;
  }
  bool NetworkCheckRunning(int& type) override {
    auto& script = detectors[static_cast<std::size_t>(current)];
    // The type is written on running polls too, so it counts only once false is returned. The last
    // value stays in the queue, and polling again repeats the finished answer.
    type = script.front();
    if (script.size() > 1) {
      script.pop_front();
      return true;
    }
    return false;
  }
  void ApplyNetworkSettings() override { calls.push_back("apply"); }
  int SignIn(int site, const std::string& host, const std::string& user,
             const std::string& password) override {
    calls.push_back("sign in " + std::to_string(site) + " " + host + " " + user + " " + password);
    return signInResult;
  }
  std::string CurrentHost() const override { return "https://svc.example.net"; }
};

class SignInFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Startup() = StartupState{};
    SetGuestMode(0);
  }
  QTemporaryDir temp;
  ProfileStore store{temp.filePath("m").toStdString(), temp.filePath("u").toStdString()};
  CredentialProtection protection{CredentialProtection::Key{}};
  Profile profile{store, protection};
  ScriptedBackend backend;
  int waits = 0;
  // Short steps: a step the check does not need delays the sign-in by up to its length.
  std::function<void(int)> wait = [this](int ms) {
    EXPECT_GT(ms, 0);
    EXPECT_LE(ms, 50);
    ++waits;
  };
};

TEST_F(SignInFlowTest, DetectionTakesTheFirstTypeOtherThanFive) {
  struct Case {
    std::vector<std::deque<int>> detectors;
    int expected;
    int checks;
  };
  // In the first case entry 0 gives 5, entry 1 gives 2, and the search stops there: entry 2 is
  // never started, hence two checks. When every entry gives 5, or there are none, the result is 5.
  const Case cases[] = {{{{5}, {0, 0, 2}, {1}}, 2, 2},
                        {{{5}, {5}}, 5, 2},
                        {{}, 5, 0},
                        {{{3}}, 3, 1}};
  for (const Case& c : cases) {
    // Polling uses the scripts up, so each case hands the backend a fresh copy.
    backend.detectors = c.detectors;
    backend.calls.clear();
    EXPECT_EQ(DetectNetworkType(backend, profile, wait), c.expected);
    EXPECT_EQ(profile.GetNetworkType(), c.expected);
    EXPECT_EQ(profile.GetOrgNetworkType(), c.expected);
    EXPECT_EQ(backend.calls.back(), "apply");
    // One is taken off for the closing "apply", which is logged even when no check ran.
    EXPECT_EQ(static_cast<int>(backend.calls.size()) - 1, c.checks);
  }
  EXPECT_EQ(waits, 2);  // two polls while the second entry was still running
}

TEST_F(SignInFlowTest, AutoSignInDetectsFirstWhenPending) {
  Startup().NetworkDetectPending = 1;
  // A single value finishes on the first poll.
  backend.detectors = {{1}};
  std::string host;
  EXPECT_TRUE(TryAutoSignIn(0, "svc", "alice", "pw", backend, profile, wait, host));
  EXPECT_EQ(host, "https://svc.example.net");
  const std::vector<std::string> expected = {"check 0", "apply", "sign in 0 svc alice pw"};
  EXPECT_EQ(backend.calls, expected);
  // Clearing the flag is what keeps the second attempt below from detecting again: its one logged
  // call is the sign-in itself.
  EXPECT_EQ(Startup().NetworkDetectPending, 0);

  backend.calls.clear();
  backend.signInResult = 0;
  EXPECT_FALSE(TryAutoSignIn(0, "svc", "alice", "pw", backend, profile, wait, host));
  EXPECT_EQ(backend.calls.size(), 1u);  // no second detection
}

TEST_F(SignInFlowTest, LoginChecksInOrder) {
  // The host is filled in for both attempts, so a request for the location would be an error.
  auto never = [](std::string&) -> bool {
    ADD_FAILURE() << "location asked";
    return false;
  };
  LoginForm form{0, "svc", "", "pw", false, true};
  EXPECT_EQ(RunLogin(form, "", backend, profile, never, wait).step, LoginStep::FocusUser);
  form.user = "alice";
  form.password = "";
  EXPECT_EQ(RunLogin(form, "", backend, profile, never, wait).step, LoginStep::FocusPassword);
  EXPECT_TRUE(backend.calls.empty());
}

TEST_F(SignInFlowTest, AnotherUserResetsTheProductMethod) {
  profile.SetSelectProductMethod(2);
  LoginForm form{1, "svc", "alice", "pw", false, false};
  // The second argument is the user to compare with: "alice" matches the form and the method stays
  // 2, while "bob" differs and it drops to 0. The host is given, so no location function is
  // needed.
  EXPECT_EQ(RunLogin(form, "alice", backend, profile, nullptr, wait).step, LoginStep::SignedIn);
  EXPECT_EQ(profile.GetSelectProductMethod(), 2);
  EXPECT_EQ(RunLogin(form, "bob", backend, profile, nullptr, wait).step, LoginStep::SignedIn);
  EXPECT_EQ(profile.GetSelectProductMethod(), 0);
}

TEST_F(SignInFlowTest, EmptySiteHostAsksForTheLocationFirst) {
  LoginForm form{3, "", "alice", "pw", false, false};
  auto cancel = [](std::string&) { return false; };
  EXPECT_EQ(RunLogin(form, "alice", backend, profile, cancel, wait).step, LoginStep::NeedLocation);
  EXPECT_TRUE(backend.calls.empty());  // nothing sent

  // The typed text becomes the host sent to SignIn, but the outcome reports the backend's
  // CurrentHost, so the two differ below.
  auto enter = [](std::string& text) {
    text = "10.0.0.7";
    return true;
  };
  const LoginOutcome outcome = RunLogin(form, "alice", backend, profile, enter, wait);
  EXPECT_EQ(outcome.step, LoginStep::SignedIn);
  EXPECT_EQ(outcome.host, "https://svc.example.net");
  EXPECT_EQ(backend.calls.back(), "sign in 3 10.0.0.7 alice pw");
}

TEST_F(SignInFlowTest, GuestSendsTheAsterisksAndForgetsRemember) {
  LoginForm form{0, "svc", kGuestFieldText, kGuestFieldText, true, true};
  EXPECT_EQ(RunLogin(form, "", backend, profile, nullptr, wait).step, LoginStep::SignedIn);
  // RunLogin changes the caller's form, so the cleared choice is visible here after the call.
  EXPECT_FALSE(form.rememberPassword);
  EXPECT_EQ(GuestMode(), 1);
  EXPECT_EQ(backend.calls.back(), "sign in 0 svc ********** **********");
}

TEST_F(SignInFlowTest, FailedSignInKeepsTheDialog) {
  backend.signInResult = 0;
  LoginForm form{0, "svc", "alice", "wrong", false, false};
  EXPECT_EQ(RunLogin(form, "alice", backend, profile, nullptr, wait).step, LoginStep::Failed);
}

}  // namespace
}  // namespace qv
