// The running controller serves the load chart, the synchronizer enable, the
// load-sharing bias and load rejection: their tunables are listed with the
// sheets' initial values, and with no load rejection in progress both valve
// limits read over TCP stand at 101 % (no limit).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Tc8Controller, ServesTheLoadChartLoadSharingAndLoadRejection) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  const std::pair<const char*, double> initial[] = {
      {"LOAD_SHARE.BIAS_RANGE_SW.NO", 20},    {"LOAD_SHARE.LAG.LAG_TAU", 0},
      {"LOAD_SHARE.LS_GAIN.TUNE", 5},         {"LOAD_REJECT.ACCELING.IN_2", 10},
      {"LOAD_REJECT.ACCEL_DUR.DLY_TIME", 0.03}, {"LOAD_REJECT.ONEPCT_HI.IN_2", 1.01},
      {"LOAD_REJECT.REMAINING_LOAD.IN_1", 40}, {"LOAD_REJECT.LOAD_THRES_LP_FRC.IN_2", 10},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_initial_values(initial));
  for (const char* name : {"LOAD.A00_STEP.SFC_STEP", "LOAD.A00ASTEP.TRAN_6", "SYNC.SYNC_ENABLED.B_NAME",
                           "SYNC.SYNC_IH.FIRST_ALM", "SYNC_SEL.SYNC_CTRL.AND", "LOAD_SHARE.LS_CTRL.AND",
                           "LOAD_REJECT.FORCE.LATCH_R", "SPDC_REF.N_MINLOAD.NOT"})
    EXPECT_NE(items.find(name), items.end()) << name;

  for (const char* name : {"LOAD_REJECT.LD_REJECT.A_SW", "LOAD_REJECT.LD_REJECT_LP.A_SW"}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    const std::size_t at = out.rfind("value ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(out.substr(at + 6))), 101.0f) << name;
  }
}

}  // namespace
