// The sign-in loop driven by scripted dialogs and main-window endings.
#include "app/application.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>

#include "app/sign_in_flow.h"
#include "app/startup_state.h"
#include "base/trace_log.h"
#include "packs/language_pack_manager.h"
#include "platform/message_box.h"
#include "service/guest_mode.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Drives whole program runs with a scripted user interface, voice engine, platform and message
// boxes. A test stores settings in the profile, queues sign-in results and main-window endings,
// then Run builds an Application and calls InitInstance; the checks read the dialog inputs, the
// profile, the trace and the events. Interface, engine and platform write into one event list, so
// their order relative to each other can be compared. The startup state and guest mode are shared
// by the whole process and carry over from one Run to the next unless a test resets them.
struct ScriptedUi : StartupUi {
  std::vector<std::string> events;
  std::vector<SignInDialogInput> inputs;
  // The flag as it stood when each dialog opened, one entry for each dialog.
  std::vector<int> detectPendingAtSignIn;
  std::deque<SignInDialogResult> signIns;               // an empty script cancels
  std::deque<std::function<void()>> mainWindowEndings;  // what the main window does as it ends
  std::function<void()> networkWizard;                  // what the network wizard stores
  void RunAudioWizard() override { events.push_back("audio wizard"); }
  void RunNetworkWizard() override {
    events.push_back("network wizard");
    if (networkWizard) networkWizard();
  }
  SignInDialogResult RunSignInDialog(const SignInDialogInput& input) override {
    // Recorded before the script is looked at, so a cancelled dialog counts too: the size of
    // `inputs` is the number of dialogs shown.
    inputs.push_back(input);
    detectPendingAtSignIn.push_back(Startup().NetworkDetectPending);
    events.push_back("sign-in");
    if (signIns.empty()) return {};
    SignInDialogResult r = signIns.front();
    signIns.pop_front();
    return r;
  }
  // Only addresses are kept, to tell whether two windows got the same object, not equal contents.
  std::vector<const RedialList*> redialLists;  // as each main window was given them
  std::vector<const CallHistory*> histories;
  void RunMainWindow(CallLists lists) override {
    events.push_back("main window");
    redialLists.push_back(&lists.redialList);
    histories.push_back(&lists.callHistory);
    if (mainWindowEndings.empty()) return;
    // The ending is called before it is popped, because popping destroys the function that front()
    // refers to.
    mainWindowEndings.front()();
    mainWindowEndings.pop_front();
  }
};

struct ScriptedEngine : EngineOwner {
  // Refers to the interface's own list, so engine events fall in between the dialogs in the order
  // they happened.
  std::vector<std::string>& events;
  // Follows creation and deletion, so the application gets a true answer when it asks whether an
  // engine exists.
  bool exists = false;
  explicit ScriptedEngine(std::vector<std::string>& e) : events(e) {}
  bool HasVoiceEngine() const override { return exists; }
  void CreateVoiceEngine() override { exists = true, events.push_back("engine created"); }
  void DeleteVoiceEngine() override { exists = false, events.push_back("engine deleted"); }
  void PauseCheckPhoneState(bool pause) override {
    events.push_back(pause ? "pause phone state" : "resume phone state");
  }
};

struct ScriptedPlatform : StartupPlatform {
  std::vector<std::string>& events;
  // False stands for a start without the launcher.
  bool starter = true;
  std::vector<std::string> started;
  explicit ScriptedPlatform(std::vector<std::string>& e) : events(e) {}
  bool SignalStarter() override { return starter; }
  char DetectPersonalFirewall() override { return 0; }
  void ReleaseInstanceLock() override { events.push_back("lock released"); }
  // Started programs go into their own list, not into `events`, so their place among the other
  // steps is not recorded.
  bool StartProgram(const std::string& program) override {
    started.push_back(program);
    return true;
  }
};

struct RecordingBoxes : MessageBoxes {
  std::vector<std::pair<std::string, std::string>> shown;
  // Each box is answered Ok at once, so a run does not wait on one; buttons and icon are not
  // recorded.
  MessageBoxAnswer Show(const std::string& text, const std::string& caption, MessageBoxButtons,
                        MessageBoxIcon) override {
    shown.emplace_back(text, caption);
    return MessageBoxAnswer::Ok;
  }
};

// The location is fixed at 3, a value the restart test expects both in the profile and in the next
// dialog's input.
SignInDialogResult Accepted(const std::string& user, const std::string& password,
                            bool remember = false, const std::string& host = "svc.example.net") {
  SignInDialogResult r;
  r.accepted = true;
  r.host = host;
  r.user = user;
  r.password = password;
  r.rememberPassword = remember;
  r.location = 3;
  return r;
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Startup() = StartupState{};
    SetGuestMode(0);
    key_.fill(0x42);
    previous_ = QDir::currentPath();
    // The trace path is relative, so the test moves into its own folder and has the log file in
    // place before the trace starts.
    QDir::setCurrent(temp_.path());
    QDir().mkdir("log");
    QFile("log/trace.txt").open(QIODevice::WriteOnly);
    TraceLogStart();
  }
  void TearDown() override {
    SetGuestMode(0);
    TraceLogStop();
    QDir::setCurrent(previous_);
  }
  // The first run after installation is behind us unless a test says otherwise.
  void Installed() { profile.SetFirstInstallation(1); }
  // Each call is a new program start on the same profile: what one run stored, the next one finds.
  // The startup state is not reset here, so a test that needs a clean one does it between runs.
  bool Run(std::vector<std::string> arguments = {}) {
    Application application({profile, ui, engine, platform, boxes, languages});
    const bool result = application.InitInstance(arguments);
    // Stopped here because Trace() reads the file back after the run.
    TraceLogStop();
    return result;
  }
  QByteArray Trace() {
    QFile f("log/trace.txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir temp_;
  QString previous_;
  CredentialProtection::Key key_;
  // Declaration order matters: the store needs the folder, the profile needs store and protection,
  // engine and platform hold a reference to the interface's events, and the language packs use
  // profile and boxes.
  ProfileStore store{temp_.filePath("m").toStdString(), temp_.filePath("u").toStdString()};
  CredentialProtection protection{key_};
  Profile profile{store, protection};
  ScriptedUi ui;
  ScriptedEngine engine{ui.events};
  ScriptedPlatform platform{ui.events};
  RecordingBoxes boxes;
  LanguagePackManager languages{profile, boxes};
};

TEST_F(ApplicationTest, WithoutTheLauncherOnlyTheMessageShows) {
  platform.starter = false;
  EXPECT_FALSE(Run());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, "You cannot launch this application directly.");
  EXPECT_EQ(boxes.shown[0].second, "QuorvinKestivane");
  // The list is shared, so empty means no wizard, no sign-in dialog, no engine and no lock release
  // either.
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(ApplicationTest, FirstRunRunsBothWizardsOnce) {
  Run();
  // The engine exists before the audio wizard, and the phone-state check is paused only around
  // that wizard. The sign-in script is empty, so the dialog cancels and the run closes down: first
  // the lock, then the engine.
  const std::vector<std::string> expected = {"engine created", "pause phone state",
                                             "audio wizard", "resume phone state",
                                             "network wizard", "sign-in", "lock released",
                                             "engine deleted"};
  EXPECT_EQ(ui.events, expected);
  // This marker is what keeps the wizards from the second run, even though the first one ended in
  // a cancelled sign-in.
  EXPECT_EQ(profile.GetFirstInstallation(), 1);
  ui.events.clear();
  Run();
  EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "audio wizard"), 0);
}

TEST_F(ApplicationTest, FirstRunDetectsTheNetworkUnlessTheWizardFoundIt) {
  struct Case {
    const char* wizard;
    std::function<void(const Profile&)> stores;
    int pending;
  };
  // Detection stays pending when the wizard leaves no network type behind; a stored type settles
  // it. Either way the first run counts as done.
  const Case cases[] = {
      {"ends without a type (none, or cancelled)", [](const Profile&) {}, 1},
      {"stores a detected type", [](const Profile& p) { p.SetNetworkType(1), p.SetOrgNetworkType(1); }, 0},
  };
  for (const Case& c : cases) {
    // Emptying both profile folders turns every case into a first run again; otherwise the marker
    // left by the case before would skip the wizards.
    QDir(temp_.filePath("m")).removeRecursively();
    QDir(temp_.filePath("u")).removeRecursively();
    Startup() = StartupState{};
    ui.detectPendingAtSignIn.clear();
    ui.networkWizard = [&] { c.stores(profile); };
    Run();
    ASSERT_EQ(ui.detectPendingAtSignIn.size(), 1u) << c.wizard;
    // Compared as it was when the dialog opened, which shows that the decision is made before
    // sign-in.
    EXPECT_EQ(ui.detectPendingAtSignIn[0], c.pending) << c.wizard;
    EXPECT_EQ(profile.GetFirstInstallation(), 1) << c.wizard;
  }
}

TEST_F(ApplicationTest, NetworkDetectionIsAskedForOnceByTheMarker) {
  Installed();
  // An organisation type of 0 gives no reason to detect, while -1 would. The second run, with the
  // same types but the marker at 100, confirms that only the marker asked in the first.
  profile.SetOrgNetworkType(0);
  Run();
  EXPECT_EQ(Startup().NetworkDetectPending, 1);
  EXPECT_EQ(profile.GetNetworkDetect(), 100);
  // Without this reset the pending flag of the first run would still be standing at the check
  // below.
  Startup() = StartupState{};
  Run();
  EXPECT_EQ(Startup().NetworkDetectPending, 0);
}

TEST_F(ApplicationTest, NetworkDetectionReasons) {
  struct Case {
    int autoDetect, type, orgType, useProxy;
    int expected;
  };
  // Automatic detection asks, and so do type 6 and an organisation type of -1 or 5. Type 5 asks
  // only without a proxy: {0, 5, 0, 0} gives 1, {0, 5, 0, 1} gives 0.
  const Case cases[] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 6, 0, 0, 1}, {0, 0, -1, 0, 1},
                        {0, 5, 0, 0, 1}, {0, 5, 0, 1, 0}, {0, 0, 5, 0, 1}, {0, 2, 1, 0, 0}};
  for (const Case& c : cases) {
    Startup() = StartupState{};
    Installed();
    // With the marker already at 100 it is no reason by itself, so each result comes from the four
    // values of its case.
    profile.SetNetworkDetect(100);
    profile.SetNetworkAutoDetect(c.autoDetect);
    profile.SetNetworkType(c.type);
    profile.SetOrgNetworkType(c.orgType);
    profile.SetUseProxy(c.useProxy);
    Run();
    EXPECT_EQ(Startup().NetworkDetectPending, c.expected)
        << c.autoDetect << " " << c.type << " " << c.orgType << " " << c.useProxy;
  }
}

TEST_F(ApplicationTest, StoredValuesReplaceTheCommandLine) {
  Installed();
  Run({"/host:cmd.example.net", "/user:cmduser", "/pwd:cmdpw"});
  ASSERT_EQ(ui.inputs.size(), 1u);
  EXPECT_TRUE(ui.inputs[0].autoSignIn);  // all three given, whatever "AUTO LOGIN" says
  EXPECT_EQ(ui.inputs[0].host, "");      // no "HOSTNAME": the given host is dropped

  ui.inputs.clear();
  profile.SetHostname("stored.example.net");
  profile.SetCredentials("stored", "storedpw");
  profile.SetRememberPassword(1);
  // Only two of the three values are given, so the command line no longer makes the sign-in
  // automatic. Remembered credentials alone do not either, as the automatic login setting was not
  // stored.
  Run({"/user:cmduser", "/pwd:cmdpw"});
  EXPECT_EQ(ui.inputs[0].host, "stored.example.net");
  EXPECT_EQ(ui.inputs[0].user, "stored");
  EXPECT_EQ(ui.inputs[0].password, "storedpw");
  EXPECT_TRUE(ui.inputs[0].rememberPassword);
  EXPECT_FALSE(ui.inputs[0].autoSignIn);
  EXPECT_FALSE(Trace().contains("AutoLogin ON"));
}

TEST_F(ApplicationTest, CommandLineCredentialsReachTheAutomaticSignIn) {
  Installed();
  // The host is stored but no user or password, so the given ones have nothing to replace them and
  // reach the dialog.
  profile.SetHostname("svc.example.net");
  Run({"/host:svc.example.net", "/user:cmduser", "/pwd:cmdpw"});
  ASSERT_EQ(ui.inputs.size(), 1u);
  EXPECT_TRUE(ui.inputs[0].autoSignIn);
  EXPECT_EQ(ui.inputs[0].user, "cmduser");
  EXPECT_EQ(ui.inputs[0].password, "cmdpw");
  EXPECT_FALSE(ui.inputs[0].rememberPassword);  // not remembered unless asked
}

TEST_F(ApplicationTest, AutoLoginNeedsRememberedCredentialsAndHost) {
  Installed();
  // Nothing is given on the command line: setting, remembered password, credentials and host all
  // come from the profile, and the dialog still signs in by itself.
  profile.SetAutoLogin(1);
  profile.SetRememberPassword(1);
  profile.SetCredentials("alice", "pw");
  profile.SetHostname("svc.example.net");
  Run();
  EXPECT_TRUE(ui.inputs[0].autoSignIn);
  EXPECT_TRUE(Trace().contains("AutoLogin ON"));
}

TEST_F(ApplicationTest, SignInWritesTheProfileAndRestartSignsInAgain) {
  Installed();
  // The empty second result cancels the dialog that follows the restart, which ends the loop.
  ui.signIns = {Accepted("alice", "pw", true), {}};
  ui.mainWindowEndings = {[] { Startup().ExitAfterMainWindow = 0; }};  // a restart
  Run();
  ASSERT_EQ(ui.inputs.size(), 2u);
  // After a restart the account just used is handed to the next dialog, although the automatic
  // login setting was not stored.
  EXPECT_TRUE(ui.inputs[1].autoSignIn);
  EXPECT_EQ(ui.inputs[1].user, "alice");
  EXPECT_EQ(ui.inputs[1].location, 3);
  EXPECT_EQ(ui.inputs[1].host, "svc.example.net");
  std::string user, password, host;
  EXPECT_EQ(profile.GetCredentials(user, password), 1);
  EXPECT_EQ(user, "alice");
  profile.GetHostname(host);
  EXPECT_EQ(host, "svc.example.net");
  EXPECT_EQ(profile.GetLocation(), 3);
  EXPECT_TRUE(Trace().contains("Host: svc.example.net"));
  // A restart keeps the engine; compare the sign-out test, where it is created twice.
  EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "engine created"), 1);
}

TEST_F(ApplicationTest, SignOutEmptiesCredentialsAndRecreatesTheEngine) {
  Installed();
  ui.signIns = {Accepted("alice", "pw"), {}};
  // Clearing the exit flag sends the loop round again, as in a restart; the sign-out flag is what
  // makes it forget the account and renew the engine.
  ui.mainWindowEndings = {[] {
    Startup().ExitAfterMainWindow = 0;
    Startup().SignedOut = 1;
  }};
  // The account is also on the command line, so the empty user at the second dialog shows that
  // sign-out is not undone by the arguments.
  Run({"/user:alice", "/pwd:pw"});
  ASSERT_EQ(ui.inputs.size(), 2u);
  EXPECT_TRUE(ui.inputs[1].signedOut);
  EXPECT_FALSE(ui.inputs[1].autoSignIn);
  EXPECT_EQ(ui.inputs[1].user, "");
  EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "engine created"), 2);
  EXPECT_EQ(profile.GetRememberPassword(), 0);
  std::string user, password;
  EXPECT_EQ(profile.GetCredentials(user, password), 0);  // not remembered
}

// A language chosen in the main window takes effect at the next pass: the pack is loaded
// before that pass's sign-in dialog (here it is missing, so English stays and "LANGID" goes
// back to "0409" before the dialog shows).
TEST_F(ApplicationTest, EveryPassLoadsTheLanguageChosenBeforeIt) {
  Installed();
  ui.signIns = {Accepted("alice", "pw"), Accepted("alice", "pw"), {}};
  std::vector<std::string> langIdAtMainWindow;
  auto langId = [this] {
    std::string id;
    profile.GetLangId(id, 11);
    return id;
  };
  // The first ending notes "0409" and stores "0411". The second pass fails to load that pack and
  // puts "0409" back, which the second ending then notes.
  ui.mainWindowEndings = {[&] {
                            langIdAtMainWindow.push_back(langId());
                            profile.SetLangId("0411");
                            Startup().ExitAfterMainWindow = 0;  // the restart of a new language
                          },
                          [&] { langIdAtMainWindow.push_back(langId()); }};
  Run();
  EXPECT_EQ(langIdAtMainWindow, (std::vector<std::string>{"0409", "0409"}));
  // The missing pack is tried once, in the second pass; by the third the stored language is "0409"
  // again.
  EXPECT_EQ(Trace().count("fail to load language/res0411.so"), 1);
  EXPECT_EQ(languages.packs().size(), 1u);  // listed once at start: only the built-in entry
}

TEST_F(ApplicationTest, EveryMainWindowOfTheRunGetsTheSameLists) {
  Installed();
  // A different result at the second dialog and a sign-out after each window: neither replaces the
  // lists. The third result cancels.
  ui.signIns = {Accepted("alice", "pw"), Accepted("", ""), {}};
  auto signOut = [] {
    Startup().ExitAfterMainWindow = 0;
    Startup().SignedOut = 1;
  };
  ui.mainWindowEndings = {signOut, signOut};
  Run();
  ASSERT_EQ(ui.redialLists.size(), 2u);
  // Compares addresses: both windows must work on one object, as equal copies would lose what the
  // first window adds.
  EXPECT_EQ(ui.redialLists[0], ui.redialLists[1]);
  EXPECT_EQ(ui.histories[0], ui.histories[1]);
}

// What a sign-in leaves in the profile for the next start, which had "alice" remembered
// with automatic sign-in.
TEST_F(ApplicationTest, RememberedAccountAfterASignIn) {
  struct Case {
    const char* signIn;
    SignInDialogResult result;
    bool guest;
    int remember;            // "REMEMBERPASSWORD" afterwards
    const char* storedUser;  // "USERNAME" afterwards, unprotected
    bool passwordStored;
    const char* nextStartAs;  // whom the next start signs in by itself; empty: nobody
  };
  // Ticked replaces alice by bob, password included. Unticked keeps the user name but drops the
  // password and the mark, so the next start waits for the user. The guest sign-in stores nothing,
  // and alice is signed in as before.
  const Case cases[] = {
      {"ticked", Accepted("bob", "bobpw", true), false, 1, "bob", true, "bob"},
      {"unticked", Accepted("alice", "alicepw", false), false, 0, "alice", false, ""},
      {"guest", Accepted(kGuestFieldText, kGuestFieldText, false), true, 1, "alice", true, "alice"},
  };
  for (const Case& c : cases) {
    Startup() = StartupState{};
    Installed();
    // Every case starts from alice remembered, whatever the case before left in the profile.
    profile.SetCredentials("alice", "alicepw");
    profile.SetRememberPassword(1);
    profile.SetAutoLogin(1);
    profile.SetHostname("svc.example.net");
    SetGuestMode(c.guest ? 1 : 0);  // as the dialog's Login sets it
    ui.inputs.clear();
    ui.signIns = {c.result};
    Run();
    // Guest mode belongs to the process, so it is switched off by hand before the second run,
    // which stands for a fresh start.
    SetGuestMode(0);
    EXPECT_EQ(profile.GetRememberPassword(), c.remember) << c.signIn;
    std::string stored, user;
    // GetCredentials answers 0 for an account that is not remembered, so the stored text is read
    // and unprotected directly to see the user name in the unticked case too.
    ASSERT_TRUE(store.ReadText(Root::User, kProgramKey, "USERNAME", "", stored, 256)) << c.signIn;
    ASSERT_TRUE(protection.UnprotectText(stored, user)) << c.signIn;
    EXPECT_EQ(user, c.storedUser) << c.signIn;
    EXPECT_EQ(store.ReadText(Root::User, kProgramKey, "PASSWORD", "", stored, 256) != 0,
              c.passwordStored)
        << c.signIn;

    ui.inputs.clear();
    // The script is used up, so this start shows its dialog and cancels it; only the input it was
    // given matters.
    Run();
    ASSERT_EQ(ui.inputs.size(), 1u) << c.signIn;
    const std::string nextStartAs = c.nextStartAs;
    EXPECT_EQ(ui.inputs[0].autoSignIn, !nextStartAs.empty()) << c.signIn;
    if (!nextStartAs.empty()) {
      EXPECT_EQ(ui.inputs[0].user, nextStartAs) << c.signIn;
    } else {
      EXPECT_EQ(ui.inputs[0].password, "") << c.signIn;
    }
  }
}

TEST_F(ApplicationTest, ARestartedGuestSessionStillLeavesTheRememberedAccount) {
  Installed();
  profile.SetCredentials("alice", "alicepw");
  profile.SetRememberPassword(1);
  // The scripted dialog does not switch guest mode on itself, so it is set before the run and
  // holds through the restart.
  SetGuestMode(1);
  // Remember is ticked in the second sign-in, and the guest texts must still not replace the
  // stored account.
  SignInDialogResult again = Accepted(kGuestFieldText, kGuestFieldText, true);
  ui.signIns = {Accepted(kGuestFieldText, kGuestFieldText, false), again};
  ui.mainWindowEndings = {[] { Startup().ExitAfterMainWindow = 0; }};  // a language change
  Run();
  ASSERT_EQ(ui.inputs.size(), 2u);
  EXPECT_TRUE(ui.inputs[1].autoSignIn);
  EXPECT_EQ(ui.inputs[1].user, kGuestFieldText);
  std::string user, password;
  ASSERT_EQ(profile.GetCredentials(user, password), 1);
  EXPECT_EQ(user, "alice");
  EXPECT_EQ(password, "alicepw");
  EXPECT_EQ(profile.GetRememberPassword(), 1);
}

TEST_F(ApplicationTest, ExitFromTheMainWindowEndsWithTheUpdaterSteps) {
  Installed();
  const QString folder = temp_.filePath("install");
  QDir().mkpath(folder);
  QFile updater(folder + "/qvkestu");
  updater.open(QIODevice::WriteOnly);
  updater.write("old");
  updater.close();
  QFile fresh(temp_.filePath("qvkestu.new"));
  fresh.open(QIODevice::WriteOnly);
  fresh.write("new");
  fresh.close();
  // The updater path is a folder, while the replacement is the full path of a file.
  profile.SetUpdaterPath(folder.toStdString());
  profile.SetReplaceFile(fresh.fileName().toStdString());
  profile.SetNewVersion(999);
  ui.signIns = {Accepted("a", "b")};
  Run();
  // Program starts are not in this list, so this shows the engine going last among the recorded
  // steps, not its order against the updater.
  EXPECT_EQ(ui.events.back(), "engine deleted");
  // The new file arrives beside the updater as qvkestu2, while the program started is qvkestu.
  QFile copy(folder + "/qvkestu2");
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), "new");
  EXPECT_TRUE(Trace().contains(("tmp file: " + fresh.fileName() + " 0").toUtf8()));
  ASSERT_EQ(platform.started.size(), 1u);
  EXPECT_EQ(platform.started[0], folder.toStdString() + "/qvkestu");
}

TEST_F(ApplicationTest, CancelAfterSignOutStillHandsOverAndStartsNothingElse) {
  Installed();
  profile.SetNewVersion(1);
  ui.signIns = {Accepted("a", "b")};
  ui.mainWindowEndings = {[] {
    Startup().ExitAfterMainWindow = 0;
    Startup().SignedOut = 1;
  }};
  Run();
  // One accepted dialog and, after the sign-out, one that the empty script cancels.
  EXPECT_EQ(ui.inputs.size(), 2u);
  EXPECT_TRUE(platform.started.empty());
  // Leaving through a cancelled dialog releases the lock as well, and once only, however many
  // passes the loop made.
  EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "lock released"), 1);
}

}  // namespace
}  // namespace qv
