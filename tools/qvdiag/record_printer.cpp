// record_printer.cpp  what support asks for first: what the service said, as it was read.
#include "record_printer.h"

#include "service/product_choice.h"

namespace qv::diag {
namespace {

// Writes service records as labelled, indented text to the stream the caller passes in. Each
// printer takes one record, writes a heading line and then the values in a fixed order; none keeps
// state, so they can be called alone or in any order. Server lists share one helper, which prints
// nothing for an empty list. A failed write shows only in the stream's own state.
void Servers(std::ostream& out, const char* kind, const std::vector<ServerEntry>& list) {
  for (const ServerEntry& entry : list) {
    out << "  " << kind << " " << entry.address;
    // Both addresses share the entry's port: a and b with port 1720 and version 3 print as
    // "a,b:1720 ver 3" after the kind.
    if (!entry.secondAddress.empty()) out << "," << entry.secondAddress;
    out << ":" << entry.port << " ver " << entry.version << "\n";
  }
}

}  // namespace

void PrintConfiguration(std::ostream& out, const ServiceConfig& config) {
  // The two mindur values come from functions that take no argument, so they do not depend on the
  // config passed in.
  out << "configuration:\n"
      << "  showrate " << config.showRate() << "\n"
      << "  useextad " << config.useExtAd() << "\n"
      << "  usedcm " << config.useDcm() << "\n"
      << "  mindurv11 " << MinDurationV11() << "\n"
      << "  mindurv18 " << MinDurationV18() << "\n"
      << "  host " << config.hostUrl() << "\n";
  Servers(out, "detector", config.detectors());
  Servers(out, "tgk", config.gatekeepers());
  Servers(out, "rgk", config.reflectors());
  Servers(out, "socks", config.socksServers());
  for (const WebLink& link : config.links()) out << "  link " << link.id << " " << link.url << "\n";
}

void PrintAccount(std::ostream& out, const AccountInfo& account) {
  out << "account:\n"
      << "  id " << account.accountNumber << "\n"
      << "  name " << account.fullName << "\n"
      << "  email " << account.email << "\n"
      << "  phone " << account.phone << "\n"
      << "  address " << account.address << "\n"
      << "  city " << account.city << "\n"
      << "  state " << account.state << "\n"
      << "  zip " << account.zip << "\n"
      << "  country " << account.country << "\n"
      << "  ercode " << account.errorCode << "\n";
  // ercode is printed in any case; this line is left out when the text is empty.
  if (!account.errorText.empty()) out << "  error " << account.errorText << "\n";
}

void PrintProducts(std::ostream& out, const ProductList& products) {
  out << "products:\n";
  for (const ProductInfo& product : products.products()) {
    out << "  " << product.code << " " << product.name << " balance " << product.balanceDisplay
        << " (" << product.balanceValue << ") status " << product.status
        << (IsMonthlyProduct(product) ? " monthly" : "") << "\n";
  }
  // Called for an empty list too, when this is the only line under the heading.
  out << "  automatic choice " << AutoProductCode(products) << "\n";
}

void PrintCarriers(std::ostream& out, const CarrierList& carriers) {
  out << "carriers:\n";
  for (const CarrierInfo& carrier : carriers.carriers()) {
    out << "  " << carrier.id << " rate " << carrier.rate << " active " << carrier.active << "\n";
  }
}

}  // namespace qv::diag
