// fake_service_pack.cpp  a stand-in for the maker's HTTP library: answers every request from
// memory, the configuration and product paths with replies of their vocabulary.
#include <cstring>
#include <string>

#include "service/service_request.h"

extern "C" __attribute__((visibility("default"))) void stInternetReadFile(
    qv::ServiceRequest* request) {
  request->Report(qv::kStageStarting);
  std::string reply = "<xml><test>pack</test></xml>";
  if (request->path.find("general.php") != std::string::npos) {
    reply = "<xml><config><showrate>1</showrate></config><host><url>pack.example</url></host></xml>";
  } else if (request->path.find("product.php") != std::string::npos) {
    reply = "<xml><product><id>100005</id><balance>20000</balance></product></xml>";
  }
  std::memcpy(request->replyArea.data(), reply.data(), reply.size());
  request->replyLength = static_cast<std::int32_t>(reply.size());
  request->Report(qv::kStageBodyRead);
}
