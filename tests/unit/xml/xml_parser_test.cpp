// xml_parser_test.cpp  the parser's contract, including how unusual input ends a level.
#include "skin/xml/xml_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {
namespace {

// Writes every callback as one line: S(name|attr), E(name), L(name|text|attr).
class RecordingHandler : public XmlHandler {
 public:
  // The bar is written even when there are no attributes, so a plain container reads "S(xml|)" and
  // an empty leaf "L(a||)". Expected lists must keep these bars.
  void OnStartElement(const std::string& name, const std::string& attributes) override {
    events.push_back("S(" + name + "|" + attributes + ")");
  }
  void OnEndElement(const std::string& name) override { events.push_back("E(" + name + ")"); }
  void OnElement(const std::string& name, const std::string& text,
                 const std::string& attributes) override {
    events.push_back("L(" + name + "|" + text + "|" + attributes + ")");
  }
  std::vector<std::string> events;
};

// The result and the events are separate expectations: a root without its closing tag parses as
// true and still reports nothing.
struct ParseCase {
  const char* label;
  std::string text;
  bool result;
  std::vector<std::string> events;
};

// GoogleTest finds this overload through the namespace of ParseCase, so it has to stay in the same
// one. Failures then show the label instead of the raw document, which may hold NUL bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

class XmlParseCases : public testing::TestWithParam<ParseCase> {};

// The whole event list is compared, so a missing, extra or reordered callback fails the case. The
// length comes from the string's size, which lets an embedded NUL reach the parser.
TEST_P(XmlParseCases, ReportsExactlyTheseCallbacks) {
  const ParseCase& c = GetParam();
  RecordingHandler handler;
  XmlParser parser(handler);
  EXPECT_EQ(parser.Parse(c.text.data(), static_cast<std::ptrdiff_t>(c.text.size())), c.result);
  EXPECT_EQ(handler.events, c.events);
}

using namespace std::string_literals;

// Most odd cases follow from two rules: the first matching closing tag closes an element, and
// anything unexpected ends the current level. In same_name_nesting_closes_outer the first </a>
// closes the outer a, the second is then stray and ends the root's level, so b is never reported.
// The documents with a NUL need the s suffix, since a plain literal would be cut at the NUL when
// turned into a string. The literal is split between \0 and 2 because "\02" would be read as one
// octal escape.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlParseCases,
    testing::Values(
        ParseCase{"html_error_page", "<html><body>500</body></html>", false, {}},
        ParseCase{"declaration_skipped",
                  "<?xml version=\"1.0\"?>\n<xml><ver>7</ver></xml>",
                  true,
                  {"S(xml|)", "L(ver|7|)", "E(xml)"}},
        ParseCase{"root_with_attributes_not_found", "<xml v=\"1\"><a>1</a></xml>", false, {}},
        ParseCase{"root_with_blank_not_found", "<xml ><a>1</a></xml>", false, {}},
        ParseCase{"root_without_closing_tag", "<xml><a>1</a>", true, {}},
        ParseCase{"documented_example",
                  "<xml><global><item id=\"1\" action=\"list\"/></global><ver>7</ver></xml>",
                  true,
                  {"S(xml|)", "S(global|)", "L(item||id=\"1\" action=\"list\")", "E(global)",
                   "L(ver|7|)", "E(xml)"}},
        ParseCase{"open_then_close_is_empty_leaf",
                  "<xml><a></a></xml>",
                  true,
                  {"S(xml|)", "L(a||)", "E(xml)"}},
        ParseCase{"text_passed_untrimmed",
                  "<xml><a>\n  5\n</a></xml>",
                  true,
                  {"S(xml|)", "L(a|\n  5\n|)", "E(xml)"}},
        ParseCase{"same_name_nesting_closes_outer",
                  "<xml><a><a>1</a></a><b>2</b></xml>",
                  true,
                  {"S(xml|)", "S(a|)", "E(a)", "E(xml)"}},
        ParseCase{"comment_ends_its_level",
                  "<xml><a>1</a><!-- note --><b>2</b></xml><c>3</c>",
                  true,
                  {"S(xml|)", "L(a|1|)", "E(xml)", "L(c|3|)"}},
        ParseCase{"stray_closing_tag_ends_its_level",
                  "<xml><g><a>1</a></x><b>2</b></g><c>3</c></xml>",
                  true,
                  {"S(xml|)", "S(g|)", "L(a|1|)", "E(g)", "L(c|3|)", "E(xml)"}},
        ParseCase{"cdata_ends_its_level",
                  "<xml><a>1</a><![CDATA[x]]><b>2</b></xml>",
                  true,
                  {"S(xml|)", "L(a|1|)", "E(xml)"}},
        ParseCase{"self_closing_attributes_exclude_slash",
                  "<xml><item id='3' action='x'/></xml>",
                  true,
                  {"S(xml|)", "L(item||id='3' action='x')", "E(xml)"}},
        ParseCase{"blank_before_close_gives_no_attributes",
                  "<xml><a >1</a><b c>2</b><d />3<e f/></xml>",
                  true,
                  {"S(xml|)", "L(a|1|)", "L(b|2|c)", "L(d||)", "L(e||f)", "E(xml)"}},
        ParseCase{"closing_tag_must_match_exactly",
                  "<xml><a>1</a ><b>2</b></xml>",
                  true,
                  {"S(xml|)", "E(xml)"}},
        ParseCase{"tab_belongs_to_name",
                  "<xml><a\tb=\"1\">x</a\tb=\"1\"></xml>",
                  true,
                  {"S(xml|)", "L(a\tb=\"1\"|x|)", "E(xml)"}},
        ParseCase{"empty_name_container_reports_children",
                  "<xml>< x><b>1</b></><>z</><c>2</c></xml>",
                  true,
                  {"S(xml|)", "L(b|1|)", "L(c|2|)", "E(xml)"}},
        ParseCase{"entities_not_decoded",
                  "<xml><a t=\"&quot;\">&amp;&lt;&#65;</a></xml>",
                  true,
                  {"S(xml|)", "L(a|&amp;&lt;&#65;|t=\"&quot;\")", "E(xml)"}},
        ParseCase{"gt_in_attribute_value_ends_tag",
                  "<xml><a t=\"x>y\">1</a></xml>",
                  true,
                  {"S(xml|)", "L(a|y\">1|t=\"x)", "E(xml)"}},
        ParseCase{"lt_in_leaf_makes_container",
                  "<xml><a>x<y</a><b>2</b></xml>",
                  true,
                  {"S(xml|)", "S(a|)", "E(a)", "L(b|2|)", "E(xml)"}},
        ParseCase{"top_level_goes_on_after_root",
                  "<xml><a>1</a></xml>tail<b>2</b>",
                  true,
                  {"S(xml|)", "L(a|1|)", "E(xml)", "L(b|2|)"}},
        ParseCase{"text_between_elements_ignored",
                  "<xml>junk<a>1</a> more <b>2</b>end</xml>",
                  true,
                  {"S(xml|)", "L(a|1|)", "L(b|2|)", "E(xml)"}},
        ParseCase{"names_are_case_sensitive",
                  "<xml><Item>1</item><b>2</b></xml>",
                  true,
                  {"S(xml|)", "E(xml)"}},
        ParseCase{"nul_before_root_hides_it", "junk\0<xml><a>1</a></xml>"s, false, {}},
        ParseCase{"nul_after_root_is_data",
                  "<xml><a>1\0" "2</a></xml>"s,
                  true,
                  {"S(xml|)", "L(a|1\0" "2|)"s, "E(xml)"}},
        ParseCase{"unclosed_tag_bracket_ends_level",
                  "<xml><a>1</a><b</xml>",
                  true,
                  {"S(xml|)", "L(a|1|)", "E(xml)"}},
        ParseCase{"unknown_nesting_reported_as_is",
                  "<xml><g id=\"1\"><i a=\"b\"><x>1</x></i></g></xml>",
                  true,
                  {"S(xml|)", "S(g|id=\"1\")", "S(i|a=\"b\")", "L(x|1|)", "E(i)", "E(g)",
                   "E(xml)"}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

// The length is signed, so a negative one can arrive and must be refused just like zero. Each call
// has only one thing wrong with it: a null pointer with a positive length, then good text with a
// length of 0 or -5.
TEST(XmlParser, RefusesAbsentOrEmptyText) {
  RecordingHandler handler;
  XmlParser parser(handler);
  EXPECT_FALSE(parser.Parse(nullptr, 10));
  EXPECT_FALSE(parser.Parse("<xml><a>1</a></xml>", 0));
  EXPECT_FALSE(parser.Parse("<xml><a>1</a></xml>", -5));
  EXPECT_TRUE(handler.events.empty());
}

TEST(XmlParser, ReadsNoFurtherThanTheLength) {
  // The bytes after the length would close everything; they must stay unseen.
  const std::string text = "<xml><a>1</a></xml>";
  // The loop stops one short of the full 19 characters, so the root's closing tag is incomplete in
  // every round.
  for (std::size_t length = 1; length < text.size(); ++length) {
    RecordingHandler handler;
    XmlParser parser(handler);
    // "<xml>" is five characters long. Lengths 1 to 4 hold no complete root tag and give false;
    // from 5 on the root is found and the result is true, though its missing end keeps every
    // callback back.
    EXPECT_EQ(parser.Parse(text.data(), static_cast<std::ptrdiff_t>(length)), length >= 5)
        << length;
    EXPECT_TRUE(handler.events.empty()) << length;
  }
}

TEST(XmlParser, EveryPrefixOfADescriptionReportsNothing) {
  // A root cut anywhere has no closing tag, so a truncated document is never half-read.
  const std::string text =
      "<?xml?><xml><global><background>0xffffff</background></global>"
      "<group id=\"lcd\"><x>1</x><item id=\"time\" action=\"text\"><x>5</x></item></group></xml>";
  // Starts with the empty prefix and leaves out the complete text, the one length at which
  // callbacks would be due.
  for (std::size_t length = 0; length < text.size(); ++length) {
    const std::string prefix = text.substr(0, length);  // its own buffer, for the sanitizers
    RecordingHandler handler;
    XmlParser parser(handler);
    // The result is not checked because it depends on whether the cut falls before or after the
    // opening root tag; only the absence of events is the same for each prefix.
    parser.Parse(prefix.data(), static_cast<std::ptrdiff_t>(prefix.size()));
    EXPECT_TRUE(handler.events.empty()) << length;
  }
}

// Builds a single leaf inside depth containers; depth 2 gives
// <xml><n0><n1><leaf>1</leaf></n1></n0></xml>. The numbered names matter: with one shared name the
// innermost closing tag would close the outermost container. Closing tags are put in front of the
// earlier ones to come out in reverse order.
std::string Nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<n" + std::to_string(i) + ">";
    close = "</n" + std::to_string(i) + ">" + close;
  }
  return "<xml>" + open + "<leaf>1</leaf>" + close + "</xml>";
}

TEST(XmlParser, ReportsNestingUpToTheLimit) {
  // The root itself takes one level, so kMaxXmlNesting - 1 inner containers fill the limit
  // exactly.
  const std::string text = Nested(kMaxXmlNesting - 1);
  RecordingHandler handler;
  XmlParser parser(handler);
  EXPECT_TRUE(parser.Parse(text.data(), static_cast<std::ptrdiff_t>(text.size())));
  // Each container gives a start and an end, and the leaf adds one event. With a limit of 4 that
  // would be 9 events: four starts at 0 to 3, the leaf at index 4, then four ends.
  ASSERT_EQ(handler.events.size(), static_cast<std::size_t>(2 * kMaxXmlNesting + 1));
  EXPECT_EQ(handler.events[kMaxXmlNesting], "L(leaf|1|)");
}

TEST(XmlParser, DeeperNestingEndsTheLevelInsteadOfRecursing) {
  // Far more levels than the limit, so a parser that recursed once per level without a bound would
  // put the stack at risk here.
  const std::string text = Nested(20000);
  RecordingHandler handler;
  XmlParser parser(handler);
  EXPECT_TRUE(parser.Parse(text.data(), static_cast<std::ptrdiff_t>(text.size())));
  // Every opened container is closed again; nothing below the limit is reported.
  ASSERT_EQ(handler.events.size(), static_cast<std::size_t>(2 * kMaxXmlNesting));
  EXPECT_EQ(handler.events.front(), "S(xml|)");
  EXPECT_EQ(handler.events.back(), "E(xml)");
  for (const std::string& event : handler.events) EXPECT_NE(event, "L(leaf|1|)");
}

// Only OnElement is overridden, so this also needs the base class to supply bodies for the start
// and end callbacks. The containers xml and account leave no trace in the result, and the leaves
// arrive in document order.
TEST(XmlParser, HandlerOverridingOnlyLeavesSeesOnlyLeaves) {
  struct LeafOnly : XmlHandler {
    void OnElement(const std::string& name, const std::string& text,
                   const std::string&) override {
      seen += name + "=" + text + ";";
    }
    std::string seen;
  } handler;
  XmlParser parser(handler);
  const std::string reply = "<xml><account><id>42</id><balance>1.50</balance></account></xml>";
  EXPECT_TRUE(parser.Parse(reply.data(), static_cast<std::ptrdiff_t>(reply.size())));
  EXPECT_EQ(handler.seen, "id=42;balance=1.50;");
}

// A handler can stop a parse by throwing. The parser must neither swallow the exception nor turn
// it into a false result, or the caller would lose the reason. The leaf a is what triggers the
// throw.
TEST(XmlParser, HandlerExceptionPassesOut) {
  struct Throwing : XmlHandler {
    void OnElement(const std::string&, const std::string&, const std::string&) override {
      throw std::runtime_error("bad reply");
    }
  } handler;
  XmlParser parser(handler);
  const std::string reply = "<xml><a>1</a></xml>";
  EXPECT_THROW(parser.Parse(reply.data(), static_cast<std::ptrdiff_t>(reply.size())),
               std::runtime_error);
}

struct AttributeCase {
  const char* attributes;
  const char* name;
  const char* value;
};

// The brackets make an empty attribute string visible as [] in a failure message.
void PrintTo(const AttributeCase& c, std::ostream* os) {
  *os << "[" << c.attributes << "] " << c.name;
}

class XmlAttributeCases : public testing::TestWithParam<AttributeCase> {};

TEST_P(XmlAttributeCases, FindsTheValue) {
  const AttributeCase& c = GetParam();
  // Starting from a non-empty value shows that the output is overwritten even when nothing is
  // found: the case asking for "skin" expects an empty string, not "stale".
  std::string value = "stale";
  GetXmlAttribute(c.attributes, c.name, value);
  EXPECT_EQ(value, c.value) << "[" << c.attributes << "] " << c.name;
}

// Names match without regard to case but only as a whole, so "id" passes over "xid", and the first
// of two equal names wins. A value ends at a blank as well as at a quote, which is why "key 7"
// yields "key". Values are cut at 23 characters: the alphabet comes back as a to w.
INSTANTIATE_TEST_SUITE_P(
    Attributes, XmlAttributeCases,
    testing::Values(AttributeCase{"ID=\"3\" action='list'", "id", "3"},
                    AttributeCase{"ID=\"3\" action='list'", "action", "list"},
                    AttributeCase{"ID=\"3\" action='list'", "ACTION", "list"},
                    AttributeCase{"id=\"key 7\"", "id", "key"},
                    AttributeCase{"id=\"3\" action=\"list\"", "skin", ""},
                    AttributeCase{"", "id", ""},
                    AttributeCase{"id=\"1\" id=\"2\"", "id", "1"},
                    AttributeCase{"xid=\"1\" id=\"2\"", "id", "2"},
                    AttributeCase{"id=\"7", "id", "7"},
                    AttributeCase{"id=", "id", ""},
                    // The character after '=' is dropped whatever it is.
                    AttributeCase{"id=37 x", "id", "7"},
                    // An absent name yields what follows the last separator.
                    AttributeCase{"id=\"1\" stray", "action", "stray"},
                    AttributeCase{"id=\"abcdefghijklmnopqrstuvwxyz\"", "id",
                                  "abcdefghijklmnopqrstuvw"}));

}  // namespace
}  // namespace qv
