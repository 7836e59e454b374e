// xml_parser.h  the one-pass, tree-less reader of skin descriptions and service replies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Receives the elements of one parse, in document order. Every callback does nothing
// unless overridden. Arguments are valid only during the call.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // An element with child elements begins.
  virtual void OnStartElement(const std::string& name, const std::string& attributes);
  // The children of that element have all been reported.
  virtual void OnEndElement(const std::string& name);
  // An element without child elements: its text exactly as written, nothing decoded.
  virtual void OnElement(const std::string& name, const std::string& text,
                         const std::string& attributes);
};

// Containers nested deeper than this end their level, as malformed input does, so outside
// text cannot exhaust the stack or make the rescans of nested levels run away.
inline constexpr int kMaxXmlNesting = 64;

// Lenient and minimal: elements, attribute text and text content only. Comments,
// declarations, stray closing tags and unclosed elements end the level they stand in.
class XmlParser {
 public:
  explicit XmlParser(XmlHandler& handler) : handler_(handler) {}

  // False when the text is absent, `length` is below 1, or there is no "<xml>" before the
  // first NUL byte; true otherwise, even when parsing stopped early. The text need not be
  // NUL-terminated. Exceptions thrown by the handler pass through.
  bool Parse(const char* text, std::ptrdiff_t length);

 private:
  void ParseLevel(std::string_view level, int depth);

  XmlHandler& handler_;
};

// The value of attribute `name` (letter case ignored) in an element's attribute text,
// up to its closing quote; empty when absent. Names and values are cut at 23 characters.
void GetXmlAttribute(std::string_view attributes, std::string_view name, std::string& value);

}  // namespace qv
