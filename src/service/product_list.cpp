// product_list.cpp  a known product code keeps its own format; the reply's is used only to
// learn a code the table does not hold.
#include "service/product_list.h"

#include "service/reply_numbers.h"

namespace qv {

// Call before parsing another reply: OnEndElement appends, so the old products would otherwise
// stay in the list.
void ProductList::Empty() {
  products_.clear();
  working_ = Working{};
}

void ProductList::OnElement(const std::string& name, const std::string& text,
                            const std::string&) {
  // Fields gather in working_ until the product element ends; other element names are ignored.
  if (name == "id") working_.code = text;
  else if (name == "name") working_.name = text;
  else if (name == "cc") working_.currency = text;
  else if (name == "qv1") working_.balanceFormat = text;
  else if (name == "qv2") working_.rateFormat = text;
  else if (name == "ratio") working_.divisor = static_cast<std::uint32_t>(ReadReplyNumber(text));
  else if (name == "balance") working_.balance = text;
  else if (name == "status") working_.status = text;
}

void ProductList::OnEndElement(const std::string& name) {
  if (name != "product") return;
  PriceFormat learned{ReadReplyNumber(working_.code), working_.name, working_.currency,
                      working_.balanceFormat, working_.rateFormat, working_.divisor};
  // For a known code the table's row comes back, so the reply's own name and formats have no
  // effect. Code 100002 thus keeps the name IsMonthlyProduct looks for.
  PriceFormat format = formats_.AddIfMissing(learned);
  ProductInfo product;
  product.code = working_.code;
  product.status = working_.status;
  product.balanceValue = BalanceValue(working_.balance);
  product.balanceDisplay = FormatBalance(format, product.balanceValue);
  product.name = format.name;
  // The unlisted product is dropped only here, after its format was learned.
  if (product.code != kUnlistedProductCode) products_.push_back(product);
  // Without this reset, an element missing from the next product would take this one's value.
  working_ = Working{};
}

}  // namespace qv
