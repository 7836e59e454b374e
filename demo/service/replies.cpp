// replies.cpp  element text never holds '<' or '>': the client's reader takes it verbatim.
#include "replies.h"

#include "password_hash.h"
#include "request_target.h"

namespace qvdemo {
namespace {

// Builds each reply as one string, from the store's records and the fields of the query. Values
// pass through Element, which keeps tag brackets out of the text, while the enclosing tags are
// appended by hand and must be closed in the same order. GeneralReply lays the command-line
// addresses over the stored servers, and LoginReply checks the password before it gives any
// account details. ClientInfoReply and ProductReply also write reports to the store, before they
// read what they answer with.
constexpr int kBadCredentialsCode = 2;
constexpr const char* kBadCredentialsText = "Invalid user ID or password.";

// Brackets are dropped, not escaped: "a<b>c" goes out as "abc". The name is written unfiltered, so
// it has to be a usable tag name already.
void Element(std::string& xml, const std::string& name, const std::string& value) {
  xml += "<" + name + ">";
  for (char c : value) {
    if (c != '<' && c != '>') xml += c;
  }
  xml += "</" + name + ">";
}

void Element(std::string& xml, const std::string& name, long long value) {
  Element(xml, name, std::to_string(value));
}

// A host name as the client sent it: letters, digits, '.', '-', ':' only.
bool IsPlainHostName(const std::string& host) {
  if (host.empty() || host.size() > 255) return false;
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == ':';
    if (!ok) return false;
  }
  return true;
}

// Works on its own copy of the entry, so the stored server keeps its address. Only the parts that
// were given are replaced: with just a gatewayPort, a "tgk" entry keeps its ip. Other kinds pass
// through unchanged.
ServerEntry WithOverride(ServerEntry entry, const GatewayOverride& o) {
  if (entry.kind == "tgk") {
    if (o.gatewayIp) entry.ip = *o.gatewayIp;
    if (o.gatewayPort) entry.port = *o.gatewayPort;
  } else if (entry.kind == "detector" || entry.kind == "rgk") {
    if (o.detectorIp) entry.ip = *o.detectorIp;
    // An "rgk" entry shares the detector's first address and port, but its reply has no ip2
    // element, so the second address is for detectors only.
    if (o.detectorIp2 && entry.kind == "detector") entry.ip2 = *o.detectorIp2;
    if (o.detectorPort) entry.port = *o.detectorPort;
  }
  return entry;
}

}  // namespace

std::string TestReply() { return "<xml><test>OK</test></xml>"; }

std::string GeneralReply(const ReplyContext& context, const Fields& query) {
  std::string xml = "<xml><config>";
  std::string configuredHost;
  for (const auto& [name, value] : context.store.Config()) {
    // The host is held back from the config block because it goes out in a block of its own at the
    // end.
    if (name == "host") {
      configuredHost = value;
    } else {
      Element(xml, name, value);
    }
  }
  xml += "</config>";
  for (const ServerEntry& stored : context.store.Servers()) {
    ServerEntry entry = WithOverride(stored, context.gateway);
    // The kind itself is the tag name, so it decides both the element and, below, whether ip2 or
    // ver is sent.
    xml += "<" + entry.kind + ">";
    Element(xml, "ip", entry.ip);
    if (entry.kind == "detector") {
      Element(xml, "ip2", entry.ip2);
    } else {
      Element(xml, "ver", entry.ver);
    }
    Element(xml, "port", entry.port);
    xml += "</" + entry.kind + ">";
  }
  std::string base = "http://127.0.0.1:" + std::to_string(context.httpPort);
  for (const LinkEntry& link : context.store.Links()) {
    xml += "<link>";
    Element(xml, "id", link.id);
    Element(xml, "url", link.url.starts_with("/") ? base + link.url : link.url);
    xml += "</link>";
  }
  // The host the client should use from now on: the configured one, else the one it asked
  // for, with the same path prefix.
  std::string host = configuredHost;
  std::string asked = FieldValue(query, "url");
  // Asked for "demo.test" under the prefix "/x", the client is told "demo.test/x". A configured
  // host is used as it stands, without the prefix. If neither gives a name, the host block is left
  // out.
  if (host.empty() && IsPlainHostName(asked)) host = asked + context.pathPrefix;
  if (!host.empty()) {
    xml += "<host>";
    Element(xml, "url", host);
    xml += "</host>";
  }
  return xml + "</xml>";
}

std::string LoginReply(const ReplyContext& context, const Fields& query) {
  std::optional<AccountRecord> account = context.store.FindAccount(FieldValue(query, "login"));
  std::string xml = "<xml>";
  // An unknown login and a wrong password get the same answer. The account test must stay first,
  // since the hash is read through it.
  if (!account || !CheckPassword(FieldValue(query, "password"), account->passwordHash)) {
    Element(xml, "ercode", kBadCredentialsCode);
    Element(xml, "error", kBadCredentialsText);
    return xml + "</xml>";
  }
  Element(xml, "id", account->id);
  for (const auto& [name, value] : account->details) Element(xml, name, value);
  // A correct password can still bring an error: the code and text come from the account record.
  Element(xml, "ercode", account->ercode);
  if (!account->error.empty()) Element(xml, "error", account->error);
  return xml + "</xml>";
}

std::string ClientInfoReply(const ReplyContext& context, const Fields& query) {
  std::string login = FieldValue(query, "login");
  // Recorded before the lookup, so a login without an account leaves a report too; its reply then
  // holds id 0.
  context.store.RecordReport("client", login, query);
  std::optional<AccountRecord> account = context.store.FindAccount(login);
  std::string xml = "<xml>";
  // Only the number: this path carries no password, so it tells nothing personal.
  Element(xml, "id", account ? account->id : 0);
  return xml + "</xml>";
}

std::string ProductReply(const ReplyContext& context, const Fields& query) {
  std::string login = FieldValue(query, "login");
  bool carriesReport = false;
  for (const auto& field : query) {
    // A query with nothing but login and rand only asks for the products, so it is not recorded as
    // a call. One further field of any name makes it a report.
    if (field.first != "login" && field.first != "rand") carriesReport = true;
  }
  if (carriesReport) context.store.RecordReport("call", login, query);

  std::string xml = "<xml>";
  for (const ProductRecord& product : context.store.Products(login)) {
    xml += "<product>";
    Element(xml, "id", product.code);
    // Fields without a value are left out altogether, while id, balance and status are always
    // sent.
    if (!product.name.empty()) Element(xml, "name", product.name);
    if (!product.cc.empty()) Element(xml, "cc", product.cc);
    if (!product.qv1.empty()) Element(xml, "qv1", product.qv1);
    if (!product.qv2.empty()) Element(xml, "qv2", product.qv2);
    if (product.ratio) Element(xml, "ratio", *product.ratio);
    Element(xml, "balance", product.balance);
    Element(xml, "status", product.status);
    xml += "</product>";
  }
  return xml + "</xml>";
}

std::string CarrierReply(const ReplyContext& context, const Fields& query) {
  std::string number = FieldValue(query, "number");
  std::string xml = "<xml>";
  for (const CarrierRecord& carrier : context.store.Carriers()) {
    // Each carrier whose prefix begins the number is listed, not just the longest match. An empty
    // prefix matches every number.
    if (!number.starts_with(carrier.prefix)) continue;
    xml += "<carrier>";
    Element(xml, "id", carrier.id);
    Element(xml, "rate", carrier.rate);
    Element(xml, "active", carrier.active);
    xml += "</carrier>";
  }
  // The client shows any data as a message before the call: only a real notice has some.
  if (std::optional<CarrierNotice> notice = context.store.NoticeFor(number)) {
    Element(xml, "data", notice->text);
    Element(xml, "stop", notice->stop);
    Element(xml, "ver", notice->ver);
  }
  return xml + "</xml>";
}

}  // namespace qvdemo
