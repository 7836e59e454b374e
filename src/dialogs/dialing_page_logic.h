// dialing_page_logic.h  the Dialing page without its widgets: what each control holds,
// the product-choice rules, and the order the page writes in.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

class Profile;
class RedialList;

// "Make 0/1/2 attempts to redial ..."
inline constexpr int kDialRetryChoices = 3;

// "SELECT PRODUCT METHOD"
enum ProductMethod : int { kAutoProduct = 0, kSelectedProduct = 1, kAskProduct = 2 };

struct DialingPageValues {
  std::vector<std::string> redialRows;  // display forms, newest first
  int redialCount = 10;                 // "Max Redial Size"
  bool clearRedial = false;
  int dialRetry = 0;                    // -1 when the stored value is none of the choices
  bool guest = false;                   // the product choice is neither offered nor written
  int productMethod = kAutoProduct;
  std::vector<std::string> products;    // the account's product names, in its order
  int productIndex = -1;                // the chosen product's row, -1 for none
  bool onlyOneProduct = false;          // only "Use selected product..." can be chosen
};

// The whole product group, and the two radios a single product rules out.
inline bool ProductChoiceEnabled(const DialingPageValues& v) { return !v.guest; }
inline bool OtherMethodsEnabled(const DialingPageValues& v) {
  return !v.guest && !v.onlyOneProduct;
}
inline bool ProductListEnabled(const DialingPageValues& v) {
  return !v.guest && v.productMethod == kSelectedProduct;
}

// Activation: the redial list newest first, the sizes and choices from the Profile.
// With exactly one product "Use selected product..." is forced; without a stored
// "PRODUCT NAME" the last product is chosen.
DialingPageValues LoadDialingPage(const Profile& profile, const RedialList& redialList,
                                  const std::vector<std::string>& productNames, bool guest);

// "Delete": drops the given rows from the page only; the redial list follows on apply.
void DeleteRedialRows(DialingPageValues& values, std::vector<int> rows);

// Apply, in order: "REDIAL COUNT", "CLEAR REDIAL", "DIALRETRY" (and the window's
// remaining redials), the redial list cut to the rows still shown and to the size, saved;
// then, outside guest mode, "SELECT PRODUCT METHOD" and "PRODUCT NAME". A size outside
// 0..20 writes nothing and returns the message to show; empty when written.
std::string StoreDialingPage(const DialingPageValues& values, const Profile& profile,
                             RedialList& redialList,
                             const std::function<void(int)>& setRemainingRedials);

}  // namespace qv
