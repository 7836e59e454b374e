// The service pack found beside the program and used as the fallback transport.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "service/service_client.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::TestProfile;
using service_testing::TraceFolder;

// The test runs ServiceClient with a built-in transport that cannot open a session, so requests
// are answered by the loaded service pack. It follows a connection test, a general request and a
// product request in that order.
void RecordStage(int stage, void* context, int) {
  static_cast<std::vector<int>*>(context)->push_back(stage);
}

TEST(ServicePackTest, LibraryBesideTheProgramIsTheFallbackTransport) {
  int argc = 1;
  char name[] = "service_pack_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  TraceFolder trace;
  TestProfile settings;
  SetDefaultHttpTransport(nullptr);  // the built-in client cannot open a session

  ServiceClient client(settings.profile);
  ASSERT_TRUE(client.hasServicePack());
  EXPECT_EQ(trace.Count("use service pack for http.."), 1);

  std::vector<int> stages;
  EXPECT_EQ(client.TestConnection("svc.example", 0, 1, &stages, &RecordStage), 1);
  // The pack reports only its start and the body read, hence no stages 1 and 2.
  EXPECT_EQ(stages, (std::vector<int>{0, 3}));
  EXPECT_EQ(client.secureTestPassed(), 1);

  client.SetHost("svc.example");
  client.SetAccount("ab", "secret");
  EXPECT_EQ(client.GeneralRequest(0), 1);
  EXPECT_EQ(client.useBuiltInClient(), 0);
  // The failed session switches UseInet off.
  EXPECT_EQ(settings.profile.GetUseInet(), 0);
  // The host from the general reply replaces the one set above.
  EXPECT_EQ(client.hostName(), "pack.example");
  EXPECT_TRUE(trace.AnyHolds("InternetOpen error code: "));

  EXPECT_EQ(client.ProductRequest(), 1);
  ASSERT_EQ(client.products().size(), 1u);
  // 20000 divided by 10000.
  EXPECT_EQ(client.products().At(0)->balanceDisplay, "$2.00");
}

}  // namespace
}  // namespace qv
