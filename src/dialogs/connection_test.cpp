// connection_test.cpp  the test request plainly and over TLS through the built-in client,
// then through the service pack when the built-in client never got an answer.
#include "dialogs/connection_test.h"

#include <QCoreApplication>
#include <chrono>

#include "base/string_table.h"
#include "base/utf8_cut.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Tests whether a server can be reached and reports each step to a view. Run picks a host, makes
// up to four attempts through the service, and ends in one of three ways: proxy login fields, a
// failure text, or success with the host saved. During an attempt the service calls back through
// Progress into OnStage, which writes the lines and records failure, login demand and last stage
// in the shared state. Run reads that state afterwards, so the flags are reset before the first
// attempt.
constexpr std::size_t kHostCapacity = 261;

// A steady clock never jumps when the system time is set, so the differences taken from it stay
// valid.
long long SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The steps' lines are for the user to read, so they come in the language in use.
std::string Tr(const char* text) {
  return QCoreApplication::translate("qv::ConnectionTest", text).toStdString();
}

std::string Format(const char* text, int first) {
  return QCoreApplication::translate("qv::ConnectionTest", text).arg(first).toStdString();
}

std::string Format(const char* text, int first, int second) {
  return QCoreApplication::translate("qv::ConnectionTest", text).arg(first).arg(second).toStdString();
}

// A field as its 64-byte buffer holds it.
std::string FieldText(const std::string& text) {
  // One byte stays free for the terminator: of a 70-byte entry, at most 63 bytes are kept.
  return Utf8Prefix(text, kProxyFieldCapacity - 1);
}

}  // namespace

ConnectionTestState& ProcessConnectionTestState() {
  // One instance for the whole process, so the busy flag, the host reached and a passed test
  // outlive a single ConnectionTest.
  static ConnectionTestState state;
  return state;
}

// An empty `ticks` is replaced by the steady clock; passing another function lets the caller
// control the times shown.
ConnectionTest::ConnectionTest(ConnectionTestService& service, ConnectionTestView& view,
                               const Profile& profile, ConnectionTestState& state, Ticks ticks)
    : service_(service),
      view_(view),
      profile_(profile),
      state_(state),
      ticks_(ticks ? std::move(ticks) : Ticks(SteadyMilliseconds)) {}

int ConnectionTest::Elapsed() const { return static_cast<int>(ticks_() - state_.startTime); }

// A plain function for the service's callback; the context is the `this` that Attempt passes, and
// a null context is ignored.
void ConnectionTest::Progress(int stage, void* context, int value) {
  if (context) static_cast<ConnectionTest*>(context)->OnStage(stage, value);
}

void ConnectionTest::OnStage(int stage, int value) {
  switch (stage) {
    case kStageStarting:
      view_.AddLine(Format(QT_TRANSLATE_NOOP("qv::ConnectionTest", "start (%1 ms)"), Elapsed()));
      view_.SetProgress(20);
      break;
    case kStageConnected:
      view_.AddLine(Format(QT_TRANSLATE_NOOP("qv::ConnectionTest", "connect (%1 ms)"), Elapsed()));
      view_.SetProgress(40);
      break;
    case kStageAnswered:
      view_.AddLine(Format(QT_TRANSLATE_NOOP("qv::ConnectionTest", "send request (%1 ms)"), Elapsed()));
      view_.SetProgress(60);
      break;
    case kStageBodyRead:
      view_.AddLine(Format(QT_TRANSLATE_NOOP("qv::ConnectionTest", "receive data (%1 ms)"), Elapsed()));
      view_.SetProgress(100);
      // Only a body that was read clears the flag, so an error of an earlier attempt does not
      // outweigh a later full reply.
      state_.testFailed = false;
      break;
    case kStageNoTransport:
      view_.AddLine(Tr(QT_TRANSLATE_NOOP("qv::ConnectionTest", "need to install service pack")));
      view_.SetProgress(100);
      view_.SetResultText(Tr(QT_TRANSLATE_NOOP("qv::ConnectionTest", "need to install service pack")));
      break;
    case kStageFailed:
      view_.AddLine(Format(QT_TRANSLATE_NOOP("qv::ConnectionTest", "error %1 (%2 ms)"), value, Elapsed()));
      view_.SetProgress(100);
      // 401 and 407 are HTTP's demands for a login, at the server and at a proxy. They lead to the
      // login fields and are not marked as a failed test.
      if (value == 401 || value == 407) {
        state_.proxyLogin = true;
      } else {
        view_.SetResultText(LoadString(160));
        state_.testFailed = true;
      }
      break;
    default:
      break;
  }
  // Kept for Run, which decides by it whether the second pair of attempts is worthwhile.
  state_.lastStage = stage;
}

int ConnectionTest::Attempt(bool separator, int builtIn, int secure) {
  if (separator) view_.AddLine(kConnectionTestSeparator);
  // Restarted for each attempt, so the times in the lines count from that attempt and not from the
  // start of the test.
  state_.startTime = ticks_();
  view_.AddLine(secure ? Tr(QT_TRANSLATE_NOOP("qv::ConnectionTest", "try to connect to secure server"))
                       : Tr(QT_TRANSLATE_NOOP("qv::ConnectionTest", "try to connect to server")));
  return service_.TestConnection(state_.testHost, builtIn, secure, this, &Progress);
}

void ConnectionTest::Run() {
  if (state_.testBusy || !service_.CanTest()) return;
  // A host that passed is tested again as it is. Otherwise the first run takes the host from the
  // profile, and each later run lets the service move on to its next one.
  if (!state_.testPassed) {
    if (state_.hostFromStore) {
      std::string host;
      profile_.GetHostname(host, kHostCapacity);
      state_.testHost = host;
      state_.hostFromStore = false;
    } else {
      service_.NextHost(state_.testHost);
    }
  }

  view_.BeginBusy();
  state_.testBusy = true;
  state_.testFailed = false;
  state_.proxyLogin = false;
  view_.SetProgress(100);
  view_.ClearLines();

  // The TLS attempt follows only when the plain one succeeded. If the pair fails before the
  // answered stage, the same two steps are repeated with builtIn 0, so a run makes between one and
  // four attempts.
  int ok = Attempt(false, 1, 0);
  if (ok) ok = Attempt(true, 1, 1);
  if (!ok && state_.lastStage < kStageAnswered) {
    ok = Attempt(true, 0, 0);
    if (ok) ok = Attempt(true, 0, 1);
  }

  view_.EndBusy();
  state_.testBusy = false;

  // Looked at before the failure branch, so a login demand brings up the fields with the saved
  // credentials and leaves the stored host alone.
  if (state_.proxyLogin) {
    std::string user, password;
    profile_.GetProxyCredentials(user, password, kProxyFieldCapacity);
    view_.ShowProxyFields(user, password);
    view_.ShowList();
    return;
  }
  // A failure that reported no error (no transport at all, or no reply) counts as one too:
  // only an answered last request makes the host the one to keep.
  if (state_.testFailed || !ok) {
    view_.ShowResultText();
    view_.ShowList();
    return;
  }
  view_.SetResultText(LoadString(172));
  view_.ShowResultText();
  // Saved only after success; testPassed then makes later runs stay with this host.
  profile_.SetHostname(state_.testHost);
  state_.testPassed = true;
}

void ConnectionTest::TryAgain(const std::string& user, const std::string& password) {
  if (state_.testBusy) return;
  const std::string id = FieldText(user), secret = FieldText(password);
  // Credentials are stored only when both parts are filled in; with either one empty, the test
  // runs again on those already saved.
  if (!id.empty() && !secret.empty()) profile_.SetProxyCredentials(id, secret);
  Run();
}

// Unlike TryAgain, passes on both fields even when they are empty, and starts no test.
void ConnectionTest::Leave(const std::string& user, const std::string& password) {
  profile_.SetProxyCredentials(FieldText(user), FieldText(password));
}

}  // namespace qv
