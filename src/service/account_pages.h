// account_pages.h  the account's web pages: addresses from the configuration's links,
// opened in the user's browser, and the skin's menus that offer them.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop_shell.h"

namespace qv {

class Profile;
class ServiceClient;

// The address of a page, in a 520-byte buffer: longer addresses are refused (empty).
inline constexpr std::size_t kPageAddressCapacity = 520;

// "error" gets "?ec=" and the extra text; "sendemail" the subject, user ID and error code;
// any other identifier the extra text appended. Nothing is escaped. Empty when too long.
std::string BuildPageAddress(const std::string& identifier, const std::string& linkAddress,
                             const std::string& extra, const std::string& userId,
                             const std::string& errorCode);

// The program and arguments that open `address`: the registered browser command cut at its
// placeholder ("\"%1\"", else "%1"; "%s" is the Linux browsers' own) and split, then the
// address as one last argument. Empty when the command is empty or its quotes do not close.
std::vector<std::string> BrowserArguments(const std::string& registeredCommand,
                                          const std::string& address);

class AccountPages {
 public:
  // `client` may be none (signed out): then no page exists.
  AccountPages(const ServiceClient* client, DesktopShell& shell);

  bool HasLink(const std::string& identifier) const;
  void OpenLinkPage(const std::string& identifier);
  void OpenWebPage(const std::string& identifier, const std::string& extra);
  // Only web addresses (http, https) are handed on; anything else is refused with a trace line.
  void OpenInBrowser(const std::string& address);

 private:
  const ServiceClient* client_;
  DesktopShell& shell_;
};

// One row of a popup list: its text and the code the main window receives.
struct MenuRow {
  std::string text;
  int code = 0;
};

// The skin's menu lists by their attr: 1024 directory, 2048 help, 4096 settings, 8192
// account. `profile` gives the address book entries of the directory menu.
inline constexpr int kDirectoryMenu = 1024;
inline constexpr int kHelpMenu = 2048;
inline constexpr int kSettingsMenu = 4096;
inline constexpr int kAccountMenu = 8192;
std::vector<MenuRow> BuildMenuRows(int list, const AccountPages& pages, const Profile& profile);

// The page a chosen row opens (the directory's program rows aside): the account menu's
// code 0..3 and the help menu's code 0..1; empty for none.
std::string AccountMenuPage(int code);
std::string HelpMenuPage(int code);

// The directory menu's choice k: pages for 0 and 1, the address book entry k-2's program,
// or the quick-dial page when that entry does not exist.
void OpenDirectoryChoice(int k, AccountPages& pages, DesktopShell& shell, const Profile& profile);

}  // namespace qv
