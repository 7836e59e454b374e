// The 407 loop through a real proxy taken from the environment, plain and tunnelled TLS.
#include <gtest/gtest.h>

#include <cstdlib>

#include "authenticating_proxy.h"
#include "demo_service_process.h"
#include "platform/curl/curl_transport.h"
#include "service/http_client.h"
#include "service/last_net_error.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::AuthenticatingProxy;
using service_testing::DemoServiceProcess;

// Sends requests to the demo service through an authenticating proxy that libcurl finds in the
// environment, and compares what the proxy saw with what reached the service. SetUp sets the proxy
// variables for the whole process and TearDown removes them, so later tests connect directly. The
// proxy's record grows over the test, while the service's is emptied by each TakeRequests.
class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo.running());
    ASSERT_GT(proxy.port(), 0);
    profile.SetServiceHttpPort(demo.httpPort());
    profile.SetServiceHttpsPort(demo.httpsPort());
    profile.SetServiceCaFile(demo.caFile());
    const std::string address = "http://127.0.0.1:" + std::to_string(proxy.port());
    ::setenv("http_proxy", address.c_str(), 1);
    ::setenv("https_proxy", address.c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
  }
  void TearDown() override {
    ::unsetenv("http_proxy");
    ::unsetenv("https_proxy");
  }

  int Fetch(ServiceRequest& request) {
    HttpClient client(profile, &transport);
    int result = client.Fetch(request);
    client.Close();
    return result;
  }

  service_testing::TraceFolder trace;
  DemoServiceProcess demo;
  AuthenticatingProxy proxy{"proxyuser", "proxy pass"};
  service_testing::TestProfile settings;
  const Profile& profile = settings.profile;
  CurlTransport transport;
};

TEST_F(ProxyTest, ChallengeIsAnsweredWithTheStoredCredentials) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    bool expectReply;
    std::vector<const char*> marks;  // what the proxy saw of each attempt
  };
  // A refused second attempt is marked no-auth too, so wrong credentials give two such marks and
  // no third attempt.
  const Case cases[] = {{"stored credentials", "proxyuser", "proxy pass", true, {"no-auth", "auth"}},
                        {"none stored", "", "", false, {"no-auth"}},
                        {"wrong ones stored", "proxyuser", "guess", false, {"no-auth", "no-auth"}}};
  // Index of the first proxy record of the current case: the three plain cases leave 2 + 1 + 2 = 5
  // records, so the TLS round starts at 5.
  std::size_t seen = 0;
  for (bool secure : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (secure ? " over TLS" : " plain"));
      ASSERT_EQ(profile.SetProxyCredentials(c.user, c.password), 1);
      ServiceRequest request;
      request.host = "127.0.0.1";
      request.path = "/md/config/test.php";
      request.secure = secure;
      EXPECT_EQ(Fetch(request), 1);
      EXPECT_EQ(request.HasReply(), c.expectReply);
      if (c.expectReply) {
        EXPECT_EQ(request.Reply(), "<xml><test>OK</test></xml>");
      } else {
        EXPECT_EQ(LastNetError(), 407);
      }
      std::vector<std::string> requests = proxy.Requests();
      ASSERT_EQ(requests.size(), seen + c.marks.size());
      // A TLS request shows the proxy just the CONNECT line with host and port; a plain one shows
      // the full URL.
      const std::string target = secure ? "CONNECT 127.0.0.1:" + std::to_string(demo.httpsPort())
                                        : "GET http://127.0.0.1:" + std::to_string(demo.httpPort()) +
                                              "/md/config/test.php";
      for (std::size_t i = 0; i < c.marks.size(); ++i) {
        EXPECT_EQ(requests[seen + i], target + " " + c.marks[i]);
      }
      seen = requests.size();
      std::vector<std::string> served = demo.TakeRequests();
      // Refused attempts end at the proxy, so the service must see nothing of them, not even a
      // tunnel's request.
      EXPECT_EQ(served.size(), c.expectReply ? 1u : 0u);
    }
  }
  EXPECT_FALSE(trace.AnyHolds("proxy pass"));
}

}  // namespace
}  // namespace qv
