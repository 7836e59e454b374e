// Giving up a download over libcurl against a loopback server that trickles or stalls: the
// exchange ends when told to, nothing is retried or recorded as a network fault, and ending
// an ad group in the middle of its download ends its thread with it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ads/ad_banner.h"
#include "platform/curl/curl_transport.h"
#include "service/http_client.h"
#include "service/last_net_error.h"
#include "service/service_client.h"
#include "service_test_support.h"
#include "skin/animation_element.h"
#include "skin/skin_image_names.h"
#include "trickling_server.h"

namespace qv {
namespace {

using service_testing::TestProfile;
using service_testing::TraceFolder;
using service_testing::TricklingServer;

// Checks that a download can be abandoned midway, once through HttpClient directly and once
// through an ad group that owns the downloading thread. Each test runs against a server that
// trickles and one that stalls, and waits until the request has arrived before giving up, so the
// cancel always meets a transfer in progress. The server then tells which side hung up first and
// how many requests it saw, while the trace folder and the error state show what the client
// recorded.
struct PaceCase {
  const char* name;
  TricklingServer::Pace pace;
};
const PaceCase kPaces[] = {{"trickle", TricklingServer::Pace::Trickle},
                           {"stall", TricklingServer::Pace::Stall}};

class AdDownloadCancelTest : public ::testing::Test {
 protected:
  TraceFolder trace;
  TestProfile settings;
  const Profile& profile = settings.profile;
  CurlTransport transport;
};

TEST_F(AdDownloadCancelTest, ACancelledFetchEndsAtOnceWithoutRetryOrNetworkError) {
  for (const PaceCase& c : kPaces) {
    SCOPED_TRACE(c.name);
    TricklingServer server(c.pace);
    ASSERT_GT(server.port(), 0);
    profile.SetServiceHttpPort(server.port());
    // The last error is kept outside the client, so it is cleared each round for the check for 0
    // to mean something.
    SetLastNetError(0);
    std::atomic<bool> cancel{false};
    ServiceRequest request;
    request.host = "127.0.0.1";
    request.path = "/md/ad/banner.gif";
    request.cancel = &cancel;
    // Neither of the values Fetch is tested for, so a 0 afterwards must have come from Fetch.
    int result = -1;
    std::thread fetching([&] {
      HttpClient client(profile, &transport);
      result = client.Fetch(request);
      client.Close();
    });
    ASSERT_TRUE(server.AwaitRequest());
    cancel = true;
    // The join also makes result and request safe to read here, as the other thread writes them
    // without a lock.
    fetching.join();
    server.AwaitEnd();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(request.HasReply());
    EXPECT_TRUE(server.clientHungUpFirst()) << "the transfer ran on until the server gave up";
    EXPECT_EQ(server.requests(), 1) << "a cancelled request is not sent again";
    EXPECT_EQ(LastNetError(), 0);
    EXPECT_TRUE(trace.AnyHolds("request cancelled"));
    EXPECT_FALSE(trace.AnyHolds("HttpSendRequest error code"));
    EXPECT_FALSE(trace.AnyHolds("add seperator"));
  }
}

// What the main window gives its banner threads: the ad from the signed-in service client.
struct ServiceLinks : AdBannerLinks {
  // Counts callbacks that arrive once groupGone is set. The members are atomic because the
  // banner's thread calls in while the test thread sets the flag and reads the count.
  explicit ServiceLinks(ServiceClient& service) : service(service) {}
  ServiceClient& service;
  std::atomic<bool> groupGone{false};
  std::atomic<int> callsAfterTheGroup{0};
  bool FetchAd(const std::string& fileName, std::string& data,
               const std::atomic<bool>& stop) override {
    std::vector<char> bytes;
    const bool fetched = service.AdRequest(fileName, bytes, &stop) == 1;
    // Checked after the request returns, so a download that outlasts its group is counted too.
    if (groupGone) ++callsAfterTheGroup;
    data.assign(bytes.begin(), bytes.end());
    return fetched;
  }
  void ReloadGroup(int) override {
    if (groupGone) ++callsAfterTheGroup;
  }
  void RepaintGroup(int) override {
    if (groupGone) ++callsAfterTheGroup;
  }
};

TEST_F(AdDownloadCancelTest, EndingTheAdGroupDuringASlowDownloadEndsItsThreadPromptly) {
  for (const PaceCase& c : kPaces) {
    SCOPED_TRACE(c.name);
    TricklingServer server(c.pace);
    ASSERT_GT(server.port(), 0);
    profile.SetServiceHttpPort(server.port());
    ServiceClient service(profile, &transport, nullptr);
    service.SetHost("127.0.0.1");
    ServiceLinks links(service);
    AnimationElement banner(8, 0);
    banner.SetImage(kImageUrl, "banner.gif");
    {
      // Constructing the group is enough to start the download. The inner block exists for its
      // closing brace: the destructor runs there, in mid-transfer, and has to end the thread.
      AdBanner group(&banner, 8, links, true);
      ASSERT_TRUE(server.AwaitRequest());
    }  // a skin swap, a sign-out or the exit
    // Set only after the destructor has returned, so any callback counted from here on comes from
    // a thread that outlived its group.
    links.groupGone = true;
    EXPECT_FALSE(trace.AnyHolds("ad thread still busy"));
    EXPECT_TRUE(trace.AnyHolds("end ad thread 0x"));
    EXPECT_EQ(links.callsAfterTheGroup, 0);
    EXPECT_EQ(service.serviceUnreachable(), 0) << "a cancelled download is no service fault";
    server.AwaitEnd();
    EXPECT_TRUE(server.clientHungUpFirst()) << "the group ended only when the download did";
    EXPECT_EQ(server.requests(), 1);
  }
}

}  // namespace
}  // namespace qv
