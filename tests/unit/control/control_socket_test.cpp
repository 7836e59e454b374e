// control_socket_test.cpp  the control socket over real local connections in this process.
#include "platform/control_socket.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "control_test_support.h"

namespace qv {
namespace {

using control_testing::Bytes;
using control_testing::App;
using control_testing::PumpUntil;
using control_testing::ScriptedController;
using control_testing::TraceFolder;

// Runs the real server and its clients in one thread, over a socket in a temporary folder. Neither
// side moves unless the event loop runs, so every wait goes through PumpUntil(), with a condition
// to wait for or with one that is never true to let a fixed time pass. Some tests use the bare
// server with their own handlers, to watch frames and closings directly; one puts the channel with
// its router and session on top. Locals that handlers capture are declared before the server, so
// they outlive it.
class ControlSocketTest : public testing::Test {
 protected:
  // A failed assertion here keeps the test body from running with a path in a folder that does not
  // exist.
  void SetUp() override {
    App();
    ASSERT_TRUE(dir_.isValid());
  }

  std::unique_ptr<QLocalSocket> Connect() {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path_);
    EXPECT_TRUE(PumpUntil([&] { return socket->state() == QLocalSocket::ConnectedState; }));
    return socket;
  }
  // The flush hands the bytes to the system at once instead of at the next turn of the event loop,
  // so two calls can really arrive as two pieces.
  static void Write(QLocalSocket& socket, const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
  }
  // The next `count` bytes the server sent, as hex.
  static std::string Read(QLocalSocket& socket, qint64 count) {
    // Bytes beyond `count` stay buffered for the next call, so replies that arrive together can be
    // read one by one, 16 bytes each for a header of 8 and two words.
    EXPECT_TRUE(PumpUntil([&] { return socket.bytesAvailable() >= count; }))
        << "only " << socket.bytesAvailable() << " bytes";
    return control_testing::Hex(socket.read(count).toStdString());
  }

  TraceFolder trace_;
  QTemporaryDir dir_;
  // Built from dir_, which therefore has to be declared before it.
  QString path_ = dir_.filePath("control");
  ScriptedController controller_;
};

TEST_F(ControlSocketTest, TheSocketFileIsTheOwnersAlone) {
  ControlServer server(path_);
  ASSERT_TRUE(server.Listen());
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path_).constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // The mask drops the file type bits. Exactly 0600 is demanded: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ControlSocketTest, RepliesGoBackOnTheAskingConnection) {
  ControlChannel channel(0x11, path_);
  ASSERT_TRUE(channel.Listen());
  channel.router().OpenSession(controller_);
  auto first = Connect();
  auto second = Connect();

  // Two frames in one write, and one split over two writes.
  Write(*first, EncodeControlFrame(EncodeStateQuery(1)) +
                    EncodeControlFrame(EncodeManagerRequest(kManagerPause, 2)));
  const std::string hangUp = EncodeControlFrame(EncodeManagerRequest(kManagerHangUp, 3));
  // Five bytes are the code and the first byte of the length, so the server has to keep an
  // unfinished header between reads.
  Write(*second, hangUp.substr(0, 5));
  // Lets the server read the first part by itself; without the pause both parts could arrive as
  // one and the split would go untested.
  PumpUntil([] { return false; }, 50);
  Write(*second, hangUp.substr(5));

  // The words 2 and 3 sent with the requests return in the replies, which shows that the pause was
  // answered on the first connection and the hang-up on the second.
  EXPECT_EQ(Read(*first, 16), "00000000080000001100000001000000");
  EXPECT_EQ(Read(*first, 16), "c8000000080000000200000001000000");
  EXPECT_EQ(Read(*second, 16), "ce000000080000000300000001000000");
  EXPECT_TRUE(channel.router().session()->paused());
}

// All 4097 announced bytes are really sent, so the frame is refused for its length and not for
// missing data. The whole trace is compared, which also rules out a second line for the same
// connection.
TEST_F(ControlSocketTest, AnOversizedFrameClosesTheConnectionUnread) {
  std::vector<ControlFrame> handled;
  ControlServer server(path_);
  server.SetHandlers([&](ControlPeer, const ControlFrame& frame) { handled.push_back(frame); },
                     nullptr);
  ASSERT_TRUE(server.Listen());
  auto socket = Connect();
  Write(*socket, Bytes("6a000000 01100000") + std::string(4097, 'x'));
  EXPECT_TRUE(PumpUntil([&] { return socket->state() == QLocalSocket::UnconnectedState; }));
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(trace_.Lines(),
            std::vector<std::string>{
                "control: frame of 4097 bytes is over the limit of 4096; connection closed"});

  // Other connections are served as before.
  auto next = Connect();
  Write(*next, EncodeControlFrame({kManagerHangUp, "abcd"}));
  EXPECT_TRUE(PumpUntil([&] { return handled.size() == 1; }));
}

// The first handler runs its own event loop for 200 ms, and the second frame is written after 50
// ms, while that handler is still inside. A server that delivered it at once would give "begin 1",
// "begin 2", "end 2", "end 1".
TEST_F(ControlSocketTest, OneFrameAtATimeEvenWhenAHandlerWaitsInAnEventLoop) {
  std::vector<std::string> seen;
  ControlServer server(path_);
  server.SetHandlers(
      [&](ControlPeer, const ControlFrame& frame) {
        seen.push_back("begin " + std::to_string(frame.code));
        if (frame.code == 1) PumpUntil([] { return false; }, 200);  // a message box, say
        seen.push_back("end " + std::to_string(frame.code));
      },
      nullptr);
  ASSERT_TRUE(server.Listen());
  auto socket = Connect();
  Write(*socket, EncodeControlFrame({1, ""}));
  QTimer::singleShot(50, [&] { Write(*socket, EncodeControlFrame({2, ""})); });
  EXPECT_TRUE(PumpUntil([&] { return seen.size() == 4; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "end 2"}));
}

TEST_F(ControlSocketTest, AClosedConnectionIsReportedOnceAndSendsToItAreDropped) {
  std::vector<ControlPeer> gone;
  // Zero stands for "no frame seen yet", which relies on the server not giving 0 to a peer.
  ControlPeer from = 0;
  ControlServer server(path_);
  server.SetHandlers([&](ControlPeer peer, const ControlFrame&) { from = peer; },
                     [&](ControlPeer peer) { gone.push_back(peer); });
  ASSERT_TRUE(server.Listen());
  auto socket = Connect();
  Write(*socket, EncodeControlFrame({5, ""}));
  ASSERT_TRUE(PumpUntil([&] { return from != 0; }));
  socket->disconnectFromServer();
  EXPECT_TRUE(PumpUntil([&] { return !gone.empty(); }));
  // A second report would come a little later, so the loop runs on before the list is compared.
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(gone, std::vector<ControlPeer>{from});
  server.Send(from, EncodeCallEnded(1));  // nothing to send to; no crash
}

// Both frames go out in one write, so the second may already be in the server when the first
// handler closes it. After the handler returns, the server must notice the closing and deliver
// nothing more.
TEST_F(ControlSocketTest, AHandlerMayCloseTheServerMidStream) {
  int handled = 0;
  ControlServer server(path_);
  server.SetHandlers([&](ControlPeer, const ControlFrame&) {
    ++handled;
    server.Close();  // the window going away while a request is handled
  }, nullptr);
  ASSERT_TRUE(server.Listen());
  auto socket = Connect();
  Write(*socket, EncodeControlFrame({1, ""}) + EncodeControlFrame({2, ""}));
  EXPECT_TRUE(PumpUntil([&] { return socket->state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(handled, 1);
}

TEST_F(ControlSocketTest, ASecondServerIsRefusedUntilTheFirstHasGone) {
  // Held by pointer so that it can be destroyed in the middle of the test.
  auto first = std::make_unique<ControlServer>(path_);
  ASSERT_TRUE(first->Listen());
  ControlServer second(path_);
  EXPECT_FALSE(second.Listen());
  // The same second server is tried again afterwards, so a refused Listen() must leave it usable.
  first.reset();
  // A socket file left behind (as by a crash) is taken over.
  QFile(path_).open(QIODevice::WriteOnly);
  EXPECT_TRUE(second.Listen());
  // Connecting proves that the path now leads to a live socket; a true result from Listen() alone
  // would not.
  auto socket = Connect();
  EXPECT_EQ(socket->state(), QLocalSocket::ConnectedState);
}

}  // namespace
}  // namespace qv
