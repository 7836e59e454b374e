// sign_in_sequence.cpp  the order of the requests and their fallbacks is part of the protocol.
#include "service/sign_in_sequence.h"

#include "base/last_error_code.h"
#include "base/string_table.h"
#include "base/trace_log.h"
#include "service/guest_mode.h"

namespace qv {
namespace {

// Runs the service sign-in as a loop in which each pass tests the connection, then asks for the
// configuration, the login and the products. AskAfterFailure turns a failed configuration or login
// request into another pass, guest mode or the end. Besides the return value, the outcome is left
// in the last error code and the guest mode.
constexpr int kProgramNameString = 3;
constexpr int kUnableToSignInString = 143;
constexpr int kMostAttempts = 5;

enum class Choice { Retry, Guest, Fail };

std::string WithCode(const std::string& message, const char* code) {
  return message + " (" + code + ")";
}

// The Retry/Cancel question after a failed configuration or sign-in request.
Choice AskAfterFailure(MessageBoxes& boxes, const char* code, int attempt) {
  SetLastErrorCode(code);
  MessageBoxAnswer answer =
      boxes.Show(WithCode(LoadString(kUnableToSignInString), code), LoadString(kProgramNameString),
                 MessageBoxButtons::RetryCancel, MessageBoxIcon::Error);
  if (answer == MessageBoxAnswer::Retry) {
    // `attempt` counts from 0, so Retry on the fifth failure (4 + 1) ends the sign-in, with the
    // error code left set.
    if (attempt + 1 >= kMostAttempts) return Choice::Fail;
    SetLastErrorCode("");
    return Choice::Retry;
  }
  SetGuestMode(1);
  return Choice::Guest;
}

}  // namespace

int RunServiceSignIn(ServiceClient& client, HostList& hosts, MessageBoxes& boxes,
                     const SignInDetails& details) {
  client.SetHost(details.hostText);
  hosts.Select(details.hostText);
  client.SetAccount(details.userId, details.password);

  // The loop has no limit of its own; it relies on AskAfterFailure refusing a sixth pass and on
  // the host list running out.
  for (int attempt = 0;; ++attempt) {
    if (attempt > 0) {
      std::string next;
      if (!hosts.MoveToNext(next)) {
        // The code was cleared when Retry was chosen, so it has to be set again here.
        SetLastErrorCode("A1");
        return 0;
      }
      client.SetHost(next);
    }
    // The results are not checked here because the client keeps them as flags. Both tests must
    // come before the requests below, since the login goes out only if the secure test passed.
    client.TestConnection(client.hostName(), 1, 0, nullptr, nullptr);
    client.TestConnection(client.hostName(), 1, 1, nullptr, nullptr);

    if (!client.GeneralRequest(details.siteIndex)) {
      Choice choice = AskAfterFailure(boxes, "A1", attempt);
      if (choice == Choice::Retry) continue;
      return choice == Choice::Guest ? 1 : 0;
    }
    // A guest needs the configuration but no login or products.
    if (GuestMode() == 1) return 1;

    if (!client.LoginRequest()) {
      Choice choice = AskAfterFailure(boxes, "A2", attempt);
      if (choice == Choice::Retry) continue;
      return choice == Choice::Guest ? 1 : 0;
    }

    const AccountInfo& account = client.account();
    // The service answered but refused the account, so another host is not tried. Codes 2 and 19
    // end the sign-in; the others continue as a guest.
    if (account.errorCode != 0) {
      SetLastErrorCode("A3");
      std::string message = WithCode(account.errorText, "A3");
      TraceLog(kTraceError, "%s(%d)", message.c_str(), account.errorCode);
      boxes.Show(message, LoadString(kProgramNameString), MessageBoxButtons::Ok,
                 MessageBoxIcon::Error);
      if (account.errorCode == 2 || account.errorCode == 19) return 0;
      SetGuestMode(1);
      return 1;
    }

    SetLastErrorCode("");
    // Missing products are not retried: the user is told and goes on as a guest, hence the 1
    // below.
    if (!client.ProductRequest()) {
      SetGuestMode(1);
      SetLastErrorCode("A4");
      boxes.Show(WithCode(LoadString(kUnableToSignInString), "A4"), LoadString(kProgramNameString),
                 MessageBoxButtons::Ok, MessageBoxIcon::Error);
    }
    return 1;
  }
}

}  // namespace qv
