// qvsetup: configures an installation from scripts: profile values by name, remembered
// sign-in credentials, and the protected data files.
//
//   qvsetup [--install DIR] set NAME VALUE
//   qvsetup [--install DIR] get NAME
//   qvsetup [--install DIR] remember USER        (password from standard input; signs in
//                                                by itself from then on)
//   qvsetup [--install DIR] protect IN OUT
//
// DIR (default: the working folder) holds data/protect.key.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "service/config_file.h"
#include "settings/profile.h"
#include "settings/profile_by_name.h"

namespace {

// Runs one command per call and turns its outcome into the exit status: 0 for done, 1 for a
// failure, 2 for a wrong command line. main strips the optional install folder, loads the
// credential protection from it, builds the profile on the store and that protection, and picks
// the command by name and argument count together. Results go to standard output and messages to
// standard error, so a script can capture the first alone.
int Usage() {
  std::cerr << "usage: qvsetup [--install DIR] set NAME VALUE | get NAME | remember USER"
               " | protect IN OUT\n";
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "qvsetup: " << message << "\n";
  return 1;
}

qv::CredentialProtection Protection(const std::string& install) {
  // When FromInstallation yields nothing, the Unavailable object takes its place, so main goes on
  // and remember and protect report the failure themselves.
  return qv::CredentialProtection::FromInstallation(install).value_or(
      qv::CredentialProtection::Unavailable());
}

int Report(qv::NamedValueResult result, const std::string& name) {
  switch (result) {
    case qv::NamedValueResult::Done: return 0;
    case qv::NamedValueResult::UnknownName: return Fail("no profile value is named \"" + name + "\"");
    case qv::NamedValueResult::NotANumber: return Fail("\"" + name + "\" takes a decimal number");
    case qv::NamedValueResult::StoreRefused: return Fail("the profile store refused \"" + name + "\"");
  }
  return 1;
}

int Protect(const std::string& in, const std::string& out, const qv::CredentialProtection& protection) {
  std::ifstream source(in, std::ios::binary);
  if (!source) return Fail("cannot read " + in);
  std::ostringstream text;
  text << source.rdbuf();
  std::vector<std::string> lines;
  if (!qv::ProtectConfigText(text.str(), protection, lines))
    return Fail("no usable data/protect.key in the installation folder");
  // Opened only after the text is protected, as trunc empties an existing file: a failed
  // protection leaves OUT as it was.
  std::ofstream target(out, std::ios::binary | std::ios::trunc);
  target << "// protected installation data\n";
  for (const auto& line : lines) target << line << "\n";
  // Closing flushes the last buffered bytes, so the test below also sees a write that fails only
  // then, as on a full disk.
  target.close();
  return target ? 0 : Fail("cannot write " + out);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string install = ".";
  if (args.size() >= 2 && args[0] == "--install") {
    install = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage();
  const qv::CredentialProtection protection = Protection(install);
  const qv::ProfileStore store = qv::ProfileStore::ForThisSystem();
  const qv::Profile profile(store, protection);
  // A reference into args, so args must not change from here on; the install pair is already
  // erased.
  const std::string& command = args[0];

  if (command == "set" && args.size() == 3)
    return Report(qv::SetProfileValueByName(profile, args[1], args[2]), args[1]);
  if (command == "get" && args.size() == 2) {
    std::string value;
    const auto result = qv::GetProfileValueByName(profile, args[1], value);
    if (result == qv::NamedValueResult::Done) std::cout << value << "\n";
    return Report(result, args[1]);
  }
  if (command == "remember" && args.size() == 2) {
    std::string password;
    std::getline(std::cin, password);
    if (password.empty()) return Fail("no password on standard input");
    // The credentials go first: if they are refused, the two flags below are not touched and
    // automatic sign-in is not switched on for them.
    if (!profile.SetCredentials(args[1], password))
      return Fail("the credentials could not be stored (is data/protect.key there?)");
    profile.SetRememberPassword(1);
    profile.SetAutoLogin(1);
    return 0;
  }
  if (command == "protect" && args.size() == 3) return Protect(args[1], args[2], protection);
  return Usage();
}
