// main.cpp  qvskin: tools for skin authors, one subcommand each.
#include <cstring>
#include <iostream>
#include <span>
#include <string>

#include "skin/skin_check.h"

namespace {

struct Subcommand {
  const char* name;
  const char* arguments;
  const char* purpose;
  int (*run)(std::span<char*> arguments);
};

int RunCheck(std::span<char*> arguments) {
  if (arguments.size() != 1) {
    std::cerr << "usage: qvskin check PACKAGE.qvz\n";
    return 2;
  }
  return qv::CheckSkinPackage(arguments[0], std::cout);
}

// Later tools (render, hit) join this table.
constexpr Subcommand kSubcommands[] = {
    {"check", "PACKAGE.qvz", "list the description and the members it lacks", RunCheck},
};

int Usage() {
  std::cerr << "usage: qvskin COMMAND ARGUMENTS\n";
  for (const Subcommand& command : kSubcommands)
    std::cerr << "  qvskin " << command.name << ' ' << command.arguments << "\n      "
              << command.purpose << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  for (const Subcommand& command : kSubcommands) {
    if (std::strcmp(argv[1], command.name) == 0)
      return command.run(std::span<char*>(argv + 2, static_cast<std::size_t>(argc - 2)));
  }
  std::cerr << "qvskin: unknown command " << argv[1] << '\n';
  return Usage();
}
