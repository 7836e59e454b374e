// xml_parse_fuzzer.cpp  Parse and GetXmlAttribute over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skin/xml/xml_parser.h"

namespace {

// Touches every argument so the sanitizers see each byte the parser hands out, and reads
// attributes the way the skin description does.
class TouchingHandler : public qv::XmlHandler {
 public:
  void OnStartElement(const std::string& name, const std::string& attributes) override {
    ++depth_;
    Touch(name);
    ReadAttributes(attributes);
  }
  void OnEndElement(const std::string& name) override {
    --depth_;
    Touch(name);
    if (depth_ < 0) __builtin_trap();  // every end has its start
  }
  void OnElement(const std::string& name, const std::string& text,
                 const std::string& attributes) override {
    Touch(name);
    Touch(text);
    ReadAttributes(attributes);
  }
  int depth() const { return depth_; }

 private:
  void Touch(const std::string& s) {
    for (char c : s) sum_ += static_cast<unsigned char>(c);
  }
  void ReadAttributes(const std::string& attributes) {
    std::string value;
    qv::GetXmlAttribute(attributes, "id", value);
    if (value.size() > 23) __builtin_trap();
    qv::GetXmlAttribute(attributes, "action", value);
    Touch(value);
  }
  int depth_ = 0;
  unsigned sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A private copy: the parser must never read past `size`, and the sanitizer can tell.
  const std::string text(reinterpret_cast<const char*>(data), size);
  TouchingHandler handler;
  qv::XmlParser parser(handler);
  parser.Parse(text.data(), static_cast<std::ptrdiff_t>(text.size()));
  if (handler.depth() != 0) __builtin_trap();  // every start has its end
  return 0;
}
