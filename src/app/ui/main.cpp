// main.cpp  the program: one copy per user, started by the launcher.
#include <QApplication>
#include <QDir>

#include "app/application.h"
#include "app/sign_in_flow.h"
#include "base/string_table.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_startup.h"
#include "base/trace_log.h"
#include "packs/language_pack_manager.h"
#include "platform/local_channel.h"
#include "platform/widgets/qt_message_boxes.h"
#include "settings/profile.h"

namespace {

// Until the voice engine and service client are wired in, no sign-in can succeed.
class NoServiceSignIn : public qv::SignInBackend {
 public:
  explicit NoServiceSignIn(qv::MessageBoxes& messages) : messages_(messages) {}
  bool CanDetectNetwork() const override { return false; }
  int DetectorCount() const override { return 0; }
  bool StartNetworkCheck(int) override { return false; }
  bool NetworkCheckRunning(int& type) override { return (type = 5), false; }
  void ApplyNetworkSettings() override {}
  int SignIn(int, const std::string&, const std::string&, const std::string&) override {
    messages_.Show(qv::LoadString(143), qv::LoadString(3), qv::MessageBoxButtons::Ok,
                   qv::MessageBoxIcon::Error);
    return 0;
  }
  std::string CurrentHost() const override { return {}; }

 private:
  qv::MessageBoxes& messages_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  qv::TraceLogStart();

  qv::SingleInstanceLock lock;
  if (!lock.Acquire()) {
    if (lock.AskRunningCopyToRaise()) qv::TraceLog(qv::kTraceInfo, "##I'm here");
    qv::TraceLogStop();
    return 0;
  }

  const qv::ProfileStore store = qv::ProfileStore::ForThisSystem();
  const qv::CredentialProtection protection =
      qv::CredentialProtection::FromInstallation(QDir::currentPath().toStdString())
          .value_or(qv::CredentialProtection::Unavailable());
  const qv::Profile profile(store, protection);
  qv::QtMessageBoxes messages;

  NoServiceSignIn signIn(messages);
  qv::QtStartupUi ui(signIn, profile);
  lock.SetRaiseHandler([&ui] {
    qv::MainWindow* window = ui.runningMainWindow();
    if (!window) return false;
    window->BringToFront();
    return true;
  });
  qv::QtEngineOwner engine;
  qv::QtStartupPlatform platform(lock);
  qv::LanguagePackManager languages;
  qv::Application application({profile, ui, engine, platform, messages, languages});

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  application.InitInstance(arguments);
  return 0;
}
