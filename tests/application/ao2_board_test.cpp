// The board actuator output blocks and the driver-shutdown pieces: the record
// they write and the order of the driver calls, the demand limits, the stage
// latched at start-up with the current range it allows, the dither, the fault
// summary and the display copies.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/ao2_bench.h"

namespace {

// Checks what the output blocks and shutdown gates hand to the driver after each 10 ms pass, using
// the fake driver's records and its log of calls. Settings are taken by configure(), then valve
// demands are set directly and one pass carries them through to the record. The global
// AllRgExecutedwMMM decides whether a newly configured stage still reaches the block, so its place
// in the sequence matters.
constexpr RateGroup R10 = RateGroup::R10;
const std::string A2 = "CNFG_ACT.ACT_02.";

TEST(ActDriverShutdowns, FollowTheTripOutsideCalibration) {
  ActBench b;
  const struct {
    int cal, sd_drv, lp_and;
    // redun is the trip gated by "not in calibration"; lp needs the additional LP input too. In
    // the fourth row the trip is on and that input is 0, giving 1 and 0.
    int redun, lp;
  } rows[] = {{0, 0, 1, 0, 0}, {0, 1, 1, 1, 1}, {1, 1, 1, 0, 0}, {0, 1, 0, 1, 0}, {1, 0, 0, 0, 0}};
  for (const auto& r : rows) {
    b.set("CALMODE.CALMODE.B_NAME", r.cal);
    b.set("DRVR_SCALE.SD_DRV.AND", r.sd_drv);
    b.set("DRVR_LP.SD_DRV_AND.IN_2", r.lp_and);
    b.pass(R10);
    EXPECT_EQ(b.get("DRVR_REDUN.N_SD_DRVB.AND"), r.redun) << r.cal << r.sd_drv << r.lp_and;
    EXPECT_EQ(b.get("DRVR_LP.N_SD_DRVRS.AND"), r.lp) << r.cal << r.sd_drv << r.lp_and;
    EXPECT_EQ(b.get("DRVR_LP.SDDRV.B_NAME"), r.lp) << r.cal << r.sd_drv << r.lp_and;
    EXPECT_EQ(b.get("DRVR_LP.CAL_DRVRS.NOT"), !r.cal);
  }
}

struct ActBoard : ::testing::Test {
  ActBench b;
  // Starts each test with ACT_02 on the HP demand and the first stage, configured before any test
  // sets AllRgExecutedwMMM.
  void SetUp() override {
    b.write(A2 + "FUNCT.IN", 2);
    b.write(A2 + "RANGE_C", 1);
    b.configure();
  }
};

TEST_F(ActBoard, WritesTheRecordAndCallsTheDriverInOrder) {
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 50);
  b.write("CNFG_ACT.ACT_02_GAIN.IN", 1.5);
  b.write(A2 + "DITHER_C", 2);
  b.frame();
  // The frames run so far have logged calls of their own, so the log is emptied to hold exactly
  // one pass.
  FakeActDriver::calls.clear();
  b.pass(R10);
  // Both blocks, ACT_01 first.
  EXPECT_EQ(FakeActDriver::calls,
            "command calc check readbacks demand output command calc check readbacks demand output ");
  // A reference into the fake driver, so later passes show through it. The check is called before
  // the new demand is written, which is why the order of the log is pinned down.
  const FakeActDriver::Record& r = FakeActDriver::rec[1];
  EXPECT_EQ(r.command, 0);
  EXPECT_FLOAT_EQ(r.demand, 16.0f);  // 4 + 16 x 0.75
  EXPECT_FLOAT_EQ(r.slope, 517.86f);
  EXPECT_FLOAT_EQ(r.dither, 2.0f);
  EXPECT_EQ(r.shutdown, 0u);
}

TEST_F(ActBoard, DemandIsLimitedToMinusTenAndHundredTen) {
  const struct {
    // The limits themselves pass unchanged: 110 and -10 come out as they went in.
    double in, out;
  } rows[] = {{130, 110}, {110, 110}, {-50, -10}, {-10, -10}, {55, 55}};
  for (const auto& r : rows) {
    b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", r.in);
    b.pass(R10);
    EXPECT_EQ(b.get("VANTAT92_IO.ACT_02.ACT_VANTA"), r.out) << r.in;
    EXPECT_EQ(b.get("CNFG_ACT.ACT_02_DISPLAY.A_NAME"), r.out) << r.in;
  }
  // The last row leaves 55 %, so 4 + 16 x 0.55 = 12.8 mA.
  EXPECT_FLOAT_EQ(FakeActDriver::rec[1].demand, 12.8f);
}

TEST_F(ActBoard, StageIsLatchedAtStartUp) {
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 100);
  b.pass(R10);
  EXPECT_EQ(FakeActDriver::rec[1].command, 0);
  // From here on the block keeps the stage it has, whatever is configured later.
  AllRgExecutedwMMM = 1;
  // The 200 mA stage configured while running: the block keeps the 25 mA
  // stage and its range, a negative current at 0 % is used as 0.
  b.write(A2 + "RANGE_C", 2);
  b.write(A2 + "MA_0_RNG1_C", -5);
  b.configure();
  // The configuration pins show the new stage and its 200 mA, even though the block goes on
  // working with the old one.
  EXPECT_EQ(b.get(A2 + "RANGE_OUT"), 1);
  EXPECT_EQ(b.get(A2 + "MA_100_OUT"), 200);
  EXPECT_EQ(b.get(A2 + "MA_0_OUT"), -5);
  b.pass(R10);
  const FakeActDriver::Record& r = FakeActDriver::rec[1];
  EXPECT_EQ(r.command, 0);
  EXPECT_FLOAT_EQ(r.slope, 517.86f);
  // 100 % of 0..200 mA would be 200 mA; the kept stage cuts it at 27.5 mA.
  EXPECT_FLOAT_EQ(r.demand, 27.5f);
  // The 160 ms pins keep their values.
  EXPECT_EQ(b.get(A2 + "MA_100_OUT"), 200);
}

TEST(ActBoardStart, StageFollowsTheConfigurationUntilAllGroupsHaveRun) {
  ActBench b;
  b.write(A2 + "FUNCT.IN", 2);
  b.write(A2 + "RANGE_C", 2);
  b.configure();
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 100);
  // AllRgExecutedwMMM has not been set in this test, so the second stage reaches the driver as
  // command 1 with its own slope.
  b.pass(R10);
  const FakeActDriver::Record& r = FakeActDriver::rec[1];
  EXPECT_EQ(r.command, 1);
  EXPECT_FLOAT_EQ(r.slope, 67.546f);
  EXPECT_FLOAT_EQ(r.demand, 200.0f);
  b.write(A2 + "MA_100_RNG1_C", 220);
  b.configure();
  // The entered 220 mA ends up as 210 mA at 100 %. configure() has already run the block, so no
  // further pass is needed.
  EXPECT_FLOAT_EQ(r.demand, 210.0f);
}

TEST_F(ActBoard, DitherNotPositiveIsPassedAsZero) {
  for (double d : {3.0, 0.0, -1.0}) {
    b.pass(RateGroup::R160);
    // Written after the 160 ms pass and just before the 10 ms one, so the block sees exactly this
    // value.
    b.set(A2 + "ACT_DITHER.A_NAME", d);
    b.pass(R10);
    EXPECT_FLOAT_EQ(FakeActDriver::rec[1].dither, d > 0 ? static_cast<float>(d) : 0.0f) << d;
  }
}

TEST_F(ActBoard, ReadbacksFaultsAndDisplayCopies) {
  // In order: source current, return current, source fault, return fault.
  FakeActDriver::rec[1].readbacks = {12.5f, 11.0f, 1, 0};
  b.pass(R10);
  EXPECT_EQ(b.get("VANTAT92_IO.ACT_02.RDBK_SRC"), 12.5);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_SRC.A_NAME"), 12.5);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_RDBK.A_NAME"), 11);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_SRC_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_RDBK_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_FLT_ANY.OR"), 1);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_01_FLT_ANY.OR"), 0);
  EXPECT_EQ(FakeActDriver::rec[1].shutdown, 0u);  // faults change nothing of the output
  FakeActDriver::rec[1].readbacks = {};
  // With both readback faults cleared, the third input alone must still raise the summary.
  b.set("CNFG_ACT.ACT_02_FLT_ANY.IN_3", 1);
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_SRC_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_FLT_ANY.OR"), 1);
}

}  // namespace
