// The fetch loop over a scripted transport: what is sent, how often, and what is kept.
#include "service/http_client.h"

#include <gtest/gtest.h>

#include "service/last_net_error.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::ScriptedAnswer;
using service_testing::ScriptedTransport;
using service_testing::SentRequest;
using service_testing::TestProfile;
using service_testing::TraceFolder;

using Stages = std::vector<std::pair<int, int>>;

// These tests drive HttpClient::Fetch over a ScriptedTransport that answers from a lambda and
// records each request it is given. A test sets the server, builds a request with Request, runs it
// through Fetch and then compares the sent requests, the reply, the trace lines and LastNetError.
// RecordStage receives the fixture's Stages through the untyped context pointer and appends each
// stage with its value. Transport, trace, profile and stages last for a whole test, so loops over
// several cases clear what they count.
void RecordStage(int stage, void* context, int value) {
  static_cast<Stages*>(context)->emplace_back(stage, value);
}

class HttpClientTest : public ::testing::Test {
 protected:
  TraceFolder trace;
  TestProfile settings;
  const Profile& profile = settings.profile;
  ScriptedTransport transport;
  Stages stages;

  // The request keeps a pointer to the fixture's stages, so it must not outlive the fixture.
  // Stages from several fetches pile up in the same list unless the test clears it.
  ServiceRequest Request(const std::string& path = "/md/config/test.php", bool secure = false) {
    ServiceRequest request;
    request.host = "service.example";
    request.path = path;
    request.secure = secure;
    request.progressContext = &stages;
    request.progress = &RecordStage;
    return request;
  }

  // Each call makes a client of its own and closes it, so whatever carries over between two calls
  // lives in the profile, the transport or global state.
  int Fetch(ServiceRequest& request) {
    HttpClient client(profile, &transport);
    int result = client.Fetch(request);
    client.Close();
    return result;
  }

  // With withLength false the server does not announce the length, and the client learns it only
  // by reading to the end.
  static ScriptedAnswer Body(std::string body, bool withLength = true) {
    ScriptedAnswer answer;
    answer.body = std::move(body);
    answer.withContentLength = withLength;
    return answer;
  }
};

TEST_F(HttpClientTest, ReplyWithContentLengthIsOneRequest) {
  transport.SetServer([](const SentRequest&) { return Body(std::string(10000, 'x')); });
  ServiceRequest request = Request();
  ASSERT_EQ(Fetch(request), 1);
  EXPECT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(request.replyLength, 10000);
  EXPECT_EQ(request.Reply(), std::string(10000, 'x'));
  EXPECT_EQ(transport.agent, "Kestivane");
  EXPECT_EQ(transport.sent[0].path, "/md/config/test.php");
  EXPECT_EQ(transport.sent[0].port, 80);
  // A complete exchange reports stages 0 to 3 once each, in order and with value 0.
  EXPECT_EQ(stages, (Stages{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(HttpClientTest, ReplyWithoutContentLengthBeyondTheGuessIsKeptFromOneRequest) {
  std::string body(10000, 'y');
  // The last byte differs from the rest, so a reply that lost or repeated its tail does not
  // compare equal.
  body[9999] = 'z';
  transport.SetServer([&](const SentRequest&) { return Body(body, false); });
  ServiceRequest request = Request();
  ASSERT_EQ(Fetch(request), 1);
  // Sent once: a product request carries the call report, which the service records.
  EXPECT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(request.Reply(), body);
  EXPECT_EQ(stages, (Stages{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(HttpClientTest, SmallReplyWithoutContentLengthIsOneRequest) {
  transport.SetServer([](const SentRequest&) { return Body(std::string(4097, 'a'), false); });
  ServiceRequest request = Request();
  ASSERT_EQ(Fetch(request), 1);
  EXPECT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(request.replyLength, 4097);
  EXPECT_EQ(trace.Count("download packet [1000]"), 0);
}

// An error status still makes Fetch return 1, because the exchange itself was completed. Callers
// have to look at replyLength, which stays 0, to learn that the page was not kept.
TEST_F(HttpClientTest, ErrorStatusEndsTheExchangeWithoutReply) {
  for (int status : {404, 500, 302}) {
    SCOPED_TRACE(status);
    // The transport is shared by the three rounds, so without clearing the second round would
    // count two requests.
    transport.sent.clear();
    stages.clear();
    transport.SetServer([&](const SentRequest&) {
      ScriptedAnswer answer = Body("<html>gone</html>");
      answer.status = status;
      return answer;
    });
    ServiceRequest request = Request();
    EXPECT_EQ(Fetch(request), 1);
    EXPECT_EQ(request.replyLength, 0);
    EXPECT_EQ(transport.sent.size(), 1u);
    // The trace is not cleared between rounds. The count stays 1 because each status writes a
    // different line.
    EXPECT_EQ(trace.Count("error code : " + std::to_string(status)), 1);
    EXPECT_EQ(LastNetError(), status);
    // Stage 100 reports a failure, and here its value is the HTTP status.
    EXPECT_EQ(stages.back(), std::make_pair(100, status));
  }
}

// One row of the challenge table. expectedSends is 2 only where credentials are stored, since
// without them there is nothing to answer the challenge with.
struct ChallengeCase {
  const char* name;
  int status;
  bool storedCredentials;
  bool acceptsCredentials;
  std::size_t expectedSends;
  bool expectReply;
};

class HttpChallengeTest : public HttpClientTest,
                          public ::testing::WithParamInterface<ChallengeCase> {};

// A 401 asks for server credentials and a 407 for proxy credentials, yet both are answered from
// the one stored proxy user. The answer is given once, so a second refusal ends the exchange.
TEST_P(HttpChallengeTest, AnswersOnceWithTheStoredProxyCredentials) {
  const ChallengeCase& c = GetParam();
  if (c.storedCredentials) {
    ASSERT_EQ(profile.SetProxyCredentials("webuser", "webpass"), 1);
  }
  transport.SetServer([&](const SentRequest& sent) {
    // The scripted server looks only at the field that belongs to its status, so credentials put
    // in the wrong field are refused like missing ones.
    const std::string& user = c.status == 401 ? sent.serverUser : sent.proxyUser;
    if (c.acceptsCredentials && user == "webuser") return Body("<xml></xml>");
    // The refusal has a body of 1000 bytes, which must not end up as the reply.
    ScriptedAnswer answer = Body(std::string(1000, 'c'));
    answer.status = c.status;
    return answer;
  });
  ServiceRequest request = Request();
  EXPECT_EQ(Fetch(request), 1);
  ASSERT_EQ(transport.sent.size(), c.expectedSends);
  EXPECT_EQ(request.HasReply(), c.expectReply);
  if (c.expectedSends == 2) {
    const SentRequest& second = transport.sent[1];
    EXPECT_EQ(c.status == 401 ? second.serverUser : second.proxyUser, "webuser");
    EXPECT_EQ(c.status == 401 ? second.serverPassword : second.proxyPassword, "webpass");
    // The other kind of credentials is never given.
    EXPECT_EQ(c.status == 401 ? second.proxyUser : second.serverUser, "");
    // Credentials go out only after a challenge; the first request carries none even when they are
    // stored.
    EXPECT_EQ(transport.sent[0].serverUser, "");
  }
  // The count is 1 also for the rows with two sends, so a challenge that gets answered leaves no
  // error line and only the final refusal does.
  if (!c.expectReply) {
    EXPECT_EQ(trace.Count("error code : " + std::to_string(c.status)), 1);
    EXPECT_EQ(LastNetError(), c.status);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Challenges, HttpChallengeTest,
    ::testing::Values(ChallengeCase{"ProxyWithoutStoredUser", 407, false, true, 1, false},
                      ChallengeCase{"ServerWithoutStoredUser", 401, false, true, 1, false},
                      ChallengeCase{"ServerRefusesTwice", 401, true, false, 2, false},
                      ChallengeCase{"ProxyRefusesTwice", 407, true, false, 2, false},
                      ChallengeCase{"ServerAccepts", 401, true, true, 2, true},
                      ChallengeCase{"ProxyAccepts", 407, true, true, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A send that fails is tried a second time with two newlines added to the path, and then given up.
// In this example both sends fail with 12029, so Fetch returns 0.
TEST_F(HttpClientTest, FailedSendIsRetriedOnceWithTheSeparator) {
  transport.SetServer([](const SentRequest&) {
    ScriptedAnswer answer;
    answer.sendFails = true;
    answer.sendError = {kInetCannotConnect, "cannot connect", std::nullopt};
    return answer;
  });
  ServiceRequest request = Request("/md/config/general.php?site=english");
  EXPECT_EQ(Fetch(request), 0);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(transport.sent[0].path, "/md/config/general.php?site=english");
  EXPECT_EQ(transport.sent[1].path, "/md/config/general.php?site=english\n\n");
  EXPECT_EQ(trace.Count("add seperator"), 1);
  int sendLines = 0;
  for (const std::string& line : trace.Lines()) {
    // Only the start of the line is compared, because the message text follows it.
    if (line.rfind("HttpSendRequest error code: 12029 Message: ", 0) == 0) ++sendLines;
  }
  EXPECT_EQ(sendLines, 2);
  EXPECT_EQ(LastNetError(), kInetCannotConnect);
  // Stage 100 appears once per failed send, while stages 0 and 1 are not repeated for the retry.
  EXPECT_EQ(stages, (Stages{{0, 0}, {1, 0}, {100, 12029}, {100, 12029}}));
}

TEST_F(HttpClientTest, SendThatWorksWithTheSeparatorGivesTheReply) {
  transport.SetServer([](const SentRequest& sent) {
    ScriptedAnswer answer = Body("<xml>ok</xml>");
    // Sending fails until the path contains the two newlines, so only the second attempt can
    // succeed.
    answer.sendFails = sent.path.find("\n\n") == std::string::npos;
    return answer;
  });
  ServiceRequest request = Request();
  EXPECT_EQ(Fetch(request), 1);
  EXPECT_EQ(request.Reply(), "<xml>ok</xml>");
  EXPECT_EQ(transport.sent.size(), 2u);
}

// Setting 2 in the profile gives the two newlines from the start. As the first path already has
// them, a retry would send the same thing again, and none is made.
TEST_F(HttpClientTest, ProfileSeparatorIsUsedFromTheFirstAttemptAndNotRetried) {
  ASSERT_EQ(profile.SetSeperator(2), 1);
  transport.SetServer([](const SentRequest&) {
    ScriptedAnswer answer;
    answer.sendFails = true;
    return answer;
  });
  ServiceRequest request = Request();
  HttpClient client(profile, &transport);
  EXPECT_EQ(client.separator(), "\n\n");
  EXPECT_EQ(client.Fetch(request), 0);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0].path, "/md/config/test.php\n\n");
  EXPECT_EQ(trace.Count("add seperator"), 0);
}

// The first exchange ends with the separator added. The next one has to start from the plain path
// again, so the retry must not store the separator in the profile.
TEST_F(HttpClientTest, SeparatorIsNotCarriedToTheNextExchange) {
  transport.SetServer([](const SentRequest&) {
    ScriptedAnswer answer;
    answer.sendFails = true;
    return answer;
  });
  ServiceRequest first = Request();
  Fetch(first);
  transport.sent.clear();
  transport.SetServer([](const SentRequest&) { return Body("<xml/>"); });
  ServiceRequest second = Request();
  EXPECT_EQ(Fetch(second), 1);
  EXPECT_EQ(transport.sent.at(0).path, "/md/config/test.php");
}

// When the session or the connection cannot be opened, the client switches UseInet off in the
// profile, which later requests can read.
TEST_F(HttpClientTest, NoSessionOrConnectionClearsUseInet) {
  struct Case {
    bool failOpen, failConnect;
    const char* operation;
  };
  for (const Case& c : {Case{true, false, "InternetOpen"}, Case{false, true, "InternetConnect"}}) {
    SCOPED_TRACE(c.operation);
    // The previous round cleared the setting, so it is switched on again; otherwise the second
    // case would pass without the client doing anything.
    ASSERT_EQ(profile.SetUseInet(1), 1);
    transport.failOpen = c.failOpen;
    transport.failConnect = c.failConnect;
    stages.clear();
    ServiceRequest request = Request();
    EXPECT_EQ(Fetch(request), 0);
    EXPECT_EQ(profile.GetUseInet(), 0);
    EXPECT_TRUE(trace.AnyHolds(std::string(c.operation) + " error code: "));
    EXPECT_EQ(stages.size(), 2u);  // started, then failed
    EXPECT_EQ(stages.back().first, 100);
    EXPECT_EQ(LastNetError(), stages.back().second);
  }
  EXPECT_TRUE(transport.sent.empty());
}

// Failing to open a single request also makes Fetch return 0, but unlike a failed session or
// connection it leaves UseInet at 1.
TEST_F(HttpClientTest, RequestThatCannotBeOpenedFails) {
  transport.failOpenRequest = true;
  ServiceRequest request = Request();
  EXPECT_EQ(Fetch(request), 0);
  EXPECT_TRUE(trace.AnyHolds("HttpOpenRequest error code: "));
  EXPECT_EQ(profile.GetUseInet(), 1);
}

// A good status with nothing in the body counts as a failure, whereas an error status with a
// discarded body returns 1.
TEST_F(HttpClientTest, EmptyBodyIsATransportFailure) {
  transport.SetServer([](const SentRequest&) { return Body(""); });
  ServiceRequest request = Request();
  EXPECT_EQ(Fetch(request), 0);
  EXPECT_EQ(request.replyLength, 0);
}

// Two reads fail and are traced with their error and packet size, then reading resumes. All 2500
// bytes still arrive, so a failed read neither ends the reply nor loses data.
TEST_F(HttpClientTest, FailedReadsAreWrittenAndReadingGoesOn) {
  transport.SetServer([](const SentRequest&) {
    ScriptedAnswer answer = Body(std::string(2500, 'r'));
    answer.failingReads = 2;
    return answer;
  });
  ServiceRequest request = Request();
  EXPECT_EQ(Fetch(request), 1);
  EXPECT_EQ(request.replyLength, 2500);
  EXPECT_EQ(trace.Count("InternetReadFile 12030 1000"), 2);
}

// An update packet from 1 to 4096 is used as it stands. Outside that range the bandwidth decides:
// -1 gives 300, 0 gives 500, 1 gives 1000, 2 gives 2000 and other values 4000. So 4096 is taken
// directly, but 4097 with bandwidth 2 falls back to 2000.
TEST_F(HttpClientTest, PacketSizeComesFromUpdatePacketOrBandwidth) {
  struct Case {
    int updatePacket, bandwidth;
    std::size_t packet;
  };
  const Case cases[] = {{0, -1, 300},  {0, 0, 500},     {0, 1, 1000},    {0, 2, 2000},
                        {0, 3, 4000},  {0, -7, 4000},   {1, 1, 1},       {4096, 1, 4096},
                        {4097, 2, 2000}, {-5, 0, 500},  {777, -1, 777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.updatePacket << "/" << c.bandwidth);
    profile.SetUpdatePacket(c.updatePacket);
    profile.SetBandwidth(c.bandwidth);
    transport.readCapacities.clear();
    // 9000 bytes is more than twice the largest packet, so each size needs at least three reads.
    transport.SetServer([](const SentRequest&) { return Body(std::string(9000, 'p')); });
    ServiceRequest request = Request();
    ASSERT_EQ(Fetch(request), 1);
    ASSERT_EQ(request.replyLength, 9000);
    ASSERT_FALSE(transport.readCapacities.empty());
    // The full packet size is asked for on each read, including the last one, where fewer bytes
    // remain.
    for (std::size_t capacity : transport.readCapacities) EXPECT_EQ(capacity, c.packet);
    EXPECT_TRUE(trace.AnyHolds("download packet [" + std::to_string(c.packet) + "]"));
  }
}

TEST_F(HttpClientTest, ReplyLargerThanTheReplyAreaIsRefused) {
  struct Case {
    const char* name;
    bool withLength;
  };
  for (const Case& c : {Case{"announced", true}, Case{"close-delimited", false}}) {
    SCOPED_TRACE(c.name);
    transport.sent.clear();
    // The body is one byte longer than the reply area, the smallest size that has to be refused.
    transport.SetServer(
        [&](const SentRequest&) { return Body(std::string(kReplyAreaBytes + 1, 'o'), c.withLength); });
    ServiceRequest request = Request();
    EXPECT_EQ(Fetch(request), 0);
    EXPECT_EQ(request.replyLength, 0);
    // A refusal may come before or after the request counts as sent, but it must not lead to a
    // second attempt.
    EXPECT_LE(transport.sent.size(), 1u);
    EXPECT_TRUE(trace.AnyHolds("reply refused"));
  }
  // The client passes the size of the reply area to the transport as the limit for the body.
  EXPECT_EQ(transport.bodyLimits.back(), kReplyAreaBytes);
}

// The limit is inclusive: the whole area may be filled, with no byte set aside for a terminator.
// Together with the refusal of one byte more, this fixes the exact boundary.
TEST_F(HttpClientTest, ReplyThatFillsTheAreaExactlyIsKept) {
  transport.SetServer([](const SentRequest&) { return Body(std::string(kReplyAreaBytes, 'f'), false); });
  ServiceRequest request = Request();
  EXPECT_EQ(Fetch(request), 1);
  EXPECT_EQ(request.replyLength, static_cast<std::int32_t>(kReplyAreaBytes));
}

// The server announces 100 bytes and sends 6000. The client keeps nothing, not even the announced
// part, and does not repeat the request.
TEST_F(HttpClientTest, ServerThatSendsMoreThanItAnnouncesIsRefusedWithoutAskingAgain) {
  transport.SetServer([](const SentRequest&) {
    ScriptedAnswer answer = Body(std::string(6000, 'm'));
    answer.announcedLength = 100;
    return answer;
  });
  ServiceRequest request = Request();
  EXPECT_EQ(Fetch(request), 0);
  EXPECT_EQ(request.replyLength, 0);
  EXPECT_EQ(transport.sent.size(), 1u);
  EXPECT_TRUE(trace.AnyHolds("reply refused"));
}

TEST_F(HttpClientTest, PortsComeFromTheInstallationSettings) {
  transport.SetServer([](const SentRequest&) { return Body("<xml/>"); });
  struct Case {
    int httpPort, httpsPort;
    bool secure;
    int expected;
  };
  // The last two rows hold ports outside the valid range, 0 and 70000, which are replaced by the
  // defaults 80 and 443.
  const Case cases[] = {{80, 443, false, 80},     {80, 443, true, 443},
                        {8080, 8443, false, 8080}, {8080, 8443, true, 8443},
                        {0, 70000, false, 80},     {0, 70000, true, 443}};
  for (const Case& c : cases) {
    profile.SetServiceHttpPort(c.httpPort);
    profile.SetServiceHttpsPort(c.httpsPort);
    transport.sent.clear();
    ServiceRequest request = Request("/md/config/test.php", c.secure);
    ASSERT_EQ(Fetch(request), 1);
    EXPECT_EQ(transport.sent.at(0).port, c.expected);
    EXPECT_EQ(transport.sent.at(0).secure, c.secure);
  }
}

TEST_F(HttpClientTest, ExtendedErrorCarriesTheServerText) {
  transport.SetServer([](const SentRequest&) {
    ScriptedAnswer answer;
    answer.sendFails = true;
    answer.sendError = {kInetExtendedError, "extended error", std::string("FTP says no")};
    return answer;
  });
  ServiceRequest request = Request();
  Fetch(request);
  // For an extended error, here 12003, the server's own text is appended directly to the message
  // without a space.
  EXPECT_TRUE(trace.AnyHolds("HttpSendRequest error code: 12003 Message: extended errorFTP says no"));
}

TEST_F(HttpClientTest, FailureLinesNeverCarryTheQuery) {
  const std::string path = "/md/config/login.php?login=%61&password=%73%65%63%72%65%74&rand=1";
  transport.SetServer([&](const SentRequest& sent) {
    ScriptedAnswer answer;
    answer.sendFails = true;
    // The transport's message itself repeats the path with its query, so leaving the path out of
    // the client's own text is not enough; the message has to be cut as well.
    answer.sendError = {kInetCannotConnect, "failed to reach https://h" + sent.path, std::nullopt};
    return answer;
  });
  ServiceRequest request = Request(path, true);
  Fetch(request);
  EXPECT_FALSE(trace.AnyHolds("password"));
  EXPECT_FALSE(trace.AnyHolds("%73%65"));
  // The failure still has to be traced with its code, so dropping the whole line would not satisfy
  // the test.
  EXPECT_TRUE(trace.AnyHolds("HttpSendRequest error code: 12029"));
}

}  // namespace
}  // namespace qv
