// demo_options.h  the command line of qvdemo-service.
#pragma once

#include <string>
#include <vector>

#include "replies.h"

namespace qvdemo {

struct DemoOptions {
  enum class Command { Serve, AddAccount, Reports, Help };
  Command command = Command::Serve;
  int httpPort = 8080;  // 0: any free port
  int httpsPort = 8443;
  std::string stateFolder;  // empty: "demo-state" beside the program
  std::string seedFile;     // empty: "demo-seed.ini" beside the program
  std::string infoFile;
  std::string misbehave;
  GatewayOverride gateway;
  bool reset = false;
  bool verbose = false;
  bool exitWithParent = false;
  std::vector<std::string> arguments;  // of add-account / reports
};

// False with a message for an unknown option, a missing or bad value.
bool ParseDemoOptions(int argc, char** argv, DemoOptions& options, std::string& error);

extern const char* const kDemoUsage;

}  // namespace qvdemo
