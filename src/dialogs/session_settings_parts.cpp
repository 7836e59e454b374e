// session_settings_parts.cpp  each fact is asked for when a page needs it, never copied.
#include "dialogs/session_settings_parts.h"

#include <QDir>
#include <QStringList>

#include "calling/voice_engine.h"
#include "dialogs/audio_wizard.h"
#include "dialogs/network_wizard.h"
#include "dialogs/password_box.h"
#include "packs/device_pack_manager.h"
#include "packs/language_pack_manager.h"
#include "service/account_pages.h"
#include "service/guest_mode.h"
#include "service/service_client.h"

namespace qv {
namespace {

// Connects the settings pages to a running session by filling a SettingsPageParts with callbacks.
// Most of them ask the voice engine, its service client or the account pages at the moment a page
// calls them, so a page sees the current state. The callbacks hold references and pointers, not
// copies, so the engine, profile, pages and language manager must outlive the returned parts.
constexpr std::size_t kDeviceNameCapacity = 260;

// The service's SOCKS server: the one in use, else the first the configuration lists.
std::optional<SocksServer> ServiceSocks(VoiceEngine& voice) {
  ServiceClient* client = voice.serviceClient();
  if (!client) return std::nullopt;
  const ServiceConfig& config = client->config();
  const ServerEntry* entry = config.SocksInUse();
  // With no server in use, the first configured one stands in; an entry without an address counts
  // as no server at all.
  if (!entry && !config.socksServers().empty()) entry = &config.socksServers().front();
  if (!entry || entry->address.empty()) return std::nullopt;
  return SocksServer{entry->address, entry->port};
}

}  // namespace

SettingsPageParts SessionSettingsParts(VoiceEngine& voice, const Profile& profile,
                                       MessageBoxes& boxes, AccountPages& pages,
                                       const LanguagePackManager* languages) {
  SettingsPageParts parts;
  parts.profile = &profile;
  parts.boxes = &boxes;
  // Call state 1 is the only one that counts as idle here.
  parts.isIdle = [&voice] { return voice.GetCallState() == 1; };
  parts.guestMode = [] { return GuestMode() == 1; };
  parts.accountUserId = [&voice] { return voice.AccountUserId(); };
  parts.passwordAccepted = [&voice](const std::string& typed) {
    return PasswordAccepted(typed, voice.AccountPassword(), GuestMode() == 1);
  };
  parts.askPassword = &AskSettingsPassword;
  parts.playDeviceName = [&voice](int id) {
    char name[kDeviceNameCapacity] = {};
    voice.PlayDeviceName(static_cast<std::uint32_t>(id), name);
    // The last byte is forced to zero so that building the string stops inside the buffer; a name
    // is thus at most 259 bytes long.
    name[kDeviceNameCapacity - 1] = 0;
    return std::string(name);
  };
  parts.recordDeviceName = [&voice](int id) {
    char name[kDeviceNameCapacity] = {};
    voice.RecordDeviceName(static_cast<std::uint32_t>(id), name);
    name[kDeviceNameCapacity - 1] = 0;
    return std::string(name);
  };
  parts.pauseHandsetChecks = [&voice](bool pause) { voice.PauseCheckPhoneState(pause ? 1 : 0); };
  parts.socksServer = [&voice] { return ServiceSocks(voice); };
  parts.openAccountPage = [&pages](const std::string& id) { pages.OpenLinkPage(id); };
  parts.openWebPage = [&pages](const std::string& id, const std::string& extra) {
    pages.OpenWebPage(id, extra);
  };
  parts.languagePackFiles = [] {
    std::vector<std::string> files;
    // The path is relative, so the process's working directory decides which "language" folder is
    // searched. A missing folder gives an empty list.
    const QStringList names = QDir(QStringLiteral("language")).entryList({"*.so"}, QDir::Files,
                                                                        QDir::Name);
    for (const QString& name : names) files.push_back(name.toStdString());
    return files;
  };
  // Without a manager languageName stays unset, and calling an empty std::function throws, so a
  // page has to test it first.
  if (languages) {
    parts.languageName = [languages](const std::string& identifier) {
      return languages->LanguageDisplayName(identifier);
    };
  }
  parts.runAudioWizard = [&profile, &pages](QWidget* parent) {
    AudioWizardParts wizard;
    wizard.profile = &profile;
    wizard.pages = &pages;
    wizard.handsetPacks = [] { return InstalledDevicePackNames(); };
    return RunAudioTuningWizard(parent, wizard);
  };
  parts.runNetworkWizard = [&profile, &voice](QWidget* parent) {
    return RunNetworkSetupWizard(parent, {&profile, [&voice] { return &voice; }});
  };
  parts.products = [&voice]() -> const ProductList* {
    ServiceClient* client = voice.serviceClient();
    // The list belongs to the service client; the pointer is good only as long as that client, and
    // null without one.
    return client ? &client->products() : nullptr;
  };
  return parts;
}

std::optional<std::string> AskSettingsPassword(QWidget* parent) {
  PasswordBox box(parent);
  // Cancelling gives nullopt, while OK on an empty field gives an empty string, so callers can
  // tell the two apart.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.password().toStdString();
}

}  // namespace qv
