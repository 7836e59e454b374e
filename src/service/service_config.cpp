// service_config.cpp  the configuration vocabulary: a container picks the section its
// leaves belong to; closing a server container adds its entry.
#include "service/service_config.h"

#include <atomic>

#include "service/reply_numbers.h"

namespace qv {
namespace {

// Fills a ServiceConfig from parser events: OnStartElement remembers the section, OnElement files
// leaf text by it, and OnEndElement moves the half-built entry into its list. Later the indexed
// getters hand out a server and mark it as chosen, and the InUse methods look for that mark. The
// two minimum durations live outside the object, so the configuration parsed last sets them for
// the whole process.
constexpr int kDefaultMinDuration = 20;
std::atomic<int> g_minDurationV11{kDefaultMinDuration};
std::atomic<int> g_minDurationV18{kDefaultMinDuration};

// Clearing only the earlier marks is enough because FirstInUse stops at the first one: after
// choosing 2 and then 1, both are marked and 1 is found. An index past the end leaves the marks as
// they were.
bool MarkInUse(std::vector<ServerEntry>& list, std::size_t index) {
  if (index >= list.size()) return false;
  for (std::size_t i = 0; i < index; ++i) list[i].inUse = false;
  list[index].inUse = true;
  return true;
}

// The pointer goes into the vector itself, so it holds only until the list is next cleared or
// added to.
const ServerEntry* FirstInUse(const std::vector<ServerEntry>& list) {
  for (const ServerEntry& entry : list) {
    if (entry.inUse) return &entry;
  }
  return nullptr;
}

}  // namespace

// Each pass shifts the sum up 8 bits and adds the next part: "10.1" counts as 10, 1, 0, 0 and
// gives 167837696. Parts after the fourth are ignored.
std::uint32_t AddressToNumber(const std::string& address) {
  std::uint32_t number = 0;
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    std::uint32_t value = 0;
    // After the last part, start is one past the size; substr would throw there, so the remaining
    // passes add 0.
    if (start <= address.size()) {
      std::size_t dot = address.find('.', start);
      std::string piece = address.substr(start, dot == std::string::npos ? std::string::npos
                                                                          : dot - start);
      value = static_cast<std::uint32_t>(ReadReplyNumber(piece));
      start = dot == std::string::npos ? address.size() + 1 : dot + 1;
    }
    number = (number << 8) + value;
  }
  return number;
}

int MinDurationV11() { return g_minDurationV11.load(); }
int MinDurationV18() { return g_minDurationV18.load(); }

void SetMinDurations(int v11, int v18) {
  g_minDurationV11.store(v11);
  g_minDurationV18.store(v18);
}

void ServiceConfig::OnStartElement(const std::string& name, const std::string&) {
  if (name == "xml") {
    // A new reply replaces the servers and their marks, while values and a host URL it does not
    // name keep their earlier content.
    detectors_.clear();
    gatekeepers_.clear();
    reflectors_.clear();
    socksServers_.clear();
    section_ = Section::None;
    return;
  }
  struct Named {
    const char* name;
    Section section;
  };
  static const Named kSections[] = {
      {"config", Section::Values},  {"detector", Section::Detector},
      {"tgk", Section::Gatekeeper}, {"rgk", Section::Reflector},
      {"socks", Section::Socks},    {"link", Section::Link},
      {"host", Section::Host},
  };
  for (const Named& entry : kSections) {
    if (name == entry.name) {
      section_ = entry.section;
      // Drops fields left over from a container that was never closed.
      working_ = ServerEntry{};
      return;
    }
  }
}

void ServiceConfig::OnElement(const std::string& name, const std::string& text,
                              const std::string&) {
  // The same leaf name means different things by section: "url" belongs to a link in one and is
  // the service host in another. Leaves outside a known section are ignored.
  switch (section_) {
    case Section::Values:
      if (name == "showrate") showRate_ = ReadReplyNumber(text);
      if (name == "useextad") useExtAd_ = ReadReplyNumber(text);
      if (name == "usedcm") useDcm_ = ReadReplyNumber(text);
      if (name == "mindurv11") g_minDurationV11.store(ReadReplyNumber(text));
      if (name == "mindurv18") g_minDurationV18.store(ReadReplyNumber(text));
      break;
    case Section::Detector:
      if (name == "ip") working_.address = text;
      if (name == "ip2") working_.secondAddress = text;
      if (name == "port") working_.port = static_cast<std::uint16_t>(ReadReplyNumber(text));
      break;
    case Section::Gatekeeper:
    case Section::Reflector:
    case Section::Socks:
      if (name == "ip") working_.address = text;
      if (name == "port") working_.port = static_cast<std::uint16_t>(ReadReplyNumber(text));
      if (name == "ver") working_.version = ReadReplyNumber(text);
      break;
    case Section::Link:
      if (name == "id") workingLink_.id = text;
      if (name == "url") workingLink_.url = text;
      break;
    case Section::Host:
      if (name == "url") hostUrl_ = text;
      break;
    case Section::None:
      break;
  }
}

// The numbers are worked out when the container closes, so its leaves may come in any order.
// Nothing is filtered: an entry without an address is stored too and takes up an index.
void ServiceConfig::AddServer(std::vector<ServerEntry>& list) {
  working_.addressNumber = AddressToNumber(working_.address);
  working_.secondAddressNumber = AddressToNumber(working_.secondAddress);
  working_.inUse = false;
  list.push_back(working_);
  working_ = ServerEntry{};
}

// An end event for a name other than "xml" closes the section, so leaves must arrive through
// OnElement without an end event of their own, or those after the first would be lost.
void ServiceConfig::OnEndElement(const std::string& name) {
  if (name == "detector" && section_ == Section::Detector) AddServer(detectors_);
  if (name == "tgk" && section_ == Section::Gatekeeper) AddServer(gatekeepers_);
  if (name == "rgk" && section_ == Section::Reflector) AddServer(reflectors_);
  if (name == "socks" && section_ == Section::Socks) AddServer(socksServers_);
  if (name == "link" && section_ == Section::Link) {
    // Unlike a server, a link is kept only when both its fields are filled.
    if (!workingLink_.id.empty() && !workingLink_.url.empty()) links_.push_back(workingLink_);
    workingLink_ = WebLink{};
  }
  if (name != "xml") section_ = Section::None;
}

// Reading an entry also selects it. On false the output arguments keep what they held.
bool ServiceConfig::Detector(std::size_t index, std::string& address, std::string& secondAddress,
                             int& port) {
  if (!MarkInUse(detectors_, index)) return false;
  address = detectors_[index].address;
  secondAddress = detectors_[index].secondAddress;
  port = detectors_[index].port;
  return true;
}

bool ServiceConfig::Gatekeeper(std::size_t index, std::string& address, int& port) {
  if (!MarkInUse(gatekeepers_, index)) return false;
  address = gatekeepers_[index].address;
  port = gatekeepers_[index].port;
  return true;
}

bool ServiceConfig::Reflector(std::size_t index, std::string& address, int& port) {
  if (!MarkInUse(reflectors_, index)) return false;
  address = reflectors_[index].address;
  port = reflectors_[index].port;
  return true;
}

const ServerEntry* ServiceConfig::GatekeeperInUse() const { return FirstInUse(gatekeepers_); }
const ServerEntry* ServiceConfig::ReflectorInUse() const { return FirstInUse(reflectors_); }
const ServerEntry* ServiceConfig::SocksInUse() const { return FirstInUse(socksServers_); }

const std::string* ServiceConfig::LinkUrl(const std::string& id) const {
  for (const WebLink& link : links_) {
    if (link.id == id) return &link.url;
  }
  return nullptr;
}

}  // namespace qv
