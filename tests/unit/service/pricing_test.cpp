// Price formats, balances, the product list and the product rules.
#include <gtest/gtest.h>

#include "base/string_table.h"
#include "service/price_format.h"
#include "service/product_choice.h"
#include "service/product_list.h"
#include "service_test_support.h"
#include "skin/xml/xml_parser.h"

namespace qv {
namespace {

using service_testing::Container;
using service_testing::ScriptedMessageBoxes;
using service_testing::TestProfile;
using service_testing::TraceFolder;
using service_testing::XmlReply;

// The tests write product replies as XML, parse them into a ProductList and check what is
// displayed and which product is chosen. Product turns one ProductFields into an element, and
// Parse feeds the reply through XmlParser into the list. The list shares a PriceFormatTable that
// gives known codes their name and format and gains a row for an unknown code. CompleteProductList
// then adjusts the choice stored in the Profile, while ChooseProductForCall picks a code for one
// number.
struct ProductFields {
  // Tests fill these by position, so the order matters: the seventh value is the balance, and
  // leaving out an eighth keeps status "1".
  std::string id, name, cc, qv1, qv2, ratio, balance, status = "1";
};

// Empty optional fields are left out of the XML altogether, so an empty ratio tests a missing
// element, not an empty one. The id, balance and status are written in any case.
std::string Product(const ProductFields& p) {
  std::vector<std::pair<std::string, std::string>> leaves{{"id", p.id}};
  if (!p.name.empty()) leaves.emplace_back("name", p.name);
  if (!p.cc.empty()) leaves.emplace_back("cc", p.cc);
  if (!p.qv1.empty()) leaves.emplace_back("qv1", p.qv1);
  if (!p.qv2.empty()) leaves.emplace_back("qv2", p.qv2);
  if (!p.ratio.empty()) leaves.emplace_back("ratio", p.ratio);
  leaves.emplace_back("balance", p.balance);
  leaves.emplace_back("status", p.status);
  return Container("product", leaves);
}

// The list is emptied first and so holds the last reply only. The format table is not reset, and
// rows added by an earlier reply remain in it.
void Parse(ProductList& list, const std::string& reply) {
  list.Empty();
  XmlParser parser(list);
  ASSERT_TRUE(parser.Parse(reply.data(), static_cast<std::ptrdiff_t>(reply.size())));
}

TEST(PriceFormatTest, TableStartsWithTheSixBuiltInRows) {
  PriceFormatTable table;
  ASSERT_EQ(table.size(), 6u);
  struct Row {
    std::int32_t code;
    const char *name, *unit, *balance, *rate;
    std::uint32_t divisor;
  };
  const Row rows[] = {
      {100002, "QuorvinMonthly", "mins", "%d mins", "", 1},
      {100005, "QuorvinPrepaid", "$", "$%0.2f", "%d mins ($%0.3f/min)", 10000},
      {201001, "QuorvinPrepaid", "Rs.", "Rs. %0.1f", "%d mins (Rs. %.1f/min)", 100},
      {202001, "100005", "Rs.", "Rs. %0.1f", "%d mins (Rs. %.1f/min)", 100},
      {203001, "DAQUORVIN", "Rs.", "Rs. %0.1f", "%d mins (Rs. %.1f/min)", 100},
      {204001, "QuorvinVietnam", "$", "$%0.2f", "%d mins ($%.3f/min)", 10000}};
  for (const Row& row : rows) {
    PriceFormat format;
    ASSERT_TRUE(table.Find(row.code, format)) << row.code;
    EXPECT_EQ(format.name, row.name);
    EXPECT_EQ(format.unit, row.unit);
    EXPECT_EQ(format.balanceFormat, row.balance);
    EXPECT_EQ(format.rateFormat, row.rate);
    EXPECT_EQ(format.divisor, row.divisor);
  }
}

// A balance is read without its sign and divided by the format's divisor: "-120000" becomes
// 120000, and with divisor 10000 it shows as "$12.00". Text that is no number counts as 0.
TEST(PriceFormatTest, BalanceDisplayByFormat) {
  PriceFormatTable table;
  struct Case {
    std::int32_t code;
    const char* balanceText;
    std::uint32_t value;
    const char* display;
  };
  const Case cases[] = {{100005, "2500", 2500, "$0.25"},     {100005, "-120000", 120000, "$12.00"},
                        {100005, "-2500", 2500, "$0.25"},    {100002, "45", 45, "45 mins"},
                        {201001, "25050", 25050, "Rs. 250.5"}, {204001, "0", 0, "$0.00"},
                        {100002, "junk", 0, "0 mins"}};
  for (const Case& c : cases) {
    PriceFormat format;
    ASSERT_TRUE(table.Find(c.code, format));
    std::uint32_t value = BalanceValue(c.balanceText);
    EXPECT_EQ(value, c.value) << c.balanceText;
    EXPECT_EQ(FormatBalance(format, value), c.display) << c.code << " " << c.balanceText;
  }
}

// A format is used only if it has exactly one conversion of the right kind: a whole number for
// divisor 1, a decimal one for a larger divisor. Otherwise the plain value is shown, so 150 with
// "%d mins" and divisor 100 gives "1.50". This matters because the text comes from a reply and is
// used for printf-style formatting, where a wrong conversion would read arguments that are not
// there.
TEST(PriceFormatTest, FormatsFromAReplyAreCheckedBeforeUse) {
  struct Case {
    const char* format;
    std::uint32_t divisor;
    const char* display;
  };
  const Case cases[] = {{"EUR %0.2f", 100, "EUR 1.50"}, {"%d mins", 1, "150 mins"},
                        {"%s", 100, "1.50"},            {"%n%d", 1, "150"},
                        {"%d mins", 100, "1.50"},        {"%0.2f", 1, "150"},
                        {"%d %d", 1, "150"},             {"%*d", 1, "150"},
                        {"%ld", 1, "150"},               {"100%% %d", 1, "100% 150"},
                        {"%0.2f", 0, "150"},
                        // Fields of two digits at most: a huge width is refused, not padded.
                        {"%8d", 1, "     150"},          {"%020000000d", 1, "150"},
                        {"%.12f", 100, "1.500000000000"},
                        {"%0.200f", 100, "1.50"}};
  for (const Case& c : cases) {
    PriceFormat format{999, "X", "", c.format, "", c.divisor};
    EXPECT_EQ(FormatBalance(format, 150), c.display) << c.format << " / " << c.divisor;
  }
  PriceFormat rate{999, "X", "", "", "%d mins ($%0.3f/min)", 100};
  // The rate is printed as passed, 0.02 as 0.020; the divisor of 100 is not applied to it.
  EXPECT_EQ(FormatRate(rate, 12, 0.02), "12 mins ($0.020/min)");
  rate.rateFormat = "%s %s";
  // An unusable rate format falls back to a fixed text without a currency sign.
  EXPECT_EQ(FormatRate(rate, 12, 0.02), "12 mins (0.020/min)");
}

class ProductListTest : public ::testing::Test {
 protected:
  // The table is declared before the list because the list is built with it and adds rows to it.
  PriceFormatTable table;
  ProductList list{table};
};

// Code 100015 is dropped from the list. For the known code 100005 the name, unit, format and ratio
// of the reply are ignored: with the reply's "%d" and ratio 1 the display would not be "$12.00".
TEST_F(ProductListTest, KnownCodesKeepTheirFormatAndTheBookkeepingProductIsNotListed) {
  Parse(list, XmlReply(Product({"100015", "QuorvinInternal", "", "", "", "", "1"}) +
                       Product({"100005", "Other", "EUR", "%d", "", "1", "-120000", "2"})));
  ASSERT_EQ(list.size(), 1u);
  const ProductInfo& product = *list.At(0);
  EXPECT_EQ(product.code, "100005");
  EXPECT_EQ(product.name, "QuorvinPrepaid");
  EXPECT_EQ(product.balanceDisplay, "$12.00");
  EXPECT_EQ(product.balanceValue, 120000u);
  EXPECT_EQ(product.status, "2");
  PriceFormat known;
  ASSERT_TRUE(table.Find(100005, known));
  EXPECT_EQ(known.name, "QuorvinPrepaid");
  EXPECT_EQ(list.At(1), nullptr);
}

// The first reply that brings an unknown code fixes its row. The second reply has another name,
// format and ratio, but the table stays at seven rows and the display at "75 mins".
TEST_F(ProductListTest, UnknownCodeAddsARowThatLaterRepliesNeverChange) {
  Parse(list, XmlReply(Product({"305001", "QuorvinMinutes", "min", "%d mins", "", "", "75"})));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.At(0)->balanceDisplay, "75 mins");  // no ratio: divisor 1
  EXPECT_EQ(list.At(0)->name, "QuorvinMinutes");
  EXPECT_EQ(table.size(), 7u);

  Parse(list, XmlReply(Product({"305001", "Renamed", "EUR", "EUR %0.2f", "", "100", "75"})));
  EXPECT_EQ(list.At(0)->balanceDisplay, "75 mins");
  EXPECT_EQ(list.At(0)->name, "QuorvinMinutes");
  EXPECT_EQ(table.size(), 7u);

  // Rebuilding drops the added row and leaves the built-in six.
  table.Rebuild();
  EXPECT_EQ(table.size(), 6u);
}

// The second product has no ratio and must get divisor 1. If it kept the 100 of the product before
// it, "%d" would not fit and 2.50 would be shown.
TEST_F(ProductListTest, RatioOfOneProductDoesNotLeakIntoTheNext) {
  Parse(list, XmlReply(Product({"401001", "A", "", "%0.2f", "", "100", "250"}) +
                       Product({"401002", "B", "", "%d", "", "", "250"})));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.At(0)->balanceDisplay, "2.50");
  EXPECT_EQ(list.At(1)->balanceDisplay, "250");
}

// The product choice kept in the Profile.
class ProductCompletionTest : public ::testing::Test {
 protected:
  // The count of the last completion outlives a fixture, so it is reset before and after each
  // test; otherwise the result would depend on the order of the tests.
  void SetUp() override { ResetProductCountForTesting(); }
  void TearDown() override { ResetProductCountForTesting(); }

  // Runs a whole product reply: build the XML, parse it into the list, then let the completion
  // adjust the profile.
  void Complete(const std::vector<ProductFields>& products) {
    std::string inner;
    for (const ProductFields& p : products) inner += Product(p);
    Parse(list, XmlReply(inner));
    CompleteProductList(list, profile);
  }
  std::string Name() {
    std::string name;
    profile.GetProductName(name);
    return name;
  }

  TestProfile settings;
  const Profile& profile = settings.profile;
  PriceFormatTable table;
  ProductList list{table};
  // Only code and balance are given here, since the names the tests expect come from the built-in
  // rows.
  const ProductFields monthly{"100002", "", "", "", "", "", "450"};
  const ProductFields prepaid{"100005", "", "", "", "", "", "120000"};
  const ProductFields rupees{"201001", "", "", "", "", "", "100"};
  const ProductFields vietnam{"204001", "", "", "", "", "", "100"};
};

// The stored name is not in the list, so the first product's name replaces it while the method
// stays on the named product.
TEST_F(ProductCompletionTest, NamedProductTheAccountNoLongerHasBecomesTheFirst) {
  profile.SetSelectProductMethod(kUseNamedProduct);
  profile.SetProductName("DAQUORVIN");
  Complete({vietnam});
  EXPECT_EQ(Name(), "QuorvinVietnam");
  EXPECT_EQ(profile.GetSelectProductMethod(), kUseNamedProduct);
}

TEST_F(ProductCompletionTest, NamedProductStaysWhenListed) {
  profile.SetSelectProductMethod(kUseNamedProduct);
  profile.SetProductName("QuorvinPrepaid");
  // The stored count equals the number of products in the reply, so the rule for gained products
  // does not apply here.
  profile.SetProductCount(2);
  Complete({monthly, prepaid});
  EXPECT_EQ(Name(), "QuorvinPrepaid");
}

// Three products against a stored count of two means that the account gained one. The method goes
// back to automatic and the new count is stored, but the product name is left as it was.
TEST_F(ProductCompletionTest, GainedProductsSwitchToAutomatic) {
  profile.SetSelectProductMethod(kUseNamedProduct);
  profile.SetProductCount(2);
  profile.SetProductName("QuorvinMonthly");
  Complete({monthly, prepaid, vietnam});
  EXPECT_EQ(profile.GetSelectProductMethod(), kChooseAutomatically);
  EXPECT_EQ(profile.GetProductCount(), 3);
  EXPECT_EQ(Name(), "QuorvinMonthly");
}

// The first completion compares with the count in the profile, here 5, and later ones with the
// count of the completion before. That is why 3 products are a gain in the second call, although 3
// is less than 5.
TEST_F(ProductCompletionTest, PreviousCountIsTheLastCompletionsAfterTheFirst) {
  profile.SetSelectProductMethod(kUseNamedProduct);
  profile.SetProductCount(5);
  Complete({monthly, prepaid});  // 2 <= 5: nothing gained
  EXPECT_EQ(profile.GetSelectProductMethod(), kUseNamedProduct);
  Complete({monthly, prepaid, vietnam});  // 3 > 2
  EXPECT_EQ(profile.GetSelectProductMethod(), kChooseAutomatically);
  EXPECT_EQ(profile.GetProductCount(), 3);
}

// With a single product there is nothing to choose, so both other methods turn into the named one
// and an empty name is filled in.
TEST_F(ProductCompletionTest, SingleProductBecomesTheNamedChoice) {
  for (int method : {kChooseAutomatically, kAskEachCall}) {
    SCOPED_TRACE(method);
    ResetProductCountForTesting();
    profile.SetSelectProductMethod(method);
    profile.SetProductName("");
    Complete({prepaid});
    EXPECT_EQ(profile.GetSelectProductMethod(), kUseNamedProduct);
    EXPECT_EQ(Name(), "QuorvinPrepaid");
  }
  ResetProductCountForTesting();
  profile.SetSelectProductMethod(kChooseAutomatically);
  // A name that is already stored is kept, even though no product in the list has it.
  profile.SetProductName("Kept");
  Complete({prepaid});
  EXPECT_EQ(Name(), "Kept");
}

TEST_F(ProductCompletionTest, TheNamedChoiceKeepsTheProductCountItWasMadeWith) {
  // Chosen by the program: one product, whatever count an earlier account left behind.
  profile.SetProductCount(5);
  Complete({prepaid});
  EXPECT_EQ(profile.GetSelectProductMethod(), kUseNamedProduct);
  EXPECT_EQ(profile.GetProductCount(), 1);

  // Chosen by the user between two replies (the Dialing page): the next run keeps it.
  ResetProductCountForTesting();
  profile.SetSelectProductMethod(kChooseAutomatically);
  profile.SetProductCount(1);
  // Two products are now remembered for this run, while the user's choice is still to come.
  Complete({monthly, prepaid});
  profile.SetSelectProductMethod(kUseNamedProduct);
  profile.SetProductName("QuorvinPrepaid");
  Complete({monthly, prepaid});
  // The count has to be brought up from 1 to 2 along with the choice. The next run starts from the
  // stored count, and with 1 left there the two products would look like a gain and switch the
  // choice back to automatic.
  EXPECT_EQ(profile.GetProductCount(), 2);
  ResetProductCountForTesting();  // the next run
  Complete({monthly, prepaid});
  EXPECT_EQ(profile.GetSelectProductMethod(), kUseNamedProduct);
  EXPECT_EQ(Name(), "QuorvinPrepaid");

  // The helper stores the method and the count together, so that the two cannot disagree.
  UseNamedProduct(profile, 3);
  EXPECT_EQ(profile.GetSelectProductMethod(), kUseNamedProduct);
  EXPECT_EQ(profile.GetProductCount(), 3);
}

// With two products the ask-each-call method is left alone, and no name is filled in.
TEST_F(ProductCompletionTest, SeveralProductsLeaveAutomaticAlone) {
  profile.SetSelectProductMethod(kAskEachCall);
  Complete({monthly, prepaid});
  EXPECT_EQ(profile.GetSelectProductMethod(), kAskEachCall);
  EXPECT_EQ(Name(), "");
}

// The product codes chosen over a list, in order.
class ProductRulesTest : public ::testing::Test {
 protected:
  void Use(const std::vector<ProductFields>& products) {
    std::string inner;
    for (const ProductFields& p : products) inner += Product(p);
    Parse(list, XmlReply(inner));
  }
  PriceFormatTable table;
  ProductList list{table};
};

// The monthly product wins wherever it stands in the list, provided it has a balance and its
// status is not 73. Otherwise the last prepaid product is taken, as in the fourth row, where
// 204001 beats 100005. With none left the code is 0. The status is read as a number, so " 73x"
// also counts as 73.
TEST_F(ProductRulesTest, AutomaticChoice) {
  struct Case {
    const char* name;
    std::vector<ProductFields> products;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"monthly with minutes", {{"100005", "", "", "", "", "", "5"}, {"100002", "", "", "", "", "", "45"}}, 100002},
      {"monthly on hold", {{"100002", "", "", "", "", "", "45", "73"}, {"100005", "", "", "", "", "", "5"}}, 100005},
      {"monthly empty", {{"100002", "", "", "", "", "", "0"}, {"201001", "", "", "", "", "", "5"}}, 201001},
      {"last prepaid wins", {{"100005", "", "", "", "", "", "5"}, {"204001", "", "", "", "", "", "5"}}, 204001},
      {"only monthly on hold", {{"100002", "", "", "", "", "", "45", "73"}}, 0},
      {"status 73 as text", {{"100002", "", "", "", "", "", "45", " 73x"}}, 0},
      {"empty", {}, 0}};
  for (const Case& c : cases) {
    Use(c.products);
    EXPECT_EQ(AutoProductCode(list), c.expected) << c.name;
  }
}

TEST_F(ProductRulesTest, MonthlyAndByName) {
  Use({{"100005", "", "", "", "", "", "5"}, {"100002", "", "", "", "", "", "0"},
       {"204001", "", "", "", "", "", "5"}});
  // This lookup ignores the balance: the monthly product is found with 0 minutes, where the
  // automatic choice would pass over it.
  EXPECT_EQ(MonthlyProductCode(list), 100002);
  EXPECT_EQ(ProductCodeByName(list, "QuorvinPrepaid"), 100005);
  EXPECT_EQ(ProductCodeByName(list, "QuorvinMonthly"), 100002);
  // A name that matches nothing, in case or otherwise, gives the code of the last product in this
  // list, not 0. Only an empty list gives 0.
  EXPECT_EQ(ProductCodeByName(list, "quorvinmonthly"), 204001);  // exact names only
  EXPECT_EQ(ProductCodeByName(list, ""), 204001);
  Use({{"100005", "", "", "", "", "", "5"}});
  EXPECT_EQ(MonthlyProductCode(list), 0);
  Use({});
  EXPECT_EQ(ProductCodeByName(list, "QuorvinPrepaid"), 0);
}

// A number passes if it belongs to country code 1 and its area code is not excluded: 1 415 passes,
// 1 809 does not. Without a separate country code the leading 1 has to be in the number, which
// then has 11 digits. The start flag also lets other numbers through, such as 44, but it does not
// lift the exclusion, as 876 shows.
TEST(MonthlyAreaTest, CountryCodeOneOutsideTheExcludedAreas) {
  struct Case {
    const char* country;
    const char* number;
    bool start;
    bool expected;
  };
  const Case cases[] = {
      {"", "14155550100", false, true},   {"", "18095550100", false, false},
      {"", "16495550100", false, false},  {"", "16715550100", false, false},
      {"", "4155550100", false, false},   {"", "4155550100", true, true},
      {"", "24155550100", true, true},    {"1", "4155550100", false, true},
      {"1", "8765550100", true, false},   {"1", "939", false, false},
      {"1", "", false, true},             {"44", "2071234567", false, false},
      {"44", "2071234567", true, true},   {"", "141555501001", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsMonthlyArea(c.country, c.number, c.start), c.expected)
        << "'" << c.country << "' " << c.number;
  }
}

class CallProductTest : public ProductRulesTest {
 protected:
  TraceFolder trace;
  TestProfile settings;
  const Profile& profile = settings.profile;
  ScriptedMessageBoxes boxes;
  // Starts at a value the tests do not expect, so a 0 afterwards was really written by the call.
  std::int32_t code = -1;
};

// The only product is monthly and the number lies in an excluded area, so no other product can
// take the call. The call is refused with code 0, one trace line and one warning box.
TEST_F(CallProductTest, OutsideTheAreaAMonthlyOnlyAccountIsRefused) {
  Use({{"100002", "", "", "", "", "", "45"}});
  profile.SetSelectProductMethod(kChooseAutomatically);
  EXPECT_FALSE(ChooseProductForCall(list, profile, "", "18095550100", boxes, code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(trace.Count("out of area for monthly product"), 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Invalid number : Please make sure our monthly product is for US and Canada only.");
  EXPECT_EQ(boxes.shown[0].caption, "QuorvinKestivane");
  EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::Warning);
}

// Outside the area the automatic method moves on to the prepaid product, but a monthly product
// chosen by name is refused even though the prepaid one is in the list. A prepaid product chosen
// by name is used in any area.
TEST_F(CallProductTest, ChoiceByMethodAndArea) {
  Use({{"100002", "", "", "", "", "", "45"}, {"100005", "", "", "", "", "", "5"}});
  struct Case {
    int method;
    const char* productName;
    const char* country;
    const char* number;
    bool placed;
    std::int32_t code;
  };
  const Case cases[] = {
      {kChooseAutomatically, "", "", "14155550100", true, 100002},
      {kUseNamedProduct, "QuorvinPrepaid", "", "14155550100", true, 100005},
      {kUseNamedProduct, "QuorvinPrepaid", "", "18095550100", true, 100005},
      {kUseNamedProduct, "QuorvinMonthly", "1", "8095550100", false, 0},
      {kChooseAutomatically, "", "44", "2071234567", true, 100005},
      {kChooseAutomatically, "", "", "18095550100", true, 100005},
      {kUseNamedProduct, "QuorvinMonthly", "44", "2071234567", false, 0},
      {kUseNamedProduct, "QuorvinMonthly", "1", "4155550100", true, 100002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " " << c.productName << " " << c.number);
    profile.SetSelectProductMethod(c.method);
    profile.SetProductName(c.productName);
    boxes.shown.clear();
    EXPECT_EQ(ChooseProductForCall(list, profile, c.country, c.number, boxes, code), c.placed);
    EXPECT_EQ(code, c.code);
    // A refused call shows exactly one box and a placed one shows none, which is why the boxes are
    // cleared for each row.
    EXPECT_EQ(boxes.shown.size(), c.placed ? 0u : 1u);
  }
}

// Of the two products that are not monthly the later one is taken, so 204001 is used and not
// 100005. With an empty list the call is still placed and no warning is shown, unlike for an
// account that has only the monthly product.
TEST_F(CallProductTest, OutsideTheAreaAutomaticTakesTheLastOtherProduct) {
  Use({{"100005", "", "", "", "", "", "5"}, {"100002", "", "", "", "", "", "45"},
       {"204001", "", "", "", "", "", "5"}});
  EXPECT_EQ(LastNonMonthlyProductCode(list), 204001);
  profile.SetSelectProductMethod(kChooseAutomatically);
  EXPECT_TRUE(ChooseProductForCall(list, profile, "44", "2071234567", boxes, code));
  EXPECT_EQ(code, 204001);
  Use({});
  EXPECT_TRUE(ChooseProductForCall(list, profile, "44", "2071234567", boxes, code));
  EXPECT_EQ(code, 0);  // no product at all: the service chooses
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace qv
