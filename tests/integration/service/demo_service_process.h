// demo_service_process.h  one running qvdemo-service for a test, and what it received.
#pragma once

#include <sys/types.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

namespace qv::service_testing {

// Starts the demo service on free loopback ports with a fresh state folder and waits until
// it listens; stops it on destruction (it also ends with the test process).
class DemoServiceProcess {
 public:
  // `seed`: the demo data the service starts from (the bundled demo data unless given).
  explicit DemoServiceProcess(const std::string& seed = QV_DEMO_SEED);
  ~DemoServiceProcess();
  DemoServiceProcess(const DemoServiceProcess&) = delete;
  DemoServiceProcess& operator=(const DemoServiceProcess&) = delete;

  bool running() const { return pid_ > 0 && httpPort_ > 0; }
  // Kills the service (SIGKILL: it dies, nothing is shut down in order).
  void Kill();
  // Starts it again on the same ports with the same state (accounts, reports, certificate).
  bool Restart();
  int httpPort() const { return httpPort_; }
  int httpsPort() const { return httpsPort_; }
  const std::string& caFile() const { return caFile_; }
  const std::string& stateFolder() const { return stateFolder_; }

  // Faults in force from now on ("" clears them); false when the service refused the list.
  bool Misbehave(const std::string& list);
  // The requests received since the last call (control requests left out).
  std::vector<std::string> TakeRequests();
  // The recorded reports of one kind ("call" or "client"), one line each.
  std::vector<std::string> Reports(const std::string& kind);

 private:
  std::string Control(const std::string& pathAndQuery);
  // Spawns the service on these ports (0: free ones) and waits until it listens.
  void Start(int httpPort, int httpsPort);
  void Stop(int signal);

  std::string seed_;

  QTemporaryDir dir_;
  std::string stateFolder_;
  pid_t pid_ = -1;
  int httpPort_ = 0;
  int httpsPort_ = 0;
  std::string caFile_;
};

// A loopback port nothing listens on.
int UnusedLoopbackPort();

}  // namespace qv::service_testing
