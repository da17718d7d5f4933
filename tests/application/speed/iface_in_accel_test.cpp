// The speed sheets link, and every pin and tunable they publish exists under
// its name with its type, rate group, initial value and limits.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/application/speed/speed.h"

namespace {

TEST(SpeedSheets, LinkWithStubsOnlyForNeighbours) {
  AppBench bench(speed_pilot_sheets());
  EXPECT_TRUE(bench.report().ok());
  // Every stub is a pin of a sheet outside these Parts.
  const std::set<std::string> own = {"MPU",    "MPU_OVRD",      "S_MPU_OVRD",     "ACCEL",          "CRIT_SPD",
                                     "ACCEL_CTRL", "ACCEL_SETPT", "IFACE_IN_ACCEL", "IFACE_OUT_ACCEL"};
  for (const StubCell& s : bench.report().stubs)
    EXPECT_FALSE(own.count(s.source.substr(0, s.source.find('.')))) << s.source;
}

struct PinRow {
  const char* name;
  VarType type;
  RateGroup group;
  bool tunable;
  double init, min, max;
};

constexpr VarType A = VarType::Real, B = VarType::Bool, I = VarType::Int;
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

// Tunables, fixed inputs and published outputs, as the sheets publish them.
const PinRow kPins[] = {
    // Speed signal selection and monitoring: tunables.
    {"MPU.PWR_UP_DLY.DLY_TIME", A, R10, true, 2, 0, 5},
    {"MPU.SPD_GT_IDL.HYSTER", A, R80, true, -5, -10, 10},
    {"MPU.SPD_GT_MIN.HYSTER", A, R80, true, -50, -1000, 1000},
    {"MPU.SPD_MONTOR.LAG_TAU", A, R160, true, 0.8, 0, 2},
    {"MPU.BUFFER.IN", A, R160, true, 1.02, 1, 1.5},
    {"MPU_OVRD.MIN_LVL_1.IN_2", A, R160, true, 50, 10, 1000},
    {"MPU_OVRD.MIN_LVL_2.IN_2", A, R160, true, 50, 50, 1000},
    {"S_MPU_OVRD.SELFPWRACT.IN", A, R160, true, 20, 1, 100},
    // Fixed inputs.
    {"MPU_OVRD.INHIB_MIN1.IN_1", B, R10, false, 1, 0, 0},
    {"MPU_OVRD.INHIB_MIN2.IN_1", B, R10, false, 1, 0, 0},
    {"ACCEL.RST_HOLD.IN_3", B, R160, false, 0, 0, 0},
    // Outputs.
    {"MPU.TURB_SPD.A_NAME", A, R10, false, 0, 0, 0},
    {"MPU.TSS_01.A_SW", A, R10, false, 0, 0, 0},
    {"MPU.SPEED_SW.A_SW", A, R10, false, 0, 0, 0},
    {"MPU.MAX_SPD.A_MAX", A, R160, false, 0, 0, 0},
    {"MPU.SPD_GT_IDL.A_COMPARE", B, R80, false, 0, 0, 0},
    {"MPU.SPD_LT_IDL.NOT", B, R80, false, 0, 0, 0},
    {"MPU.SPD_GT_MIN.A_COMPARE", B, R80, false, 0, 0, 0},
    {"MPU.SPD_LT_MIN.A_COMPARE", B, R80, false, 0, 0, 0},
    {"MPU.SETPT_MIN.A_COMPARE", B, R80, false, 0, 0, 0},
    {"MPU.IDLE_MIN.AND", B, R160, false, 0, 0, 0},
    {"MPU.SPD_DRV.MULTIPLY", A, R160, false, 0, 0, 0},
    {"MPU.SPEED.MULTIPLY", A, R160, false, 0, 0, 0},
    {"MPU.MIN_ENTR.INT_SEL", I, R160, false, 0, 0, 0},
    {"MPU.PWR_UP_DLY.R_TIME", I, R10, false, 0, 0, 0},
    {"MPU.SP2_MINERR.AND", B, R160, false, 0, 0, 0},
    {"MPU.SPD2_GT_MAX.AND", B, R160, false, 0, 0, 0},
    {"MPU.OST_LIM_GT_MAX_SPD.OR", B, R160, false, 0, 0, 0},
    {"MPU_OVRD.SS1_FLD.B_SW", B, R10, false, 0, 0, 0},
    {"MPU_OVRD.SS2_FLD.B_SW", B, R10, false, 0, 0, 0},
    {"MPU_OVRD.MPU2_SD_L.OR", B, R10, false, 0, 0, 0},
    {"MPU_OVRD.B_MPUS_FLD.AND", B, R10, false, 0, 0, 0},
    {"MPU_OVRD.OVRD1_OR.OR", B, R10, false, 0, 0, 0},
    {"MPU_OVRD.OVRD_MPU2.OR", B, R10, false, 0, 0, 0},
    {"MPU_OVRD.MPU2_OVRD.B_SW", B, R160, false, 0, 0, 0},
    {"MPU_OVRD.MIN_LVL_1.ADD", A, R160, false, 0, 0, 0},
    {"MPU_OVRD.NOSD.NOT", B, R160, false, 0, 0, 0},
    {"MPU_OVRD.S_PWRACT_O.ZMINUS1_B", B, R10, false, 0, 0, 0},
    {"MPU_OVRD.NOT_SD_Z.ZMINUS1_B", B, R10, false, 0, 0, 0},
    {"IFACE_OUT_START.MPU_OVRD_TIME_REM.I_NAME", I, R160, false, 0, 0, 0},
    {"IFACE_IN_START.TURB_SPEED.A_NAME", A, R10, false, 0, 0, 0},
    {"ACCEL.MAX_RATE.A_NAME", A, R10, false, 0, 0, 0},
    {"ACCEL.PEAK.A_NAME", A, R10, false, 0, 0, 0},
    {"ACCEL.LP_BRKR.ZMINUS1", A, R10, false, 0, 0, 0},
    {"ACCEL.MEM.ZMINUS1", A, R10, false, 0, 0, 0},
    {"S_MPU_OVRD.S3.B_NAME", B, R10, false, 0, 0, 0},
    {"S_MPU_OVRD.S4.B_NAME", B, R160, false, 0, 0, 0},
    {"S_MPU_OVRD.SELFPWRACT.A_NAME", A, R160, false, 0, 0, 0},
    // Critical speed avoidance.
    {"CRIT_SPD.SET_HIGH1_SUB.IN_2", A, R160, true, 0.5, 0, 10},
    {"CRIT_SPD.SET_HIGH2_SUB.IN_2", A, R160, true, 0.5, 0, 10},
    {"CRIT_SPD.SET_HIGH3_SUB.IN_2", A, R160, true, 0.5, 0, 10},
    {"CRIT_SPD.MAXTIME_1.NO", A, R160, true, 5, 0, 500},
    {"CRIT_SPD.MAX_TIME_2.NO", A, R160, true, 5, 0, 500},
    {"CRIT_SPD.MAX_TIME_3.NO", A, R160, true, 5, 0, 500},
    {"CRIT_SPD.MAX_TIMEX.NC", A, R160, true, 5, 1, 20},
    {"CRIT_SPD.MAX_TIMEX.NO", A, R160, true, 50, 1, 100},
    {"CRIT_SPD.CRIT_PROB1.IN_4", B, R10, false, 1, 0, 0},
    {"CRIT_SPD.CRIT_PROB2.IN_4", B, R10, false, 1, 0, 0},
    {"CRIT_SPD.CRIT_PROB3.IN_4", B, R10, false, 1, 0, 0},
    {"CRIT_SPD.CRIT_BAND.OR", B, R40, false, 0, 0, 0},
    {"CRIT_SPD.CRIT.OR", B, R10, false, 0, 0, 0},
    {"CRIT_SPD.IN_CRIT.OR", B, R160, false, 0, 0, 0},
    {"CRIT_SPD.FRC_TOMIN.B_ACTION", B, R160, false, 0, 0, 0},
    {"CRIT_SPD.MAXTIME1.DIVIDE", A, R160, false, 0, 0, 0},
    {"CRIT_SPD.MAXTIME_2.DIVIDE", A, R160, false, 0, 0, 0},
    {"CRIT_SPD.MAXTIME_3.DIVIDE", A, R160, false, 0, 0, 0},
    {"CRIT_SPD.MAXTIME_1.A_SW", A, R160, false, 0, 0, 0},
    {"CRIT_SPD.MAX_TIME_3.A_SW", A, R160, false, 0, 0, 0},
    {"CRIT_SPD.MINTIME2.A_MAX", A, R160, false, 0, 0, 0},
    {"CRIT_SPD.RTIME.OUT_3", A, R160, false, 0, 0, 0},
    {"CRIT_SPD.MAXTIMEZ.ZMINUS1", A, R160, false, 0, 0, 0},
    {"CRIT_SPD.CRIT_DLY2.R_TIME", I, R160, false, 0, 0, 0},
    {"IFACE_OUT_START.IN_CRIT.B_NAME", B, R10, false, 0, 0, 0},
    // Acceleration limiter: tunables.
    {"ACCEL_CTRL.SS_DERIV_FILT.LAG_TAU", A, R10, true, 0, 0, 0.5},
    {"ACCEL_CTRL.ACCEL_PID.THRESH", A, R10, true, 0.01, 0.001, 100},
    {"ACCEL_CTRL.ACCEL_EN.R_SP_1", A, R10, true, 5, 0, 500},
    {"IFACE_IN_ACCEL.P_GAIN.IN", A, R160, true, 0.5, 0, 100},
    {"IFACE_IN_ACCEL.I_GAIN.IN", A, R160, true, 0.5, 0.001, 50},
    {"IFACE_IN_ACCEL.SDR.IN", A, R160, true, 5, 0.01, 100},
    {"ACCEL_SETPT.RAMP_RATE.IN_3", A, R160, true, 0.5, 0.01, 1000},
    {"ACCEL_SETPT.ACCEL_REF.DFLT_RATE", A, R40, true, 10, 0, 9e20},
    {"ACCEL_SETPT.CRIT_RATE_MARGIN.IN_2", A, R160, true, 2, 1, 5},
    {"IFACE_IN_ACCEL.ONLINE_SP.IN", A, R160, true, 1800, 1, 1e38},
    {"IFACE_IN_ACCEL.ISOCH_SP.IN", A, R160, true, 2000, 1, 1e38},
    {"ACCEL_SETPT.ONLINE_DELAY.NEG_DTIME", A, R40, true, 5, 0, 100},
    {"ACCEL_SETPT.ISOCH_DELAY.NEG_DTIME", A, R40, true, 5, 0, 100},
    // Fixed inputs.
    {"IFACE_IN_ACCEL.ACCEL_USED.IN", B, R160, false, 0, 0, 0},
    {"ACCEL_CTRL.IN_CRIT_BAND_AND.IN_2", B, R10, false, 0, 0, 0},
    {"ACCEL_SETPT.ACCEL_REF.R_SEL_1", B, R40, false, 1, 0, 0},
    {"IFACE_IN_ACCEL.START_TO_L1_OVRD.IN_3", B, R80, false, 1, 0, 0},
    {"IFACE_IN_ACCEL.START_TO_RTD_OVRD.IN_3", B, R80, false, 1, 0, 0},
    // Outputs and interface copies.
    {"ACCEL_CTRL.ACCEL_DIS_SW.A_SW", A, R10, false, 0, 0, 0},
    {"ACCEL_CTRL.ACCEL_PV.A_NAME", A, R10, false, 0, 0, 0},
    {"ACCEL_CTRL.ACCEL_PCT.MULTIPLY", A, R10, false, 0, 0, 0},
    {"ACCEL_CTRL.SS_DERIV_FILT.DERIV", A, R10, false, 0, 0, 0},
    {"ACCEL_CTRL.ACCEL_PID.PID_2", A, R10, false, 0, 0, 0},
    {"ACCEL_CTRL.NO_CTRL_DELAY.R_TIME", I, R10, false, 0, 0, 0},
    {"ACCEL_CTRL.ACCEL_EN.P_LIM_2", B, R10, false, 0, 0, 0},
    {"ACCEL_CTRL.ACCEL_SP_PCT.MULTIPLY", A, R40, false, 0, 0, 0},
    {"ACCEL_CTRL.NOR.NOR", B, R80, false, 0, 0, 0},
    {"ACCEL_CTRL.INV_MX_SPD.DIVIDE", A, R160, false, 0, 0, 0},
    {"ACCEL_SETPT.START_REF.A_SW", A, R10, false, 0, 0, 0},
    {"ACCEL_SETPT.ACCEL_SETPT.A_NAME", A, R40, false, 0, 0, 0},
    {"ACCEL_SETPT.ACCEL_REF.P_LIM_3", B, R40, false, 0, 0, 0},
    {"ACCEL_SETPT.MAX_OFF_RATE.A_MAX", A, R160, false, 0, 0, 0},
    {"ACCEL_SETPT.RAMP_RATE.MULTIPLY", A, R160, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.SS1_FLD.B_NAME", B, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.SS1_DERIV.A_NAME", A, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.MPU2_SD_L.B_NAME", B, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.SS2_DERIV.A_NAME", A, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.ACCEL_CTRL.B_NAME", B, R10, false, 0, 0, 0},
    {"IFACE_OUT_VLV.ACT_LSS_SEL_5.B_NAME", B, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.IN_CRIT.B_NAME", B, R10, false, 0, 0, 0},
    {"IFACE_OUT_ACCEL.ACCEL_PID_LSS.A_NAME", A, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.ISOCH.B_NAME", B, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.LSS_OUT.A_NAME", A, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.ONLINE.B_NAME", B, R10, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.CRIT_BAND.B_NAME", B, R40, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.START_TO_L1.B_NAME", B, R80, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.START_TO_RTD.B_NAME", B, R80, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.START_COMP.B_NAME", B, R80, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.OST_ACTIVE.B_NAME", B, R80, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.OST_ABORTED.B_NAME", B, R80, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.OST_LIMIT.A_NAME", A, R160, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.CRIT_SPD_RATE.A_NAME", A, R160, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.RATE_MIN_SPD.A_NAME", A, R160, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.ACCEL_USED.B_NAME", B, R160, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.NO_START_SEQ.B_NAME", B, R160, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.IR_AUTO_SEQ.NOT", B, R160, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.P_GAIN.A_NAME", A, R160, false, 0, 0, 0},
    {"IFACE_IN_ACCEL.ISOCH_SP.A_NAME", A, R160, false, 0, 0, 0},
    {"IFACE_OUT_ACCEL.ACCEL_SP_MESS.MSG_SEL", I, R160, false, 0, 0, 0},
    {"IFACE_OUT_ACCEL.ACCEL_SP_MESS.B_TO_STR", VarType::Text, R160, false, 0, 0, 0},
};

TEST(SpeedSheets, EveryListedPinExistsWithTypeGroupAndLimits) {
  AppBench bench(speed_pilot_sheets());
  bench.start();
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  for (const PinRow& r : kPins) {
    SCOPED_TRACE(r.name);
    auto it = app->pins.find(r.name);
    ASSERT_NE(it, app->pins.end());
    const BlockDecl* b = it->second.first;
    const PinDecl* p = it->second.second;
    EXPECT_TRUE(p->named);
    EXPECT_EQ(p->type, r.type);
    EXPECT_EQ(b->group, r.group);
    EXPECT_EQ(p->tunable, r.tunable);
    if (r.tunable || p->saved) {
      EXPECT_TRUE(p->saved);
      EXPECT_EQ(static_cast<float>(p->init), static_cast<float>(r.init));
      if (r.type != VarType::Text) {
        EXPECT_EQ(static_cast<float>(bench.get(r.name)), static_cast<float>(r.init));
      }
    }
    if (r.tunable) {
      ASSERT_NE(p->extra, nullptr);
      EXPECT_EQ(p->extra->min, r.min);
      EXPECT_EQ(p->extra->max, r.max);
    }
  }
}

}  // namespace
