// service_routes.cpp  one handler for every path, so that faults apply the same way to all.
#include "service_routes.h"

#include <openssl/evp.h>

#include <chrono>
#include <memory>
#include <thread>

#include "banner_gif.h"
#include "request_target.h"
#include "web_pages.h"

namespace qvdemo {
namespace {

// Answers every request through Handle, which logs it, decodes the target, applies the faults in
// force and sends the result. ServicePath answers the client's paths, while ControlPath serves
// "/demo/", where tests set faults and read back requests and reports. Both return a plain Reply,
// and only Deliver copies it into the library's response, so faults in body or framing are applied
// in one place. The store, the log and the fault set in ServiceState are shared by all handlers.
struct Reply {
  int status = 200;
  std::string contentType = "text/xml";
  std::string body;
};

// Returns "USER:PASS", or empty for a missing, foreign, overlong or undecodable header. An empty
// result cannot match an auth fault, since the parser demands a ':' in its text.
std::string DecodeBasicCredentials(const std::string& header) {
  const std::string scheme = "Basic ";
  if (header.rfind(scheme, 0) != 0) return "";
  std::string encoded = header.substr(scheme.size());
  if (encoded.size() > 1024) return "";
  // Four encoded characters give three bytes, so a buffer as long as the input is always enough.
  std::string decoded(encoded.size(), '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                               reinterpret_cast<const unsigned char*>(encoded.data()),
                               static_cast<int>(encoded.size()));
  if (length < 0) return "";
  decoded.resize(static_cast<std::size_t>(length));
  // EVP_DecodeBlock counts the padding's zero bytes.
  while (!decoded.empty() && decoded.back() == '\0') decoded.pop_back();
  return decoded;
}

Reply ErrorPage(int status, const std::string& text) {
  return {status, "text/html",
          "<html><body><h1>" + std::to_string(status) + " " + text + "</h1></body></html>"};
}

// What comes before "/md/" (the client's path prefix), or empty.
std::string PathPrefix(const std::string& path) {
  // For "/x/md/config/test.php" the prefix is "/x".
  std::size_t md = path.find("/md/");
  return md == std::string::npos ? "" : path.substr(0, md);
}

Reply ServicePath(ServiceState& state, const std::string& path, const Fields& query) {
  ReplyContext context{state.store, state.gateway, state.httpPort, PathPrefix(path)};
  // Only the end of the path is compared, so the same scripts answer under any prefix.
  auto endsWith = [&](const char* tail) { return path.ends_with(tail); };
  if (endsWith("/md/config/test.php")) return {200, "text/xml", TestReply()};
  if (endsWith("/md/config/general.php")) return {200, "text/xml", GeneralReply(context, query)};
  if (endsWith("/md/config/login.php")) return {200, "text/xml", LoginReply(context, query)};
  if (endsWith("/md/config/pinfo.php")) return {200, "text/xml", ClientInfoReply(context, query)};
  if (endsWith("/md/config/product.php")) return {200, "text/xml", ProductReply(context, query)};
  if (endsWith("/md/config/checkc.php")) return {200, "text/xml", CarrierReply(context, query)};
  std::size_t ad = path.find("/md/ad/");
  // The 7 is the length of "/md/ad/": some name must follow the folder, but which one makes no
  // difference to the banner.
  if (ad != std::string::npos && path.size() > ad + 7) return {200, "image/gif", BannerGif()};
  // Without the per-user ad folder ("useextad" 0) the client asks for the skin's file name
  // as it stands, e.g. "/banner.gif".
  if (path.ends_with(".gif") && path.rfind("/web/", 0) != 0) return {200, "image/gif", BannerGif()};
  // Unlike the scripts, pages must start at the root. The 5 cuts off "/web/", so WebPage gets the
  // bare page name.
  if (path.rfind("/web/", 0) == 0) return {200, "text/html", WebPage(path.substr(5), query)};
  return ErrorPage(404, "Not Found");
}

Reply ControlPath(ServiceState& state, const std::string& path, const Fields& query) {
  if (path == "/demo/misbehave") {
    std::vector<Misbehaviour> faults;
    std::string error;
    // A bad list returns before Replace, so the faults already in force stay. An empty or absent
    // "set" parses to an empty list and thereby clears them.
    if (!ParseMisbehaviours(FieldValue(query, "set"), faults, error)) {
      return {400, "text/plain", error + "\n"};
    }
    state.faults.Replace(std::move(faults));
    return {200, "text/plain", "ok\n"};
  }
  if (path == "/demo/requests") {
    // Listed first, then emptied: a test takes what arrived since its last look.
    std::string text;
    // Handle logs before it dispatches, so this listing includes the very request that asked for
    // it.
    for (const std::string& line : state.log.Lines()) text += line + "\n";
    if (FieldValue(query, "clear") == "1") state.log.Clear();
    return {200, "text/plain", text};
  }
  if (path == "/demo/reports") {
    std::string text;
    for (const Report& report : state.store.Reports(FieldValue(query, "kind"))) {
      text += std::to_string(report.number) + " " + report.received + " " + report.login;
      for (const auto& [name, value] : report.fields) text += " " + name + "=" + value;
      text += "\n";
    }
    return {200, "text/plain", text};
  }
  return ErrorPage(404, "Not Found");
}

// Body faults act in list order. With "not-xml,size=5000" the maintenance page is padded to 5000
// bytes; the other way round, the padded body is replaced by the short page.
void Deliver(httplib::Response& res, Reply reply, const std::vector<Misbehaviour>& faults) {
  bool withoutLength = false;
  for (const Misbehaviour& fault : faults) {
    switch (fault.kind) {
      case Misbehaviour::Kind::NotXml:
        // Only a 200 is swapped, so an error from a status or auth fault keeps its own page.
        if (reply.status == 200) reply = ErrorPage(200, "Service maintenance, back soon");
        break;
      case Misbehaviour::Kind::Size:
        // Pads with spaces up to the wanted size and never shortens: a 300-byte body with
        // size=1000 gains 700 spaces, with size=100 it stays. The cast relies on the parser
        // refusing negative numbers.
        if (reply.body.size() < static_cast<std::size_t>(fault.number)) {
          reply.body.append(static_cast<std::size_t>(fault.number) - reply.body.size(), ' ');
        }
        break;
      case Misbehaviour::Kind::NoContentLength:
        withoutLength = true;
        break;
      // Slow, Auth and Status have been dealt with in Handle before the reply gets here.
      default:
        break;
    }
  }
  res.status = reply.status;
  if (!withoutLength) {
    res.set_content(reply.body, reply.contentType.c_str());
    return;
  }
  // Close-delimited body, as an HTTP/1.0 server would send it.
  auto body = std::make_shared<std::string>(std::move(reply.body));
  // The library calls the provider after Deliver has returned, so the lambda holds a shared
  // pointer to keep the body alive. Each call sends up to 4096 bytes from the offset, and the call
  // that finds nothing left ends the body.
  res.set_content_provider(reply.contentType.c_str(),
                           [body](std::size_t offset, httplib::DataSink& sink) {
                             if (offset < body->size()) {
                               std::size_t piece = std::min<std::size_t>(4096, body->size() - offset);
                               sink.write(body->data() + offset, piece);
                             } else {
                               sink.done();
                             }
                             return true;
                           });
}

void Handle(ServiceState& state, bool secure, const httplib::Request& req,
            httplib::Response& res) {
  std::string line = std::string(secure ? "https " : "http ") + req.method + " " +
                     RedactTarget(req.target) + " " + req.version;
  if (req.has_header("User-Agent")) line += " agent=" + req.get_header_value("User-Agent");
  if (req.has_header("Authorization")) line += " [auth]";
  if (req.has_header("Proxy-Authorization")) line += " [proxy-auth]";
  // Logged before any fault acts, so delayed and refused requests are on record too.
  state.log.Add(line);

  std::string path = TargetPath(req.target);
  Fields query = TargetQuery(req.target);
  if (path.rfind("/demo/", 0) == 0) {
    // Control paths get an empty fault list and skip the loops below; otherwise a fault for every
    // path would also block the request that lifts it.
    Deliver(res, ControlPath(state, path, query), {});
    return;
  }

  // A copy taken once: a Replace during the delay below does not change how this request ends.
  std::vector<Misbehaviour> faults = state.faults.For(path);
  for (const Misbehaviour& fault : faults) {
    // Delays add up, so "slow=500,slow=200" waits 700 ms. They run in a pass of their own so that
    // a refusal is delayed too, wherever "slow" stands in the list.
    if (fault.kind == Misbehaviour::Kind::Slow) {
      std::this_thread::sleep_for(std::chrono::milliseconds(fault.number));
    }
  }
  // The first fault that refuses wins. With "auth=u:p,status=404", wrong credentials get 401 and
  // right ones 404; with the order reversed, every request gets 404.
  for (const Misbehaviour& fault : faults) {
    if (fault.kind == Misbehaviour::Kind::Auth &&
        DecodeBasicCredentials(req.get_header_value("Authorization")) != fault.text) {
      res.set_header("WWW-Authenticate", "Basic realm=\"demo\"");
      Deliver(res, ErrorPage(401, "Unauthorized"), faults);
      return;
    }
    if (fault.kind == Misbehaviour::Kind::Status) {
      int status = static_cast<int>(fault.number);
      // These two codes go out with the challenge header that tells a client which credentials to
      // send.
      if (status == 401) res.set_header("WWW-Authenticate", "Basic realm=\"demo\"");
      if (status == 407) res.set_header("Proxy-Authenticate", "Basic realm=\"demo proxy\"");
      Deliver(res, ErrorPage(status, "Demo fault"), faults);
      return;
    }
  }
  Reply reply;
  try {
    // Password hashing, for one, can throw; the client then gets a 500 that still passes through
    // the faults, and the reason goes only to the log.
    reply = ServicePath(state, path, query);
  } catch (const std::exception& e) {
    reply = ErrorPage(500, "Internal Server Error");
    state.log.Add(std::string("error: ") + e.what());
  }
  Deliver(res, reply, faults);
}

}  // namespace

// The handler keeps a reference to state, which must therefore outlive the server. The library
// runs handlers on several threads at once, so whatever they share needs its own locking. The
// secure flag only changes the scheme written to the log.
void InstallRoutes(httplib::Server& server, ServiceState& state, bool secure) {
  auto handler = [&state, secure](const httplib::Request& req, httplib::Response& res) {
    Handle(state, secure, req, res);
  };
  // Not ".*": a path may end in the line feeds of the client's separator.
  server.Get("[\\s\\S]*", handler);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  server.set_payload_max_length(64 * 1024);
}

}  // namespace qvdemo
