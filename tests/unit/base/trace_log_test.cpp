// The trace log writes only into an existing "log/trace.txt", in whole CR LF lines.
#include "base/trace_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

namespace qv {
namespace {

// The log path is relative, so a test moves the whole process into its own temporary directory.
// Tests in one process must therefore not run at the same time.
class TraceLogTest : public ::testing::Test {
 protected:
  // The directory changes before the log starts, so the log never sees the caller's directory. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp_.path()));
    TraceLogStart();
  }
  // The log is stopped while its directory is still current and before temp_ is destroyed, which
  // removes the directory. Tests that stop the log themselves make this a second stop, which has
  // to be harmless.
  void TearDown() override {
    TraceLogStop();
    SetTraceClockForTesting(nullptr);
    QDir::setCurrent(previous_);
  }
  void CreateLogFile() {
    ASSERT_TRUE(QDir().mkdir("log"));
    QFile file("log/trace.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A file that cannot be opened reads as empty, so this cannot tell a missing log from an empty
  // one.
  QByteArray LogText() {
    QFile file("log/trace.txt");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir temp_;
  QString previous_;
};

TEST_F(TraceLogTest, WithoutTheFileNothingIsCreated) {
  TraceLog(kTraceInfo, "nobody reads this %d", 1);
  EXPECT_FALSE(QDir("log").exists());
  // The directory alone is not enough: the file must exist too before a line is written.
  QDir().mkdir("log");
  TraceLog(kTraceInfo, "still nothing");
  EXPECT_FALSE(QFile::exists("log/trace.txt"));
}

TEST_F(TraceLogTest, FileCreatedWhileRunningGetsTheNextLine) {
  TraceLog(kTraceInfo, "lost");
  CreateLogFile();
  // Exercises padding and hexadecimal: 80 through %05d gives 00080, and 255 through %x gives ff.
  TraceLog(kTraceError, "Host: %s port %05d %c %x", "example.net", 80, 'Z', 255);
  const QByteArray text = LogText();
  EXPECT_FALSE(text.contains("lost"));
  ASSERT_TRUE(text.endsWith("Host: example.net port 00080 Z ff\r\n")) << text.constData();
  // "MM/DD hh:mm:ss " then the message
  EXPECT_EQ(text.indexOf("Host:"), 15);
  // One line end shows that the earlier message was dropped and not kept for later.
  EXPECT_EQ(text.count("\r\n"), 1);
}

TEST_F(TraceLogTest, LongMessageIsCutAfter1023Characters) {
  CreateLogFile();
  const std::string message(2000, 'm');
  TraceLog(kTraceInfo, "%s", message.c_str());
  const QByteArray text = LogText();
  // Prefix, cut message and CR LF add up to 1040 bytes.
  EXPECT_EQ(text.size(), 15 + 1023 + 2);
}

TEST_F(TraceLogTest, StopClosesAndNothingIsWrittenAfterwards) {
  CreateLogFile();
  TraceLog(kTraceInfo, "before");
  TraceLogStop();
  TraceLog(kTraceInfo, "after");
  EXPECT_FALSE(LogText().contains("after"));
}

TEST(TraceTimestamp, IsUtcMinusEightHoursWhateverTheZone) {
  struct Case {
    std::time_t utc;
    const char* expected;
  };
  // 2027-03-01 07:59:59 UTC, a year that is not a leap year; 2028-03-01 in a leap year;
  // the epoch itself.
  const Case cases[] = {{1803887999, "02/28 23:59:59 "},
                        {1835510399, "02/29 23:59:59 "},
                        {1803888000, "03/01 00:00:00 "},
                        {28800, "01/01 00:00:00 "}};
  // A zone far from UTC minus 8 shows that the local zone has no influence. tzset makes the C
  // library take up the new value.
  setenv("TZ", "Asia/Kolkata", 1);
  tzset();
  for (const Case& c : cases) {
    char stamp[32];
    FormatTraceTimestamp(c.utc, stamp);
    EXPECT_STREQ(stamp, c.expected) << c.utc;
  }
  unsetenv("TZ");
  tzset();
}

TEST_F(TraceLogTest, LineUsesTheClock) {
  CreateLogFile();
  // 1803887999 less 28800 seconds falls on the last second of 28 February.
  SetTraceClockForTesting([] { return std::time_t{1803887999}; });
  TraceLog(kTraceInfo, "tick");
  EXPECT_EQ(LogText(), QByteArray("02/28 23:59:59 tick\r\n"));
}

TEST_F(TraceLogTest, TwoThreadsWriteWholeLines) {
  CreateLogFile();
  const std::string a(900, 'a'), b(900, 'b');
  auto writer = [](const std::string& text) {
    for (int i = 0; i < 200; ++i) TraceLog(kTraceInfo, "%s", text.c_str());
  };
  // std::thread copies its arguments, so the two writers share no string, just the log.
  std::thread first(writer, a), second(writer, b);
  first.join();
  second.join();
  const QList<QByteArray> lines = LogText().split('\n');
  ASSERT_EQ(lines.size(), 401);  // 400 lines and what follows the last line feed
  for (int i = 0; i < 400; ++i) {
    // Skips the 15-character time prefix. Splitting at the line feed leaves the carriage return at
    // the end of the body.
    const QByteArray body = lines[i].mid(15);
    EXPECT_TRUE(body == QByteArray(a.c_str()) + "\r" || body == QByteArray(b.c_str()) + "\r")
        << "line " << i << " is mixed";
  }
}

}  // namespace
}  // namespace qv
