// main.cpp  qvdemo-service: the demo account web service on 127.0.0.1, plain and TLS.
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "demo_options.h"
#include "demo_store.h"
#include "misbehaviour.h"
#include "request_log.h"
#include "service_routes.h"
#include "tls_material.h"

namespace {

using qvdemo::DemoOptions;

// Runs the program: it reads the options, prepares the state folder, opens the store and then adds
// an account, prints reports or serves. OpenStore seeds the database when it is empty, whichever
// of the three commands is chosen. Serve binds a plain and a TLS server, announces their ports and
// runs each on a thread of its own until a stop signal arrives. That signal is collected with
// sigwait, which depends on main blocking it before any thread starts. Exit codes are 0 for
// success, 1 for a failure and 2 for a bad command line.
constexpr const char* kListenAddress = "127.0.0.1";
constexpr std::size_t kLongestLogin = 20;

// Resolves the running program's own path, so the default seed and state folder do not depend on
// the current directory.
std::string ProgramFolder() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().string();
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "qvdemo-service: %s\n", message.c_str());
  return 1;
}

// Accepts 1 to `longest` bytes, not letters, without control characters or the markup characters
// <, > and &.
bool IsAcceptableText(const std::string& text, std::size_t longest) {
  if (text.empty() || text.size() > longest) return false;
  // Must be unsigned: where char is signed, the bytes of UTF-8 letters would be negative and fail
  // the test against 0x20.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || c == '<' || c == '>' || c == '&') return false;
  }
  return true;
}

std::unique_ptr<qvdemo::DemoStore> OpenStore(const DemoOptions& options,
                                             const std::string& stateFolder,
                                             std::string& error) {
  std::string path = stateFolder + "/demo.sqlite";
  // Has to come before Open. The new file is then empty, which is what leads to seeding below.
  if (options.reset) std::filesystem::remove(path);
  auto store = qvdemo::DemoStore::Open(path, error);
  // A database that already holds data is returned as it is, so --seed has an effect only on a new
  // or reset one.
  if (!store || !store->IsEmpty()) return store;
  std::string seedFile =
      options.seedFile.empty() ? ProgramFolder() + "/demo-seed.ini" : options.seedFile;
  std::vector<qvdemo::SeedSection> seed;
  if (!qvdemo::ReadSeedFile(seedFile, seed, error) || !store->Seed(seed, error)) return nullptr;
  return store;
}

int AddAccount(qvdemo::DemoStore& store, const DemoOptions& options) {
  const auto& args = options.arguments;
  qvdemo::AccountRecord account;
  account.login = args[0];
  if (!IsAcceptableText(account.login, kLongestLogin) ||
      !IsAcceptableText(args[1], kLongestLogin)) {
    return Fail("the user ID and the password need 1 to 20 printable characters without <, > or &");
  }
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (!IsAcceptableText(args[i], 64)) return Fail("names need printable characters");
    // ParseDemoOptions allows two to four arguments, so `i` is 2 for the first name or 3 for the
    // last.
    account.details.emplace_back(i == 2 ? "fname" : "lname", args[i]);
  }
  // Gives ids from 2000 to 101999: a clock value of 1700000123 yields 2123. The login is the key,
  // so the table accepts two accounts with the same id.
  account.id = 2000 + static_cast<int>(std::time(nullptr) % 100000);
  // A new account starts with five dollars of prepaid credit.
  qvdemo::ProductRecord prepaid{"100005", "QuorvinPrepaid", "$", "$%0.2f",
                                "%d mins ($%0.3f/min)", 10000, 50000, "1"};
  std::string error;
  if (!store.AddAccount(account, args[1], {prepaid}, error)) return Fail(error);
  // The amount is fixed text and has to be changed together with the balance of 50000 above.
  std::printf("added account %s (id %d) with $5.00 prepaid\n", account.login.c_str(), account.id);
  return 0;
}

int PrintReports(qvdemo::DemoStore& store, const std::string& kind) {
  for (const qvdemo::Report& report : store.Reports(kind)) {
    std::printf("#%lld %s %s\n", report.number, report.received.c_str(), report.login.c_str());
    for (const auto& [name, value] : report.fields) {
      std::printf("  %s = %s\n", name.c_str(), value.c_str());
    }
  }
  return 0;
}

bool Bind(httplib::Server& server, int wanted, int& bound) {
  if (wanted == 0) {
    // The system picks the port and the call returns it, or a negative number on failure. `bound`
    // is meaningful only when Bind returns true.
    bound = server.bind_to_any_port(kListenAddress);
    return bound > 0;
  }
  bound = wanted;
  return server.bind_to_port(kListenAddress, wanted);
}

// The order matters: the certificate files must exist before the TLS server is built, both ports
// must be bound before they are announced, and the routes are installed before either server
// starts to answer.
int Serve(qvdemo::DemoStore& store, const DemoOptions& options, const std::string& stateFolder) {
  qvdemo::TlsFiles tls;
  std::string error;
  if (!qvdemo::EnsureTlsFiles(stateFolder, tls, error)) return Fail(error);

  qvdemo::MisbehaviourSet faults;
  std::vector<qvdemo::Misbehaviour> initial;
  if (!qvdemo::ParseMisbehaviours(options.misbehave, initial, error)) return Fail(error);
  faults.Replace(initial);
  qvdemo::RequestLog log(options.verbose);

  httplib::Server plain;
  httplib::SSLServer secure(tls.serverCertificate.c_str(), tls.serverKey.c_str());
  if (!secure.is_valid()) return Fail("the TLS server could not load its certificate");
  int httpPort = 0, httpsPort = 0;
  if (!Bind(plain, options.httpPort, httpPort)) {
    return Fail("cannot listen on " + std::string(kListenAddress) + ":" +
                std::to_string(options.httpPort));
  }
  if (!Bind(secure, options.httpsPort, httpsPort)) {
    return Fail("cannot listen on " + std::string(kListenAddress) + ":" +
                std::to_string(options.httpsPort));
  }
  // Takes the port really bound, which differs from options.httpPort when that is 0.
  qvdemo::ServiceState state{store, faults, log, options.gateway, httpPort};
  qvdemo::InstallRoutes(plain, state, false);
  qvdemo::InstallRoutes(secure, state, true);

  std::string caFile = std::filesystem::absolute(tls.caCertificate).string();
  if (!options.infoFile.empty()) {
    // Written under another name in the same folder and then renamed, so a process waiting for the
    // file never reads half of it.
    std::string temporary = options.infoFile + ".new";
    std::ofstream info(temporary);
    info << "http_port=" << httpPort << "\nhttps_port=" << httpsPort << "\nca_file=" << caFile
         << "\n";
    // Closing flushes the buffer, so a full disk shows up in the stream state tested next.
    info.close();
    if (!info || std::rename(temporary.c_str(), options.infoFile.c_str()) != 0) {
      return Fail("cannot write " + options.infoFile);
    }
  }
  std::printf("qvdemo-service: http://%s:%d https://%s:%d ca %s\n", kListenAddress, httpPort,
              kListenAddress, httpsPort, caFile.c_str());
  // Output to a pipe is held in a buffer, and a process waiting for this line would otherwise not
  // see it while the service runs.
  std::fflush(stdout);

  std::thread plainThread([&] { plain.listen_after_bind(); });
  std::thread secureThread([&] { secure.listen_after_bind(); });
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  int received = 0;
  // Blocks this thread until SIGINT or SIGTERM is pending; one that arrived earlier, while
  // blocked, is picked up at once.
  sigwait(&stopSignals, &received);
  plain.stop();
  secure.stop();
  // Both threads use the servers by reference, so they must end before these locals go. Destroying
  // a thread that was not joined would also terminate the program.
  plainThread.join();
  secureThread.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  DemoOptions options;
  std::string error;
  if (!qvdemo::ParseDemoOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "qvdemo-service: %s\n%s", error.c_str(), qvdemo::kDemoUsage);
    return 2;
  }
  // Answered before any folder or database is touched, and on stdout because help was asked for;
  // the usage after an error goes to stderr.
  if (options.command == DemoOptions::Command::Help) {
    std::fputs(qvdemo::kDemoUsage, stdout);
    return 0;
  }
  // Every thread inherits this mask, so the stop signals reach only sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then returns an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
  if (options.exitWithParent) {
    // The kernel sends SIGTERM when the parent ends, and because that signal is blocked it leads
    // to the same orderly stop in sigwait.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended before prctl took effect, and then no signal would come. Having
    // process 1 as parent reveals that case.
    if (getppid() == 1) return 0;
  }

  std::string stateFolder =
      options.stateFolder.empty() ? ProgramFolder() + "/demo-state" : options.stateFolder;
  std::error_code made;
  // Comes before OpenStore because SQLite creates a missing file but not a missing folder. A
  // folder that already exists is no error.
  std::filesystem::create_directories(stateFolder, made);
  if (made) return Fail("cannot create " + stateFolder + ": " + made.message());
  ::chmod(stateFolder.c_str(), 0700);

  auto store = OpenStore(options, stateFolder, error);
  if (!store) return Fail(error);
  switch (options.command) {
    case DemoOptions::Command::AddAccount:
      return AddAccount(*store, options);
    case DemoOptions::Command::Reports:
      // Index 0 exists because ParseDemoOptions demands exactly one argument for reports.
      return PrintReports(*store, options.arguments[0]);
    default:
      return Serve(*store, options, stateFolder);
  }
}
