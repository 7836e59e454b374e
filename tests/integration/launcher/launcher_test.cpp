// launcher_test.cpp  the real launcher, copied into an install folder of its own next to a
// stand-in program: what ends its wait, what it passes on, and who may listen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Far below the launcher's own 60 s bound: a launcher that missed the program's end fails.
constexpr int kLauncherEndMs = 30000;

struct Start {
  std::vector<std::string> arguments;
  std::string folder;
  std::string session;
  pid_t pid = 0;
};

class LauncherTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A stand-in left behind by its launcher becomes ours, so we can see it run and end.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }

  void SetUp() override {
    ASSERT_TRUE(install_.isValid() && runtime_.isValid());
    ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
    ASSERT_TRUE(QFile::copy(QVKESTU_PATH, Install("qvkestu")));
    ASSERT_TRUE(QFile::copy(STAND_IN_PATH, Install("quorvinkestivane")));
    // The folder the program has always used for it.
    folder_ = QFile::encodeName(runtime_.path()).toStdString() + "/quorvinkestivane";
    path_ = folder_ + "/TorvikStarter";
    // Stand-ins that stay, stay until this end of the "hold" pipe closes.
    const QByteArray hold = QFile::encodeName(Install("hold"));
    ASSERT_EQ(::mkfifo(hold.constData(), 0600), 0);
    hold_ = ::open(hold.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(hold_, 0);
  }

  void TearDown() override {
    Release();
    for (auto& launcher : launchers_) launcher->waitForFinished(kLauncherEndMs);
    for (const Start& start : Starts()) {
      ::kill(start.pid, SIGKILL);
      ::waitpid(start.pid, nullptr, 0);
    }
  }

  QString Install(const QString& name) const { return install_.filePath(name); }

  // Lets every stand-in that stays end.
  void Release() {
    if (hold_ >= 0) ::close(hold_);
    hold_ = -1;
  }

  // Starts a launcher whose program does `plan`.
  QProcess& Launch(const std::string& plan, const QStringList& arguments = {},
                   const std::string& text = {}) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.insert("QV_STAND_IN", QString::fromStdString(plan));
    environment.insert("QV_STAND_IN_TEXT", QString::fromStdString(text));
    auto launcher = std::make_unique<QProcess>();
    launcher->setProcessEnvironment(environment);
    launcher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started from elsewhere: the program must still run in the install folder.
    launcher->setWorkingDirectory(runtime_.path());
    launcher->start(Install("qvkestu"), arguments);
    launcher->waitForStarted();
    launchers_.push_back(std::move(launcher));
    return *launchers_.back();
  }

  // The launcher's exit code; -1 when it did not end in time.
  static int Ended(QProcess& launcher) {
    if (!launcher.waitForFinished(kLauncherEndMs)) return -1;
    return launcher.exitStatus() == QProcess::NormalExit ? launcher.exitCode() : -1;
  }

  int Run(const std::string& plan, const QStringList& arguments = {},
          const std::string& text = {}) {
    return Ended(Launch(plan, arguments, text));
  }

  // Every start of the stand-in so far, from its notes.
  std::vector<Start> Starts() const {
    QFile notes(Install("started.txt"));
    std::vector<Start> starts;
    if (!notes.open(QIODevice::ReadOnly)) return starts;
    for (const QByteArray& raw : notes.readAll().split('\n')) {
      const std::string line = raw.toStdString();
      if (line.rfind("start ", 0) == 0) starts.push_back({{}, {}, {}, std::stoi(line.substr(6))});
      if (starts.empty()) continue;
      if (line.rfind("folder ", 0) == 0) starts.back().folder = line.substr(7);
      if (line.rfind("session ", 0) == 0) starts.back().session = line.substr(8);
      if (line.rfind("argument [", 0) == 0)
        starts.back().arguments.push_back(line.substr(10, line.size() - 11));
    }
    return starts;
  }

  bool Noted(const QByteArray& text) const {
    QFile notes(Install("started.txt"));
    return notes.open(QIODevice::ReadOnly) && notes.readAll().contains(text);
  }

  // Waits (bounded) until the stand-in has started `count` times.
  bool WaitForStarts(std::size_t count) const {
    for (int i = 0; i < 1000 && Starts().size() < count; ++i) QThread::msleep(10);
    return Starts().size() >= count;
  }

  // True while the stand-in of `start` runs (it is ours once its launcher has ended).
  static bool Running(const Start& start) { return ::waitpid(start.pid, nullptr, WNOHANG) == 0; }

  // A socket bound at the starter's path; with `listening` false, what a crash leaves.
  int Bind(bool listening) {
    ::mkdir(folder_.c_str(), 0700);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (listening) {
      EXPECT_EQ(::listen(fd, 4), 0);
    }
    return fd;
  }

  bool SocketFileExists() const {
    struct stat info {};
    return ::lstat(path_.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
  }

  QTemporaryDir install_;
  QTemporaryDir runtime_;
  std::string folder_;
  std::string path_;
  int hold_ = -1;
  std::vector<std::unique_ptr<QProcess>> launchers_;
};

TEST_F(LauncherTest, TheSignalEndsTheWaitAndThePipeGetsTheArgumentsButWait) {
  QProcess& launcher = Launch("signal", {"/wait", "/host:127.0.0.1", "/WAIT", "two words", "/Wait",
                                         "/waiting", "", "/user:demo"});
  EXPECT_EQ(Ended(launcher), 0);
  const std::vector<Start> starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  const std::vector<std::string> passed{"/host:127.0.0.1", "two words", "/waiting", "",
                                        "/user:demo"};
  EXPECT_EQ(starts[0].arguments, passed);
  EXPECT_EQ(starts[0].folder, QFile::encodeName(install_.path()).toStdString());
  // Detached from the launcher's terminal and its Ctrl+C.
  EXPECT_EQ(starts[0].session, "own");
  // The launcher's end leaves the program running, and its socket gone.
  EXPECT_TRUE(Running(starts[0]));
  EXPECT_FALSE(SocketFileExists());
  // A later launcher is not taken for a second one: it starts the program, which ends.
  EXPECT_EQ(Run("end"), 2);
  EXPECT_EQ(Starts().size(), 2u);
  Release();
  EXPECT_EQ(::waitpid(starts[0].pid, nullptr, 0), starts[0].pid);
}

TEST_F(LauncherTest, OnlyTheLineFromTheProgramEndsTheWaitWithSuccess) {
  struct Case {
    const char* what;
    const char* plan;
    std::string text;
    int code;
  };
  const Case cases[] = {
      {"ends at once, says nothing", "end", "", 2},
      {"the line", "say", "started\n", 0},
      {"another line", "say", "start\n", 2},
      {"the line in other case", "say", "Started\n", 2},
      {"the line without its end", "say", "started", 2},
      {"the line after a long one", "say", std::string(70, 'x') + "started\n", 2},
      {"the line behind many silent peers", "crowd", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.plan, {}, c.text), c.code) << c.what;
    EXPECT_FALSE(SocketFileExists()) << c.what;
  }
  EXPECT_EQ(Starts().size(), std::size(cases));
}

TEST_F(LauncherTest, ASecondLauncherStartsNothing) {
  QProcess& first = Launch("wait");
  ASSERT_TRUE(WaitForStarts(1));
  EXPECT_EQ(Run("end"), 1);
  EXPECT_EQ(Starts().size(), 1u);
  // The first one's program ends without a word: the first launcher gives up.
  Release();
  EXPECT_EQ(Ended(first), 2);
}

TEST_F(LauncherTest, WhatHoldsThePlaceAlready) {
  // A server that takes no lock (an older launcher) still counts, and keeps its socket.
  const int live = Bind(true);
  EXPECT_EQ(Run("signal"), 1);
  EXPECT_TRUE(SocketFileExists());
  ::close(live);
  // A launcher between taking the lock and listening.
  ::unlink(path_.c_str());
  const int lock = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(Run("signal"), 1);
  EXPECT_TRUE(Starts().empty());
  ::close(lock);
  // A crashed launcher's socket file is taken over.
  ::close(Bind(false));
  EXPECT_EQ(Run("signal"), 0);
  EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(LauncherTest, NothingToListenOnOrToStart) {
  // The sockets' folder a link (even to a private folder): nowhere to listen, nothing started.
  const std::string real = folder_ + "-real";
  ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(real.c_str(), folder_.c_str()), 0);
  EXPECT_EQ(Run("signal"), 1);
  EXPECT_TRUE(Starts().empty());
  ASSERT_EQ(::unlink(folder_.c_str()), 0);
  // No program next to the launcher.
  ASSERT_TRUE(QFile::remove(Install("quorvinkestivane")));
  EXPECT_EQ(Run("signal"), 1);
  EXPECT_FALSE(SocketFileExists());
}

TEST_F(LauncherTest, APeerOfAnotherUserIsNotHeard) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to send as user nobody";
  EXPECT_EQ(Run("as-nobody"), 2);
  EXPECT_TRUE(Noted("nobody sent"));
}

}  // namespace
