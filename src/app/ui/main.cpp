// main.cpp  the program: one copy per user, started by the launcher.
#include <QApplication>
#include <QDir>
#include <unistd.h>

#include "app/application.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_startup.h"
#include "base/trace_log.h"
#include "packs/language_pack_manager.h"
#include "platform/control_socket.h"
#include "platform/curl/curl_transport.h"
#include "platform/curl/trusted_certificates.h"
#include "platform/local_channel.h"
#include "platform/process_heap.h"
#include "platform/widgets/program_font.h"
#include "platform/widgets/program_icon.h"
#include "platform/widgets/qt_message_boxes.h"
#include "settings/profile.h"

int main(int argc, char* argv[]) {
  qv::UseFewHeapArenas();
  // While the display and the windows come up.
  qv::TrustedCertificatesWarmUp trustedCertificates;
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // Every window and box of the program shows its icon.
  QApplication::setWindowIcon(qv::ProgramIcon());
  qv::TraceLogStart();

  qv::SingleInstanceLock lock;
  if (!lock.Acquire()) {
    if (lock.AskRunningCopyToRaise()) qv::TraceLog(qv::kTraceInfo, "##I'm here");
    qv::TraceLogStop();
    return 0;
  }
  // Listening from start: the sign-in dialog answers the state query and keeps a dial
  // request (a tel: link clicked before signing in) for the main window.
  qv::ControlChannel control(static_cast<std::uint32_t>(::getpid()));
  if (control.Listen()) qv::SetProcessControlChannel(&control);

  const qv::ProfileStore store = qv::ProfileStore::ForThisSystem();
  const qv::CredentialProtection protection =
      qv::CredentialProtection::FromInstallation(QDir::currentPath().toStdString())
          .value_or(qv::CredentialProtection::Unavailable());
  const qv::Profile profile(store, protection);
  qv::QtMessageBoxes messages;

  qv::CurlTransport transport;
  qv::SetDefaultHttpTransport(&transport);
  qv::QtEngineOwner engine(profile, messages);
  qv::QtStartupUi ui(engine, profile);
  lock.SetRaiseHandler([&ui] {
    qv::MainWindow* window = ui.runningMainWindow();
    if (!window) return false;
    window->BringToFront();
    return true;
  });
  qv::QtStartupPlatform platform(lock);
  qv::LanguagePackManager languages(profile, messages);
  languages.SetLanguageApplied(qv::ApplyProgramFont);
  ui.SetLanguagePacks(&languages);
  qv::Application application({profile, ui, engine, platform, messages, languages});

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  application.InitInstance(arguments);
  qv::SetProcessControlChannel(nullptr);
  return 0;
}
