// service_client.h  the program's only speaker of the account web service.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http_transport.h"
#include "service/account_info.h"
#include "service/carrier_list.h"
#include "service/product_list.h"
#include "service/request_progress.h"
#include "service/service_config.h"
#include "service/service_pack_transport.h"
#include "service/service_request.h"
#include "settings/profile.h"

namespace qv {

// What the client information report says about this machine; kept by the engine set-up.
struct ClientEnvironment {
  int osKind = 0;
  std::string playDevice;    // the sound output device
  std::string recordDevice;  // the sound input device
  int audioCheck = 0;        // the audio device check's result
};

// One per signed-in period. Requests run synchronously on the caller's thread and return 1
// for success, 0 for failure. All run on the UI thread except AdRequest, which the ad
// threads call: the flags are atomic and the host and account texts are read under a lock.
//
// A request carrying the account password (the sign-in) goes over TLS only: when the secure
// connection test has not passed, it fails as if the service were unreachable. For the same
// reason the configuration goes over TLS whenever the secure test passed, and only a reply
// that came over TLS may move the service host.
class ServiceClient {
 public:
  // The real transports: the default HTTP transport and, when present, the service pack.
  explicit ServiceClient(const Profile& profile);
  ServiceClient(const Profile& profile, HttpTransport* transport,
                std::unique_ptr<ServicePackTransport> servicePack);
  ~ServiceClient();
  ServiceClient(const ServiceClient&) = delete;
  ServiceClient& operator=(const ServiceClient&) = delete;

  // "host" or "host/path": the host name and a path prefix put before every request path.
  // An empty text changes nothing; the host name is also written to "HOSTNAME".
  void SetHost(const std::string& hostText);
  void SetAccount(const std::string& userId, const std::string& password);

  int TestConnection(const std::string& host, int useBuiltInClient, int secure,
                     void* progressContext, RequestProgress progress);
  int GeneralRequest(int siteIndex);
  int LoginRequest();
  int ClientInfoRequest(const ClientEnvironment& environment);
  // `login` empty: the user ID. `extra` travels unescaped (the call report).
  int ProductRequest(const std::string& login = "", const std::string& extra = "");
  // While the service counts as unreachable: asks it again with the client information
  // request, whose reply clears the flag. 1 when the service is reachable afterwards.
  int RecheckService();
  // Without a carrier name the carrier list decides whether a check is needed at all.
  int CarrierCheckRequest(const std::string& number, int outcome,
                          const std::string* carrierName = nullptr);
  // On success `data` holds the ad file. Setting `cancel` from another thread ends the
  // download early; a cancelled download does not count against the service.
  int AdRequest(const std::string& fileName, std::vector<char>& data,
                const std::atomic<bool>* cancel = nullptr);

  // A protected data file into one of the records (config_file.h).
  int ReadConfigFile(const std::string& path, XmlHandler& record) const;

  std::string hostText() const;
  std::string hostName() const;
  std::string pathPrefix() const;
  std::string userId() const;

  int useBuiltInClient() const { return useBuiltInClient_; }
  int serviceUnreachable() const { return serviceUnreachable_; }
  int plainTestPassed() const { return plainTestPassed_; }
  int secureTestPassed() const { return secureTestPassed_; }
  bool hasServicePack() const { return servicePack_ != nullptr; }

  ServiceConfig& config() { return config_; }
  const ServiceConfig& config() const { return config_; }
  const AccountInfo& account() const { return account_; }
  const ProductList& products() const { return products_; }
  CarrierList& carriers() { return carriers_; }

 private:
  struct Texts {
    std::string hostText, hostName, pathPrefix, userId, password;
  };
  Texts Snapshot() const;
  bool PreferSecure() const;
  bool PreferPlainIsSecure() const;
  ServiceRequest MakeRequest(const Texts& texts, const std::string& path, bool secure) const;
  int FetchBuiltIn(ServiceRequest& request);
  // False when there is no service pack (or it threw).
  bool FetchServicePack(ServiceRequest& request);
  // 1 parsed, 0 not a reply, -1 the parse threw.
  int Parse(const ServiceRequest& request, XmlHandler& record);
  int ParseConfiguration(const ServiceRequest& request);
  int ParseClientInfo(const ServiceRequest& request, const std::string& userId);
  void MarkUnreachableAndBuiltIn();

  const Profile& profile_;
  HttpTransport* transport_;
  std::unique_ptr<ServicePackTransport> servicePack_;

  mutable std::mutex textLock_;
  Texts texts_;

  std::atomic<int> useBuiltInClient_{1};
  std::atomic<int> serviceUnreachable_{0};
  std::atomic<int> plainTestPassed_{0};
  std::atomic<int> secureTestPassed_{0};

  // What the last client information request said about this machine, for asking again.
  ClientEnvironment lastEnvironment_;

  ServiceConfig config_;
  AccountInfo account_;
  ProductList products_;
  CarrierList carriers_;
};

}  // namespace qv
