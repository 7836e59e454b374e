// curl_transport.h  the platform HTTP transport over libcurl's easy interface.
#pragma once

#include "platform/http_transport.h"

namespace qv {

// Each request owns one easy handle; a send performs the whole transfer on a worker thread
// (the UI thread keeps painting, platform/blocking_call.h) and keeps the body for the reads.
// Proxies come from the environment (http_proxy, https_proxy, no_proxy), as Linux programs
// expect. Never verbose: curl writes nothing of its own, so no credential reaches a log.
class CurlTransport : public HttpTransport {
 public:
  CurlTransport();
  std::unique_ptr<HttpSession> Open(const std::string& agent, HttpError& error) override;
};

}  // namespace qv
