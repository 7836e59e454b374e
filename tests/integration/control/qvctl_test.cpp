// qvctl_test.cpp  the real qvctl against a listening control socket, with a scripted main
// window behind the protocol code.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control_test_support.h"
#include "platform/control_socket.h"

namespace qv {
namespace {

using control_testing::App;
using control_testing::PumpUntil;
using control_testing::ScriptedController;
using control_testing::TraceFolder;
using Calls = std::vector<std::string>;

// One qvctl run; the event loop keeps turning meanwhile so the socket is served.
class Qvctl {
 public:
  Qvctl(const QString& socketPath, const QStringList& arguments) {
    // The common options come first and the request after them. The five seconds are qvctl's own
    // limit, separate from the one PumpUntil applies in this process.
    process_.start(QVCTL_PATH, QStringList{"--socket", socketPath, "--timeout", "5"} + arguments);
    // Once started, the process has the number that Pid returns.
    process_.waitForStarted();
  }
  // A test that stops early may leave qvctl running, so it is killed and waited for here.
  ~Qvctl() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  // Only while it runs.
  std::string Pid() { return std::to_string(process_.processId()); }
  // Waits for the end; returns the exit code (-1 when it did not end in time).
  int Finish() {
    // Waiting with QProcess's blocking call would stop the event loop that answers qvctl, and it
    // would run into its timeout.
    if (!PumpUntil([&] { return process_.state() == QProcess::NotRunning; })) return -1;
    // Fetches what was written just before the end, so out() and err() are complete once this
    // returns.
    Collect();
    return process_.exitCode();
  }
  // Waits until the output holds `text`.
  bool WaitFor(const std::string& text) {
    return PumpUntil([&] {
      // Output may arrive in pieces, so the search runs over everything gathered so far and not
      // over the latest piece.
      Collect();
      return out_.find(text) != std::string::npos;
    });
  }
  // Asks the process to end and returns at once; Finish then waits for it.
  void Terminate() { process_.terminate(); }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  void Collect() {
    // Reading empties the process's buffers, so each piece is appended; the strings hold the
    // output since the start.
    out_ += process_.readAllStandardOutput().toStdString();
    err_ += process_.readAllStandardError().toStdString();
  }
  QProcess process_;
  std::string out_, err_;
};

class QvctlTest : public testing::Test {
 protected:
  void SetUp() override {
    App();
    // The session is opened before listening, so the first request already finds a signed-in main
    // window. The scripted controller gets the session too.
    controller_.session = &channel_.router().OpenSession(controller_);
    ASSERT_TRUE(channel_.Listen());
  }
  // The object is built directly in the caller's variable, which matters because a QProcess can be
  // neither copied nor moved.
  Qvctl Run(const QStringList& arguments) { return Qvctl(path_, arguments); }
  ManagerSession& session() { return *channel_.router().session(); }

  TraceFolder trace_;
  QTemporaryDir dir_;
  // Depends on dir_ above it, and channel_ depends on this path, so the order of these members
  // matters.
  QString path_ = dir_.filePath("control");
  ScriptedController controller_;
  // 4242 is the window number that the replies show as window=4242.
  ControlChannel channel_{4242, path_};
};

TEST_F(QvctlTest, StateTellsIdleAndBusy) {
  {
    Qvctl qvctl = Run({"state"});
    EXPECT_EQ(qvctl.Finish(), 0) << qvctl.err();
    EXPECT_EQ(qvctl.out(), "0 window=4242 state=1 idle\n");
  }
  // Busy is an answer and no failure: qvctl still ends with 0, and state=2 makes the difference.
  controller_.idle = false;
  Qvctl qvctl = Run({"state"});
  EXPECT_EQ(qvctl.Finish(), 0);
  EXPECT_EQ(qvctl.out(), "0 window=4242 state=2 busy\n");
  // A query never raises the window (it would cover an open prompt).
  EXPECT_TRUE(controller_.calls.empty());
}

TEST_F(QvctlTest, DialWhileACallOrAPromptIsInTheWayIsRefusedAsBusy) {
  // Tries each obstacle alone: first an open prompt with no call, then a call with no prompt.
  // Either one is enough for a refusal.
  for (const bool prompt : {true, false}) {
    controller_.calls.clear();
    controller_.promptOpen = prompt;
    controller_.idle = prompt;
    Qvctl qvctl = Run({"dial", "tel:+1-415-555-0123"});
    EXPECT_EQ(qvctl.Finish(), 1) << prompt;
    EXPECT_EQ(qvctl.out(), "400 window=4242 result=2 busy\n");
    EXPECT_NE(qvctl.err().find("the program is busy"), std::string::npos) << qvctl.err();
    EXPECT_TRUE(controller_.calls.empty());  // not dialled, and not raised over the prompt
  }
}

// One request with its expected reply, the calls the window should receive and the session's
// paused state afterwards.
struct ManagerCase {
  const char* command;
  const char* reply;  // after "CODE manager=PID"
  Calls calls;
  bool pausedAfter;
};

TEST_F(QvctlTest, EachManagerRequestPrintsItsReply) {
  // The rows share one session and their order counts. Resume clears the paused state and hello
  // sets it again; balance, hangup and release leave it as they find it, hence their true.
  const ManagerCase cases[] = {
      {"pause", "200 manager=PID value=1", {"messages 175 177"}, true},
      {"resume", "201 manager=PID value=1", {"messages 5 10"}, false},
      {"hello", "204 manager=PID user=user42", {"messages 175 176"}, true},
      {"balance", "205 product=3 name=Basic rate=0.02 balance=12.50", {}, true},
      {"hangup", "206 manager=PID value=1", {}, true},
      {"release", "203 manager=PID value=1", {"balance ''"}, true},
  };
  for (const ManagerCase& c : cases) {
    controller_.calls.clear();
    Qvctl qvctl = Run({c.command});
    std::string expected = c.reply;
    // The process number is known only after the start, so it is filled in here: with process
    // 1234, "200 manager=PID value=1" becomes "200 manager=1234 value=1". It must be read before
    // Finish, as an ended process has none. The balance reply has no such field.
    if (const auto at = expected.find("PID"); at != std::string::npos)
      expected.replace(at, 3, qvctl.Pid());
    EXPECT_EQ(qvctl.Finish(), 0) << c.command << ": " << qvctl.err();
    EXPECT_EQ(qvctl.out(), expected + "\n") << c.command;
    // With no call running, hangup is answered at once and the window is not asked for anything.
    EXPECT_EQ(controller_.calls, c.calls) << c.command;
    EXPECT_EQ(session().paused(), c.pausedAfter) << c.command;
  }
}

TEST_F(QvctlTest, DialKeyAndInstalledReachTheWindow) {
  for (const QStringList& arguments :
       {QStringList{"dial", "1", "4155550123"}, QStringList{"key", "#", "2"},
        QStringList{"installed", "language", "res0407.dll"}, QStringList{"installed", "skin"}}) {
    Qvctl qvctl = Run(arguments);
    EXPECT_EQ(qvctl.Finish(), 0) << arguments.join(' ').toStdString() << ": " << qvctl.err();
  }
  // The last request may still be on its way when qvctl has ended.
  EXPECT_TRUE(PumpUntil([&] { return controller_.calls.size() == 8; }));
  // Four requests give eight calls, as each raises the window before it acts. A language arrives
  // as kind 1 and a skin as kind 0; without a file name the text ends in a blank.
  EXPECT_EQ(controller_.calls, (Calls{"front", "dial 1 4155550123", "front", "key # 2", "front",
                                      "installed 1 res0407.dll", "front", "installed 0 "}));
  // Of the four requests the dial alone leaves a line in the trace.
  EXPECT_EQ(trace_.Lines(), std::vector<std::string>{"dial 1 4155550123"});
}

TEST_F(QvctlTest, TelLinksAreDialledAsCountryCodeAndNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"tel:+1-415-555-0123", "dial 1 4155550123"},
      {"TEL:+44%2020%207946%200958", "dial 44 2079460958"},
      {"tel:+39-06-1234-5678;ext=12", "dial 39 0612345678"},  // Italy keeps its leading 0
      {"tel:+8613800138000", "dial 86 13800138000"},
  };
  // The scheme may be in capitals, %20 and hyphens drop out, and the country code is split off by
  // its own length: +44%2020%207946%200958 becomes 44 and 2079460958. The ";ext=12" part is not
  // dialled.
  for (const auto& [link, call] : cases) {
    controller_.calls.clear();
    Qvctl qvctl = Run({"dial", link});
    EXPECT_EQ(qvctl.Finish(), 0) << link << ": " << qvctl.err();
    EXPECT_TRUE(PumpUntil([&] { return controller_.calls.size() == 2; })) << link;
    EXPECT_EQ(controller_.calls, (Calls{"front", call})) << link;
  }
  // Refused for want of a leading +, for want of digits, or for another scheme; each time with a
  // message and exit code 1.
  for (const char* link : {"tel:4155550123", "tel:+", "tel:+abc", "mailto:a@b", "tel:"}) {
    Qvctl qvctl = Run({"dial", link});
    EXPECT_EQ(qvctl.Finish(), 1) << link;
    EXPECT_FALSE(qvctl.err().empty()) << link;
  }
  // The condition is never true, so this just serves events for the whole limit, giving a wrongly
  // sent request time to show up.
  PumpUntil([] { return false; }, 100);
  // The two calls are those of the last good link, which the loop above left in place.
  EXPECT_EQ(controller_.calls.size(), 2u);
}

TEST_F(QvctlTest, BadArgumentsSendNothing) {
  // Among them are a country code that is too long or holds a letter, an empty number, a key of
  // two characters, an unknown option, a surplus argument and an unknown command.
  const QStringList cases[] = {{"dial", "1234", "5"}, {"dial", "1a", "5"},  {"dial", "1", ""},
                               {"key", "ab", "0"},     {"key", "1", "3"},    {"installed", "font"},
                               {"register", "--x"},    {"state", "extra"},   {"frobnicate"}};
  for (const QStringList& arguments : cases) {
    Qvctl qvctl = Run(arguments);
    EXPECT_NE(qvctl.Finish(), 0) << arguments.join(' ').toStdString();
    EXPECT_FALSE(qvctl.err().empty());
  }
  // A request could still be under way after qvctl has ended, so the check for no calls waits a
  // little.
  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(controller_.calls.empty());
}

TEST_F(QvctlTest, WithoutTheProgramItSaysSo) {
  // The fixture listens on "control" in the same folder, so nothing answers at this path, and no
  // launcher is named that could start something.
  Qvctl qvctl(dir_.filePath("nobody"), {"state"});
  EXPECT_EQ(qvctl.Finish(), 1);
  EXPECT_NE(qvctl.err().find("the program is not running"), std::string::npos) << qvctl.err();
}

// The program before sign-in: the channel listens, no main window has opened a session.
class QvctlSignedOutTest : public testing::Test {
 protected:
  // Opens no session and does not listen yet; each test decides when the program seems to appear.
  void SetUp() override { App(); }
  Qvctl Run(const QStringList& arguments) { return Qvctl(path_, arguments); }

  TraceFolder trace_;
  QTemporaryDir dir_;
  QString path_ = dir_.filePath("control");
  ScriptedController controller_;
  ControlChannel channel_{4242, path_};
};

TEST_F(QvctlSignedOutTest, StateSaysSignedOutAndADialIsKeptForTheMainWindow) {
  ASSERT_TRUE(channel_.Listen());
  {
    Qvctl state = Run({"state"});
    // The reply arrives and is printed, yet the exit code is 1, unlike the busy state, which gives
    // 0.
    EXPECT_EQ(state.Finish(), 1);  // not ready yet, for scripts that wait for sign-in
    EXPECT_EQ(state.out(), "0 window=4242 state=3 signed out\n");
    EXPECT_NE(state.err().find("nobody is signed in"), std::string::npos) << state.err();
    Qvctl dial = Run({"dial", "tel:+44-20-7946-0958"});
    // Keeping the number counts as success. The pause below cannot be kept for later and ends with
    // 1.
    EXPECT_EQ(dial.Finish(), 0) << dial.err();
    EXPECT_EQ(dial.out(), "400 window=4242 result=3 kept until sign-in\n");
    Qvctl pause = Run({"pause"});
    EXPECT_EQ(pause.Finish(), 1);
    EXPECT_EQ(pause.out(), "401 window=4242 request=100 signed out\n");
    EXPECT_NE(pause.err().find("nobody is signed in"), std::string::npos) << pause.err();
  }
  EXPECT_TRUE(controller_.calls.empty());

  // Signed in: the main window is up.
  channel_.router().OpenSession(controller_);
  // The kept number is placed by this call, which needs the session opened just before. The window
  // is raised first, as with a direct dial.
  EXPECT_TRUE(channel_.router().PlaceKeptDial());
  EXPECT_EQ(controller_.calls, (Calls{"front", "dial 44 2079460958"}));
}

// A launcher that starts "the program": it leaves a mark this test answers by listening.
QString WriteLauncher(const QTemporaryDir& dir, const QString& mark) {
  const QString path = dir.filePath("launcher");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  // The single quotes let the path of the mark contain blanks.
  file.write(("#!/bin/sh\ntouch '" + mark + "'\n").toUtf8());
  // Closing writes out the buffered text, so the script is complete before anything runs it.
  file.close();
  // The file is started as a program, so its owner needs the right to execute it.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

TEST_F(QvctlSignedOutTest, WhenNothingAnswersTheLauncherStartsTheProgramAndGetsTheNumber) {
  const QString mark = dir_.filePath("started");
  Qvctl qvctl(path_, {"--launcher", WriteLauncher(dir_, mark), "dial", "1", "4155550123"});
  // The mark proves that qvctl found nobody listening and ran the launcher. Listening starts after
  // that, so qvctl has to keep trying until the socket appears.
  ASSERT_TRUE(PumpUntil([&] { return QFile::exists(mark); }));
  PumpUntil([] { return false; }, 300);  // the program takes a moment to listen
  ASSERT_TRUE(channel_.Listen());
  EXPECT_EQ(qvctl.Finish(), 0) << qvctl.err();
  EXPECT_EQ(qvctl.out(), "400 window=4242 result=3 kept until sign-in\n");
  // The number given at the start survives the wait and is kept, as nobody is signed in.
  EXPECT_EQ(channel_.router().keptDial(), (ControlRouter::KeptDial{"1", "4155550123"}));
}

TEST_F(QvctlSignedOutTest, AProgramThatNeverListensIsReported) {
  const QString mark = dir_.filePath("started");
  // A plain QProcess, because the Qvctl class fixes the timeout at 5 seconds. Nothing listens
  // here, so a blocking wait holds up no answer.
  QProcess qvctl;
  qvctl.start(QVCTL_PATH, {"--socket", path_, "--timeout", "1", "--launcher",
                           WriteLauncher(dir_, mark), "state"});
  ASSERT_TRUE(qvctl.waitForFinished(20000));
  EXPECT_EQ(qvctl.exitCode(), 1);
  // The launcher did run, so the message is about a program that was started and stayed silent.
  EXPECT_TRUE(QFile::exists(mark));
  EXPECT_NE(qvctl.readAllStandardError().indexOf("was started but"), -1);
  // Without a launcher nothing is started.
  QFile::remove(mark);
  // The mark was removed first; if it exists after this run, something was started without a
  // launcher being named.
  qvctl.start(QVCTL_PATH, {"--socket", path_, "state"});
  ASSERT_TRUE(qvctl.waitForFinished(20000));
  EXPECT_EQ(qvctl.exitCode(), 1);
  EXPECT_FALSE(QFile::exists(mark));
}

TEST_F(QvctlTest, RegisterPrintsWhatTheProgramSendsUntilItCloses) {
  Qvctl manager = Run({"register", "--balance", "--callwait"});
  // Taken while the process runs, for the expected output at the end.
  const std::string pid = manager.Pid();
  // The first balance line follows the 202 reply, so seeing it means the registration is complete
  // and notices will arrive.
  ASSERT_TRUE(manager.WaitFor("302 ")) << manager.out() << manager.err();
  EXPECT_EQ(controller_.calls, Calls{"callwait on"});
  EXPECT_TRUE(session().managerShowsBalance());

  // Each of these calls becomes one line for the registered manager: 300 for the connection, 301
  // for the end and 302 for the balance.
  session().OnCallConnected({1700000000, "14155550123", "USA 0.02/min", "0.02"});
  session().OnCallEnded(1700000075);
  controller_.balance.balance = "12.48";
  session().SendBalance();
  // The last line has to be through before the server closes, or it could be lost.
  ASSERT_TRUE(manager.WaitFor("balance=12.48"));
  // The closing prints "closed" and ends qvctl with 0: the program's end is a normal end for a
  // manager.
  channel_.server().Close();
  EXPECT_EQ(manager.Finish(), 0);
  EXPECT_EQ(manager.out(),
            "202 manager=" + pid + " value=1\n"
            "302 product=3 name=Basic rate=0.02 balance=12.50\n"
            "300 connect=1700000000 destination=14155550123 billing=USA 0.02/min rate=0.02\n"
            "301 end=1700000075\n"
            "302 product=3 name=Basic rate=0.02 balance=12.48\n"
            "closed\n");
}

TEST_F(QvctlTest, HangUpDuringACallIsAnsweredAfterTheEndNotice) {
  Qvctl manager = Run({"register"});
  // A 302 line comes without --balance too, so it serves here as the sign of a finished
  // registration.
  ASSERT_TRUE(manager.WaitFor("302 "));
  controller_.idle = false;
  controller_.connected = true;
  // Clears what registering left, so the comparison below can demand exactly one "hangup".
  controller_.calls.clear();

  Qvctl hangUp = Run({"hangup"});
  const std::string pid = hangUp.Pid();
  ASSERT_TRUE(PumpUntil([&] { return controller_.calls == Calls{"hangup"}; }));
  // Gives a reply sent too early the time to arrive; without the wait an empty output would show
  // little.
  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(hangUp.out().empty());  // held until the call has ended

  // The controller must report no call before the session is told of the end, as in a real
  // hang-up.
  controller_.connected = false;
  controller_.idle = true;
  session().OnCallEnded(77);
  EXPECT_EQ(hangUp.Finish(), 0) << hangUp.err();
  // The waiting qvctl prints the end notice first and its own 206 reply second.
  EXPECT_EQ(hangUp.out(), "301 end=77\n206 manager=" + pid + " value=1\n");
  // The registered manager gets the same notice, though another process asked for the hang-up.
  ASSERT_TRUE(manager.WaitFor("301 end=77\n"));

  manager.Terminate();  // stops on the signal, as at Ctrl-C
  EXPECT_EQ(manager.Finish(), 0);
}

}  // namespace
}  // namespace qv
