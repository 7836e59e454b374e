// service_test_support.cpp  the scripted transport keeps the body of the last send and hands
// it out in pieces of at most the capacity asked for.
#include "service_test_support.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "base/trace_log.h"

namespace qv::service_testing {

// Builds fixed XML replies and a throwaway profile for tests, and stands in for the network and
// for message boxes. A session opened from the transport creates connections, and these create
// requests, all holding a reference to the one transport, which must outlive them. Each stage can
// be made to fail by a flag on the transport. A send is recorded there and passed to the server
// function, whose answer stays in the request for the status, length and body reads that follow,
// so Send has to come first.
CredentialProtection::Key TestKey() {
  CredentialProtection::Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 11 + 3);
  return key;
}

// The members initialise in the order the struct declares them: the folder must exist before its
// paths are taken, and the profile is built from the store and the protection.
TestProfile::TestProfile()
    : store(dir.filePath("machine").toStdString(), dir.filePath("user").toStdString()),
      protection(TestKey()),
      profile(store, protection) {}

std::string XmlReply(const std::string& inner) { return "<xml>" + inner + "</xml>"; }

std::string Element(const std::string& name, const std::string& inner) {
  return "<" + name + ">" + inner + "</" + name + ">";
}

std::string Container(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& leaves) {
  std::string inner;
  for (const auto& [leaf, text] : leaves) inner += Element(leaf, text);
  return Element(name, inner);
}

// Stays outside the unnamed namespace below because the transport's friend declaration names this
// class in the enclosing namespace; moved inside, it would be another class without access to
// server_.
class ScriptedRequest : public HttpRequest {
 public:
  ScriptedRequest(ScriptedTransport& transport, SentRequest base)
      : transport_(transport), base_(std::move(base)) {}

  bool Send(HttpError& error) override {
    // Works on a copy, so sending the same request again after new credentials adds a second
    // record and leaves the first unchanged.
    SentRequest sent = base_;
    sent.serverUser = serverUser_;
    sent.serverPassword = serverPassword_;
    sent.proxyUser = proxyUser_;
    sent.proxyPassword = proxyPassword_;
    // Recorded before the outcome is known, so failed sends are in the list too.
    transport_.sent.push_back(sent);
    // Without a server function the default answer applies: status 200 and an empty body.
    answer_ = transport_.server_ ? transport_.server_(sent) : ScriptedAnswer{};
    // A repeated send starts its new body from the first byte and gets a fresh count of failing
    // reads.
    offset_ = 0;
    failingReads_ = answer_.failingReads;
    if (answer_.sendFails) {
      error = answer_.sendError;
      return false;
    }
    return true;
  }
  bool QueryStatus(int& status, HttpError&) override {
    status = answer_.status;
    return true;
  }
  bool QueryContentLength(std::int64_t& length) override {
    if (!answer_.withContentLength) return false;
    // An announced length may disagree with the body: 50 announced over a 10 byte body reports 50,
    // while the reads still deliver 10.
    length = answer_.announcedLength ? *answer_.announcedLength
                                     : static_cast<std::int64_t>(answer_.body.size());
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
  bool Read(char* buffer, std::size_t capacity, std::size_t& count, HttpError& error) override {
    transport_.readCapacities.push_back(capacity);
    // With a 10 byte body and a capacity of 4, the reads give 4, 4, 2 and then 0; the 0 with a
    // true result marks the end.
    count = std::min(capacity, answer_.body.size() - offset_);
    std::copy_n(answer_.body.data() + offset_, count, buffer);
    offset_ += count;
    // The bytes are already copied and the offset moved on, so a read after a failure continues
    // behind them instead of repeating them.
    if (failingReads_ > 0) {
      --failingReads_;
      error = {kInetConnectionAborted, "read failed", std::nullopt};
      return false;
    }
    return true;
  }

 private:
  ScriptedTransport& transport_;
  SentRequest base_;
  ScriptedAnswer answer_;
  std::size_t offset_ = 0;
  int failingReads_ = 0;
  std::string serverUser_, serverPassword_, proxyUser_, proxyPassword_;
};

namespace {

class ScriptedConnection : public HttpConnection {
 public:
  ScriptedConnection(ScriptedTransport& transport, std::string host, int port)
      : transport_(transport), host_(std::move(host)), port_(port) {}
  std::unique_ptr<HttpRequest> OpenRequest(const HttpRequestOptions& options,
                                           HttpError& error) override {
    transport_.bodyLimits.push_back(options.bodyLimit);
    if (transport_.failOpenRequest) {
      error = {kInetInternalError, "no request", std::nullopt};
      return nullptr;
    }
    // The credentials stay empty here; Send fills them in from what was set on the request.
    SentRequest base;
    base.host = host_;
    base.port = port_;
    base.path = options.path;
    base.secure = options.secure;
    return std::make_unique<ScriptedRequest>(transport_, base);
  }

 private:
  ScriptedTransport& transport_;
  std::string host_;
  int port_;
};

class ScriptedSession : public HttpSession {
 public:
  explicit ScriptedSession(ScriptedTransport& transport) : transport_(transport) {}
  std::unique_ptr<HttpConnection> Connect(const std::string& host, int port,
                                          HttpError& error) override {
    if (transport_.failConnect) {
      error = {kInetNameNotResolved, "name not resolved", std::nullopt};
      return nullptr;
    }
    return std::make_unique<ScriptedConnection>(transport_, host, port);
  }

 private:
  ScriptedTransport& transport_;
};

}  // namespace

std::unique_ptr<HttpSession> ScriptedTransport::Open(const std::string& agentName,
                                                     HttpError& error) {
  // Stored before the failure check, so a test can see the agent name even when opening fails.
  agent = agentName;
  if (failOpen) {
    error = {kInetInternalError, "no session", std::nullopt};
    return nullptr;
  }
  return std::make_unique<ScriptedSession>(*this);
}

MessageBoxAnswer ScriptedMessageBoxes::Show(const std::string& text, const std::string& caption,
                                            MessageBoxButtons buttons, MessageBoxIcon icon) {
  shown.push_back({text, caption, buttons, icon});
  // Scripted answers are used up front to back, without checking that the buttons offer them; once
  // they run out, the defaults below apply.
  if (!answers.empty()) {
    MessageBoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  switch (buttons) {
    case MessageBoxButtons::RetryCancel: return MessageBoxAnswer::Retry;
    case MessageBoxButtons::YesNo: return MessageBoxAnswer::Yes;
    default: return MessageBoxAnswer::Ok;
  }
}

}  // namespace qv::service_testing
