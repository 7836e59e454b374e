// service_config.h  the configuration reply (and "data/quorvin.cfg"): values, servers, links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skin/xml/xml_parser.h"

namespace qv {

// One server of the four lists: detector, engine gatekeeper, reflector, SOCKS.
struct ServerEntry {
  std::string address;
  std::string secondAddress;  // detector only
  std::uint32_t addressNumber = 0;
  std::uint32_t secondAddressNumber = 0;
  std::uint16_t port = 0;
  int version = 0;
  bool inUse = false;
};

struct WebLink {
  std::string id;
  std::string url;
};

// "a.b.c.d" as a number, first part most significant; missing parts count as 0.
std::uint32_t AddressToNumber(const std::string& address);

// The minimum call lengths (seconds) below which a failed call asks for a carrier check;
// process-wide, 20 each until a configuration names them.
int MinDurationV11();
int MinDurationV18();
void SetMinDurations(int v11, int v18);

class ServiceConfig : public XmlHandler {
 public:
  void OnStartElement(const std::string& name, const std::string& attributes) override;
  void OnEndElement(const std::string& name) override;
  void OnElement(const std::string& name, const std::string& text,
                 const std::string& attributes) override;

  int showRate() const { return showRate_; }
  int useExtAd() const { return useExtAd_; }
  int useDcm() const { return useDcm_; }
  const std::string& hostUrl() const { return hostUrl_; }
  // Puts back the host URL held before a reply that may not name one (a plain reply).
  void RestoreHostUrl(const std::string& url) { hostUrl_ = url; }
  const std::vector<WebLink>& links() const { return links_; }
  const std::vector<ServerEntry>& detectors() const { return detectors_; }
  const std::vector<ServerEntry>& gatekeepers() const { return gatekeepers_; }
  const std::vector<ServerEntry>& reflectors() const { return reflectors_; }
  const std::vector<ServerEntry>& socksServers() const { return socksServers_; }

  // Mark entry `index` in use (and clear the marks before it); false past the end.
  bool Detector(std::size_t index, std::string& address, std::string& secondAddress,
                int& port);
  bool Gatekeeper(std::size_t index, std::string& address, int& port);
  bool Reflector(std::size_t index, std::string& address, int& port);
  // The first marked entry of a list, or none.
  const ServerEntry* GatekeeperInUse() const;
  const ServerEntry* ReflectorInUse() const;
  const ServerEntry* SocksInUse() const;

  // The URL of the first link with this identifier (compared exactly), or none.
  const std::string* LinkUrl(const std::string& id) const;

 private:
  enum class Section { None, Values, Detector, Gatekeeper, Reflector, Socks, Link, Host };

  void AddServer(std::vector<ServerEntry>& list);

  Section section_ = Section::None;
  int showRate_ = 0;
  int useExtAd_ = 0;
  int useDcm_ = 0;
  std::string hostUrl_;
  std::vector<WebLink> links_;
  std::vector<ServerEntry> detectors_, gatekeepers_, reflectors_, socksServers_;
  ServerEntry working_;
  WebLink workingLink_;
};

}  // namespace qv
