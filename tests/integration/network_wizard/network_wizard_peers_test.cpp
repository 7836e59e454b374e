// The network setup wizard as a user sees it, over the real voice engine library and the
// real service client (libcurl) against the demo service and stund on loopback.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <fstream>
#include <map>

#include "base/string_table.h"
#include "calling/voice_engine.h"
#include "demo_service_process.h"
#include "dialogs/connection_test.h"
#include "dialogs/network_wizard.h"
#include "dialogs/network_wizard_link.h"
#include "fixtures/trace_folder.h"
#include "platform/curl/curl_transport.h"
#include "qt_application_environment.h"
#include "service/service_client.h"
#include "service_test_support.h"
#include "skin/xml/xml_parser.h"
#include "fixtures/gateway_env.h"

namespace qv {
namespace {

using service_testing::DemoServiceProcess;

// The staged engine library, as the program loads it.
class StagedEngine : public EngineInstanceSource {
 public:
  // The path contains a slash, so dlopen takes exactly this file and does not search the library
  // path. RTLD_NOW resolves the symbols here, so an unmet dependency shows up as a null handle
  // instead of failing in a later call. StartEngine asserts that an engine came out.
  CTarqWrapper* Create() override {
    const std::string path = std::string(QV_STAGE_DIR) + "/" + kEngineLibraryName;
    library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) return nullptr;
    auto create = reinterpret_cast<StCreateTarqFunction>(::dlsym(library_, kStCreateTarqSymbol));
    close_ = reinterpret_cast<StCloseTarqFunction>(::dlsym(library_, kStCloseTarqSymbol));
    CTarqWrapper* engine = nullptr;
    // The order matters: with either symbol missing, create is not called, so no engine comes into
    // being that Close could not end.
    if (!create || !close_ || create(&engine) != 0) return nullptr;
    return engine;
  }
  // The library stays mapped: liblinphone keeps process-wide state.
  void Close() override {
    // Still null when the library did not open or lacks the symbol; closing then does nothing.
    if (close_) close_();
  }

 private:
  void* library_ = nullptr;
  StCloseTarqFunction close_ = nullptr;
};

std::map<std::string, std::string> PeersEnvironment() {
  return qv::testing::ReadGatewayEnvironment();
}

// Builds one entry without a root element, so that entries can be joined with + into a list;
// StartEngine puts the root around them.
std::string DetectorXml(const std::string& address, const std::string& secondAddress,
                        const std::string& port) {
  return "<detector><ip>" + address + "</ip><ip2>" + secondAddress + "</ip2><port>" + port +
         "</port></detector>";
}

// Nothing answers there, by UDP or TCP: the network cannot be classified through it.
const std::string kUnreachableDetector = DetectorXml("255.255.255.255", "255.255.255.255", "3478");

// Order of use: SetUp fills the profile, the test may then change the profile or the demo service,
// StartEngine builds engine, client and wizard from them, and RunTestPage comes before
// RunDetectionPage because each moves the wizard one page on.
class NetworkWizardPeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the bodies can count on a live
    // service and a stund port.
    ASSERT_TRUE(demo.running()) << "the demo service did not start";
    // Indexing a missing key yields an empty string, which the next line turns into a readable
    // failure.
    stun = PeersEnvironment()["QV_STUN_PORT"];
    ASSERT_FALSE(stun.empty()) << "no stund: run through ctest";
    // This state belongs to the process and outlives a wizard, so a result left by one test would
    // be seen by the next; TearDown clears it again.
    ProcessConnectionTestState() = ConnectionTestState{};
    QDir().mkpath(QStringLiteral("image"));
    // The target is relative to the working directory. QFile::copy does not overwrite, so a copy
    // left by an earlier test stays in use.
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/image/wizard_network.jpg"),
                QStringLiteral("image/wizard_network.jpg"));
    ::setenv("QV_ENGINE_DIR", (trace.path() + "/engine").c_str(), 1);
    profile.SetHostname("127.0.0.1");
    profile.SetServiceHttpPort(demo.httpPort());
    profile.SetServiceHttpsPort(demo.httpsPort());
    profile.SetServiceCaFile(demo.caFile());
  }
  void TearDown() override { ProcessConnectionTestState() = ConnectionTestState{}; }

  // The engine and client, with `detectors` as the configuration's detector list.
  void StartEngine(const std::string& detectors) {
    VoiceEngine::Parts parts;
    parts.profile = &profile;
    parts.boxes = &boxes;
    parts.engineSource = std::make_unique<StagedEngine>();
    parts.serviceClient = std::make_unique<ServiceClient>(profile, &transport, nullptr);
    parts.hostFilePath = trace.path() + "/data/qvhost.cfg";
    voice = std::make_unique<VoiceEngine>(std::move(parts));
    ASSERT_NE(voice->engine(), nullptr) << "the engine library did not load";
    // The list goes straight into the service client's configuration, and has to be there before
    // the detection page runs.
    const std::string xml = "<xml>" + detectors + "</xml>";
    XmlParser parser(voice->serviceClient()->config());
    ASSERT_TRUE(parser.Parse(xml.data(), static_cast<std::ptrdiff_t>(xml.size())));
    // The link is passed twice because it plays both roles: the connection test service and the
    // detection engine.
    wizard = std::make_unique<NetworkWizard>(link, link, profile, [] {});
    wizard->resize(640, 420);
    wizard->show();
  }

  template <typename T>
  T* Control(int id) {
    // Controls are found by object name, which is their number in decimal, and by type: a control
    // of another type counts as missing. The check is not fatal because ASSERT cannot be used in a
    // function that returns a value.
    T* control = wizard->findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
  }
  QStringList Lines() {
    QStringList lines;
    QTreeWidget* list = Control<QTreeWidget>(1120);
    for (int i = 0; i < list->topLevelItemCount(); ++i) lines << list->topLevelItem(i)->text(0);
    return lines;
  }
  // Next, then the page's own work to its end.
  void RunTestPage() {
    // Waiting for testBusy to clear would not be enough, since it is also false before the test
    // has started; the list must hold lines too.
    wizard->next();
    // The test starts half a second later and ends with the lines of its stages.
    QTRY_VERIFY_WITH_TIMEOUT(!ProcessConnectionTestState().testBusy &&
                                 Control<QTreeWidget>(1120)->topLevelItemCount() > 0,
                             20000);
  }
  void RunDetectionPage() {
    wizard->next();
    // Control 1093 becoming visible is taken as the end of the detection.
    QTRY_VERIFY_WITH_TIMEOUT(Control<QPushButton>(1093)->isVisible(), 30000);
  }
  void Shoot(const char* name) {
    const char* folder = std::getenv("QV_SCREENSHOT_DIR");
    if (!folder) return;
    // Runs the event loop for a moment so that the page is laid out and painted before it is
    // grabbed.
    QTest::qWait(100);
    wizard->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
  }

  // Declaration order is a lifetime rule. Members are destroyed in reverse, so the wizard goes
  // before the link and profile it was given, and the engine before the transport, boxes and
  // profile its parts point to.
  testing_support::TraceFolder trace;
  DemoServiceProcess demo;
  std::string stun;
  service_testing::TestProfile settings;
  // Refers into settings and so must follow it. The setters can be called through a const
  // reference, which is how the tests change it.
  const Profile& profile = settings.profile;
  service_testing::ScriptedMessageBoxes boxes;
  CurlTransport transport;
  std::unique_ptr<VoiceEngine> voice;
  // Looks the engine up at each call, so the link can be built while voice is still null.
  VoiceEngineWizardLink link{[this] { return voice.get(); }};
  std::unique_ptr<NetworkWizard> wizard;
};

// Every stage line carries a time; the lines of a passing way, in order.
void ExpectAnsweredWay(const QStringList& lines, int from, const QString& heading) {
  ASSERT_GE(lines.size(), from + 5);
  EXPECT_EQ(lines[from], heading);
  const char* stages[] = {"start", "connect", "send request", "receive data"};
  for (int i = 0; i < 4; ++i) {
    // Anchored at both ends: "connect (12 ms)" matches, an error line or one without a time does
    // not.
    const QRegularExpression line(QStringLiteral("^%1 \\(\\d+ ms\\)$").arg(stages[i]));
    EXPECT_TRUE(line.match(lines[from + 1 + i]).hasMatch()) << lines[from + 1 + i].toStdString();
  }
}

TEST_F(NetworkWizardPeersTest, TestPassesBothWaysDetectionFindsAnOpenNetworkFinishStoresIt) {
  // A detector on this machine that is not running, one that cannot be reached, stund: the
  // first two classify nothing and are passed over.
  const std::string dead = std::to_string(service_testing::UnusedLoopbackPort());
  StartEngine(DetectorXml("127.0.0.1", "127.0.0.2", dead) + kUnreachableDetector +
              DetectorXml("127.0.0.1", "127.0.0.2", stun));
  Shoot("network_wizard_1_welcome");
  RunTestPage();
  Shoot("network_wizard_2_test");
  const QStringList lines = Lines();
  ExpectAnsweredWay(lines, 0, "try to connect to server");
  // Five lines for the plain way, this separator, then five for the secure way give the total of
  // 11 checked below. Reading with value() yields an empty string instead of going out of range
  // when the list is short.
  EXPECT_EQ(lines.value(5), QString(43, QLatin1Char('=')));
  ExpectAnsweredWay(lines, 6, "try to connect to secure server");
  EXPECT_EQ(lines.size(), 11);
  EXPECT_EQ(Control<QLabel>(1126)->text().toStdString(), LoadString(172));
  EXPECT_TRUE(ProcessConnectionTestState().testPassed);

  RunDetectionPage();
  Shoot("network_wizard_3_detection");
  QRadioButton* open = Control<QRadioButton>(1087);
  EXPECT_EQ(open->text(), "I am not behind a firewall or NAT");
  EXPECT_TRUE(open->isChecked());

  wizard->next();
  Shoot("network_wizard_4_complete");
  wizard->button(QWizard::FinishButton)->click();
  // Type 0 goes with radio button 1087, as type 5 goes with 1092 in the next test. Finish writes
  // the detected type to both settings.
  EXPECT_EQ(profile.GetNetworkType(), 0);
  EXPECT_EQ(profile.GetOrgNetworkType(), 0);
}

TEST_F(NetworkWizardPeersTest, SecureTestFailingShowsTheProblemTextAndNoServicePackIsTried) {
  // Only the secure port is replaced, before the client is built, so the plain way still passes
  // and the secure one has nothing to connect to.
  profile.SetServiceHttpsPort(service_testing::UnusedLoopbackPort());
  StartEngine(kUnreachableDetector);
  RunTestPage();
  Shoot("network_wizard_2_tls_error");
  const QStringList lines = Lines();
  ExpectAnsweredWay(lines, 0, "try to connect to server");
  ASSERT_GE(lines.size(), 8);
  EXPECT_EQ(lines[6], "try to connect to secure server");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^error \\d+ \\(\\d+ ms\\)$"))
                  .match(lines.last())
                  .hasMatch())
      << lines.last().toStdString();
  EXPECT_FALSE(lines.contains("need to install service pack"));
  EXPECT_EQ(Control<QLabel>(1126)->text().toStdString(), LoadString(160));
  EXPECT_TRUE(Control<QTreeWidget>(1120)->isVisible());
  EXPECT_FALSE(ProcessConnectionTestState().testPassed);

  // A detector that never classifies leaves the strictest type.
  RunDetectionPage();
  EXPECT_TRUE(Control<QRadioButton>(1092)->isChecked());
  EXPECT_EQ(wizard->networkType(), 5);
}

TEST_F(NetworkWizardPeersTest, LoginRequestShowsTheProxyFieldsAndTryAgainSendsWhatWasTyped) {
  ASSERT_TRUE(demo.Misbehave("auth=alice:wonder@test.php"));
  // Deliberately not the login the service asks for: the first attempt must be refused, and the
  // fields must come up filled with these stored values.
  profile.SetProxyCredentials("bob", "builder");
  StartEngine(kUnreachableDetector);
  RunTestPage();
  Shoot("network_wizard_2_login");
  QLineEdit* id = Control<QLineEdit>(1033);
  EXPECT_TRUE(id->isVisible());
  EXPECT_EQ(id->text(), "bob");
  EXPECT_EQ(Control<QLineEdit>(1137)->text(), "builder");
  EXPECT_FALSE(Control<QLabel>(1126)->isVisible());
  EXPECT_TRUE(Lines().last().startsWith("error 401 ("));
  EXPECT_FALSE(ProcessConnectionTestState().testPassed);

  id->setText("alice");
  Control<QLineEdit>(1137)->setText("wonder");
  Control<QPushButton>(1121)->click();
  // The label was hidden while the login fields were up, so its return marks the end of the second
  // attempt.
  QTRY_VERIFY_WITH_TIMEOUT(Control<QLabel>(1126)->isVisible(), 20000);
  EXPECT_EQ(Control<QLabel>(1126)->text().toStdString(), LoadString(172));
  EXPECT_TRUE(ProcessConnectionTestState().testPassed);
  bool authorised = false;
  // Both marks must be in the same request line; a login sent with some other request would prove
  // nothing about the test page.
  for (const std::string& request : demo.TakeRequests())
    authorised = authorised || (request.find("test.php") != std::string::npos &&
                                request.find("[auth]") != std::string::npos);
  EXPECT_TRUE(authorised);
}

TEST_F(NetworkWizardPeersTest, ProxyLoginKeepsTheStoredHost) {
  ASSERT_TRUE(demo.Misbehave("status=407@test.php"));
  // Differs from the address SetUp stored, so the check at the end shows that this very name
  // survived the failed test.
  profile.SetHostname("localhost");
  StartEngine(kUnreachableDetector);
  RunTestPage();
  EXPECT_TRUE(Control<QWidget>(1138)->isVisible());
  EXPECT_TRUE(Lines().last().startsWith("error 407 ("));
  std::string host;
  profile.GetHostname(host, 261);
  EXPECT_EQ(host, "localhost");
  EXPECT_FALSE(ProcessConnectionTestState().testPassed);
}

}  // namespace
}  // namespace qv
