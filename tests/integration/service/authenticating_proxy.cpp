// authenticating_proxy.cpp  one connection at a time; answers 407 with a challenge unless
// the request carries the expected credentials, then forwards or tunnels to loopback.
#include "authenticating_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace qv::service_testing {
namespace {

// Plays an HTTP proxy that insists on Basic credentials, for one client connection per call of
// Handle. Handle reads the request head, notes the request, and answers 407 unless the credentials
// match. Otherwise it connects to a loopback port, either tunnelling for CONNECT or passing the
// request on in origin form, and Pump then copies bytes both ways until one side ends. The request
// log is the only state that changes between connections, and a mutex guards it.
constexpr std::size_t kLongestHead = 64 * 1024;

// A single send, where a short count is a failure. MSG_NOSIGNAL turns a peer that has gone into an
// error return instead of a SIGPIPE that would end the test program.
bool SendAll(int fd, const std::string& bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The port of "host:port" or of "http://host:port/...", when the host is loopback.
int LoopbackPort(const std::string& authority) {
  std::size_t colon = authority.rfind(':');
  if (colon == std::string::npos || authority.substr(0, colon) != "127.0.0.1") return 0;
  return std::atoi(authority.c_str() + colon + 1);
}

void Pump(int a, int b) {
  char buffer[8192];
  for (;;) {
    pollfd ends[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    // Five seconds without a byte from either side ends the exchange, so an idle tunnel cannot
    // hold the proxy for good.
    if (::poll(ends, 2, 5000) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR are let through so that recv reports the end or the error and the loop
      // returns.
      if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
      if (n <= 0 || !SendAll(i == 0 ? b : a, std::string(buffer, static_cast<std::size_t>(n)))) {
        return;
      }
    }
  }
}

// The Proxy-Authorization value for these credentials.
std::string BasicCredentials(const std::string& user, const std::string& password) {
  std::string pair = user + ":" + password;
  // Base64 turns each started group of 3 bytes into 4, and EVP_EncodeBlock adds a NUL.
  // "bob:builder" has 11 bytes: 4 groups, 16 characters, 17 with the NUL, which the resize below
  // drops.
  std::string encoded(4 * ((pair.size() + 2) / 3) + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                               reinterpret_cast<const unsigned char*>(pair.data()),
                               static_cast<int>(pair.size()));
  encoded.resize(static_cast<std::size_t>(length));
  return "Basic " + encoded;
}

}  // namespace

AuthenticatingProxy::AuthenticatingProxy(const std::string& user, const std::string& password)
    : expected_(BasicCredentials(user, password)) {}

AuthenticatingProxy::~AuthenticatingProxy() = default;

std::vector<std::string> AuthenticatingProxy::Requests() const {
  // Returns a copy made under the lock, since the listener may be adding a request meanwhile.
  std::lock_guard guard(lock_);
  return requests_;
}

void AuthenticatingProxy::Handle(int client) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kLongestHead) {
    pollfd waiting{client, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) <= 0) return;
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  std::istringstream lines(head.substr(0, head.find("\r\n\r\n")));
  std::string requestLine;
  std::getline(lines, requestLine);
  // getline splits at the line feed and leaves the carriage return behind.
  if (!requestLine.empty() && requestLine.back() == '\r') requestLine.pop_back();
  std::istringstream words(requestLine);
  std::string method, target, version;
  words >> method >> target >> version;
  std::string forwarded;  // the headers for the server, without the proxy's own
  bool authorised = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string name = Lower(line.substr(0, line.find(':')));
    if (name == "proxy-authorization") {
      // The header name is compared in lower case, but the value must match exactly, "Basic "
      // included.
      std::string value = line.substr(line.find(':') + 1);
      value.erase(0, value.find_first_not_of(' '));
      authorised = value == expected_;
    } else if (name != "proxy-connection") {
      forwarded += line + "\r\n";
    }
  }
  {
    std::lock_guard guard(lock_);
    // Logged before the decision, so refused requests appear as well.
    requests_.push_back(method + " " + target + (authorised ? " auth" : " no-auth"));
  }
  if (!authorised) {
    const std::string body = "<html>proxy credentials needed</html>";
    SendAll(client, "HTTP/1.0 407 Proxy Authentication Required\r\n"
                    "Proxy-Authenticate: Basic realm=\"test proxy\"\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body);
    return;
  }
  int port = 0;
  std::string path;
  if (method == "CONNECT") {
    port = LoopbackPort(target);
  } else if (target.rfind("http://", 0) == 0) {
    std::size_t slash = target.find('/', 7);
    port = LoopbackPort(target.substr(7, slash == std::string::npos ? std::string::npos : slash - 7));
    path = slash == std::string::npos ? "/" : target.substr(slash);
  }
  // Without a usable port no socket is made, and the test below stops at server < 0 without trying
  // to connect.
  int server = port > 0 ? ::socket(AF_INET, SOCK_STREAM, 0) : -1;
  sockaddr_in address = Loopback(port);
  if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    SendAll(client, "HTTP/1.0 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    if (server >= 0) ::close(server);
    return;
  }
  if (method == "CONNECT") {
    SendAll(client, "HTTP/1.0 200 Connection established\r\n\r\n");
  } else {
    // The server gets the path alone instead of the full URL, and none of the headers meant for
    // the proxy.
    SendAll(server, method + " " + path + " " + version + "\r\n" + forwarded + "\r\n");
  }
  Pump(client, server);
  ::close(server);
}

}  // namespace qv::service_testing
