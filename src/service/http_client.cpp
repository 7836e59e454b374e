// http_client.cpp  the fetch loop: separator retry, challenge answers, and a reply body
// read whole in one request, announced or not.
#include "service/http_client.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/trace_log.h"
#include "service/last_net_error.h"

namespace qv {
namespace {

// Fetches one service request through the installed transport and puts the reply body in the
// request's own area. Fetch opens a session and a connection; FetchOpened then sends, answers
// credential challenges and copies the body once its size has been checked. The inner loop sends
// again on the same handle after a challenge, the outer one opens a new handle after a failed send
// added the separator. That separator stays in the object, so later fetches start with it.
// Progress and failures go out through request.Report, failures also through SetLastNetError.
constexpr const char* kLineFeedSeparator = "\n\n";
constexpr std::size_t kGuessedReplySize = 4097;
constexpr std::size_t kReadBufferBytes = 4096;
constexpr std::size_t kChallengeReadBytes = 260;
constexpr std::size_t kErrorTextLimit = 260;
constexpr std::size_t kProxyCredentialCapacity = 64;

int PortOrDefault(int port, int fallback) { return port > 0 && port < 65536 ? port : fallback; }

// The client's text never names the request, but nothing of a query may reach the trace.
std::string WithoutQuery(std::string text, const std::string& path) {
  std::size_t question = path.find('?');
  if (question == std::string::npos) return text;
  std::string query = path.substr(question);
  for (std::size_t at; (at = text.find(query)) != std::string::npos;) text.replace(at, query.size(), "?...");
  return text;
}

}  // namespace

HttpClient::HttpClient(const Profile& profile, HttpTransport* transport)
    : profile_(profile), transport_(transport) {
  // With this setting the separator is there from the first send, so FetchOpened has no second
  // attempt left.
  if (profile_.GetSeperator() == 2) separator_ = kLineFeedSeparator;
}

HttpClient::~HttpClient() { Close(); }

void HttpClient::Close() {
  // Released from the innermost outwards, so the request goes before its connection and the
  // connection before its session.
  request_.reset();
  connection_.reset();
  session_.reset();
}

void HttpClient::ReportFailure(ServiceRequest& request, const char* operation,
                               const HttpError& error) {
  std::string text = WithoutQuery(error.text.substr(0, kErrorTextLimit), request.path);
  std::string line = std::string(operation) + " error code: " + std::to_string(error.code) +
                     " Message: " + text;
  SetLastNetError(error.code);
  request.Report(kStageFailed, error.code);
  if (error.code == kInetExtendedError) {
    if (!error.serverText) {
      line += "Unable to get Internet error. Error code: " + std::to_string(error.code);
    } else {
      line += WithoutQuery(*error.serverText, request.path);
    }
  }
  TraceLog(kTraceError, "%s", line.c_str());
}

int HttpClient::Open(ServiceRequest& request) {
  HttpError error;
  if (!transport_) {
    // A missing transport leaves session_ empty and so shares the failure path of a session that
    // did not open.
    error = {kInetInternalError, "no Internet client is installed", std::nullopt};
  } else {
    session_ = transport_->Open(kHttpAgent, error);
  }
  if (!session_) {
    ReportFailure(request, "InternetOpen", error);
    profile_.SetUseInet(0);
    return 0;
  }
  // A configured port outside 1 to 65535, such as 0 or 70000, gives way to the standard one.
  int port = request.secure ? PortOrDefault(profile_.GetServiceHttpsPort(), 443)
                            : PortOrDefault(profile_.GetServiceHttpPort(), 80);
  connection_ = session_->Connect(request.host, port, error);
  if (!connection_) {
    ReportFailure(request, "InternetConnect", error);
    profile_.SetUseInet(0);
    return 0;
  }
  return 1;
}

int HttpClient::PacketSize() const {
  int packet = profile_.GetUpdatePacket();
  // The upper bound equals ReadBody's buffer size, as the packet is passed to Read as the byte
  // count. Raising one means raising the other. Values outside the range fall through to the
  // bandwidth setting.
  if (packet >= 1 && packet <= 4096) return packet;
  switch (profile_.GetBandwidth()) {
    case -1: return 300;
    case 0: return 500;
    case 1: return 1000;
    case 2: return 2000;
    default: return 4000;
  }
}

int HttpClient::ReadBody(std::vector<char>& buffer, std::size_t expected, std::size_t limit,
                         std::size_t& total) {
  total = 0;
  try {
    std::size_t packet = static_cast<std::size_t>(PacketSize());
    if (expected > kGuessedReplySize) TraceLog(kTraceInfo, "download packet [%d]", PacketSize());
    char readBuffer[kReadBufferBytes];
    for (;;) {
      std::size_t count = 0;
      HttpError error;
      if (!request_->Read(readBuffer, packet, count, error)) {
        TraceLog(kTraceError, "InternetReadFile %ld %ld", static_cast<long>(error.code),
                 static_cast<long>(count));
      }
      if (count == 0) break;
      // Bytes past the limit are counted but not stored. With a limit of 100 and two reads of 60,
      // the buffer holds 60 and total is 120, which tells the caller to refuse the body.
      if (total + count <= limit) buffer.insert(buffer.end(), readBuffer, readBuffer + count);
      total += count;
    }
    // An empty body counts as failure, so FetchOpened returns 0 for it.
    return total > 0 ? 1 : 0;
  } catch (...) {
    TraceLog(kTraceError, "exceptional error : RecvBuffer");
    return 0;
  }
}

int HttpClient::ReportCancelled() {
  TraceLog(kTraceInfo, "request cancelled");
  return 0;
}

int HttpClient::Fetch(ServiceRequest& request) {
  try {
    request.Report(kStageStarting);
    if (!Open(request)) return 0;
    request.Report(kStageConnected);
    return FetchOpened(request);
  } catch (...) {
    TraceLog(kTraceError, "exceptional error : ReadInternetFile");
    return 0;
  }
}

int HttpClient::FetchOpened(ServiceRequest& request) {
  std::string caFile;
  profile_.GetServiceCaFile(caFile);
  // The smaller of the two sizes bounds the transport, the reading and the final copy, so a short
  // replyArea is not overrun.
  const std::size_t area = std::min(kReplyAreaBytes, request.replyArea.size());
  // Both flags live outside the loops, so each kind of challenge is answered once per fetch, even
  // across a separator retry. Rejected credentials then end as a plain status error instead of an
  // endless exchange.
  bool serverCredentialsGiven = false;
  bool proxyCredentialsGiven = false;

  for (;;) {  // a second pass only after a failed send added the separator
    if (request.Cancelled()) return ReportCancelled();
    HttpRequestOptions options;
    // Built from the request's own path each time, so the separator is never doubled.
    options.path = request.path + separator_;
    options.secure = request.secure;
    options.extraCaFile = caFile;
    options.bodyLimit = area;
    options.cancel = request.cancel;
    HttpError error;
    request_ = connection_->OpenRequest(options, error);
    if (!request_) {
      ReportFailure(request, "HttpOpenRequest", error);
      return 0;
    }

    int status = 0;
    for (;;) {  // each pass sends on the same request handle
      if (!request_->Send(error)) {
        // Given up on purpose: no network fault to record, and nothing to try again.
        if (request.Cancelled()) return ReportCancelled();
        ReportFailure(request, "HttpSendRequest", error);
        // A send that fails with the separator in place is final. Otherwise it is added and the
        // break leaves status at something other than 200, which makes the code below open a new
        // request.
        if (!separator_.empty()) return 0;
        separator_ = kLineFeedSeparator;
        TraceLog(kTraceInfo, "add seperator");
        break;
      }
      request.Report(kStageAnswered);
      if (!request_->QueryStatus(status, error)) {
        ReportFailure(request, "HttpQueryInfo", error);
        return 0;
      }
      if (status == 200) break;
      if (status == 401 || status == 407) {
        std::string user, password;
        profile_.GetProxyCredentials(user, password, kProxyCredentialCapacity);
        char discard[kChallengeReadBytes];
        std::size_t count = 0;
        HttpError ignored;
        // The challenge's body is read to its end and dropped before the same handle sends again.
        while (request_->Read(discard, sizeof discard, count, ignored) && count > 0) {
        }
        // Picks the flag by status, so a proxy challenge followed by a server challenge can both
        // be answered: up to three sends in one pass.
        bool& given = status == 401 ? serverCredentialsGiven : proxyCredentialsGiven;
        if (!user.empty() && !given) {
          if (status == 401) {
            request_->SetServerCredentials(user, password);
          } else {
            request_->SetProxyCredentials(user, password);
          }
          given = true;
          continue;
        }
      }
      request.Report(kStageFailed, status);
      TraceLog(kTraceError, "error code : %d", status);
      SetLastNetError(status);
      // Returns 1 because the server did answer, though no body is stored and replyLength is
      // untouched. Callers learn of the status from the kStageFailed report or the last net error.
      return 1;
    }
    // Only the break after a failed send arrives here without 200; other statuses have returned or
    // been sent again.
    if (status != 200) {
      request_.reset();  // the separator was just added: open and send again
      continue;
    }

    std::int64_t contentLength = 0;
    const bool announced = request_->QueryContentLength(contentLength);
    // Refuses an oversized reply before reading it; a length equal to the area still fits.
    if (announced && contentLength > static_cast<std::int64_t>(area)) {
      TraceLog(kTraceError, "reply refused: %lld bytes do not fit %zu",
               static_cast<long long>(contentLength), area);
      return 0;
    }
    const std::size_t expected =
        announced ? static_cast<std::size_t>(contentLength) : kGuessedReplySize;

    // The transport has already taken the whole body (up to one byte past the area), so a
    // body longer than the guess is kept as it came: asking again would repeat the request,
    // and a product request carries a call report that must reach the service only once.
    std::vector<char> buffer;
    buffer.reserve(expected + 1);
    std::size_t total = 0;
    if (!ReadBody(buffer, expected, area, total)) return 0;
    request.Report(kStageBodyRead);
    // Catches bodies whose length was not announced: with an area of 1000, the transport's one
    // extra byte makes total 1001.
    if (total > area) {
      TraceLog(kTraceError, "reply refused: more than %zu bytes", area);
      return 0;
    }
    if (announced && total > expected) {
      TraceLog(kTraceError, "reply refused: %zu bytes where %zu were announced", total,
               expected);
      return 0;
    }
    // Set only after the size checks. As total is within area here, ReadBody dropped nothing, and
    // the copy stays inside both buffers.
    request.replyLength = static_cast<std::int32_t>(total);
    std::memcpy(request.replyArea.data(), buffer.data(), total);
    return 1;
  }
}

}  // namespace qv
