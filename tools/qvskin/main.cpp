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

// Picks a subcommand from a table and returns its result as the exit status. main sets up Qt,
// compares the first argument with the table's names and hands the rest to the matching function,
// which checks their count itself. The same table feeds the general usage text, so a new entry is
// both found and listed. render gathers its flags into one options object before it paints, so a
// wrong flag stops it before the package is used.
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

// The table entry for render repeats these flags in a shorter form, so a new flag belongs in both
// texts and in ReadRenderOption.
constexpr const char* kRenderUsage =
    "usage: qvskin render PACKAGE.qvz OUT.png [--hover G:E] [--pressed G:E] [--toggled G:E]\n"
    "                     [--show GROUP] [--text G:E=TEXT] [--frame G:E=N]\n"
    "  G and E are ids or names (dialbuttons:key5); --toggled, --show, --text and --frame\n"
    "  may repeat.\n";

// One "--flag VALUE" of render into the options; false with a message when it is wrong.
bool ReadRenderOption(const std::string& flag, const std::string& value, qv::RenderOptions& options) {
  auto address = [&](const std::string& text) {
    std::optional<qv::ElementAddress> parsed = qv::ParseElementAddress(text);
    if (!parsed) std::cerr << "error: " << text << " is not GROUP:ELEMENT\n";
    return parsed;
  };
  if (flag == "--hover" || flag == "--pressed" || flag == "--toggled") {
    const std::optional<qv::ElementAddress> parsed = address(value);
    if (!parsed) return false;
    // hover and pressed hold one element, so a repeated flag replaces the earlier one; toggled
    // collects them.
    if (flag == "--hover") options.hover = parsed;
    else if (flag == "--pressed") options.pressed = parsed;
    else options.toggled.push_back(*parsed);
    return true;
  }
  if (flag == "--show") {
    const std::optional<int> group = qv::ParseGroupAddress(value);
    if (!group) {
      std::cerr << "error: " << value << " is not a GROUP\n";
      return false;
    }
    options.shownGroups.push_back(*group);
    return true;
  }
  if (flag == "--text" || flag == "--frame") {
    // Split at the first '=', so the value may hold more of them: dialbuttons:key5=a=b gives the
    // address dialbuttons:key5 and the text a=b. Nothing after the '=' gives an empty value.
    const std::size_t equals = value.find('=');
    const std::optional<qv::ElementAddress> parsed =
        equals == std::string::npos ? std::nullopt : address(value.substr(0, equals));
    if (!parsed) {
      // A malformed address has already been reported by the lambda; only the missing '=' still
      // needs a message.
      if (equals == std::string::npos) std::cerr << "error: " << value << " is not G:E=VALUE\n";
      return false;
    }
    const std::string rest = value.substr(equals + 1);
    if (flag == "--text") options.texts.emplace_back(*parsed, rest);
    else options.frames.emplace_back(*parsed, qv::ReadDecimal(rest));
    return true;
  }
  std::cerr << kRenderUsage;
  return false;
}

int RunRender(std::span<char*> arguments) {
  if (arguments.size() < 2) {
    std::cerr << kRenderUsage;
    return 2;
  }
  qv::RenderOptions options;
  // Flags and values come in pairs after the two paths. With PACKAGE OUT --hover, i is 2 and the
  // size 3, so the missing value is caught before arguments[i + 1] is read.
  for (std::size_t i = 2; i < arguments.size(); i += 2) {
    if (i + 1 >= arguments.size()) {
      std::cerr << kRenderUsage;
      return 2;
    }
    if (!ReadRenderOption(arguments[i], arguments[i + 1], options)) return 2;
  }
  std::string error;
  const QImage image = qv::RenderSkinPackage(arguments[0], options, error);
  if (image.isNull()) {
    std::cerr << "error: " << error << '\n';
    return 1;
  }
  // The format is named, so the output is PNG whatever the file's extension.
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
    {"render", "PACKAGE.qvz OUT.png [--hover G:E] [--pressed G:E] [--toggled G:E] [--show G] [--text G:E=T] [--frame G:E=N]",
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

// Qt's start-up notes (no runtime folder on a headless machine) are not the author's business.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Other warnings and errors still get through, on standard error, apart from the results on
  // standard output.
  if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith("QStandardPaths:")) return;
  std::cerr << "qvskin: " << message.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // Installed before the application exists, so that messages from its construction are filtered
  // as well.
  qInstallMessageHandler(QuietQtMessages);
  // Fonts and images need a GUI application, never a screen.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt is shown the program name alone and so does not take a subcommand's flags for its own.
  // QGuiApplication keeps a reference to the count, so the variable must outlive app and is
  // declared before it.
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  for (const Subcommand& command : kSubcommands) {
    if (std::strcmp(argv[1], command.name) == 0)
      return command.run(std::span<char*>(argv + 2, static_cast<std::size_t>(argc - 2)));
  }
  std::cerr << "qvskin: unknown command " << argv[1] << '\n';
  return Usage();
}
