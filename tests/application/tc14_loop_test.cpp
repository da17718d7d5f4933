// The simulator closes the speed loop on the bench of the speed PID and the
// valve drivers: HP demand, the valve lags, the speed curve, the five-pass
// delay and the speed selection back to the PID. A reference step settles
// in virtual time and the speed stays below the overspeed trip level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "blocks/names.h"
#include "executive/rederive.h"
#include "tests/application/tc1_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10;

// Stand-ins for the sheets between the pieces on the bench: the measured
// speed of the speed interface, a single-valve ratio limiter (HP = S) and
// its S feedback.
void loop_stand_ins(AppDecl& app) {
  PassSeq speed{RateGroup::R10, 2, 590};
  app.sheet("IFACE_IN_SPEED").add<AName>("SPEED", speed, {"MPU.TURB_SPD.A_NAME"});
  PassSeq lim{RateGroup::R10, 14, 100};
  app.sheet("IFACE_OUT_RATIO").add<AName>("HP_DMD", lim, {"HP_DRIVER.S_LSS.LSS_BUS"});
  PassSeq fdbk{RateGroup::R10, 20, 9000};
  app.sheet("IFACE_IN_SPEED").add<AName>("S_FDBK", fdbk, {"HP_DRIVER.S_LSS.LSS_BUS"});
}

TEST(Tc14Loop, ReferenceStepSettlesWithoutATrip) {
  Tc1Bench b{loop_stand_ins, sheets_named({"SPEED_SIM", "MPU"})[0], sheets_named({"SPEED_SIM", "MPU"})[1]};
  b.neutral();
  for (const char* limit : {"CNFG_SETPT.OST_LIMIT.A_NAME", "IFACE_IN_SPEED.OST_LIMIT.A_NAME"}) b.set(limit, 4000);
  b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", 3800);
  b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
  b.set("SPD_DYN.P_OFFLINE.SAMP_TUNE", 1);
  b.set("SPD_DYN.I_OFFLINE.SAMP_TUNE", 0.5);
  b.set("SPD_DYN.D_OFFLINE.SAMP_TUNE", 0);
  b.set("SPD_DYN.P_GAIN_ADJ_A_SW.A_SW", 1);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3000);
  // Simulation on: shut down, permitted, at standstill.
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.set("IFACE_MODE.SIM_PERM.B_NAME", 1);
  b.set("SPEED_SIM.INTERNAL_SIM.IN_1", 1);
  special_case_tune(b.bench().address("SPEED_SIM.INTERNAL_SIM.IN_1"));
  b.run_ms(30000);
  ASSERT_EQ(b.get("SPEED_SIM.ENA__SIM.B_NAME"), 1);
  EXPECT_NEAR(b.get("MPU.TURB_SPD.A_NAME"), 3000, 5);

  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3200);
  double peak = 0;
  for (int k = 0; k < 3000; ++k) {
    b.run_passes(R10);
    peak = std::max(peak, b.get("MPU.TURB_SPD.A_NAME"));
  }
  EXPECT_NEAR(b.get("MPU.TURB_SPD.A_NAME"), 3200, 5);
  EXPECT_LT(peak, 3800);
  EXPECT_GT(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), 50);
  EXPECT_LT(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), 95);
}

}  // namespace
