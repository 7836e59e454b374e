// product_choice.cpp  the product rules, over the listed products in order.
#include "service/product_choice.h"

#include <optional>

#include "base/string_table.h"
#include "base/trace_log.h"
#include "service/reply_numbers.h"

namespace qv {
namespace {

constexpr std::int32_t kMonthlyCode = 100002;
constexpr std::int32_t kOnHoldStatus = 73;
constexpr int kProgramNameString = 3;
constexpr int kOutOfAreaString = 170;

// Country code 1 areas outside the United States and Canada.
const char* const kExcludedAreas[] = {"671", "670", "787", "939", "340", "264", "268", "242",
                                      "246", "441", "284", "345", "767", "809", "473", "876",
                                      "664", "869", "758", "784", "868", "649"};

// State of the last CompleteProductList, shared by the whole process. Both stay unset until the
// first product reply, and the two are set together.
std::optional<int> g_previousCount;
std::optional<int> g_previousMethod;

// The whole text must equal an entry, so a number too short to hold a three-digit area code is not
// excluded.
bool IsExcludedArea(const std::string& area) {
  for (const char* excluded : kExcludedAreas) {
    if (area == excluded) return true;
  }
  return false;
}

// A code text that does not begin with a number reads as 0, the value the functions below also
// return for "no product".
std::int32_t CodeOf(const ProductInfo& product) { return ReadReplyNumber(product.code); }

}  // namespace

void ResetProductCountForTesting() {
  g_previousCount.reset();
  g_previousMethod.reset();
}

bool IsMonthlyProduct(const ProductInfo& product) { return product.name == kMonthlyKind; }

void UseNamedProduct(const Profile& profile, int productCount) {
  profile.SetSelectProductMethod(kUseNamedProduct);
  profile.SetProductCount(productCount);
}

void CompleteProductList(const ProductList& list, const Profile& profile) {
  int count = static_cast<int>(list.size());
  // "PRODUCT COUNT" from the Profile matters only for the first completion of the process; after
  // that the count of the last reply decides.
  int previous = g_previousCount ? *g_previousCount : profile.GetProductCount();
  int method = profile.GetSelectProductMethod();
  // The named product was chosen since the last reply (the Dialing page): that choice was
  // made over the products of then, so only products gained after it reset it.
  if (method == kUseNamedProduct && g_previousMethod && *g_previousMethod != kUseNamedProduct) {
    profile.SetProductCount(previous);
  }
  if (method == kUseNamedProduct) {
    // A gained product reopens the choice: with 1 product before and 2 now, the method goes back
    // to automatic and 2 is stored. With an equal or smaller count the named method stays and only
    // the name is checked.
    if (count > previous) {
      profile.SetSelectProductMethod(kChooseAutomatically);
      profile.SetProductCount(count);
    } else {
      std::string name;
      profile.GetProductName(name);
      bool listed = false;
      for (const ProductInfo& product : list.products()) listed = listed || product.name == name;
      // A name that is empty or no longer listed falls back to the first product. The count test
      // is needed because At(0) is null for an empty list.
      if ((name.empty() || !listed) && count > 0) profile.SetProductName(list.At(0)->name);
    }
  } else if (count == 1) {
    // With a single product there is nothing to choose or ask, so methods 0 and 2 both become the
    // named one. A name already set is kept here even if it is not listed; the next reply takes
    // the branch above and replaces it.
    UseNamedProduct(profile, count);
    std::string name;
    profile.GetProductName(name);
    if (name.empty()) profile.SetProductName(list.At(0)->name);
  }
  g_previousCount = count;
  // Read again because the branches above may have changed the method. Otherwise the next reply
  // would take this function's own switch for a choice made in between.
  g_previousMethod = profile.GetSelectProductMethod();
}

std::int32_t LastNonMonthlyProductCode(const ProductList& list) {
  std::int32_t code = 0;
  for (const ProductInfo& product : list.products()) {
    if (!IsMonthlyProduct(product)) code = CodeOf(product);
  }
  return code;
}

std::int32_t AutoProductCode(const ProductList& list) {
  std::int32_t candidate = 0;
  for (const ProductInfo& product : list.products()) {
    if (IsMonthlyProduct(product)) {
      // The first usable monthly product wins wherever it stands in the list, even after other
      // products. If the only monthly one has status 73 and 100005 is listed too, the result is
      // 100005.
      if (ReadReplyNumber(product.status) != kOnHoldStatus && product.balanceValue > 0) {
        return CodeOf(product);
      }
    } else {
      candidate = CodeOf(product);
    }
  }
  return candidate;
}

std::int32_t MonthlyProductCode(const ProductList& list) {
  for (const ProductInfo& product : list.products()) {
    if (IsMonthlyProduct(product)) return CodeOf(product);
  }
  return 0;
}

std::int32_t ProductCodeByName(const ProductList& list, const std::string& name) {
  for (const ProductInfo& product : list.products()) {
    if (product.name == name) return CodeOf(product);
  }
  return list.size() ? CodeOf(list.products().back()) : 0;
}

bool IsMonthlyArea(const std::string& countryCode, const std::string& number, bool answer) {
  if (countryCode.empty()) {
    // Without a country code, only 11 digits beginning with 1 are judged, and the area follows
    // that 1: in a number beginning 1876 the area is 876, which is excluded.
    if (number.size() == 11 && number[0] == '1') return !IsExcludedArea(number.substr(1, 3));
    return answer;
  }
  // Here the number begins with its area code, as the country code is held apart. Only the first
  // character of the country code is compared.
  if (countryCode[0] == '1') return !IsExcludedArea(number.substr(0, 3));
  return answer;
}

bool ChooseProductForCall(const ProductList& list, const Profile& profile,
                          const std::string& countryCode, const std::string& number,
                          MessageBoxes& boxes, std::int32_t& code) {
  const int method = profile.GetSelectProductMethod();
  // The default answer is false, so a number that neither rule can judge counts as outside the
  // area.
  const bool inArea = IsMonthlyArea(countryCode, number);
  if (method != kChooseAutomatically) {
    std::string name;
    profile.GetProductName(name);
    code = ProductCodeByName(list, name);
  } else if (inArea) {
    code = AutoProductCode(list);
  } else {
    // The monthly plan cannot carry a call outside its area, so another product does; the
    // monthly product is taken (and refused below) only when the account has nothing else.
    code = LastNonMonthlyProductCode(list);
    if (code == 0) code = MonthlyProductCode(list);
  }
  // Catches both the named product and the fallback just above. The test is on code 100002, while
  // IsMonthlyProduct goes by the name in the format table.
  if (!inArea && code == kMonthlyCode) {
    code = 0;
    TraceLog(kTraceError, "out of area for monthly product");
    boxes.Show(LoadString(kOutOfAreaString), LoadString(kProgramNameString),
               MessageBoxButtons::Ok, MessageBoxIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace qv
