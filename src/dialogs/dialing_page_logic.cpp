// dialing_page_logic.cpp
#include "dialogs/dialing_page_logic.h"

#include <algorithm>

#include "calling/redial_list.h"
#include "dialogs/page_range_check.h"
#include "settings/profile.h"

namespace qv {

// Fills the Dialing page's values from the Profile and the redial list, and writes them back.
// DeleteRedialRows changes only the page's copy, and StoreDialingPage checks the size before its
// first write, so a refused size leaves everything as it was. The guest flag set on loading
// decides again on storing whether the product choice is written.
DialingPageValues LoadDialingPage(const Profile& profile, const RedialList& redialList,
                                  const std::vector<std::string>& productNames, bool guest) {
  DialingPageValues v;
  // Inserting at the front reverses the order: entries A, B, C become rows C, B, A.
  for (const DialNumber& entry : redialList.Entries())
    v.redialRows.insert(v.redialRows.begin(), entry.FullNumber());
  v.redialCount = profile.GetRedialCount();
  v.clearRedial = profile.GetClearRedial() != 0;
  const int retry = profile.GetDialRetry();
  v.dialRetry = retry >= 0 && retry < kDialRetryChoices ? retry : -1;
  v.guest = guest;
  // Shown (disabled) in guest mode too, so the stored choice is what the user sees.
  const int method = profile.GetSelectProductMethod();
  v.productMethod = method >= kAutoProduct && method <= kAskProduct ? method : kAutoProduct;
  if (guest) return v;

  std::string stored;
  profile.GetProductName(stored, 260);
  if (productNames.size() == 1) {
    v.productMethod = kSelectedProduct;
    v.onlyOneProduct = true;
  }
  v.products = productNames;
  // For an empty product list this gives 0 - 1 = -1, the value for no choice.
  if (stored.empty()) {
    v.productIndex = static_cast<int>(v.products.size()) - 1;
  } else {
    const auto found = std::find(v.products.begin(), v.products.end(), stored);
    v.productIndex = found == v.products.end() ? -1 : static_cast<int>(found - v.products.begin());
  }
  return v;
}

void DeleteRedialRows(DialingPageValues& values, std::vector<int> rows) {
  // Erasing from the highest row down keeps the lower indexes valid, and a row given twice must go
  // only once. Rows 2, 0, 2 of A, B, C, D become 0, 2 and leave B, D.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 0 && *it < static_cast<int>(values.redialRows.size()))
      values.redialRows.erase(values.redialRows.begin() + *it);
}

std::string StoreDialingPage(const DialingPageValues& values, const Profile& profile,
                             RedialList& redialList,
                             const std::function<void(int)>& setRemainingRedials) {
  std::string message = RangeCheckMessage(values.redialCount, 0, kMaxRedialCount);
  if (!message.empty()) return message;

  profile.SetRedialCount(values.redialCount);
  profile.SetClearRedial(values.clearRedial ? 1 : 0);
  // -1 means that no valid choice was made, so the stored value stays.
  if (values.dialRetry >= 0) {
    profile.SetDialRetry(values.dialRetry);
    if (setRemainingRedials) setRemainingRedials(values.dialRetry);
  }
  redialList.ApplyShownRows(values.redialRows);

  if (!values.guest) {
    profile.SetSelectProductMethod(values.productMethod);
    // Likewise, a stored product that is missing from the list keeps its name in the Profile
    // unless another is chosen.
    if (values.productIndex >= 0 && values.productIndex < static_cast<int>(values.products.size()))
      profile.SetProductName(values.products[values.productIndex]);
  }
  return {};
}

}  // namespace qv
