// http_transport.h  one HTTP exchange through the platform's Internet client, step by step.
//
// Shaped like the Internet client the fetch algorithm was written for: a session opened with
// the agent name, a connection to one host and port, and a request that is sent (possibly
// again, with credentials), answers a status, and whose body is read in pieces. The service
// code drives these steps (service/http_client.h); the libcurl implementation lives in
// platform/curl, and tests substitute their own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qv {

// Internet client error codes, numbered as WinINet numbers them so that the service sees the
// same codes from every platform ("&inet=").
enum InternetErrorCode : int {
  kInetTimeout = 12002,
  kInetExtendedError = 12003,  // the server sent extended error text
  kInetInternalError = 12004,
  kInetInvalidUrl = 12005,
  kInetUnrecognizedScheme = 12006,
  kInetNameNotResolved = 12007,
  kInetOperationCancelled = 12017,
  kInetCannotConnect = 12029,
  kInetConnectionAborted = 12030,
  kInetConnectionReset = 12031,
  kInetInvalidCa = 12045,
  kInetRedirectFailed = 12156,
  kInetInvalidServerResponse = 12152,
  kInetSecurityChannelError = 12157,
};

// Why the last step failed.
struct HttpError {
  int code = 0;      // an InternetErrorCode
  std::string text;  // the client's own description of the code (never holds a credential)
  // For kInetExtendedError: the server's last response text, when it could be fetched.
  std::optional<std::string> serverText;
};

struct HttpRequestOptions {
  std::string path;  // object path and query; bytes a URL cannot carry are escaped on the way
  bool secure = false;  // TLS with full certificate and host name checks
  std::string extraCaFile;  // trusted besides the system's CAs; empty for none
  // The body is read until more than this many bytes arrived; then the transfer ends and the
  // reads give the first bodyLimit + 1 bytes, so the caller can tell the body was too long.
  std::size_t bodyLimit = 0;
  // When set (from any thread), a send in progress gives up within about a second and
  // fails with kInetOperationCancelled.
  const std::atomic<bool>* cancel = nullptr;
};

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  // Sends the request (again, on the same handle) and waits for the answer; false when no
  // answer came. Blocks the caller; on the UI thread the windows keep painting meanwhile.
  virtual bool Send(HttpError& error) = 0;
  virtual bool QueryStatus(int& status, HttpError& error) = 0;
  // False when the reply carries no Content-Length.
  virtual bool QueryContentLength(std::int64_t& length) = 0;
  // Given to the server (401) or the proxy (407) as Basic credentials on the next Send; the
  // client never answers a challenge by itself.
  virtual void SetServerCredentials(const std::string& user, const std::string& password) = 0;
  virtual void SetProxyCredentials(const std::string& user, const std::string& password) = 0;
  // Up to `capacity` bytes of the body; `count` 0 means the body ended.
  virtual bool Read(char* buffer, std::size_t capacity, std::size_t& count, HttpError& error) = 0;
};

class HttpConnection {
 public:
  virtual ~HttpConnection() = default;
  // A GET request, HTTP/1.0, accepting "*/*", never from a cache. None on failure.
  virtual std::unique_ptr<HttpRequest> OpenRequest(const HttpRequestOptions& options,
                                                   HttpError& error) = 0;
};

class HttpSession {
 public:
  virtual ~HttpSession() = default;
  // Names the server; nothing is sent yet. None on failure.
  virtual std::unique_ptr<HttpConnection> Connect(const std::string& host, int port,
                                                  HttpError& error) = 0;
};

// The Internet client: any proxy comes from the system's settings.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual std::unique_ptr<HttpSession> Open(const std::string& agent, HttpError& error) = 0;
};

// The transport every HttpClient uses unless given another: the program installs the real
// one at start (platform/curl); none before that.
HttpTransport* DefaultHttpTransport();
void SetDefaultHttpTransport(HttpTransport* transport);

}  // namespace qv
