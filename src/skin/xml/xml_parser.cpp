// xml_parser.cpp  one level at a time: find an element, report it, descend into containers.
#include "skin/xml/xml_parser.h"

#include <cstring>

namespace qv {

// Turns text into callbacks without building a tree. Parse finds the root tag and hands everything
// from there to ParseLevel, which takes one element at a time from FindNextElement and recurses
// into content that holds a further '<'. Views point into the caller's buffer, so it must stay
// unchanged during the parse, while handlers get string copies. GetXmlAttribute is a separate step
// for the attribute text a callback received.
void XmlHandler::OnStartElement(const std::string&, const std::string&) {}
void XmlHandler::OnEndElement(const std::string&) {}
void XmlHandler::OnElement(const std::string&, const std::string&, const std::string&) {}

namespace {

// Matched literally: a root in other letter case or with attributes is not found.
constexpr std::string_view kRootTag = "<xml>";
constexpr std::size_t kAttributeTokenLimit = 23;

// One element found in a level; views point into the level's text.
struct FoundElement {
  std::string_view name;
  std::string_view attributes;
  std::string_view content;
  // Relative to the text passed in, not to the whole document, so ParseLevel adds it to its own
  // position.
  std::size_t follow = 0;  // where the level goes on
};

// False ends the level. A stray "</b>" gets the name "/b", finds no "<//b>" after it and so fails;
// a comment or declaration fails the same way.
bool FindNextElement(std::string_view text, FoundElement& found) {
  const std::size_t open = text.find('<');
  if (open == std::string_view::npos) return false;
  const std::size_t close = text.find('>', open);
  if (close == std::string_view::npos) return false;

  // The index is in range because `close` lies after `open`.
  const bool selfClosing = text[close - 1] == '/';
  const std::size_t spanEnd = selfClosing ? close - 1 : close;  // exclusive
  const std::size_t nameBegin = open + 1;
  // Only the blank separates the name from the attributes; a tab stays in the name.
  std::size_t nameEnd = text.substr(0, spanEnd).find(' ', nameBegin);
  if (nameEnd == std::string_view::npos) nameEnd = spanEnd;
  found.name = text.substr(nameBegin, nameEnd - nameBegin);

  const std::size_t tagLength = close - open + 1;
  found.attributes = {};
  // "<a b>" is the shortest tag with attribute text: 5 characters for a name of 1. "<a />" also
  // passes, but its span ends where the attributes would begin, so they stay empty.
  if (tagLength >= found.name.size() + 4) {
    const std::size_t attributesBegin = nameEnd + 1;
    if (attributesBegin < spanEnd)
      found.attributes = text.substr(attributesBegin, spanEnd - attributesBegin);
  }

  if (selfClosing) {
    found.content = {};
    found.follow = close + 1;
    return true;
  }

  std::string closingTag;
  closingTag.reserve(found.name.size() + 3);
  closingTag.append("</").append(found.name).append(">");
  const std::size_t closing = text.find(closingTag, close);
  if (closing == std::string_view::npos) return false;

  found.content = text.substr(close + 1, closing - close - 1);
  const std::size_t closingEnd = closing + closingTag.size();
  const std::size_t next = text.find('<', closingEnd);
  // Text between siblings is skipped here and never reported.
  found.follow = next == std::string_view::npos ? closingEnd : next;
  return true;
}

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool XmlParser::Parse(const char* text, std::ptrdiff_t length) {
  if (!text || length < 1) return false;
  const std::size_t size = static_cast<std::size_t>(length);
  // The NUL limits only the search for the root tag; the level passed on runs to the full
  // `length`.
  const void* nul = std::memchr(text, '\0', size);
  const std::size_t searchable = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text)
                                     : size;
  const std::size_t root = std::string_view(text, searchable).find(kRootTag);
  if (root == std::string_view::npos) return false;
  // The level starts at the root tag itself, so "xml" is reported like other elements, and a
  // declaration before it cannot end the parse.
  ParseLevel(std::string_view(text + root, size - root), 0);
  return true;
}

void XmlParser::ParseLevel(std::string_view level, int depth) {
  std::size_t position = 0;
  while (position < level.size()) {
    FoundElement found;
    if (!FindNextElement(level.substr(position), found)) return;

    if (found.content.find('<') == std::string_view::npos) {
      if (!found.name.empty())
        handler_.OnElement(std::string(found.name), std::string(found.content),
                           std::string(found.attributes));
    } else {
      // Returning before OnStartElement keeps start and end calls paired. Containers at depths 0
      // to 63 are reported; elements without children still are at depth 64.
      if (depth >= kMaxXmlNesting) return;
      const std::string name(found.name);
      if (!name.empty()) handler_.OnStartElement(name, std::string(found.attributes));
      // A child level that stops early does not stop this one: the end call follows and the
      // siblings go on.
      ParseLevel(found.content, depth + 1);
      if (!name.empty()) handler_.OnEndElement(name);
    }
    // In "<a>1</a><b>2</b>" the first step is 8, to the '<' of "<b>". It is always above 0, so the
    // loop ends.
    position += found.follow;
  }
}

// With name "b", `a="12" B='x'` drops "a" at its '=' and "12" at its quote, then matches "B" and
// yields "x".
void GetXmlAttribute(std::string_view attributes, std::string_view name, std::string& value) {
  std::string token;
  bool matched = false;
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    const char c = attributes[i];
    if (c == ' ' || c == '"' || c == '\'') {
      if (matched) break;
      token.clear();
    } else if (c == '=') {
      if (EqualsIgnoringCase(token, name)) matched = true;
      ++i;  // the opening quote, whatever it is
      token.clear();
    } else if (token.size() < kAttributeTokenLimit) {
      token.push_back(c);
    }
  }
  value = token;
}

}  // namespace qv
