// A sampled tunable whose running limit lies beyond its declared range, read
// over the service protocol on the running controller: the on-line fast rate
// of the speed reference (declared 0.0099 ... 500) is held at or above the
// on-line slow rate, and a service tool that sets the slow rate to 600 reads
// 600 in the fast rate's tunable, the value in force. The handles of the
// sampled tunables, real and integer, carry the sampled access pattern.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

constexpr std::uint32_t kSampledAccess = 5;  // access bits 101

TEST(Tun1Controller, SampledTunableServesTheValueInForceBeyondItsDeclaredRange) {
  test_support::ServedController s;
  std::string accounts, out;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  ASSERT_TRUE(s.fetch_definition());

  const test_support::DefinitionItem *fast = nullptr, *slow = nullptr, *relay_fn = nullptr;
  ASSERT_NO_FATAL_FAILURE(s.find("SPDC.FSPD_ONLIN.TUNE", &fast));
  ASSERT_NO_FATAL_FAILURE(s.find("CNFG_SETPT.SLOW_RATE_ONLINE.QT_SLOW_RATE_ONLINE", &slow));
  ASSERT_NO_FATAL_FAILURE(s.find("CNFG_BO.RLY_FUNCTION.TUNE", &relay_fn));
  EXPECT_EQ(fast->handle >> 29, kSampledAccess) << "real sampled tunable";
  EXPECT_EQ((fast->handle >> 24) & 0x1F, 0x02u);
  EXPECT_EQ(relay_fn->handle >> 29, kSampledAccess) << "integer sampled tunable";
  EXPECT_EQ((relay_fn->handle >> 24) & 0x1F, 0x04u);
  EXPECT_EQ(slow->handle >> 29, 4u) << "a plain tunable";

  // The slow rate to 600 as a tool sets it (its write level is 2; the tool
  // walks there in the steps the running control accepts).
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + s.port() + " tune " +
                    std::to_string(slow->handle) + " 2 600 " + accounts,
                &out),
            0)
      << out;
  ASSERT_NE(out.find("value 600\n"), std::string::npos) << out;

  // The running limits act on the next 160 ms pass; the wait ends as soon as
  // the value is in force.
  double tune = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((tune = s.read_real("SPDC.FSPD_ONLIN.TUNE")) != 600 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(tune, 600) << "the tunable holds the rate in force, above its declared maximum of 500";
  const std::pair<const char*, double> served[] = {
      {"SPDC.FSPD_ONLIN.TUNE", 600},
      {"SPDC.FSPD_ONLIN.SAMP_TUNE", 600},
      {"SPDC.FSPD_ONLIN.LO_LIM_OUT", 600},
      {"SPDC.FSPD_ONLIN.HI_LIM_OUT", 600},
  };
  ASSERT_NO_FATAL_FAILURE(s.expect_reals(served));
}

}  // namespace
