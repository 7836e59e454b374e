// main.cpp  qvskin: tools for skin authors, one subcommand each.
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <span>
#include <string>

#include "skin/ascii_text.h"
#include "skin/skin_check.h"
#include "skin/skin_render.h"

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

int RunRender(std::span<char*> arguments) {
  constexpr const char* kUsage =
      "usage: qvskin render PACKAGE.qvz OUT.png [--hover GROUP:ELEMENT] [--pressed GROUP:ELEMENT]\n";
  if (arguments.size() < 2) {
    std::cerr << kUsage;
    return 2;
  }
  qv::RenderOptions options;
  for (std::size_t i = 2; i < arguments.size(); i += 2) {
    const std::string flag = arguments[i];
    if (i + 1 >= arguments.size() || (flag != "--hover" && flag != "--pressed")) {
      std::cerr << kUsage;
      return 2;
    }
    const std::optional<qv::ElementAddress> address = qv::ParseElementAddress(arguments[i + 1]);
    if (!address) {
      std::cerr << "error: " << arguments[i + 1] << " is not GROUP:ELEMENT\n";
      return 2;
    }
    (flag == "--hover" ? options.hover : options.pressed) = address;
  }
  std::string error;
  const QImage image = qv::RenderSkinPackage(arguments[0], options, error);
  if (image.isNull()) {
    std::cerr << "error: " << error << '\n';
    return 1;
  }
  if (!image.save(QString::fromLocal8Bit(arguments[1]), "PNG")) {
    std::cerr << "error: cannot write " << arguments[1] << '\n';
    return 1;
  }
  std::cout << arguments[1] << ": " << image.width() << " x " << image.height() << '\n';
  return 0;
}

int RunHit(std::span<char*> arguments) {
  if (arguments.size() != 3) {
    std::cerr << "usage: qvskin hit PACKAGE.qvz X Y\n";
    return 2;
  }
  return qv::HitTestSkinPackage(arguments[0], qv::ReadDecimal(arguments[1]),
                                qv::ReadDecimal(arguments[2]), std::cout);
}

constexpr Subcommand kSubcommands[] = {
    {"check", "PACKAGE.qvz", "list the description and the members it lacks", RunCheck},
    {"render", "PACKAGE.qvz OUT.png [--hover G:E] [--pressed G:E]",
     "the window as the skin paints it, transparent outside its shape", RunRender},
    {"hit", "PACKAGE.qvz X Y", "the element under a point: \"group G element E\" or \"none\"",
     RunHit},
    {"hit-test", "PACKAGE.qvz X Y", "the same as hit", RunHit},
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
  // Fonts and images need a GUI application, never a screen.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  for (const Subcommand& command : kSubcommands) {
    if (std::strcmp(argv[1], command.name) == 0)
      return command.run(std::span<char*>(argv + 2, static_cast<std::size_t>(argc - 2)));
  }
  std::cerr << "qvskin: unknown command " << argv[1] << '\n';
  return Usage();
}
