// service_reply_fuzzer.cpp  every reply record over arbitrary replies. The first byte picks
// the record; the rest is the reply. Product replies also carry the service's own balance
// formats, which must never reach the formatter unchecked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "service/account_info.h"
#include "service/carrier_list.h"
#include "service/host_list.h"
#include "service/price_format.h"
#include "service/product_choice.h"
#include "service/product_list.h"
#include "service/service_config.h"
#include "skin/xml/xml_parser.h"

namespace {

// The parser's result is ignored, so the checks that follow also cover a record left half filled
// by a broken reply.
void Parse(qv::XmlHandler& record, const std::string& reply) {
  qv::XmlParser parser(record);
  parser.Parse(reply.data(), static_cast<std::ptrdiff_t>(reply.size()));
}

// Traps instead of using assert, so a broken rule stops the fuzzer even in a build with NDEBUG.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A first byte of 7 gives 7 % 5 = 2, the product list. A single byte of input means an empty
  // reply.
  switch (data[0] % 5) {
    case 0: {
      qv::ServiceConfig config;
      Parse(config, reply);
      Parse(config, reply);  // a second reply over the first, as the client does
      std::string address, second;
      int port = 0;
      // Goes one index past the end on purpose; with no gatekeepers, index 0 is still asked for.
      for (std::size_t i = 0; i < config.gatekeepers().size() + 1; ++i) config.Gatekeeper(i, address, port);
      config.Detector(0, address, second, port);
      for (const qv::WebLink& link : config.links()) Check(!link.id.empty() && !link.url.empty());
      break;
    }
    case 1: {
      qv::AccountInfo account;
      Parse(account, reply);
      break;
    }
    case 2: {
      qv::PriceFormatTable table;
      qv::ProductList products(table);
      Parse(products, reply);
      for (const qv::ProductInfo& product : products.products()) {
        Check(product.code != qv::kUnlistedProductCode);
        Check(product.balanceValue <= 0x7fffffffu);
        Check(product.balanceDisplay.size() < 128);
        qv::PriceFormat format;
        // atoi gives 0 for a code that is not a number, so such a product is looked up under 0.
        if (table.Find(std::atoi(product.code.c_str()), format)) {
          Check(qv::FormatRate(format, 12, 0.5).size() < 128);
        }
      }
      qv::AutoProductCode(products);
      qv::MonthlyProductCode(products);
      qv::ProductCodeByName(products, reply.substr(0, 16));
      break;
    }
    case 3: {
      qv::CarrierList carriers;
      Parse(carriers, reply);
      carriers.CurrentCarrier();
      break;
    }
    default: {
      qv::HostList hosts;
      Parse(hosts, reply);
      std::string name;
      // The input's length serves as the index, so it can lie far beyond the list.
      hosts.HostName(static_cast<long>(size), name);
      hosts.Select(reply.substr(0, 32));
      hosts.MoveToNext(name);
      break;
    }
  }
  // Runs after every record. The guard is needed because substr(1, 12) throws on an empty string;
  // with one byte it gives an empty second argument.
  if (!reply.empty()) qv::IsMonthlyArea(reply.substr(0, 1), reply.substr(1, 12));
  return 0;
}
