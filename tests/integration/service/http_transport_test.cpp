// HttpClient over libcurl against the demo service: plain and TLS, certificate checks, the
// reply size rules, challenges and the faults the service can be told to commit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "demo_service_process.h"
#include "platform/curl/curl_transport.h"
#include "service/http_client.h"
#include "service/last_net_error.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::DemoServiceProcess;
using service_testing::TestProfile;
using service_testing::TraceFolder;

// Sends single service requests through HttpClient and CurlTransport to a freshly started demo
// service and checks both ends: the result, reply and LastNetError on the client side, the
// recorded request lines on the other. SetUp points the test profile at the fixture's own service;
// a test then changes a setting or calls Misbehave before it fetches. TakeRequests empties the
// record, so tests that count requests drain it between cases. Result 1 means an HTTP answer came,
// even an error status without a reply; 0 means a failed exchange or a refused reply.
class CurlFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against ports of 0.
    ASSERT_TRUE(demo.running()) << "the demo service did not start";
    UseDemo(demo);
  }

  void UseDemo(const DemoServiceProcess& service) {
    profile.SetServiceHttpPort(service.httpPort());
    profile.SetServiceHttpsPort(service.httpsPort());
    profile.SetServiceCaFile(service.caFile());
  }

  // One exchange as the service requests make it.
  int Fetch(ServiceRequest& request) {
    // A new client for each fetch, closed before the result is returned, while the transport lives
    // as long as the fixture. The reply stays readable because it is kept in the caller's request.
    HttpClient client(profile, &transport);
    int result = client.Fetch(request);
    client.Close();
    return result;
  }
  ServiceRequest Request(const std::string& path, bool secure) {
    ServiceRequest request;
    request.host = "127.0.0.1";
    request.path = path;
    request.secure = secure;
    return request;
  }
  int SendLines() const {
    int count = 0;
    for (const std::string& line : trace.Lines()) {
      // rfind from position 0 matches at the start of the line alone, so a line that merely quotes
      // the text is not counted.
      if (line.rfind("HttpSendRequest error code: ", 0) == 0) ++count;
    }
    return count;
  }

  // Built in this order and destroyed in reverse: the trace folder is there before the service
  // starts and outlives the transport, and `profile` must follow the `settings` it refers to.
  TraceFolder trace;
  DemoServiceProcess demo;
  TestProfile settings;
  const Profile& profile = settings.profile;
  CurlTransport transport;
};

TEST_F(CurlFetchTest, PlainAndSecureRepliesWithTheDemoCa) {
  for (bool secure : {false, true}) {
    SCOPED_TRACE(secure);
    ServiceRequest request = Request("/md/config/test.php", secure);
    ASSERT_EQ(Fetch(request), 1);
    EXPECT_EQ(request.Reply(), "<xml><test>OK</test></xml>");
    // Taken inside the loop, so each pass sees its own single request and the scheme can be
    // compared.
    std::vector<std::string> requests = demo.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], std::string(secure ? "https" : "http") +
                               " GET /md/config/test.php HTTP/1.0 agent=Kestivane");
  }
}

TEST_F(CurlFetchTest, CertificateNotFromATrustedCaIsRefused) {
  DemoServiceProcess other;  // its CA signed only its own certificate
  ASSERT_TRUE(other.running());
  struct Case {
    const char* name;
    std::string caFile;
    bool trusted;
  };
  // The trusted request first: its TLS session must not stand in for a verification with
  // other certificates.
  const Case cases[] = {{"the demo CA", demo.caFile(), true},
                        {"another CA", other.caFile(), false},
                        {"system CAs only", "", false},
                        {"the demo CA again", demo.caFile(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile.SetServiceCaFile(c.caFile);
    ServiceRequest request = Request("/md/config/test.php", true);
    if (c.trusted) {
      EXPECT_EQ(Fetch(request), 1);
      EXPECT_EQ(demo.TakeRequests().size(), 1u);
      continue;
    }
    EXPECT_EQ(Fetch(request), 0);
    EXPECT_EQ(request.replyLength, 0);
    EXPECT_EQ(LastNetError(), kInetInvalidCa);
    EXPECT_TRUE(demo.TakeRequests().empty());
  }
  EXPECT_TRUE(trace.AnyHolds("HttpSendRequest error code: 12045"));
}

TEST_F(CurlFetchTest, SecureRequestToThePlainPortFails) {
  // The TLS handshake now reaches a port that talks plain HTTP, so it cannot complete.
  profile.SetServiceHttpsPort(demo.httpPort());
  ServiceRequest request = Request("/md/config/test.php", true);
  EXPECT_EQ(Fetch(request), 0);
  // Two send lines for one Fetch: a failed send is tried a second time.
  EXPECT_EQ(SendLines(), 2);
}

TEST_F(CurlFetchTest, ReplySizeRules) {
  struct Case {
    const char* name;
    const char* faults;
    int result;
    std::int32_t length;
    std::size_t requests;
  };
  // The limit is 100,000 bytes: exactly that much is accepted, 100,001 is refused. The plain test
  // reply is 26 bytes long. Each row expects one request, so a refused reply must not be fetched
  // again.
  const Case cases[] = {
      {"10,000 bytes without Content-Length", "no-content-length,size=10000", 1, 10000, 1},
      {"10,000 bytes with Content-Length", "size=10000", 1, 10000, 1},
      {"small without Content-Length", "no-content-length", 1, 26, 1},
      {"oversize with Content-Length", "oversize", 0, 0, 1},
      {"oversize without Content-Length", "no-content-length,oversize", 0, 0, 1},
      {"just the reply area", "no-content-length,size=100000", 1, 100000, 1},
      {"one byte over the area", "no-content-length,size=100001", 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(demo.Misbehave(std::string(c.faults)));
    // Drops what was recorded before, so the counts below belong to this case.
    demo.TakeRequests();
    for (bool secure : {false, true}) {
      ServiceRequest request = Request("/md/config/test.php", secure);
      EXPECT_EQ(Fetch(request), c.result) << secure;
      EXPECT_EQ(request.replyLength, c.length) << secure;
      // A refused reply has length 0 and no text to compare.
      if (c.length > 0) {
        EXPECT_EQ(request.Reply().substr(0, 5), "<xml>");
      }
      EXPECT_EQ(demo.TakeRequests().size(), c.requests) << secure;
    }
  }
  EXPECT_TRUE(trace.AnyHolds("reply refused"));
}

TEST_F(CurlFetchTest, ErrorStatusIsAnAnswerWithoutReply) {
  for (int status : {404, 500, 503}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(demo.Misbehave("status=" + std::to_string(status)));
    ServiceRequest request = Request("/md/config/general.php?site=english", false);
    EXPECT_EQ(Fetch(request), 1);
    EXPECT_EQ(request.replyLength, 0);
    EXPECT_EQ(LastNetError(), status);
    // The trace keeps growing over the loop; the status in the text keeps the count at one per
    // case.
    EXPECT_EQ(trace.Count("error code : " + std::to_string(status)), 1);
    EXPECT_EQ(demo.TakeRequests().size(), 1u);
  }
}

TEST_F(CurlFetchTest, ChallengesAreAnsweredOnceWithTheStoredCredentials) {
  struct Case {
    const char* name;
    const char* faults;
    bool stored;
    std::size_t requests;
    int status;  // 0: a reply
    const char* secondMark;
  };
  // Traced for the last row: the service wants someone:else, the first request goes without
  // credentials and gets 401, the second carries webuser's and gets 401 again, and there is no
  // third. Without stored credentials the first answer stands, so one request is made.
  const Case cases[] = {
      {"407 without stored credentials", "status=407", false, 1, 407, ""},
      {"401 without stored credentials", "status=401", false, 1, 401, ""},
      {"401 refused twice", "status=401", true, 2, 401, " [auth]"},
      {"407 again after the credentials", "status=407", true, 2, 407, ""},
      {"401 answered", "auth=webuser:web pass", true, 2, 0, " [auth]"},
      {"401 answered with other credentials", "auth=someone:else", true, 2, 401, " [auth]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty strings take the credentials of the previous case out of the profile again.
    ASSERT_EQ(profile.SetProxyCredentials(c.stored ? "webuser" : "", c.stored ? "web pass" : ""),
              1);
    ASSERT_TRUE(demo.Misbehave(c.faults));
    ServiceRequest request = Request("/md/config/test.php", true);
    EXPECT_EQ(Fetch(request), 1);
    EXPECT_EQ(request.HasReply(), c.status == 0);
    if (c.status) {
      EXPECT_EQ(LastNetError(), c.status);
    }
    std::vector<std::string> requests = demo.TakeRequests();
    ASSERT_EQ(requests.size(), c.requests);
    // The first request must go without credentials even when some are stored; they are sent in
    // answer to a challenge.
    EXPECT_EQ(requests[0].find("[auth]"), std::string::npos);
    if (c.requests == 2) {
      // The 407 row has an empty mark, which matches any line: there the second request itself is
      // what counts.
      EXPECT_TRUE(requests[1].ends_with(c.secondMark)) << requests[1];
    }
  }
  EXPECT_FALSE(trace.AnyHolds("web pass"));
}

TEST_F(CurlFetchTest, HostThatRefusesConnectionsIsTriedTwice) {
  profile.SetServiceHttpPort(service_testing::UnusedLoopbackPort());
  ServiceRequest request = Request("/md/config/general.php?site=english", false);
  EXPECT_EQ(Fetch(request), 0);
  // As with a failed handshake, one Fetch makes two attempts before it gives up.
  EXPECT_EQ(SendLines(), 2);
  EXPECT_EQ(trace.Count("add seperator"), 1);
  EXPECT_EQ(LastNetError(), kInetCannotConnect);
  EXPECT_EQ(profile.GetUseInet(), 1);  // a session and a connection were had
}

TEST_F(CurlFetchTest, SeparatorTravelsEscapedAndTheServiceStillAnswers) {
  profile.SetSeperator(2);
  ServiceRequest request = Request("/md/config/test.php", false);
  EXPECT_EQ(Fetch(request), 1);
  EXPECT_EQ(request.Reply(), "<xml><test>OK</test></xml>");
  std::vector<std::string> requests = demo.TakeRequests();
  ASSERT_EQ(requests.size(), 1u);
  // A separator setting of 2 puts two line feeds after the path, each escaped as %0A, so the
  // request line stays in one piece.
  EXPECT_NE(requests[0].find("/md/config/test.php%0A%0A"), std::string::npos) << requests[0];
}

TEST_F(CurlFetchTest, SlowReplyIsWaitedFor) {
  ASSERT_TRUE(demo.Misbehave("slow=1500"));
  ServiceRequest request = Request("/md/config/test.php", true);
  EXPECT_EQ(Fetch(request), 1);
  EXPECT_TRUE(request.HasReply());
}

TEST_F(CurlFetchTest, UiThreadKeepsHandlingEventsWhileItWaits) {
  // QCoreApplication keeps references to argc and argv, so these locals are declared before it and
  // outlive it.
  int argc = 1;
  char name[] = "service_integration_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // Fires every 20 ms, but a tick is delivered only while this thread runs an event loop, so ticks
  // counted during Fetch show that it handles events.
  timer.start(20);
  ASSERT_TRUE(demo.Misbehave("slow=1000"));
  ServiceRequest request = Request("/md/config/test.php", false);
  EXPECT_EQ(Fetch(request), 1);
  EXPECT_TRUE(request.HasReply());
  EXPECT_GT(ticks, 0);  // a fetch on the calling thread would have let none through
}

TEST_F(CurlFetchTest, PageThatIsNotXmlIsStillAReply) {
  ASSERT_TRUE(demo.Misbehave("not-xml"));
  ServiceRequest request = Request("/md/config/general.php", false);
  // The transport does not judge the content: 1 says that a reply came, and telling XML from HTML
  // is left to whoever parses it.
  EXPECT_EQ(Fetch(request), 1);
  EXPECT_NE(request.Reply().find("<html>"), std::string::npos);
}

}  // namespace
}  // namespace qv
