// demo_service_process.cpp  control requests go through libcurl directly, so they never
// touch the client under test.
#include "demo_service_process.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

// Runs the demo service as a child process and steers it over HTTP. Start spawns it and polls an
// info file until the service has written its ports there; Stop signals it and reaps it. Control
// is the one path for commands, and Misbehave, TakeRequests and Reports are built on it, so they
// need a service that has started. A pid_ of -1 means that there is no child.
extern char** environ;

namespace qv::service_testing {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

// libcurl may deliver a body in several pieces, so each is appended. Returning fewer bytes than
// were given would make it abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t items, void* out) {
  static_cast<std::string*>(out)->append(data, size * items);
  return size * items;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

DemoServiceProcess::DemoServiceProcess(const std::string& seed) : seed_(seed) {
  // Loopback never goes through a proxy of the test machine.
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY",
                           "all_proxy"}) {
    ::unsetenv(name);
  }
  stateFolder_ = dir_.filePath("state").toStdString();
  // Port 0 leaves the choice to the service; the ports it took come back through the info file.
  Start(0, 0);
}

void DemoServiceProcess::Start(int httpPort, int httpsPort) {
  const std::string info = dir_.filePath("info").toStdString();
  // A file left by an earlier run would be read as the new service's answer, with the old ports.
  std::remove(info.c_str());
  httpPort_ = httpsPort_ = 0;
  std::vector<std::string> args = {QV_DEMO_SERVICE,  "--http-port",  std::to_string(httpPort),
                                   "--https-port",   std::to_string(httpsPort),
                                   "--info-file",    info,          "--state", stateFolder_,
                                   "--seed",         seed_,         "--exit-with-parent"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change or go away before the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
    return;
  }
  auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Opened afresh on each round, since the file does not exist until the service writes it.
    std::ifstream file(info);
    std::string line;
    while (std::getline(file, line)) {
      // A prefix test: "http_port=8080" gives 8080 from position 10. An "https_port=" line does
      // not match, as it differs at the fifth character.
      if (line.rfind("http_port=", 0) == 0) httpPort_ = std::stoi(line.substr(10));
      if (line.rfind("https_port=", 0) == 0) httpsPort_ = std::stoi(line.substr(11));
      if (line.rfind("ca_file=", 0) == 0) caFile_ = line.substr(8);
    }
    if (httpPort_ > 0) return;
    int status = 0;
    // Notices a service that exited during startup and reaps it, instead of waiting out the whole
    // limit.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void DemoServiceProcess::Stop(int signal) {
  // Covers a service that never started or was already stopped, so the destructor may follow Kill.
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

DemoServiceProcess::~DemoServiceProcess() { Stop(SIGTERM); }

void DemoServiceProcess::Kill() { Stop(SIGKILL); }

bool DemoServiceProcess::Restart() {
  // Saved first because Start sets both ports to 0 before it reads the new ones.
  const int http = httpPort_, https = httpsPort_;
  Stop(SIGTERM);
  // The old listener's ports may take a moment to be free again.
  for (int attempt = 0; attempt < 50 && !running(); ++attempt) {
    Start(http, https);
    if (!running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Clients keep the old port numbers, so coming up on other ports counts as a failure.
  return running() && httpPort_ == http && httpsPort_ == https;
}

std::string DemoServiceProcess::Control(const std::string& pathAndQuery) {
  std::string body;
  CURL* curl = curl_easy_init();
  std::string url = "http://127.0.0.1:" + std::to_string(httpPort_) + pathAndQuery;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // The marker keeps a failed request apart from a successful one with an empty body.
  return result == CURLE_OK && status == 200 ? body : std::string("\x01");
}

bool DemoServiceProcess::Misbehave(const std::string& list) {
  char* escaped = curl_easy_escape(nullptr, list.c_str(), static_cast<int>(list.size()));
  std::string answer = Control("/demo/misbehave?set=" + std::string(escaped));
  curl_free(escaped);
  return answer == "ok\n";
}

std::vector<std::string> DemoServiceProcess::TakeRequests() {
  std::vector<std::string> requests;
  for (const std::string& line : SplitLines(Control("/demo/requests?clear=1"))) {
    // Leaves out the control requests, so tests see just what the client under test sent. As the
    // query clears the log, each call returns only what came since the last one.
    if (line.find(" /demo/") == std::string::npos) requests.push_back(line);
  }
  return requests;
}

std::vector<std::string> DemoServiceProcess::Reports(const std::string& kind) {
  return SplitLines(Control("/demo/reports?kind=" + kind));
}

int UnusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname then reveals. If either call fails,
  // the result is 0.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);  // closed, never listened on: connections to it are refused
  return port;
}

}  // namespace qv::service_testing
