// http_client.h  the built-in transport: one GET whose reply body is read whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/http_transport.h"
#include "service/service_request.h"
#include "settings/profile.h"

namespace qv {

// One per exchange: created, Fetch, Close. Reads "SEPERATOR", "UPDATE PACKET", "BANDWIDTH",
// the proxy credentials and the service ports from the Profile; sets "USE INET" to 0 when
// no Internet session or connection can be opened.
class HttpClient {
 public:
  explicit HttpClient(const Profile& profile, HttpTransport* transport = DefaultHttpTransport());
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // 1: the exchange ended, with the body in the request (reply length > 0) or with an error
  // status (reply length untouched). 0: the transport failed, the body would not fit the
  // reply area, or the request's cancel flag was set.
  int Fetch(ServiceRequest& request);
  // Closes the request, the connection and the session, each only if open.
  void Close();

  // Empty or two line feeds; switches once to the line feeds when a send fails.
  const std::string& separator() const { return separator_; }

 private:
  int Open(ServiceRequest& request);
  int FetchOpened(ServiceRequest& request);
  int ReportCancelled();
  // Appends the body to `buffer` up to `limit` bytes; `total` counts every byte that came,
  // so a total above `limit` tells the body was too long.
  int ReadBody(std::vector<char>& buffer, std::size_t expected, std::size_t limit,
               std::size_t& total);
  int PacketSize() const;
  void ReportFailure(ServiceRequest& request, const char* operation, const HttpError& error);

  const Profile& profile_;
  HttpTransport* transport_;
  std::string separator_;
  std::unique_ptr<HttpSession> session_;
  std::unique_ptr<HttpConnection> connection_;
  std::unique_ptr<HttpRequest> request_;
};

// The agent name every request carries.
inline constexpr const char* kHttpAgent = "Kestivane";

}  // namespace qv
