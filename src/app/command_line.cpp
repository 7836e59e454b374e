// command_line.cpp  prefixes compared without regard to case; values cut to their buffers.
#include "app/command_line.h"

#include <strings.h>

namespace qv {
namespace {

// Returns the rest of `argument` after "/name:" or "-name:", or nullptr.
const char* ValueAfter(const std::string& argument, const char* name) {
  if (argument.empty() || (argument[0] != '/' && argument[0] != '-')) return nullptr;
  const std::size_t length = std::char_traits<char>::length(name);
  if (argument.size() < length + 1 || strncasecmp(argument.c_str() + 1, name, length) != 0)
    return nullptr;
  return argument.c_str() + 1 + length;
}

std::string Cut(const char* value, std::size_t bufferSize) {
  std::string text(value);
  if (text.size() > bufferSize - 1) text.resize(bufferSize - 1);
  return text;
}

}  // namespace

CommandLineValues ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLineValues values;
  for (const std::string& argument : arguments) {
    if (const char* v = ValueAfter(argument, "host:")) values.host = Cut(v, kHostBufferSize);
    else if (const char* v = ValueAfter(argument, "user:")) values.user = Cut(v, kUserBufferSize);
    else if (const char* v = ValueAfter(argument, "pwd:")) values.password = Cut(v, kPasswordBufferSize);
  }
  return values;
}

}  // namespace qv
