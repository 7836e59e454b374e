// engine_race_calls.cpp  calls from the program's VoiceEngine adapter through the engine
// library to the sipp gateway, each hung up at a moment chosen at random: while the call is
// set up, as the gateway rings, right as it connects, or a little after. Built under the
// thread sanitizer: any race between the engine's threads and the UI thread ends the run.
//
//   engine_race_calls STAGE_DIR [CALLS] [SEED]
//
// QV_GATEWAY_ENV names the env file demo/gateway/start wrote. Exit status 0 when every call
// reached idle again after its hang-up.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "calling/voice_engine.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "unit/calling/lists_test_profile.h"
#include "fixtures/gateway_env.h"

namespace {

using qv::kMsgCallError;
using qv::kMsgCallStatus;

constexpr std::uint32_t kLoopback = 0x7f000001;
constexpr int kIdle = 1;
constexpr int kRinging = 3;
constexpr int kConnected = 4;

// No prompt may come up: the run would wait for nobody.
class NoPrompts final : public qv::MessageBoxes {
 public:
  qv::MessageBoxAnswer Show(const std::string& text, const std::string&, qv::MessageBoxButtons,
                            qv::MessageBoxIcon) override {
    std::fprintf(stderr, "unexpected prompt: %s\n", text.c_str());
    return qv::MessageBoxAnswer::Cancel;
  }
};

// When a call is hung up.
enum class HangUpMoment { AfterDial, AtRinging, AtConnect, AfterConnect, WhileRingingOnly };

const char* Name(HangUpMoment moment) {
  switch (moment) {
    case HangUpMoment::AfterDial: return "after dial";
    case HangUpMoment::AtRinging: return "at ringing";
    case HangUpMoment::AtConnect: return "at connect";
    case HangUpMoment::AfterConnect: return "after connect";
    case HangUpMoment::WhileRingingOnly: return "while it rings unanswered";
  }
  return "?";
}

// Stands in for the main window: the engine's events arrive here as posted messages, on
// the UI thread, and the call state goes back to the adapter as the call handlers do.
class CallDriver final : public QObject {
 public:
  CallDriver(qv::VoiceEngine& engine, std::map<std::string, std::string> ports,
             std::uint32_t seed)
      : engine_(engine), ports_(std::move(ports)), random_(seed) {}

  // Places one call and hangs it up at `moment`; true once the engine is idle again.
  bool RunCall(HangUpMoment moment) {
    moment_ = moment;
    hungUp_ = false;
    reachedIdle_ = false;
    sawStatus_.clear();
    const bool unanswered = moment == HangUpMoment::WhileRingingOnly;
    const auto port = static_cast<std::uint16_t>(
        std::stoi(ports_.at(unanswered ? "QV_GATEWAY_PORT_NOANSWER" : "QV_GATEWAY_PORT")));
    qv::CTarqWrapper* wrapper = engine_.engine();
    wrapper->put_networkType(0);
    wrapper->put_tarqGateKeeper(kLoopback, port);
    wrapper->put_billingInfo("demo", "demo1234", 100001);
    engine_.SetCallState(2);
    if (wrapper->Dial("4420123456", 0, 2) != 0) {
      std::fprintf(stderr, "the engine refused the dial\n");
      return false;
    }
    if (moment == HangUpMoment::AfterDial) HangUpIn(Between(0, 400));
    if (unanswered) HangUpIn(Between(0, 1500));

    // The window's quality meter and call report read these while the engine's threads
    // write them.
    QTimer meter;
    QObject::connect(&meter, &QTimer::timeout, this, [this] {
      std::int32_t quality = 0;
      engine_.engine()->get_netQuality(&quality);
      (void)engine_.CallStatisticsWords();
    });
    meter.start(20);

    QEventLoop wait;
    loop_ = &wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    limit.start(15000);
    wait.exec();
    loop_ = nullptr;
    // Whatever the call reached, the adapter's copies are read as the window reads them.
    (void)engine_.CallStatisticsWords();
    engine_.EmptyCallStatistics();
    std::printf("hung up %s: statuses%s%s\n", Name(moment), sawStatus_.c_str(),
                reachedIdle_ ? "" : ", never idle again");
    return reachedIdle_;
  }

  bool event(QEvent* event) override {
    if (event->type() != qv::WindowMessageEvent::eventType()) return QObject::event(event);
    const auto* message = static_cast<qv::WindowMessageEvent*>(event);
    if (message->message() == kMsgCallStatus) OnStatus(static_cast<int>(message->wParam()));
    if (message->message() == kMsgCallError) (void)engine_.GetCallState();
    return true;
  }

 private:
  void OnStatus(int state) {
    sawStatus_ += " " + std::to_string(state);
    engine_.SetCallState(state);
    if (state == kRinging && moment_ == HangUpMoment::AtRinging) HangUpNow();
    if (state == kConnected && moment_ == HangUpMoment::AtConnect) HangUpNow();
    if (state == kConnected && moment_ == HangUpMoment::AfterConnect) HangUpIn(Between(0, 300));
    // A call the gateway connected before our hang-up came is still hung up by us.
    if (state == kConnected && hungUp_) HangUpNow();
    if (state == kIdle && hungUp_) {
      reachedIdle_ = true;
      if (loop_) loop_->quit();
    }
  }

  void HangUpNow() {
    hungUp_ = true;
    engine_.HangUp();
  }

  void HangUpIn(int milliseconds) {
    QTimer::singleShot(milliseconds, this, [this] { HangUpNow(); });
  }

  int Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
  }

  qv::VoiceEngine& engine_;
  std::map<std::string, std::string> ports_;
  std::mt19937 random_;
  QEventLoop* loop_ = nullptr;
  HangUpMoment moment_ = HangUpMoment::AfterDial;
  bool hungUp_ = false;
  bool reachedIdle_ = false;
  std::string sawStatus_;
};

std::map<std::string, std::string> GatewayPorts() {
  return qv::testing::ReadGatewayEnvironment();
}

// A working folder of its own: the engine library and its sounds beside the program as
// the install folder has them, the trace log switched on, and the engine's own folder.
bool PrepareFolder(const QString& folder, const QString& stage) {
  QDir dir(folder);
  if (!dir.mkpath("log") || !dir.mkpath("engine")) return false;
  QFile trace(dir.filePath("log/trace.txt"));
  if (!trace.open(QIODevice::WriteOnly)) return false;
  const QString library = QString::fromLatin1(qv::kEngineLibraryName);
  if (!QFile::link(QDir(stage).absoluteFilePath(library), dir.filePath(library))) return false;
  QFile::link(QDir(stage).absoluteFilePath("sound"), dir.filePath("sound"));
  return QDir::setCurrent(folder) &&
         ::setenv("QV_ENGINE_DIR", dir.filePath("engine").toLocal8Bit().constData(), 1) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s STAGE_DIR [CALLS] [SEED]\n", argv[0]);
    return 2;
  }
  QCoreApplication application(argc, argv);
  const QString stage = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const int calls = argc > 2 ? std::atoi(argv[2]) : 20;
  const std::uint32_t seed =
      argc > 3 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10))
               : std::random_device()();
  std::printf("%d calls, seed %u\n", calls, seed);

  const auto ports = GatewayPorts();
  if (!ports.count("QV_GATEWAY_PORT") || !ports.count("QV_GATEWAY_PORT_NOANSWER")) {
    std::fprintf(stderr, "no gateway ports: QV_GATEWAY_ENV must name demo/gateway's env file\n");
    return 2;
  }
  if (ports.count("PULSE_SERVER") && !ports.at("PULSE_SERVER").empty()) {
    ::setenv("PULSE_SERVER", ports.at("PULSE_SERVER").c_str(), 1);
  }
  QTemporaryDir folder;
  if (!folder.isValid() || !PrepareFolder(folder.path(), stage)) {
    std::fprintf(stderr, "cannot prepare a working folder beside %s\n", qPrintable(stage));
    return 2;
  }

  int failures = 0;
  {
    qv::testing::TempProfile profile;
    NoPrompts prompts;
    qv::VoiceEngine::Parts parts;
    parts.profile = &profile.profile;
    parts.boxes = &prompts;
    parts.hostFilePath = (folder.path() + "/qvhost.cfg").toStdString();
    qv::VoiceEngine engine(std::move(parts));
    if (!engine.engine()) {
      std::fprintf(stderr, "the engine library did not load from %s\n", qPrintable(stage));
      return 2;
    }
    CallDriver driver(engine, ports, seed);
    qv::SetMainWindow(&driver);
    const HangUpMoment moments[] = {HangUpMoment::AfterDial, HangUpMoment::AtRinging,
                                    HangUpMoment::AtConnect, HangUpMoment::AfterConnect,
                                    HangUpMoment::WhileRingingOnly};
    for (int call = 0; call < calls; ++call) {
      const HangUpMoment moment = moments[call % std::size(moments)];
      if (!driver.RunCall(moment)) ++failures;
    }
    qv::SetMainWindow(nullptr);
    // Events still queued for the driver are dropped with it.
    QCoreApplication::removePostedEvents(&driver);
  }
  std::printf("%d of %d calls ended cleanly\n", calls - failures, calls);
  return failures == 0 ? 0 : 1;
}
