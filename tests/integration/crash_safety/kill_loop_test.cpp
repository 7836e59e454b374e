// kill_loop_test.cpp  the redial file and the profile files, killed while being written:
// afterwards each holds one of its two whole contents, never a cut one.
//
// The suite kills the writer 15 times; the full count is
//   QV_KILL_RUNS=100 ctest --test-dir build -R KillLoop --output-on-failure
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace {

// The files the writer rewrites, under its folder.
const char* const kFiles[] = {
    "data/redial.dat",
    "user/Quorvin Communications/QuorvinKestivane.conf",
    "machine/Quorvin Communications/QuorvinKestivane.conf",
};

std::string Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

int KillRuns() {
  const char* runs = std::getenv("QV_KILL_RUNS");
  return runs && std::atoi(runs) > 0 ? std::atoi(runs) : 15;
}

// A running writer, its "ready" line read from a pipe.
class Writer {
 public:
  explicit Writer(const std::vector<std::string>& arguments) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    std::vector<std::string> all{FILE_REWRITER_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, FILE_REWRITER_PATH, &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  ~Writer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  bool WaitForReady() {
    std::string seen;
    pollfd wait{out_, POLLIN, 0};
    while (seen.find("ready\n") == std::string::npos) {
      if (::poll(&wait, 1, 10000) <= 0) return false;
      char buffer[64];
      const ssize_t got = ::read(out_, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }
  // The exit status once it ended by itself.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // True when SIGKILL, not an end of its own, stopped it.
  bool Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

TEST(KillLoop, EveryFileHoldsItsOldOrItsNewContentAfterAKill) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));

  // The two whole contents of each file, as the writers themselves make them.
  std::map<std::string, std::string> contentA, contentB;
  for (const char which : {'A', 'B'}) {
    ASSERT_EQ(Writer({folder, "once", std::string(1, which)}).Wait(), 0);
    for (const char* file : kFiles)
      (which == 'A' ? contentA : contentB)[file] = Read(dir.filePath(file));
  }
  for (const char* file : kFiles) {
    ASSERT_NE(contentA[file], contentB[file]) << file;
    ASSERT_NE(contentA[file], "<missing>") << file;
  }

  std::random_device seeds;
  const unsigned seed = seeds();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  const int runs = KillRuns();
  std::map<std::string, int> seenA;
  for (int run = 1; run <= runs; ++run) {
    Writer writer({folder, "loop"});
    ASSERT_TRUE(writer.WaitForReady()) << "run " << run;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ASSERT_TRUE(writer.Kill()) << "run " << run << ": the writer ended by itself";
    for (const char* file : kFiles) {
      const std::string now = Read(dir.filePath(file));
      ASSERT_TRUE(now == contentA[file] || now == contentB[file])
          << "run " << run << " of " << runs << " (seed " << seed << "): " << file
          << " holds neither whole content:\n"
          << now;
      seenA[file] += now == contentA[file];
    }
  }
  for (const char* file : kFiles)
    std::printf("%s: content A after %d of %d kills\n", file, seenA[file], runs);
}

}  // namespace
