// product_list.h  the product reply: the account's products with their balances.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "service/price_format.h"
#include "skin/xml/xml_parser.h"

namespace qv {

struct ProductInfo {
  std::string code;    // the decimal code of its price format
  std::string status;
  std::string balanceDisplay;
  std::uint32_t balanceValue = 0;
  std::string name;    // the price format's name
};

// Never listed: the service's own bookkeeping product.
inline constexpr const char* kUnlistedProductCode = "100015";

class ProductList : public XmlHandler {
 public:
  explicit ProductList(PriceFormatTable& formats = PriceFormats()) : formats_(formats) {}

  void OnElement(const std::string& name, const std::string& text,
                 const std::string& attributes) override;
  void OnEndElement(const std::string& name) override;
  void Empty();

  const std::vector<ProductInfo>& products() const { return products_; }
  std::size_t size() const { return products_.size(); }
  const ProductInfo* At(std::size_t index) const {
    return index < products_.size() ? &products_[index] : nullptr;
  }

 private:
  struct Working {
    std::string code, name, currency, balanceFormat, rateFormat, balance, status;
    std::uint32_t divisor = 1;
  };

  PriceFormatTable& formats_;
  std::vector<ProductInfo> products_;
  Working working_;
};

}  // namespace qv
