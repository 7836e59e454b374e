// service_client.cpp  the seven requests: path, query, transport, fallback, reply record.
#include "service/service_client.h"

#include <ctime>

#include "base/trace_log.h"
#include "service/config_file.h"
#include "service/guest_mode.h"
#include "service/http_client.h"
#include "service/last_net_error.h"
#include "service/price_format.h"
#include "service/product_choice.h"
#include "service/service_queries.h"

namespace qv {
namespace {
constexpr std::size_t kLongestHostText = 260;
// An outage of many calls keeps the latest reports; older ones are dropped with a line.
}

ServiceClient::ServiceClient(const Profile& profile)
    : ServiceClient(profile, DefaultHttpTransport(), LoadServicePackTransport()) {}

ServiceClient::ServiceClient(const Profile& profile, HttpTransport* transport,
                             std::unique_ptr<ServicePackTransport> servicePack)
    : profile_(profile), transport_(transport), servicePack_(std::move(servicePack)) {
  useBuiltInClient_ = profile_.GetUseInet() != 0 ? 1 : 0;
  if (servicePack_) {
    TraceLog(kTraceInfo, "use service pack for http..");
  } else {
    // Without a service pack the built-in client is used whatever "USE INET" says; the Profile
    // value is left as it is.
    useBuiltInClient_ = 1;
  }
  PriceFormats().Rebuild();
  // The result is not checked. This only fills config_: the host is not applied until SetHost is
  // called.
  ReadConfigFile(kConfigFilePath, config_);
}

ServiceClient::~ServiceClient() = default;

int ServiceClient::ReadConfigFile(const std::string& path, XmlHandler& record) const {
  return qv::ReadConfigFile(path, record, profile_.protection());
}

// Splits at the first slash: "host/a/b" gives the name "host" and the prefix "/a/b", which
// MakeRequest puts before each request path. Without a slash the prefix is empty. An empty or
// overlong text leaves the present host in force.
void ServiceClient::SetHost(const std::string& hostText) {
  if (hostText.empty()) return;
  if (hostText.size() > kLongestHostText) {
    TraceLog(kTraceError, "host text of %zu characters refused", hostText.size());
    return;
  }
  std::string name = hostText;
  std::string prefix;
  std::size_t slash = hostText.find('/');
  if (slash != std::string::npos) {
    name = hostText.substr(0, slash);
    prefix = "/" + hostText.substr(slash + 1);
  }
  {
    // The three texts change under one lock, so a Snapshot cannot pair a new host with an old
    // prefix. The Profile is written after the lock is released.
    std::lock_guard guard(textLock_);
    texts_.hostText = hostText;
    texts_.hostName = name;
    texts_.pathPrefix = prefix;
  }
  profile_.SetHostname(name);
}

void ServiceClient::SetAccount(const std::string& userId, const std::string& password) {
  std::lock_guard guard(textLock_);
  texts_.userId = userId;
  texts_.password = password;
}

// Each request copies the texts once and works from the copy, so the lock is not held during
// network traffic and a SetHost or SetAccount meanwhile does not alter a request half built.
ServiceClient::Texts ServiceClient::Snapshot() const {
  std::lock_guard guard(textLock_);
  return texts_;
}

std::string ServiceClient::hostText() const { return Snapshot().hostText; }
std::string ServiceClient::hostName() const { return Snapshot().hostName; }
std::string ServiceClient::pathPrefix() const { return Snapshot().pathPrefix; }
std::string ServiceClient::userId() const { return Snapshot().userId; }

// TLS unless the plain test alone has passed; before any test the answer is therefore true.
bool ServiceClient::PreferSecure() const {
  return secureTestPassed_ == 1 || plainTestPassed_ != 1;
}

// The opposite leaning: true only when the secure test alone has passed. With both tests passed,
// or neither, the request goes over plain HTTP.
bool ServiceClient::PreferPlainIsSecure() const {
  return plainTestPassed_ != 1 && secureTestPassed_ == 1;
}

ServiceRequest ServiceClient::MakeRequest(const Texts& texts, const std::string& path,
                                          bool secure) const {
  ServiceRequest request;
  request.host = texts.hostName;
  request.path = texts.pathPrefix + path;
  request.secure = secure;
  return request;
}

int ServiceClient::FetchBuiltIn(ServiceRequest& request) {
  HttpClient client(profile_, transport_);
  int result = client.Fetch(request);
  client.Close();
  return result;
}

// True means the call returned without throwing, not that a reply came, so callers also ask
// HasReply.
bool ServiceClient::FetchServicePack(ServiceRequest& request) {
  if (!servicePack_) return false;
  try {
    servicePack_->InternetReadFile(request);
    return true;
  } catch (...) {
    TraceLog(kTraceError, "exceptional error : stInternetReadFile");
    return false;
  }
}

// 1 for a parsed reply, 0 when the parser reports failure, -1 when an exception ended it. Callers
// treat 0 and -1 differently, so keep the two apart.
int ServiceClient::Parse(const ServiceRequest& request, XmlHandler& record) {
  try {
    XmlParser parser(record);
    return parser.Parse(request.replyArea.data(), request.replyLength) ? 1 : 0;
  } catch (...) {
    TraceLog(kTraceError, "exception in xml parse");
    return -1;
  }
}

// Once both transports have failed, the next attempt starts with the built-in client again. While
// the flag is set, the sign-in, product, carrier and ad requests return 0 without any traffic.
void ServiceClient::MarkUnreachableAndBuiltIn() {
  serviceUnreachable_ = 1;
  useBuiltInClient_ = 1;
  profile_.SetUseInet(1);
}

int ServiceClient::TestConnection(const std::string& host, int useBuiltInClient, int secure,
                                  void* progressContext, RequestProgress progress) {
  Texts texts = Snapshot();
  // The tested host replaces the name in the local copy only; the path prefix of the current host
  // still applies.
  texts.hostName = host;
  ServiceRequest request = MakeRequest(texts, kTestPath, secure != 0);
  request.progressContext = progressContext;
  request.progress = progress;
  if (useBuiltInClient) {
    FetchBuiltIn(request);
  } else if (!FetchServicePack(request)) {
    // Reached when there is no service pack and also when the pack threw.
    request.Report(kStageNoTransport);
  }
  // A pass sets its flag for the life of this object; a failed test does not clear an earlier
  // pass. These flags decide between TLS and plain HTTP for the later requests.
  if (request.HasReply()) {
    (secure ? secureTestPassed_ : plainTestPassed_) = 1;
    TraceLog(kTraceInfo, "test(%d)..OK", secure);
    return 1;
  }
  TraceLog(kTraceInfo, "test(%d)..BAD", secure);
  return 0;
}

int ServiceClient::ParseConfiguration(const ServiceRequest& request) {
  // Kept because Parse writes straight into config_, so even a reply that fails halfway may
  // already have changed the host.
  const std::string trustedHostUrl = config_.hostUrl();
  if (Parse(request, config_) != 1) {
    config_.RestoreHostUrl(trustedHostUrl);
    return 0;
  }
  // The password follows the service host, so only a reply that came over TLS may move it;
  // one over plain HTTP could come from anyone on the path. The host from the local
  // configuration file stays in force.
  if (!request.secure && config_.hostUrl() != trustedHostUrl) {
    TraceLog(kTraceError, "host named by a plain configuration reply ignored");
    config_.RestoreHostUrl(trustedHostUrl);
  }
  SetHost(config_.hostUrl());
  return 1;
}

int ServiceClient::GeneralRequest(int siteIndex) {
  Texts texts = Snapshot();
  std::string path =
      std::string(kGeneralPath) + GeneralQuery(siteIndex, texts.userId, texts.hostName, RandomTail());
  TraceLog(kTraceInfo, "info..");
  // Over TLS whenever the secure test passed: only such a reply may name a new host.
  ServiceRequest request = MakeRequest(texts, path, secureTestPassed_ == 1);
  if (useBuiltInClient_) {
    // A result of 1 without a reply means an error status: the transport works, so the service
    // pack is not tried. Only a result of 0 leads on to it.
    if (FetchBuiltIn(request) == 1) {
      if (!request.HasReply()) return 0;
      serviceUnreachable_ = 0;
      return ParseConfiguration(request);
    }
    // The switch to the service pack lasts beyond this request, and the Profile carries it to the
    // next start, unless the pack fails too and MarkUnreachableAndBuiltIn reverses it.
    useBuiltInClient_ = 0;
    profile_.SetUseInet(0);
  }
  if (FetchServicePack(request) && request.HasReply()) {
    serviceUnreachable_ = 0;
    // A pack reply that does not parse falls through and marks the service unreachable again,
    // whereas the same failure in the built-in path just returns 0.
    if (ParseConfiguration(request)) return 1;
  }
  MarkUnreachableAndBuiltIn();
  return 0;
}

int ServiceClient::LoginRequest() {
  if (serviceUnreachable_) return 0;
  Texts texts = Snapshot();
  std::string path = std::string(kLoginPath) + LoginQuery(texts.userId, texts.password, RandomTail());
  TraceLog(kTraceInfo, "sign in..(%s)", texts.userId.c_str());
  // A secure TestConnection must have passed before sign-in. The refusal also sets the unreachable
  // flag, which holds back the requests that test it.
  if (secureTestPassed_ != 1) {
    TraceLog(kTraceError, "sign in refused: no secure connection to the service, and the "
                          "password is sent over TLS only");
    serviceUnreachable_ = 1;
    return 0;
  }
  ServiceRequest request = MakeRequest(texts, path, true);
  if (useBuiltInClient_) {
    if (FetchBuiltIn(request) == 1) {
      if (!request.HasReply()) return 0;
      // Emptied only when a reply is in hand, so a failed exchange keeps the old account data,
      // while a new reply starts without the previous account's fields.
      account_.Empty();
      return Parse(request, account_) == 1 ? 1 : 0;
    }
    useBuiltInClient_ = 0;
    profile_.SetUseInet(0);
  }
  if (FetchServicePack(request) && request.HasReply()) {
    account_.Empty();
    if (Parse(request, account_) == 1) return 1;
  }
  MarkUnreachableAndBuiltIn();
  return 0;
}

int ServiceClient::ParseClientInfo(const ServiceRequest& request, const std::string& userId) {
  // Any reply shows that the service answers, even one that then fails to parse with 0; only an
  // exception in parsing sets the flag again. RecheckService relies on this.
  serviceUnreachable_ = 0;
  int parsed = Parse(request, account_);
  if (parsed == 1) {
    // A guest signs in with the asterisks of the sign-in fields: no account to number.
    if (!GuestMode()) profile_.SetUserNumber(userId, account_.accountNumber);
    return 1;
  }
  if (parsed < 0) serviceUnreachable_ = 1;
  return 0;
}

int ServiceClient::ClientInfoRequest(const ClientEnvironment& environment) {
  // Kept before any early return so that RecheckService can repeat the request with the same
  // environment.
  lastEnvironment_ = environment;
  Texts texts = Snapshot();
  // Nobody is signed in, so nothing is sent; this counts as success and leaves the unreachable
  // flag alone. The flag is not tested in this method, because RecheckService needs the request to
  // go out while it is set.
  if (texts.userId.empty()) return 1;
  ClientInfoFields fields;
  fields.userId = texts.userId;
  fields.userNumber = profile_.GetUserNumber(texts.userId);
  fields.osKind = environment.osKind;
  profile_.GetLangId(fields.langId);
  profile_.GetSkin(fields.skin);
  profile_.GetEventDevice(fields.eventDevice);
  fields.playDevice = environment.playDevice;
  fields.recordDevice = environment.recordDevice;
  fields.audioCheck = environment.audioCheck;
  fields.lastNetError = LastNetError();
  fields.guestMode = GuestMode();
  fields.email = account_.email;
  std::string path = std::string(kClientInfoPath) + ClientInfoQuery(fields, RandomTail());
  ServiceRequest request = MakeRequest(texts, path, PreferSecure());
  // A transport failure falls through to the service pack for this one request; unlike sign-in, it
  // does not change the transport used later.
  if (useBuiltInClient_ && FetchBuiltIn(request) == 1) {
    if (!request.HasReply()) return 0;
    return ParseClientInfo(request, texts.userId);
  }
  if (FetchServicePack(request) && request.HasReply()) {
    return ParseClientInfo(request, texts.userId);
  }
  serviceUnreachable_ = 1;
  return 0;
}

int ServiceClient::RecheckService() {
  if (!serviceUnreachable_) return 1;
  ClientInfoRequest(lastEnvironment_);
  // Judged by the flag, not by the request's result: a result of 1 may mean that no user is signed
  // in, and 0 may still follow a reply.
  if (serviceUnreachable_) return 0;
  TraceLog(kTraceInfo, "the service answers again");
  return 1;
}

int ServiceClient::ProductRequest(const std::string& login, const std::string& extra) {
  if (serviceUnreachable_) return 0;
  Texts texts = Snapshot();
  std::string path = std::string(kProductPath) +
                     ProductQuery(login.empty() ? texts.userId : login, extra, RandomTail());
  TraceLog(kTraceInfo, "product..");
  ServiceRequest request = MakeRequest(texts, path, PreferSecure());
  // One transport only, with no fallback. Any outcome without a reply, an error status included,
  // marks the service unreachable below.
  if (useBuiltInClient_) {
    FetchBuiltIn(request);
  } else {
    FetchServicePack(request);
  }
  if (request.HasReply()) {
    products_.Empty();
    // A parse result of 0 is accepted as well, so the products read before the parser stopped are
    // kept and the Profile is brought in step with them.
    if (Parse(request, products_) >= 0) {
      CompleteProductList(products_, profile_);
      return 1;
    }
  }
  serviceUnreachable_ = 1;
  return 0;
}

int ServiceClient::CarrierCheckRequest(const std::string& number, int outcome,
                                       const std::string* carrierName) {
  if (serviceUnreachable_) return 0;
  std::string carrier;
  // A carrier name from the caller always leads to a request. Without one, NeedsCheck may find the
  // number needs none, and 1 is returned with no exchange.
  if (carrierName) {
    carrier = *carrierName;
  } else {
    if (!carriers_.NeedsCheck(number, outcome, std::time(nullptr))) return 1;
    carrier = carriers_.CurrentCarrier();
  }
  Texts texts = Snapshot();
  std::string path = std::string(kCarrierCheckPath) + CarrierCheckQuery(number, carrier, RandomTail());
  ServiceRequest request = MakeRequest(texts, path, PreferPlainIsSecure());
  if (useBuiltInClient_) {
    FetchBuiltIn(request);
  } else {
    FetchServicePack(request);
  }
  if (request.HasReply()) {
    // Cleared only after a reply has arrived, so a failed exchange keeps the earlier carriers.
    carriers_.Empty();
    if (Parse(request, carriers_) >= 0) return 1;
  }
  serviceUnreachable_ = 1;
  return 0;
}

int ServiceClient::AdRequest(const std::string& fileName, std::vector<char>& data,
                             const std::atomic<bool>* cancel) {
  if (serviceUnreachable_) return 0;
  Texts texts = Snapshot();
  std::string path = AdPath(config_.useExtAd() != 0, texts.userId, fileName);
  TraceLog(kTraceInfo, "ad..");
  ServiceRequest request = MakeRequest(texts, path, PreferPlainIsSecure());
  request.cancel = cancel;
  // Read once, so that the transport used and the test at the end agree even if the setting
  // changes during the exchange.
  bool builtIn = useBuiltInClient_ != 0;
  if (builtIn) {
    FetchBuiltIn(request);
  } else {
    FetchServicePack(request);
  }
  if (request.HasReply()) {
    std::string_view reply = request.Reply();
    // Copied out because the request ends with this call. Without a reply, the caller's data is
    // left untouched.
    data.assign(reply.begin(), reply.end());
    return 1;
  }
  // A cancelled download says nothing about the service, so it must not block later requests; a
  // failure through the service pack does not set the flag either.
  if (builtIn && !request.Cancelled()) serviceUnreachable_ = 1;
  return 0;
}

}  // namespace qv
