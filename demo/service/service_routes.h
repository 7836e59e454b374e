// service_routes.h  what the demo service answers on each path, faults included.
#pragma once

#include <httplib.h>

#include "demo_store.h"
#include "misbehaviour.h"
#include "replies.h"
#include "request_log.h"

namespace qvdemo {

struct ServiceState {
  DemoStore& store;
  MisbehaviourSet& faults;
  RequestLog& log;
  GatewayOverride gateway;
  int httpPort = 0;
};

// Paths (any path prefix before "/md/" is accepted and echoed in the host URL):
//   /md/config/{test,general,login,pinfo,product,checkc}.php, /md/ad/<file>, any other
//   path ending in ".gif" (the banner), /web/<id>;
//   control: /demo/misbehave?set=LIST, /demo/requests[?clear=1], /demo/reports?kind=KIND.
void InstallRoutes(httplib::Server& server, ServiceState& state, bool secure);

}  // namespace qvdemo
