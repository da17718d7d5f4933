// The node relays' latched commands, the vibration wizard's calculation and
// the vibration supervision on the bench, and node 3's summaries.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/application/can_nodes/can_nodes.h"

namespace {

// Relay n's latch and Modbus command, wherever its sheet is.
std::string latch(int n) {
  // Relays 1 to 5 share the sheet KO5_BO, while 6, 7 and 8 each have a sheet of their own number:
  // 3 gives KO5_BO.RELAY_3.LATCH and 7 gives KO7_BO.RELAY_7.LATCH.
  return "KO" + std::to_string(n <= 5 ? 5 : n) + "_BO.RELAY_" + std::to_string(n) + ".LATCH";
}
// Unlike the latches, the commands of relays 1 to 8 sit together on KO5_BO.
std::string command(int n) { return "KO5_BO.MOD_RELAY" + std::to_string(n) + "_ON.OR"; }

TEST(Can4Relays, ModbusCommandsActOnAllEightRelays) {
  Can4Bench b;
  const auto expect_all = [&](const char* what, double latched, double cmd) {
    for (int n = 1; n <= 8; ++n) {
      EXPECT_EQ(b.get(latch(n)), latched) << what << " relay " << n;
      EXPECT_EQ(b.get(command(n)), cmd) << what << " relay " << n;
    }
  };
  expect_all("start", 0, 0);
  b.set("MOD_BW.BW_CMD.SEL_51", 1);
  b.pass();
  // The coil is dropped before the check, so the 1s expected next prove that latch and command
  // hold without it.
  b.set("MOD_BW.BW_CMD.SEL_51", 0);
  b.pass();
  expect_all("after coil 51", 1, 1);
  b.set("MOD_BW.BW_CMD.SEL_52", 1);
  b.pass();
  expect_all("coil 52", 0, 0);
  b.set("MOD_BW.BW_CMD.SEL_51", 1);  // both: on wins
  b.pass();
  expect_all("coils 51 and 52", 1, 1);
  // Coil 52 is still 1 from the earlier step, so dropping coil 51 alone is enough to clear the
  // relays.
  b.set("MOD_BW.BW_CMD.SEL_51", 0);
  b.pass();
  expect_all("coil 52 again", 0, 0);
  b.set("MOD_BW.BW_CMD.SEL_52", 0);
  // Coil 79 raises the commands without setting the latches, so a command of 1 does not imply a
  // latch of 1.
  b.set("MOD_BW.BW_CMD.SEL_79", 1);
  b.pass();
  expect_all("coil 79", 0, 1);
  b.set("MOD_BW.BW_CMD.SEL_79", 0);

  // The saved inputs act on their own relay only.
  b.set("KO7_BO.RLY7_ON.IN_2", 1);
  // Relay 3 gets its command input alone, so its latch stays 0. Relay 7 is latched, and its
  // command follows the latch.
  b.set("KO5_BO.MOD_RELAY3_ON.IN_2", 1);
  b.pass();
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(b.get(latch(n)), n == 7) << n;
    EXPECT_EQ(b.get(command(n)), n == 7 || n == 3) << n;
  }
  // With both inputs 0 the latch would hold its 1, so the 0 expected below has to come from the
  // off input.
  b.set("KO7_BO.RLY7_ON.IN_2", 0);
  b.set("KO7_BO.RLY7_OFF.IN_2", 1);
  b.pass();
  EXPECT_EQ(b.get(latch(7)), 0);
}

void call_enable(std::int32_t q, std::int32_t e, std::int32_t f, std::array<std::int32_t, 9>& out) {
  const double ai[1] = {0};
  const std::int32_t ii[1] = {q};
  const std::int32_t bi[2] = {e, f};
  float a = 7.0f;
  std::int32_t i1 = 7, i2 = 7;
  float* ao[1] = {&a};
  std::int32_t* io[2] = {&i1, &i2};
  std::int32_t* bo[9];
  // The block writes straight into the caller's array through these pointers, so what the caller
  // put there survives wherever the block does not write.
  for (std::size_t k = 0; k < 9; ++k) bo[k] = &out[k];
  std::uint32_t rpt = 0;
  korv_vib_enable("KORV_VIB.WIZ_VIB_ENA", &rpt, ai, ii, bi, ao, io, bo, 0.16);
  EXPECT_EQ(a, 7.0f);  // the real and integer outputs are never written
  EXPECT_EQ(i1, 7);
  EXPECT_EQ(i2, 7);
}

TEST(Can4Vibration, WizardEnableTable) {
  struct Case {
    std::int32_t q, e, f;
    std::array<int, 9> out;  // B_OUT_1 ... B_OUT_9
  };
  // B_OUT_1 is 1 in each row, and B_OUT_k+1 belongs to channel k. Channels up to Q take E and the
  // rest take F, with channel 1 taking E even at Q 0. For Q 3, E 0, F 1, channels 1 to 3 give 0
  // and channels 4 to 8 give 1.
  const Case cases[] = {
      {1, 0, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0}},  // defaults: nothing enabled
      {1, 1, 0, {1, 1, 0, 0, 0, 0, 0, 0, 0}},  // the wizard always enables channel 1
      {3, 1, 0, {1, 1, 1, 1, 0, 0, 0, 0, 0}},
      {8, 1, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {0, 1, 0, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {3, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1}},  // channels beyond Q take F
      {3, 0, 1, {1, 0, 0, 0, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 9> out;
    // The table holds just 0 and 1, so an output left unwritten shows up as 5.
    out.fill(5);
    call_enable(c.q, c.e, c.f, out);
    for (std::size_t k = 0; k < 9; ++k)
      EXPECT_EQ(out[k], c.out[k]) << "Q " << c.q << " E " << c.e << " F " << c.f << " B_OUT_" << k + 1;
  }
}

TEST(Can4Vibration, LostSignalCount) {
  Can4Bench b;
  const auto fault = [&](int n, int v) { b.set("KO1_AIO.CNFG_AI_" + std::to_string(n) + ".CHNL_FLT.B_NAME", v); };
  b.bench().run_passes(RateGroup::R160, 2);
  b.pass(2);
  // Defaults: no channel enabled, one good, none required.
  EXPECT_EQ(b.get("KORV_VIB.WIZ_VIB_ENA._C_FUNC.B_OUT_1"), 1);
  EXPECT_EQ(b.get("KORV_VIB.NUM_GOOD.I_SUBTRACT"), 1);
  EXPECT_EQ(b.get("KORV_VIB.SIG_RQRD.GT"), 1);
  EXPECT_EQ(b.get("KORV_VIB.VIB_SIGS_LOST.B_NAME"), 0);

  // Three channels, two required; faults on inputs 2 and 5: only 2 counts.
  b.set("KORV_VIB.WIZ_VIB.IN", 1);
  b.set("KORV_VIB.WIZ_VIB_QTY.IN", 3);
  b.set("KORV_VIB.WIZ_RQRD.IN", 2);
  fault(2, 1);
  fault(5, 1);
  b.bench().run_passes(RateGroup::R160, 2);
  b.pass(2);
  // Channel 5 lies beyond the quantity of 3, so its fault is masked and the good count is 3 - 1 =
  // 2.
  EXPECT_EQ(b.get("KORV_VIB.CH5FLT.AND"), 0);
  EXPECT_EQ(b.get("KORV_VIB.NUM_CHANFLTS.I_ADD"), 1);
  EXPECT_EQ(b.get("KORV_VIB.NUM_GOOD.I_SUBTRACT"), 2);
  // Exactly as many good signals as required is still enough; the loss starts one below.
  EXPECT_EQ(b.get("KORV_VIB.SIG_RQRD.EQ"), 1);
  EXPECT_EQ(b.trips("SEL_1"), 0);
  // The second counted fault leaves 3 - 2 = 1 good against 2 required.
  fault(1, 1);
  b.pass();
  EXPECT_EQ(b.get("KORV_VIB.NUM_GOOD.I_SUBTRACT"), 1);
  EXPECT_EQ(b.get("KORV_ALMS.VIB_SIGS_LOST.B_NAME"), 1);
  EXPECT_EQ(b.trips("SEL_1"), 1);  // in the same pass
  EXPECT_EQ(b.get("KORV_OUTS.KORV_TRIP_SUM.B_NAME"), 1);
  EXPECT_EQ(b.get("KORV_OUTS.KORV_TRIP_FO.I_NAME"), 1);
  EXPECT_EQ(b.take_events("TRIP_SUM"),
            std::vector<std::string>{"KORV_ALMS.TRIP_SUM.SEL_1,Loss of VIB Signals -Trip,,500"});
}

// The wizard stays off and no fault is set: the default count of one good signal is already below
// the two required, which trips.
TEST(Can4Vibration, RequiredAboveTheCountIsLostFromTheStart) {
  Can4Bench b;
  b.set("KORV_VIB.WIZ_RQRD.IN", 2);
  b.bench().run_passes(RateGroup::R160, 2);  // once both settings have reached the 80 ms group
  b.pass();
  EXPECT_EQ(b.get("KORV_VIB.NUM_GOOD.I_SUBTRACT"), 1);
  EXPECT_EQ(b.get("KORV_VIB.VIB_SIGS_LOST.B_NAME"), 1);
  EXPECT_EQ(b.trips("SEL_1"), 1);
}

TEST(Can4Outs, NodeThreeSummaries) {
  Can4Bench b;
  for (int n = 1; n <= 8; ++n) {
    const std::string chan = "KO3_RTD.CNFG_RTD_" + std::to_string(n);
    // The values differ by channel so that a swapped list entry is caught: channel 3 carries 31.5,
    // fault 1 and function 23.
    b.set("KO3_RTD.RTD" + std::to_string(n) + ".A_SW", 10.5 * n);
    b.set(chan + ".CHNL_FLT.B_NAME", n % 2);
    b.set(chan + ".FUN_NUM.SAMP_ITUNE", 20 + n);
  }
  b.pass();
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    EXPECT_FLOAT_EQ(static_cast<float>(b.get("KORV_OUTS.KO_RTDS.LIST_" + k)), static_cast<float>(10.5 * n));
    EXPECT_EQ(b.get("KORV_OUTS.KO_RTD_FLTS.LIST_" + k), n % 2);
    EXPECT_EQ(b.get("KORV_OUTS.KO_RTD_FUNCT.LIST_" + k), 20 + n);
  }
}

}  // namespace
