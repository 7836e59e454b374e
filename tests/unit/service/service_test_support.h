// service_test_support.h  what the service tests share: a working folder with the trace log
// on, a Profile in temporary files, a scripted HTTP transport and scripted message boxes.
#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/trace_folder.h"
#include "platform/http_transport.h"
#include "platform/message_box.h"
#include "settings/profile.h"

namespace qv::service_testing {

using testing_support::TraceFolder;

// A Profile over temporary machine and user files.
struct TestProfile {
  TestProfile();
  QTemporaryDir dir;
  ProfileStore store;
  CredentialProtection protection;
  Profile profile;
};
CredentialProtection::Key TestKey();

// `<xml>` around the given elements.
std::string XmlReply(const std::string& inner);
// `<name>` around `inner`.
std::string Element(const std::string& name, const std::string& inner);
// A container of leaves, in the given order.
std::string Container(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& leaves);

// What the client sent in one request.
struct SentRequest {
  std::string host;
  int port = 0;
  std::string path;
  bool secure = false;
  std::string serverUser, serverPassword, proxyUser, proxyPassword;
};

// How the scripted server answers one send.
struct ScriptedAnswer {
  bool sendFails = false;  // no answer: the HttpSendRequest failure
  HttpError sendError{kInetCannotConnect, "cannot connect", std::nullopt};
  int status = 200;
  std::string body;
  bool withContentLength = true;
  std::optional<std::int64_t> announcedLength;  // instead of the body's own length
  int failingReads = 0;  // the first reads fail (after delivering their bytes)
};

// An HttpTransport whose server is a function of the request. Records every send and the
// capacity of every body read.
class ScriptedTransport : public HttpTransport {
 public:
  using Server = std::function<ScriptedAnswer(const SentRequest&)>;
  explicit ScriptedTransport(Server server = {}) : server_(std::move(server)) {}
  void SetServer(Server server) { server_ = std::move(server); }

  std::unique_ptr<HttpSession> Open(const std::string& agent, HttpError& error) override;

  bool failOpen = false;
  bool failConnect = false;
  bool failOpenRequest = false;
  std::string agent;
  std::vector<SentRequest> sent;
  std::vector<std::size_t> readCapacities;
  std::vector<std::size_t> bodyLimits;

 private:
  friend class ScriptedRequest;
  Server server_;
};

// Answers message boxes from a script (default: the first answer the buttons allow) and
// records what was shown.
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string text, caption;
    MessageBoxButtons buttons;
    MessageBoxIcon icon;
  };
  MessageBoxAnswer Show(const std::string& text, const std::string& caption,
                        MessageBoxButtons buttons, MessageBoxIcon icon) override;

  std::deque<MessageBoxAnswer> answers;
  std::vector<Shown> shown;
};

}  // namespace qv::service_testing
