// desktop_shell.cpp  splitting is ours, so no shell ever sees a command line.
#include "platform/desktop_shell.h"

namespace qv {

// Scans the line once, growing a word until a blank outside quotes ends it; touching pieces join,
// so a"b c"d is one word, ab cd.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (quote) {
      // Within double quotes a backslash is dropped only before a double quote or another
      // backslash; \n keeps both characters.
      if (c == quote) quote = 0;
      else if (c == '\\' && quote == '"' && i + 1 < commandLine.size() &&
               (commandLine[i + 1] == '"' || commandLine[i + 1] == '\\'))
        word += commandLine[++i];
      else word += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      // Set here so that an empty pair of quotes still yields an empty argument.
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quote) return {};
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace qv
