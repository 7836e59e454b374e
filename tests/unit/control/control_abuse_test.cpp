// control_abuse_test.cpp  the control socket with peers that lie, stall, flood or belong to
// another user, while a well-behaved peer asks for the state: it is always answered, and
// every bad peer ends closed with a trace line.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control_test_support.h"
#include "platform/control_socket.h"
#include "platform/local_channel.h"
#include "platform/runtime_folder.h"

namespace qv {
namespace {

using control_testing::App;
using control_testing::Bytes;
using control_testing::Hex;
using control_testing::PumpUntil;
using control_testing::ScriptedController;
using control_testing::TraceFolder;

constexpr std::uint32_t kWindowWord = 0x11;
// The state reply to a query of word 7: "idle".
const std::string kIdleReply = "00000000 08000000 11000000 01000000";

class ControlAbuseTest : public testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(dir_.isValid());
  }

  // Opens the channel with `limits`, a session behind it.
  ControlChannel& Open(ControlLimits limits) {
    channel_ = std::make_unique<ControlChannel>(kWindowWord, path_, limits);
    EXPECT_TRUE(channel_->Listen());
    channel_->router().OpenSession(controller_);
    return *channel_;
  }
  std::unique_ptr<QLocalSocket> Connect() {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path_);
    EXPECT_TRUE(PumpUntil([&] { return socket->state() == QLocalSocket::ConnectedState; }));
    return socket;
  }
  static void Write(QLocalSocket& socket, const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
  }
  static bool Closed(const QLocalSocket& socket) {
    return socket.state() == QLocalSocket::UnconnectedState;
  }
  // A well-behaved peer's state query and its answer, as hex.
  std::string AskState() {
    auto socket = Connect();
    Write(*socket, EncodeControlFrame(EncodeStateQuery(7)));
    if (!PumpUntil([&] { return socket->bytesAvailable() >= 16; })) return "no answer";
    return Hex(socket->read(16).toStdString());
  }

  TraceFolder trace_;
  QTemporaryDir dir_;
  QString path_ = dir_.filePath("control");
  ScriptedController controller_;
  std::unique_ptr<ControlChannel> channel_;
};

struct LyingPeer {
  const char* what;
  const char* hex;    // what the peer sends, and then it waits
  const char* trace;  // the line its connection ends with
};

TEST_F(ControlAbuseTest, LyingAndStallingPeersDoNotKeepAnotherFromItsAnswer) {
  const LyingPeer peers[] = {
      {"a length over the limit", "01000000 01100000",
       "control: frame of 4097 bytes is over the limit of 4096; connection closed"},
      {"a huge length", "01000000 ffffff7f",
       "control: frame of 2147483647 bytes is over the limit of 4096; connection closed"},
      {"a length of -1", "01000000 ffffffff",
       "control: frame of 4294967295 bytes is over the limit of 4096; connection closed"},
      // The data beyond a short length is the start of a next frame that never ends.
      {"a length shorter than its data", "01000000 00000000 07000000",
       "control: no whole frame within 3000 ms; connection closed"},
      {"a length longer than its data", "01000000 64000000 07000000",
       "control: no whole frame within 3000 ms; connection closed"},
      {"half a header", "0100000004", "control: no whole frame within 3000 ms; connection closed"},
      {"nothing at all", "", "control: no whole frame within 3000 ms; connection closed"},
  };
  ControlChannel& channel = Open({.maxConnections = 128, .frameTimeoutMs = 3000});
  std::vector<std::unique_ptr<QLocalSocket>> sockets;
  for (const LyingPeer& peer : peers) {
    sockets.push_back(Connect());
    Write(*sockets.back(), Bytes(peer.hex));
  }
  // The over-long lengths are refused at once; the others hold their connections.
  ASSERT_TRUE(PumpUntil(
      [&] { return Closed(*sockets[0]) && Closed(*sockets[1]) && Closed(*sockets[2]); }));
  EXPECT_EQ(channel.server().connectionCount(), 4u);
  EXPECT_EQ(AskState(), Hex(Bytes(kIdleReply)));
  for (std::size_t i = 3; i < sockets.size(); ++i)
    EXPECT_FALSE(Closed(*sockets[i])) << peers[i].what << ": closed before the answer";

  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& socket : sockets)
      if (!Closed(*socket)) return false;
    return true;
  }));
  for (const LyingPeer& peer : peers)
    EXPECT_TRUE(trace_.AnyHolds(peer.trace)) << peer.what << ": no line \"" << peer.trace << '"';
  // The short length's own frame was taken as it stood: a query too short to answer.
  EXPECT_TRUE(trace_.AnyHolds("control: state query with 0 bytes refused, 4 needed"));
  EXPECT_EQ(channel.server().connectionCount(), 0u);
  EXPECT_EQ(AskState(), Hex(Bytes(kIdleReply)));
}

TEST_F(ControlAbuseTest, AHundredPeersAtOnceAreEachAnswered) {
  Open({});
  std::vector<std::unique_ptr<QLocalSocket>> sockets;
  for (int i = 0; i < 100; ++i) {
    sockets.push_back(std::make_unique<QLocalSocket>());
    sockets.back()->connectToServer(path_);
  }
  const std::string query = EncodeControlFrame(EncodeStateQuery(7));
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& socket : sockets)
      if (socket->state() != QLocalSocket::ConnectedState) return false;
    return true;
  }));
  for (const auto& socket : sockets) Write(*socket, query);
  EXPECT_EQ(AskState(), Hex(Bytes(kIdleReply)));
  for (std::size_t i = 0; i < sockets.size(); ++i) {
    ASSERT_TRUE(PumpUntil([&] { return sockets[i]->bytesAvailable() >= 16; })) << "peer " << i;
    EXPECT_EQ(Hex(sockets[i]->read(16).toStdString()), Hex(Bytes(kIdleReply))) << "peer " << i;
  }
}

TEST_F(ControlAbuseTest, PastTheCapTheLongestSilentPeerNobodyWaitsOnMakesRoom) {
  ControlChannel& channel = Open({.maxConnections = 3});
  // A manager registers first, so it is the longest silent; two peers ask and stay.
  auto manager = Connect();
  Write(*manager, EncodeControlFrame(EncodeRegister(9, false, false)));
  ASSERT_TRUE(PumpUntil([&] { return manager->bytesAvailable() >= 16; }));
  auto first = Connect();
  Write(*first, EncodeControlFrame(EncodeStateQuery(7)));
  ASSERT_TRUE(PumpUntil([&] { return first->bytesAvailable() >= 16; }));
  auto second = Connect();
  Write(*second, EncodeControlFrame(EncodeStateQuery(7)));
  ASSERT_TRUE(PumpUntil([&] { return second->bytesAvailable() >= 16; }));

  EXPECT_EQ(AskState(), Hex(Bytes(kIdleReply)));
  EXPECT_TRUE(PumpUntil([&] { return Closed(*first); }));
  EXPECT_FALSE(Closed(*second));
  EXPECT_FALSE(Closed(*manager));
  EXPECT_EQ(channel.router().session()->manager().has_value(), true);
  EXPECT_TRUE(trace_.AnyHolds(
      "control: the longest silent of 3 connections makes room for a new one; connection closed"));
}

TEST_F(ControlAbuseTest, WhenEveryPeerIsWaitedOnANewOneIsRefused) {
  Open({.maxConnections = 1});
  auto manager = Connect();
  Write(*manager, EncodeControlFrame(EncodeRegister(9, false, false)));
  ASSERT_TRUE(PumpUntil([&] { return manager->bytesAvailable() >= 16; }));
  auto late = Connect();
  EXPECT_TRUE(PumpUntil([&] { return Closed(*late); }));
  EXPECT_FALSE(Closed(*manager));
  EXPECT_TRUE(trace_.AnyHolds("control: 1 connections, all waited on; a new one refused"));
}

TEST_F(ControlAbuseTest, APeerThatNeverReadsItsRepliesIsClosed) {
  ControlChannel& channel = Open({.maxUnsentBytes = 1024});
  auto greedy = Connect();
  // Far more replies than the system's socket buffers hold.
  std::string queries;
  const std::string query = EncodeControlFrame(EncodeStateQuery(7));
  for (int i = 0; i < 60000; ++i) queries += query;
  Write(*greedy, queries);
  EXPECT_TRUE(PumpUntil([&] { return trace_.AnyHolds("replies left unread"); }, 30000));
  EXPECT_TRUE(trace_.AnyHolds("control: replies left unread past 1024 bytes; connection closed"));
  EXPECT_TRUE(PumpUntil([&] { return channel.server().connectionCount() == 0; }));
  EXPECT_EQ(AskState(), Hex(Bytes(kIdleReply)));
}

TEST_F(ControlAbuseTest, APeerThatKeepsSendingWhatIsNoRequestIsClosed) {
  Open({});
  auto noisy = Connect();
  std::string frames;
  for (int i = 0; i < 20; ++i) frames += EncodeControlFrame({999, ""});
  Write(*noisy, frames + EncodeControlFrame(EncodeStateQuery(7)));
  EXPECT_TRUE(PumpUntil([&] { return Closed(*noisy); }));
  EXPECT_EQ(noisy->bytesAvailable(), 0);
  EXPECT_EQ(trace_.Count("control: unknown code 999 ignored"), kMaxRefusedFrames);
  EXPECT_TRUE(trace_.AnyHolds("control: 16 frames that are no request; connection closed"));
  EXPECT_EQ(AskState(), Hex(Bytes(kIdleReply)));
}

// Another user gets no answer even where the socket's modes would let them in: the peer's
// credentials are checked on every connection. Needs root, to run a client as "nobody".
TEST_F(ControlAbuseTest, APeerOfAnotherUserIsRefused) {
  const QString setpriv = QStandardPaths::findExecutable("setpriv");
  const QString python = "/usr/bin/python3";
  if (::getuid() != 0 || setpriv.isEmpty() || !QFile::exists(python))
    GTEST_SKIP() << "needs root, setpriv and /usr/bin/python3 to connect as user nobody";
  Open({});
  // Sends a state query and prints how many bytes came back, or the connect error.
  const QString client =
      "import socket,sys\n"
      "s=socket.socket(socket.AF_UNIX)\n"
      "try: s.connect(sys.argv[1])\n"
      "except OSError as e: print('refused', e.errno); sys.exit(0)\n"
      "s.settimeout(5)\n"
      "got=b''\n"
      "try:\n"
      "  s.sendall(bytes.fromhex('010000000400000007000000'))\n"
      "  while True:\n"
      "    b=s.recv(64)\n"
      "    if not b: break\n"
      "    got+=b\n"
      "except OSError: pass\n"
      "print('answered', len(got))\n";
  auto asNobody = [&] {
    QProcess process;
    process.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", python, "-c",
                            client, path_});
    EXPECT_TRUE(PumpUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
    return process.readAllStandardOutput().trimmed().toStdString();
  };
  // The folder and the socket are the owner's alone: the other user cannot even connect.
  EXPECT_EQ(asNobody(), "refused 13");
  // With both opened to everyone, the check of the peer still refuses.
  ::chmod(QFile::encodeName(dir_.path()).constData(), 0711);
  ::chmod(QFile::encodeName(path_).constData(), 0666);
  EXPECT_EQ(asNobody(), "answered 0");
  EXPECT_TRUE(trace_.AnyHolds("control: peer of another user refused"));
  EXPECT_EQ(AskState(), Hex(Bytes(kIdleReply)));
}

TEST(LocalChannelFolderTest, NothingIsServedFromAFolderOthersMayEnter) {
  App();
  struct Case {
    const char* what;
    mode_t mode;
    bool link;
    bool served;
  };
  const Case cases[] = {
      {"private", 0700, false, true},
      {"open to the group", 0750, false, false},
      {"open to all", 0755, false, false},
      {"a link to a private folder", 0700, true, false},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString folder = dir.filePath("real");
    ASSERT_TRUE(QDir().mkdir(folder));
    ::chmod(QFile::encodeName(folder).constData(), c.mode);
    if (c.link) {
      ASSERT_TRUE(QFile::link(folder, dir.filePath("link")));
      folder = dir.filePath("link");
    }
    const auto server = ListenOnLocalChannel(folder + "/control");
    EXPECT_EQ(server != nullptr, c.served) << c.what;
  }
}

// Sets an environment variable (or clears it) for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The launcher and the program both find their sockets' folder here: XDG_RUNTIME_DIR as
// Qt has always taken it, else a folder of the user's own in the temporary folder.
TEST(LocalChannelFolderTest, TheRuntimeFolderIsTheUsersOwnOrNone) {
  App();
  const bool root = ::geteuid() == 0;
  const std::string user = ::getpwuid(::geteuid())->pw_name;
  enum Expect { kRuntime, kFallback, kNone };
  struct Case {
    const char* what;
    std::optional<std::string> xdg;  // under the test's folder; unset when empty
    std::function<void(const std::string& xdg, const std::string& fallback)> prepare;
    Expect expect;
    bool needsRoot = false;
  };
  auto folder = [](mode_t mode) {
    return [mode](const std::string& xdg, const std::string&) {
      ::mkdir(xdg.c_str(), 0700);
      ::chmod(xdg.c_str(), mode);
    };
  };
  const auto nothing = [](const std::string&, const std::string&) {};
  const Case cases[] = {
      {"a private runtime folder", "run", folder(0700), kRuntime},
      {"a missing runtime folder, made", "run", nothing, kRuntime},
      {"a runtime folder open to the group", "run", folder(0750), kFallback},
      {"a runtime folder only we may read", "run", folder(0500), kFallback},
      {"a link to a private folder", "run",
       [](const std::string& xdg, const std::string&) {
         ::mkdir((xdg + "-real").c_str(), 0700);
         ::symlink((xdg + "-real").c_str(), xdg.c_str());
       },
       kFallback},
      {"a file", "run",
       [](const std::string& xdg, const std::string&) {
         QFile(xdg.c_str()).open(QIODevice::WriteOnly);
       },
       kFallback},
      {"not set", std::nullopt, nothing, kFallback},
      {"set empty", "", nothing, kFallback},
      {"another user's runtime folder", "run",
       [](const std::string& xdg, const std::string&) {
         ::mkdir(xdg.c_str(), 0700);
         (void)::chown(xdg.c_str(), 65534, 65534);
       },
       kFallback, true},
      {"our folder in it open to all, closed again", "run",
       [](const std::string& xdg, const std::string&) {
         ::mkdir(xdg.c_str(), 0700);
         ::mkdir((xdg + "/quorvinkestivane").c_str(), 0777);
         ::chmod((xdg + "/quorvinkestivane").c_str(), 0777);
       },
       kRuntime},
      {"our folder in it a link", "run",
       [](const std::string& xdg, const std::string&) {
         ::mkdir(xdg.c_str(), 0700);
         ::mkdir((xdg + "/real").c_str(), 0700);
         ::symlink((xdg + "/real").c_str(), (xdg + "/quorvinkestivane").c_str());
       },
       kNone},
      {"the fallback made first by another user", std::nullopt,
       [](const std::string&, const std::string& fallback) {
         ::mkdir(fallback.c_str(), 0700);
         (void)::chown(fallback.c_str(), 65534, 65534);
       },
       kNone, true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && !root) continue;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    const std::string xdg = c.xdg && !c.xdg->empty() ? base + "/" + *c.xdg : std::string();
    const std::string fallback = base + "/runtime-" + user;
    c.prepare(xdg, fallback);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", c.xdg ? std::optional(xdg) : std::nullopt);
    // A trailing slash, as TMPDIR often has.
    const ScopedVariable temp("TMPDIR", base + "/");
    const std::string expected = c.expect == kRuntime    ? xdg + "/quorvinkestivane"
                                 : c.expect == kFallback ? fallback + "/quorvinkestivane"
                                                         : std::string();
    EXPECT_EQ(RuntimeChannelFolder(), expected) << c.what;
    if (!expected.empty()) {
      EXPECT_EQ(ModeOf(expected), 0700u) << c.what;
      EXPECT_EQ(ModeOf(expected.substr(0, expected.rfind('/'))), 0700u) << c.what;
    }
    // The program's sockets lie in the very same folder.
    EXPECT_EQ(LocalChannelPath("TorvikStarter").toStdString(),
              expected.empty() ? std::string() : expected + "/TorvikStarter")
        << c.what;
  }
}

}  // namespace
}  // namespace qv
