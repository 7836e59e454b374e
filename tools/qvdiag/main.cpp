// qvdiag: the support tool for the account service.
//
//   qvdiag [--install DIR] signin HOST USER PASSWORD|-  [--number NUMBER]
//       the sign-in sequence as the program runs it (every message box answered with its
//       default), then each record it filled and a carrier check for NUMBER (default 1).
//       "-" reads the password from standard input, so that it stays out of the process list.
//   qvdiag [--install DIR] connection HOST
//       the connection tests, built-in and service pack, plain and secure, with the time of
//       every progress stage.
//
// DIR (default: the working folder) is the installation: data/ and the profile's key. The
// profile is the installation's, so its service ports and CA file apply.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/last_error_code.h"
#include "platform/curl/curl_transport.h"
#include "record_printer.h"
#include "service/guest_mode.h"
#include "service/host_list.h"
#include "service/config_file.h"
#include "service/sign_in_sequence.h"
#include "settings/profile.h"

namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
  std::cerr << "usage: qvdiag [--install DIR] signin HOST USER PASSWORD|- [--number NUMBER]\n"
               "       qvdiag [--install DIR] connection HOST\n";
  return 2;
}

// Says what was asked and answers as the default button would.
class DefaultAnswers : public qv::MessageBoxes {
 public:
  qv::MessageBoxAnswer Show(const std::string& text, const std::string& caption,
                            qv::MessageBoxButtons buttons, qv::MessageBoxIcon) override {
    const bool retry = buttons == qv::MessageBoxButtons::RetryCancel;
    std::cout << "message [" << caption << "]: " << text << (retry ? " -> Retry" : " -> OK")
              << "\n";
    if (retry) return qv::MessageBoxAnswer::Retry;
    return buttons == qv::MessageBoxButtons::YesNo ? qv::MessageBoxAnswer::Yes
                                                   : qv::MessageBoxAnswer::Ok;
  }
};

struct StageClock {
  const char* name;
  Clock::time_point start;
};

void PrintStage(int stage, void* context, int value) {
  auto* clock = static_cast<StageClock*>(context);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - clock->start).count();
  std::printf("  %-20s stage %3d value %5d  %8.1f ms\n", clock->name, stage, value, ms);
}

int Connection(const qv::Profile& profile, const std::string& host) {
  qv::ServiceClient client(profile);
  client.SetHost(host);
  std::cout << "connection tests to " << client.hostName() << client.pathPrefix() << ":\n";
  struct Test {
    const char* name;
    int builtIn;
    int secure;
  };
  for (const Test& test : {Test{"built-in plain", 1, 0}, Test{"built-in secure", 1, 1},
                           Test{"service pack plain", 0, 0}, Test{"service pack secure", 0, 1}}) {
    StageClock clock{test.name, Clock::now()};
    int result = client.TestConnection(client.hostName(), test.builtIn, test.secure, &clock,
                                       &PrintStage);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - clock.start).count();
    std::printf("  %-20s %s  %8.1f ms\n", test.name, result ? "OK " : "BAD", ms);
  }
  return client.plainTestPassed() || client.secureTestPassed() ? 0 : 1;
}

int SignIn(const qv::Profile& profile, const std::string& host, const std::string& user,
           const std::string& password, const std::string& number) {
  qv::ServiceClient client(profile);
  qv::HostList hosts;
  client.ReadConfigFile(qv::kHostFilePath, hosts);
  DefaultAnswers boxes;
  qv::SetGuestMode(0);
  auto start = Clock::now();
  int result = qv::RunServiceSignIn(client, hosts, boxes, {0, host, user, password});
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const std::string& code = qv::LastErrorCode();
  std::printf("sign-in %s%s%s%s in %.1f ms\n", result ? "went on" : "failed",
              qv::GuestMode() ? " as a guest" : "", code.empty() ? "" : " with code ",
              code.c_str(), ms);
  std::cout << "host " << client.hostText() << " (plain test " << client.plainTestPassed()
            << ", secure test " << client.secureTestPassed() << ")\n";
  qv::diag::PrintConfiguration(std::cout, client.config());
  qv::diag::PrintAccount(std::cout, client.account());
  qv::diag::PrintProducts(std::cout, client.products());
  if (result && !qv::GuestMode()) {
    std::string all = "all";
    client.CarrierCheckRequest(number, 0, &all);
  }
  qv::diag::PrintCarriers(std::cout, client.carriers());
  return result && !qv::GuestMode() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string install = ".";
  if (args.size() >= 2 && args[0] == "--install") {
    install = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  std::string number = "1";
  if (args.size() >= 2 && args[args.size() - 2] == "--number") {
    number = args.back();
    args.resize(args.size() - 2);
  }
  if (args.empty()) return Usage();
  // The program's relative paths (data/, log/) hold from the installation folder.
  if (::chdir(install.c_str()) != 0) {
    std::cerr << "qvdiag: cannot enter " << install << "\n";
    return 1;
  }
  const qv::CredentialProtection protection =
      qv::CredentialProtection::FromInstallation(".").value_or(
          qv::CredentialProtection::Unavailable());
  const qv::ProfileStore store = qv::ProfileStore::ForThisSystem();
  const qv::Profile profile(store, protection);
  qv::CurlTransport transport;
  qv::SetDefaultHttpTransport(&transport);

  int status = -1;
  if (args[0] == "connection" && args.size() == 2) {
    status = Connection(profile, args[1]);
  } else if (args[0] == "signin" && args.size() == 4) {
    std::string password = args[3];
    if (password == "-" && !std::getline(std::cin, password)) password.clear();
    status = SignIn(profile, args[1], args[2], password, number);
  }
  qv::SetDefaultHttpTransport(nullptr);
  return status < 0 ? Usage() : status;
}
