// connection_test.h  the network wizard's connection test, apart from its widgets: the
// service's test request sent in up to four ways, each stage one line with its time.
#pragma once

#include <functional>
#include <string>

#include "service/request_progress.h"

namespace qv {

class Profile;

// Kept for the whole process, so a later run of the wizard tests the host that passed.
struct ConnectionTestState {
  std::string testHost;
  bool hostFromStore = true;  // the first test of the process takes "HOSTNAME"
  bool testPassed = false;
  bool testBusy = false;
  long long startTime = 0;
  int lastStage = 0;
  bool testFailed = false;  // the last attempt ended in an error other than a login request
  bool proxyLogin = false;  // the last error was HTTP 401 or 407
};
ConnectionTestState& ProcessConnectionTestState();

// The voice engine's service client and host list, as the test uses them.
class ConnectionTestService {
 public:
  virtual ~ConnectionTestService() = default;
  // Both the voice engine and its service client exist.
  virtual bool CanTest() = 0;
  // builtIn 1: the built-in client, 0: the service-pack transport; secure 1: over TLS.
  virtual int TestConnection(const std::string& host, int builtIn, int secure, void* context,
                             RequestProgress progress) = 0;
  // The host after `host` in the host list, written back; false for an empty list.
  virtual bool NextHost(std::string& host) = 0;
};

// What the connection test page shows.
class ConnectionTestView {
 public:
  virtual ~ConnectionTestView() = default;
  // Wait cursor, the ways off the page closed; "Try again" disabled; list, result text
  // and proxy fields hidden.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
  virtual void ClearLines() = 0;
  virtual void AddLine(const std::string& line) = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void SetResultText(const std::string& text) = 0;
  virtual void ShowResultText() = 0;
  virtual void ShowList() = 0;
  // Shows the proxy group filled with these values and puts the focus on the ID.
  virtual void ShowProxyFields(const std::string& user, const std::string& password) = 0;
};

inline constexpr const char* kConnectionTestSeparator =
    "===========================================";
// The proxy fields hold 64 bytes each, the terminator included.
inline constexpr std::size_t kProxyFieldCapacity = 64;

class ConnectionTest {
 public:
  using Ticks = std::function<long long()>;  // milliseconds of a steady clock
  ConnectionTest(ConnectionTestService& service, ConnectionTestView& view,
                 const Profile& profile, ConnectionTestState& state, Ticks ticks = {});

  void Run();
  // "Try again": both fields filled are stored as the proxy credentials first.
  void TryAgain(const std::string& user, const std::string& password);
  // Leaving the page stores both fields, empty ones too.
  void Leave(const std::string& user, const std::string& password);
  bool busy() const { return state_.testBusy; }

 private:
  static void Progress(int stage, void* context, int value);
  void OnStage(int stage, int value);
  // One attempt: the optional separator, the heading line, the request.
  int Attempt(bool separator, int builtIn, int secure);
  int Elapsed() const;

  ConnectionTestService& service_;
  ConnectionTestView& view_;
  const Profile& profile_;
  ConnectionTestState& state_;
  Ticks ticks_;
};

}  // namespace qv
