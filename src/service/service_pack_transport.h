// service_pack_transport.h  the maker's optional HTTP library "qvushttp" and its one export.
#pragma once

#include <memory>

#include "service/service_request.h"

namespace qv {

// "stInternetReadFile": fills the reply length and area exactly as the built-in client does
// and may report the same progress stages.
class ServicePackTransport {
 public:
  virtual ~ServicePackTransport() = default;
  virtual void InternetReadFile(ServiceRequest& request) = 0;
};

// The library by the platform's naming ("libqvushttp.so" here) with the export
//   extern "C" void stInternetReadFile(qv::ServiceRequest*);
// none when the library or the export is absent. The library stays loaded while the
// returned object lives.
std::unique_ptr<ServicePackTransport> LoadServicePackTransport();

}  // namespace qv
