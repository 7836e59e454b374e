// account_pages.cpp  the service decides which pages exist; we only open web addresses.
#include "service/account_pages.h"

#include <strings.h>

#include "base/last_error_code.h"
#include "base/string_table.h"
#include "base/trace_log.h"
#include "base/utf8_cut.h"
#include "service/guest_mode.h"
#include "service/service_client.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Turns page identifiers into web addresses, opens them in a browser and builds the popup menus
// that lead to them. A page exists when the client's configuration has a link for its identifier,
// and both the menus and the open calls test that. Opening goes through OpenInBrowser, which tries
// the desktop shell first and the registered browser command second. Row codes tie the halves
// together: BuildMenuRows assigns them, and AccountMenuPage, HelpMenuPage and OpenDirectoryChoice
// read them back, so a code changed on one side must change on the other.
constexpr std::size_t kMenuTextCapacity = 64;

std::string MenuText(int stringId) {
  std::string text = LoadString(stringId);
  CutUtf8(text, kMenuTextCapacity);
  return text;
}

bool IsWebAddress(const std::string& address) {
  // The lengths 7 and 8 limit the comparison to the scheme, which may be in either case.
  return strncasecmp(address.c_str(), "http://", 7) == 0 ||
         strncasecmp(address.c_str(), "https://", 8) == 0;
}

}  // namespace

std::string BuildPageAddress(const std::string& identifier, const std::string& linkAddress,
                             const std::string& extra, const std::string& userId,
                             const std::string& errorCode) {
  std::string address;
  if (identifier == "error") {
    address = linkAddress + "?ec=" + extra;
  } else if (identifier == "sendemail") {
    address = linkAddress + "?Subject=TH&UserID=" + userId + "&ErrorCode=" + errorCode;
  } else {
    address = linkAddress + extra;
  }
  // One byte is kept for a terminator, so 519 characters pass and 520 are refused.
  if (address.size() + 1 > kPageAddressCapacity) return {};
  return address;
}

std::vector<std::string> BrowserArguments(const std::string& registeredCommand,
                                          const std::string& address) {
  std::string command = registeredCommand;
  // The quoted forms come before the bare ones: finding %1 first in browser "%1" would leave an
  // open quote behind, and the command could not be split.
  for (const char* placeholder : {"\"%1\"", "%1", "\"%s\"", "%s"}) {
    const std::size_t at = command.find(placeholder);
    if (at != std::string::npos) {
      // Drops whatever follows the placeholder too. A command without a placeholder stays whole
      // and simply gets the address added at its end.
      command.erase(at);
      break;
    }
  }
  // Only the registered command is split: the address is one argument whatever it holds,
  // quotes and blanks included.
  std::vector<std::string> arguments = SplitCommandLine(command);
  if (arguments.empty()) return {};
  arguments.push_back(address);
  return arguments;
}

AccountPages::AccountPages(const ServiceClient* client, DesktopShell& shell)
    : client_(client), shell_(shell) {}

bool AccountPages::HasLink(const std::string& identifier) const {
  return client_ && client_->config().LinkUrl(identifier);
}

void AccountPages::OpenLinkPage(const std::string& identifier) {
  // Also guards the next line, since HasLink is false when client_ is null.
  if (!HasLink(identifier)) return;
  OpenInBrowser(*client_->config().LinkUrl(identifier));
}

void AccountPages::OpenWebPage(const std::string& identifier, const std::string& extra) {
  if (!HasLink(identifier)) return;
  const std::string* link = client_->config().LinkUrl(identifier);
  const std::string address =
      BuildPageAddress(identifier, *link, extra, client_->userId(), LastErrorCode());
  if (address.empty()) {
    TraceLog(kTraceError, "page %s: address too long", identifier.c_str());
    return;
  }
  OpenInBrowser(address);
}

void AccountPages::OpenInBrowser(const std::string& address) {
  if (!IsWebAddress(address)) {
    TraceLog(kTraceError, "not a web address, not opened");
    return;
  }
  // The registered command is only a fallback for when the shell reports that it did not open the
  // address.
  if (shell_.OpenAddress(address)) return;
  const std::string registered = shell_.RegisteredBrowserCommand();
  if (registered.empty()) return;
  const std::vector<std::string> arguments = BrowserArguments(registered, address);
  if (arguments.empty()) {
    TraceLog(kTraceError, "browser command not usable, page not opened");
    return;
  }
  shell_.StartProgram(arguments);
}

std::vector<MenuRow> BuildMenuRows(int list, const AccountPages& pages, const Profile& profile) {
  std::vector<MenuRow> rows;
  // Codes are passed in, not counted, so a row left out for want of a link does not shift the
  // codes of the others.
  auto addWhenLinked = [&](const char* identifier, int stringId, int code) {
    if (pages.HasLink(identifier)) rows.push_back({MenuText(stringId), code});
  };
  switch (list) {
    case kDirectoryMenu: {
      addWhenLinked("address book", 104, 0);
      addWhenLinked("add contact", 106, 1);
      std::string name, command;
      int n = 0;
      while (profile.GetAddressBookEntry(n, name, command) == 1) {
        // Codes 0 and 1 belong to the two pages above, so entry n gets n + 2: the third entry has
        // n = 2 and code 4, and OpenDirectoryChoice looks up 4 - 2 = 2.
        rows.push_back({name, n + 2});
        ++n;
      }
      // Shares code 2 with the first entry. With no entries, the lookup of entry 0 fails in
      // OpenDirectoryChoice, which then opens the quick-dial page.
      if (n == 0 && pages.HasLink("quickdial")) rows.push_back({"QuorvinQuickdial", 2});
      break;
    }
    case kHelpMenu:
      addWhenLinked("tutorial", 108, 0);
      if (pages.HasLink("faq")) {
        rows.push_back({MenuText(109), 1});
        if (!LastErrorCode().empty())
          rows.push_back({MenuText(147) + " error=" + LastErrorCode(), 2});
      }
      break;
    case kSettingsMenu: {
      // The position in this array is the row's code, so reordering it changes what a choice
      // means; the loop bound must match its length.
      const int pageStrings[] = {110, 111, 112, 113, 156, 114, 168};
      for (int code = 0; code < 7; ++code) rows.push_back({MenuText(pageStrings[code]), code});
      break;
    }
    case kAccountMenu:
      // Both rows use code 0, and AccountMenuPage repeats the guest test when the row is chosen,
      // so the two must agree.
      if (GuestMode()) addWhenLinked("register", 117, 0);
      else addWhenLinked("myaccount", 115, 0);
      addWhenLinked("addfund", 116, 1);
      addWhenLinked("viewrate", 157, 2);
      addWhenLinked("store", 169, 3);
      break;
    default:
      break;
  }
  return rows;
}

std::string AccountMenuPage(int code) {
  switch (code) {
    case 0: return GuestMode() ? "register" : "myaccount";
    case 1: return "addfund";
    case 2: return "viewrate";
    case 3: return "store";
    default: return {};
  }
}

std::string HelpMenuPage(int code) {
  switch (code) {
    case 0: return "tutorial";
    case 1: return "faq";
    default: return {};
  }
}

void OpenDirectoryChoice(int k, AccountPages& pages, DesktopShell& shell, const Profile& profile) {
  if (k == 0) return pages.OpenLinkPage("address book");
  if (k == 1) return pages.OpenLinkPage("add contact");
  std::string name, command;
  // An entry that exists ends the choice here, even if its command splits into nothing; the
  // quick-dial page is for a missing entry.
  if (k >= 2 && profile.GetAddressBookEntry(k - 2, name, command) == 1) {
    const std::vector<std::string> arguments = SplitCommandLine(command);
    if (!arguments.empty()) shell.StartProgram(arguments);
    return;
  }
  pages.OpenLinkPage("quickdial");
}

}  // namespace qv
