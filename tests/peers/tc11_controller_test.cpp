// The running controller serves the speed, load and valve interface sheets and
// the speed texts: their stored values are listed with the sheets' initial
// values, and over TCP the published settings, the gauge ticks and the
// speed-text flags read as the sheets compute them at standstill.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/service_reads.h"

namespace {

TEST(Tc11Controller, ServesTheInterfaceSheetsAndTheSpeedTexts) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));

  const std::pair<const char*, double> initial[] = {
      {"IFACE_IN_SPEED.DRPMV_PCT.IN", 10},        {"IFACE_IN_SPEED.TIE_OPEN_SPD_RATE.IN", 1},
      {"IFACE_IN_SPEED.GAUGE_TICK_CONFIG.IN", 3}, {"IFACE_IN_SPEED.ENA_STEPTEST.ACT_Q", 2},
      {"IFACE_IN_VLV.SELFPWR_SPD.IN", 20},        {"IFACE_IN_VLV.LP_FST_RATE.IN", 10},
      {"IFACE_IN_LOAD.LS_BIAS_DB.IN", 0},         {"SPD_MESS.SPD_IN_CTRL_DLY.DLY_TIME", 0.5},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_initial_values(initial));
  for (const char* name : {"IFACE_IN_SPEED.RSE_LWR.IN_1", "IFACE_IN_SPEED.GO_STEP_SP.IN_2", "IFACE_IN_VLV.RSE_LWR.IN_2",
                           "IFACE_IN_VLV.LP_RSE_LWR.IN_1", "IFACE_OUT_SPEED.TEST.CTRL", "IFACE_IN_VLV.DCPL_EXH.IN"})
    EXPECT_TRUE(s->items.count(name)) << name;

  // Reals as a tool reads them.
  const std::pair<const char*, double> reals[] = {{"IFACE_IN_SPEED.DRPMV_PCT.A_NAME", 10},
                                                  {"IFACE_IN_SPEED.TICK_CONFIG.A_MUX_N_1", 1},
                                                  {"IFACE_IN_VLV.SELFPWR_SPD.A_NAME", 20},
                                                  {"IFACE_IN_SPEED.SPEED.A_NAME", 0}};
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(reals));

  // Booleans as a tool reads them: the saved switches' initial values, and at
  // standstill speed control is not in control of the valves.
  const std::pair<const char*, long> flags[] = {{"IFACE_IN_VLV.SLFPWR_MPUOVR.B_NAME", 1},
                                                {"IFACE_IN_VLV.USE_INST_XFER.B_NAME", 1},
                                                {"IFACE_IN_LOAD.TIE_OPEN_RAMP.B_NAME", 1},
                                                {"IFACE_IN_SPEED.DISABLE_OST.B_NAME", 0},
                                                {"SPD_MESS.RMT_IN_CTL.AND", 0},
                                                {"IFACE_IN_SPEED.ENA_STEPTEST.B_ACTION", 0}};
  ASSERT_NO_FATAL_FAILURE(s->expect_integers(flags));
}

}  // namespace
