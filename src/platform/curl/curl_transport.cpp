// curl_transport.cpp  sessions and connections only hold names; the request does the work.
#include "platform/curl/curl_transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>


#include <algorithm>
#include <atomic>

#include "platform/blocking_call.h"
#include "platform/curl/curl_error_codes.h"
#include "platform/curl/trusted_certificates.h"

namespace qv {
namespace {

// The Internet client's usual limits, so that nothing waits for ever: 60 s to connect, and
// the transfer ends after 30 s without a byte.
constexpr long kConnectTimeoutSeconds = 60;
constexpr long kStallSeconds = 30;
constexpr long kMostRedirects = 5;
constexpr std::size_t kLongestHost = 260;

HttpError ErrorFor(int code, const std::string& text) { return {code, text, std::nullopt}; }

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == ':';
}

// Bytes that may stand in a URL's path and query as they are; everything else is escaped,
// so the separator's line feeds travel as %0A and no byte can break the request line.
bool IsUrlCharacter(unsigned char c) {
  return c > 0x20 && c < 0x7f && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' &&
         c != '`' && c != '{' && c != '|' && c != '}' && c != '#';
}

std::string EscapePath(const std::string& path) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (IsUrlCharacter(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  if (out.empty() || out[0] != '/') out.insert(out.begin(), '/');
  return out;
}

struct TrustSettings {
  std::string systemBundle;
  std::string extraCaFile;
};

CURLcode UseTrustedCertificates(CURL*, void* sslContext, void* userData) {
  const auto* trust = static_cast<const TrustSettings*>(userData);
  X509_STORE* store = TrustedStore(trust->systemBundle, trust->extraCaFile);
  if (!store) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(sslContext), store);  // takes the reference
  return CURLE_OK;
}

class CurlRequest : public HttpRequest {
 public:
  CurlRequest(CURL* handle, std::string url, std::string agent, HttpRequestOptions options)
      : handle_(handle), url_(std::move(url)), agent_(std::move(agent)),
        options_(std::move(options)) {}
  ~CurlRequest() override {
    curl_easy_cleanup(handle_);
    curl_slist_free_all(headers_);
  }

  bool Send(HttpError& error) override {
    body_.clear();
    readOffset_ = 0;
    cutShort_ = false;
    connectStatus_ = 0;
    errorText_[0] = '\0';
    Configure();
    CURLcode result = CURLE_OK;
    RunBlockingCall([&] { result = curl_easy_perform(handle_); });
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && cutShort_)) return true;
    if (result == CURLE_ABORTED_BY_CALLBACK) {
      error = ErrorFor(kInetOperationCancelled, "the request was cancelled");
      return false;
    }
    long connectCode = 0;
    curl_easy_getinfo(handle_, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    if (connectCode == 407) {
      // The proxy refused the tunnel: that is an answer, status 407, without a body.
      connectStatus_ = 407;
      body_.clear();
      return true;
    }
    std::string text = curl_easy_strerror(result);
    if (errorText_[0]) text += std::string(" (") + errorText_ + ")";
    error = ErrorFor(InternetCodeForCurl(result), text);
    return false;
  }

  bool QueryStatus(int& status, HttpError& error) override {
    if (connectStatus_) {
      status = connectStatus_;
      return true;
    }
    long code = 0;
    if (curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code == 0) {
      error = ErrorFor(kInetInvalidServerResponse, "no status in the reply");
      return false;
    }
    status = static_cast<int>(code);
    return true;
  }

  bool QueryContentLength(std::int64_t& length) override {
    curl_off_t value = -1;
    if (connectStatus_ ||
        curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &value) != CURLE_OK ||
        value < 0) {
      return false;
    }
    length = value;
    return true;
  }

  void SetServerCredentials(const std::string& user, const std::string& password) override {
    serverUser_ = user;
    serverPassword_ = password;
  }

  void SetProxyCredentials(const std::string& user, const std::string& password) override {
    proxyUser_ = user;
    proxyPassword_ = password;
  }

  bool Read(char* buffer, std::size_t capacity, std::size_t& count, HttpError&) override {
    count = std::min(capacity, body_.size() - readOffset_);
    std::copy_n(body_.data() + readOffset_, count, buffer);
    readOffset_ += count;
    return true;
  }

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t items, void* self) {
    return static_cast<CurlRequest*>(self)->TakeBody(data, size * items);
  }

  // Called by curl at least about once a second, also while nothing arrives; any value but
  // 0 ends the transfer with CURLE_ABORTED_BY_CALLBACK.
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const std::atomic<bool>* cancel = static_cast<CurlRequest*>(self)->options_.cancel;
    return cancel && cancel->load() ? 1 : 0;
  }

  std::size_t TakeBody(const char* data, std::size_t bytes) {
    std::size_t room = options_.bodyLimit + 1 - body_.size();
    body_.append(data, std::min(room, bytes));
    if (body_.size() > options_.bodyLimit) {
      cutShort_ = true;
      return 0;  // ends the transfer: the rest is not wanted
    }
    return bytes;
  }

  void Configure() {
    curl_easy_setopt(handle_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(handle_, CURLOPT_USERAGENT, agent_.c_str());
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
    if (options_.cancel) {
      curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, &CurlRequest::OnProgress);
      curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, this);
    }
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // Redirects are followed as the Internet client does, but never from TLS to plain.
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, kMostRedirects);
    const char* protocols = options_.secure ? "https" : "http,https";
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, options_.secure ? "https" : "http,https");
    if (!headers_) {
      headers_ = curl_slist_append(headers_, "Accept: */*");
      headers_ = curl_slist_append(headers_, "Pragma: no-cache");
    }
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    if (options_.secure) {
      curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
      // curl reads no CA file of its own; the shared store stands in for it.
      trust_ = {SystemCaBundle(), options_.extraCaFile};
      curl_easy_setopt(handle_, CURLOPT_CAINFO, nullptr);
      curl_easy_setopt(handle_, CURLOPT_CAPATH, nullptr);
      curl_easy_setopt(handle_, CURLOPT_SSL_CTX_FUNCTION, &UseTrustedCertificates);
      curl_easy_setopt(handle_, CURLOPT_SSL_CTX_DATA, &trust_);
      if (CURLSH* sessions = TlsSessionsFor(trust_.systemBundle, trust_.extraCaFile))
        curl_easy_setopt(handle_, CURLOPT_SHARE, sessions);
    }
    // Credentials only once our loop has been challenged, and only as Basic: curl must not
    // negotiate on its own.
    if (!serverUser_.empty()) {
      curl_easy_setopt(handle_, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(handle_, CURLOPT_USERNAME, serverUser_.c_str());
      curl_easy_setopt(handle_, CURLOPT_PASSWORD, serverPassword_.c_str());
    }
    if (!proxyUser_.empty()) {
      curl_easy_setopt(handle_, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(handle_, CURLOPT_PROXYUSERNAME, proxyUser_.c_str());
      curl_easy_setopt(handle_, CURLOPT_PROXYPASSWORD, proxyPassword_.c_str());
    }
  }

  CURL* handle_;
  std::string url_;
  std::string agent_;
  HttpRequestOptions options_;
  TrustSettings trust_;
  curl_slist* headers_ = nullptr;
  std::string serverUser_, serverPassword_, proxyUser_, proxyPassword_;
  std::string body_;
  std::size_t readOffset_ = 0;
  bool cutShort_ = false;
  int connectStatus_ = 0;
  char errorText_[CURL_ERROR_SIZE] = "";
};

class CurlConnection : public HttpConnection {
 public:
  CurlConnection(std::string host, int port, std::string agent)
      : host_(std::move(host)), port_(port), agent_(std::move(agent)) {}

  std::unique_ptr<HttpRequest> OpenRequest(const HttpRequestOptions& options,
                                           HttpError& error) override {
    CURL* handle = curl_easy_init();
    if (!handle) {
      error = ErrorFor(kInetInternalError, "the Internet client could not make a request");
      return nullptr;
    }
    bool literalV6 = host_.find(':') != std::string::npos;
    std::string url = std::string(options.secure ? "https://" : "http://") +
                      (literalV6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_) +
                      EscapePath(options.path);
    return std::make_unique<CurlRequest>(handle, std::move(url), agent_, options);
  }

 private:
  std::string host_;
  int port_;
  std::string agent_;
};

class CurlSession : public HttpSession {
 public:
  explicit CurlSession(std::string agent) : agent_(std::move(agent)) {}

  std::unique_ptr<HttpConnection> Connect(const std::string& host, int port,
                                          HttpError& error) override {
    bool valid = !host.empty() && host.size() <= kLongestHost && port > 0 && port < 65536 &&
                 std::all_of(host.begin(), host.end(), IsHostCharacter);
    if (!valid) {
      error = ErrorFor(kInetInvalidUrl, "the server name or port is not valid");
      return nullptr;
    }
    return std::make_unique<CurlConnection>(host, port, agent_);
  }

 private:
  std::string agent_;
};

}  // namespace

CurlTransport::CurlTransport() {
  InitialiseCurl();
  PrepareBlockingCalls();
}

std::unique_ptr<HttpSession> CurlTransport::Open(const std::string& agent, HttpError&) {
  return std::make_unique<CurlSession>(agent);
}

}  // namespace qv
