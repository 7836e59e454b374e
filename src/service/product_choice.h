// product_choice.h  which product a call is charged to, and the choice kept in the Profile.
#pragma once

#include <cstdint>
#include <string>

#include "platform/message_box.h"
#include "service/product_list.h"
#include "settings/profile.h"

namespace qv {

// Values of "SELECT PRODUCT METHOD".
enum ProductMethod : int { kChooseAutomatically = 0, kUseNamedProduct = 1, kAskEachCall = 2 };

// After every product reply: keeps "SELECT PRODUCT METHOD", "PRODUCT NAME" and
// "PRODUCT COUNT" in step with the account's products.
void CompleteProductList(const ProductList& list, const Profile& profile);
// Makes the named product the method and keeps the account's product count with it, so
// that only products gained later switch the choice back to automatic.
void UseNamedProduct(const Profile& profile, int productCount);
// For tests: the next completion starts again from "PRODUCT COUNT".
void ResetProductCountForTesting();

bool IsMonthlyProduct(const ProductInfo& product);

// The monthly product with minutes left that is not on hold (status 73), else the last
// product that is not monthly; 0 for none.
std::int32_t AutoProductCode(const ProductList& list);
// The last product that is not monthly (AutoProductCode's fallback), or 0.
std::int32_t LastNonMonthlyProductCode(const ProductList& list);
// The first monthly product's code, or 0.
std::int32_t MonthlyProductCode(const ProductList& list);
// The first product named `name`, else the last product; 0 for an empty list.
std::int32_t ProductCodeByName(const ProductList& list, const std::string& name);

// Whether the number lies in the monthly plan's area (country code 1 outside the 22
// excluded area codes). `answer` is returned unchanged when neither rule applies.
bool IsMonthlyArea(const std::string& countryCode, const std::string& number,
                   bool answer = false);

// The product for a call when nothing is asked (method not 2): method 0 takes
// AutoProductCode in the monthly area and the last other product outside it; method 1 the
// named product. Returns false when the call is refused because the monthly product would
// carry a number outside its area (it is named, or the account has nothing else), with a
// trace line and a warning; `code` is then 0. Otherwise `code` is the product (0 lets the
// service choose).
bool ChooseProductForCall(const ProductList& list, const Profile& profile,
                          const std::string& countryCode, const std::string& number,
                          MessageBoxes& boxes, std::int32_t& code);

}  // namespace qv
