// replies.h  the XML replies of the service's paths, in the client's reply vocabularies.
#pragma once

#include <optional>
#include <string>

#include "demo_store.h"

namespace qvdemo {

// Addresses given on the command line, replacing those of the database in general.php.
struct GatewayOverride {
  std::optional<std::string> gatewayIp;  // tgk
  std::optional<int> gatewayPort;
  std::optional<std::string> detectorIp, detectorIp2;  // detector and rgk
  std::optional<int> detectorPort;
};

struct ReplyContext {
  DemoStore& store;
  const GatewayOverride& gateway;
  int httpPort = 0;        // for links served here ("/web/...")
  std::string pathPrefix;  // what came before "/md/" in the request path
};

std::string TestReply();
std::string GeneralReply(const ReplyContext& context, const Fields& query);
std::string LoginReply(const ReplyContext& context, const Fields& query);
// Records the client's report; answers the account number.
std::string ClientInfoReply(const ReplyContext& context, const Fields& query);
// Records a call report when the query carries one; answers the account's products.
std::string ProductReply(const ReplyContext& context, const Fields& query);
std::string CarrierReply(const ReplyContext& context, const Fields& query);

}  // namespace qvdemo
