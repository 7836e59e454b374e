// command_line.h  "/host:", "/user:" and "/pwd:" (or with "-"), any letter case.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct CommandLineValues {
  std::string host;      // at most 260 characters
  std::string user;      // at most 20
  std::string password;  // at most 20
};

inline constexpr std::size_t kHostBufferSize = 261;
inline constexpr std::size_t kUserBufferSize = 21;
inline constexpr std::size_t kPasswordBufferSize = 21;

// Fills the values from the program's arguments (without the program name). A later
// argument of a kind replaces an earlier one; unknown arguments are ignored.
CommandLineValues ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace qv
