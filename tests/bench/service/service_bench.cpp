// service_bench.cpp  one sign-in as the program runs it: two connection tests, the
// configuration, the login and the products, over libcurl to the demo service, with a new
// service client each time (nothing is reused between sign-ins).
#include <benchmark/benchmark.h>

#include "demo_service_process.h"
#include "platform/curl/curl_transport.h"
#include "service/guest_mode.h"
#include "service/sign_in_sequence.h"
#include "service_test_support.h"

namespace {

using qv::service_testing::DemoServiceProcess;
using qv::service_testing::ScriptedMessageBoxes;
using qv::service_testing::TestProfile;

void BM_SignIn(benchmark::State& state) {
  DemoServiceProcess demo;
  if (!demo.running()) {
    state.SkipWithError("the demo service did not start");
    return;
  }
  TestProfile settings;
  settings.profile.SetServiceHttpPort(demo.httpPort());
  settings.profile.SetServiceHttpsPort(demo.httpsPort());
  settings.profile.SetServiceCaFile(demo.caFile());
  qv::CurlTransport transport;
  qv::HostList hosts;
  ScriptedMessageBoxes boxes;
  for (auto _ : state) {
    qv::SetGuestMode(0);
    qv::ServiceClient client(settings.profile, &transport, nullptr);
    int result = qv::RunServiceSignIn(client, hosts, boxes, {0, "127.0.0.1", "demo", "demo1234"});
    if (result != 1 || qv::GuestMode() != 0 || client.products().size() != 2) {
      state.SkipWithError("the sign-in did not succeed");
      return;
    }
    benchmark::DoNotOptimize(client.products().At(0));
  }
}
BENCHMARK(BM_SignIn)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
