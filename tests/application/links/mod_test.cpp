// Modbus link 1 on the bench: port supervision, intake of the master's writes,
// the read tables and the coil command list, stepped in whole frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "application/links/mod_link1.h"
#include "application/links/mod_map_sources.h"
#include "executive/registry.h"
#include "support/app_bench.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;

std::vector<SheetFn> link1_sheets() { return sheets_named({"C_COMM", "CNFG_COMMS", "MOD", "MOD_BW"}); }

struct Link1 : ::testing::Test {
  AppBench b{link1_sheets(), {.allow_stubs = true, .runtime_pins = false}};
  ModLink1Block* m = nullptr;
  void SetUp() override {
    b.start();
    m = mod_link1_block();
    ASSERT_NE(m, nullptr);
  }
  // Power-up complete and link 1 on port 1 (serial) only.
  void port1_in_use() {
    b.set("PWR_UP_MSG.N_ERR_DLY.DELAY", 1);
    b.set("C_COMM.C1.IN", 1);
  }
  // One request addressed to port n in the coming pass.
  void request(int n) { ++*m->MSGC[static_cast<std::size_t>(n - 1)]; }
};

TEST(Link1Map, TablesHoldEveryAddress) {
  std::set<std::string> pins;
  int constants = 0;
  for (const ModMapSource& s : kModDiscreteInputSources) s.pin ? (void)pins.insert(s.pin) : (void)++constants;
  EXPECT_EQ(constants, 20);
  EXPECT_EQ(kModDiscreteInputSources[207].pin, nullptr);  // 10208
  EXPECT_EQ(kModDiscreteInputSources[207].constant, 1);
  EXPECT_EQ(kModDiscreteInputSources[381].pin, nullptr);  // 10382
  EXPECT_EQ(kModDiscreteInputSources[381].constant, 0);
  EXPECT_STREQ(kModDiscreteInputSources[0].pin, "ALARMS.ANY.SEL_1");
  EXPECT_STREQ(kModDiscreteInputSources[51].pin, "MOD.MOD1.BR_V_52");
  EXPECT_STREQ(kModDiscreteInputSources[157].pin, "CNFG_BO.RELAY_08.ENERGIZE_CMD.B_NAME");
  EXPECT_STREQ(kModDiscreteInputSources[544].pin, nullptr);
  EXPECT_STREQ(kModInputRegisterSources[3].pin, "MPU.TURB_SPD.A_NAME");
  EXPECT_STREQ(kModInputRegisterSources[3].multiplier, nullptr);
  EXPECT_STREQ(kModInputRegisterSources[181].pin, "AI_MUX.HP_FDBK.A_NAME");
  EXPECT_STREQ(kModInputRegisterSources[181].multiplier, "AI_MUX.HP_FDBK_MODX.A_NAME");
  EXPECT_STREQ(kModInputRegisterSources[205].multiplier, "KORV_OUTS.KO_AI_MODMULT.LIST_3");
  EXPECT_STREQ(kModInputRegisterSources[226].multiplier, "KO3_RTD.CNFG_RTD_8.MOD_MULT.A_NAME");
  EXPECT_STREQ(kModInputRegisterSources[248].pin, "MOD_SCALE.V2LV_100.MULTIPLY");
  for (int r : {59, 118, 119, 120, 128, 131, 132, 133, 135, 167, 168, 179, 180})
    EXPECT_EQ(kModInputRegisterSources[r - 1].pin, nullptr) << 30000 + r;
}

TEST(Link1Map, RealToRegister) {
  struct Case {
    float x;
    std::uint16_t reg;
  };
  const Case cases[] = {{2.5f, 3},          {-2.5f, 0xFFFD},  {0.49f, 0},       {-0.5f, 0xFFFF},
                        {32767.5f, 0x8000}, {70000.0f, 4464}, {1e10f, 0xFFFF},  {-1e10f, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0},         {360.04f, 360}};
  for (const Case& c : cases) EXPECT_EQ(modbus_register(c.x), c.reg) << c.x;
}

// The stubs the link sheets leave: the neighbours wired by hand, and the
// sources of the read tables whose sheets are not built.
TEST_F(Link1, StubsAreExactlyTheNeighbours) {
  std::set<std::string> expected = {"CNFG_ETHER.NETADDR_1.TCP_P", "CNFG_ETHER.NETADDR_2.TCP_P",
                                    "CNFG_ETHER.PORT_5001.UDP_P", "CNFG_ETHER.PORT_5002.UDP_P",
                                    "MOD_LNK_STAT.LNK_ERR.AND",   "MOD_LNK_STAT.LNK2_ERR.AND",
                                    "MOD_LNK_STAT.LNK3_ERR.AND",  "PWR_UP_MSG.N_ERR_DLY.DELAY",
                                    "RESET.RST.ONE_SHOT",         "RMT_LOCAL.ANY_MOD_EN.OR"};
  for (const auto* table : {kModDiscreteInputSources, kModInputRegisterSources})
    for (int k = 0; k < (table == kModDiscreteInputSources ? kModDiscreteInputs : kModInputRegisters); ++k) {
      for (const char* p : {table[k].pin, table[k].multiplier})
        if (p && std::string(p).rfind("MOD.", 0) != 0) expected.insert(p);
    }
  std::set<std::string> stubs;
  for (const StubCell& s : b.report().stubs) stubs.insert(s.source);
  EXPECT_EQ(stubs, expected);
}

TEST_F(Link1, PortsInUseAndWritePermission) {
  struct Case {
    int c1, typ2, typ3, lnk_err_z;
    int used[3], wrt[3], dev2, dev3;
  };
  const Case cases[] = {
      {0, 2, 2, 0, {0, 0, 0}, {0, 0, 0}, 0, 0},  // link not in use: nothing may write
      {1, 2, 3, 0, {1, 1, 1}, {1, 1, 1}, 2, 6},  // TCP on port 2, UDP on port 3
      {1, 1, 2, 0, {1, 0, 1}, {1, 0, 1}, 0, 5},  // port 2 has no device
      {1, 2, 2, 1, {1, 1, 1}, {0, 0, 0}, 2, 5},  // every port in link error last pass
  };
  b.set("CNFG_ETHER.NETADDR_1.TCP_P", 2);
  b.set("CNFG_ETHER.PORT_5001.UDP_P", 4);
  b.set("CNFG_ETHER.NETADDR_2.TCP_P", 5);
  b.set("CNFG_ETHER.PORT_5002.UDP_P", 6);
  for (const Case& c : cases) {
    b.set("C_COMM.C1.IN", c.c1);
    b.set("CNFG_COMMS.PORT2_COMM_TYP.IN", c.typ2);
    b.set("CNFG_COMMS.PORT3_COMM_TYP.IN", c.typ3);
    for (const char* z : {"MOD_LNK_STAT.LNK_ERR.AND", "MOD_LNK_STAT.LNK2_ERR.AND", "MOD_LNK_STAT.LNK3_ERR.AND"})
      b.set(z, c.lnk_err_z);
    b.run_passes(R160, 2);  // the link status returns through a unit delay
    for (int n = 1; n <= 3; ++n) {
      const std::string p = "MOD.PORT" + std::to_string(n);
      EXPECT_EQ(b.get(p + "_USED.B_NAME"), c.used[n - 1]) << c.c1 << c.typ2 << c.typ3 << n;
      EXPECT_EQ(b.get("MOD.NO_PORT" + std::to_string(n) + ".NOT"), 1 - c.used[n - 1]);
      EXPECT_EQ(b.get(p + "_ENBL_WRT.AND"), c.wrt[n - 1]) << c.c1 << c.typ2 << c.typ3 << n;
      EXPECT_EQ(m->COIL_WE[n - 1].get()[0], static_cast<std::uint32_t>(c.wrt[n - 1]));
      EXPECT_EQ(m->REG_WE[n - 1].get()[0], static_cast<std::uint32_t>(c.wrt[n - 1]));
    }
    EXPECT_EQ(b.get("MOD.PORT2_COMM_USED.I_SW"), c.dev2);
    EXPECT_EQ(b.get("MOD.PORT3_COMM_USED.I_SW"), c.dev3);
  }
  // Slave addresses as configured.
  EXPECT_EQ(*m->ADDR[0], 1);
  EXPECT_EQ(*m->ADDR[1], 2);
  EXPECT_EQ(*m->ADDR[2], 3);
}

TEST_F(Link1, LinkErrorAfterTheTimeOut) {
  struct Case {
    double time_out;
    int pass;  // first pass with the link error
  };
  for (const Case c : {Case{10, 63}, Case{100, 625}, Case{0, 1}}) {
    b.start();
    b.set("MOD.MOD1.TIME_OUT_2", c.time_out);
    for (int k = 1; k < c.pass; ++k) {
      b.run_passes(R160);
      ASSERT_EQ(b.get("MOD.MOD1.LNK_ERR_2"), 0) << c.time_out << " pass " << k;
    }
    b.run_passes(R160);
    EXPECT_EQ(b.get("MOD.MOD1.LNK_ERR_2"), 1) << c.time_out;
    // A request restarts the timer.
    request(2);
    b.run_passes(R160);
    EXPECT_EQ(b.get("MOD.MOD1.LNK_ERR_2"), 0);
  }
}

TEST_F(Link1, ErrorLatchPercentageAndHalving) {
  *m->ERRC[0] = 3;
  *m->MSGC[0] = 100;
  b.run_passes(R160);
  EXPECT_NEAR(b.get("MOD.MOD1.ERR_PCT_1"), 2.91, 0.005);
  EXPECT_EQ(b.get("MOD.MOD1.EX_ERR_1"), 1);
  EXPECT_EQ(*m->ERRC[0], 0);
  EXPECT_EQ(*m->MSGC[0], 0);

  // 1025 requests with 5 errors: the percentage of this pass, then both halved.
  b.start();
  *m->ERRC[2] = 5;
  *m->MSGC[2] = 1020;
  b.run_passes(R160);
  EXPECT_NEAR(b.get("MOD.MOD1.ERR_PCT_3"), 100.0 * 5 / 1025, 1e-4);
  EXPECT_EQ(*m->CUM_REQ[2], 512);
  EXPECT_EQ(*m->CUM_ERR[2], 2);

  // A reset pulse with new errors: the latch and the code clear, the errors count.
  *m->ERRC[2] = 2;
  b.set("MOD.MOD1.ERR_NUM_3", 9);
  b.set("RESET.RST.ONE_SHOT", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MOD.MOD1.EX_ERR_3"), 0);
  EXPECT_EQ(b.get("MOD.MOD1.ERR_NUM_3"), 0);
  EXPECT_EQ(*m->CUM_ERR[2], 4);
  EXPECT_NEAR(b.get("MOD.MOD1.ERR_PCT_3"), 100.0 * 4 / 514, 1e-4);
}

TEST_F(Link1, WritesFollowTheMasterWhileAPortIsAlive) {
  port1_in_use();
  b.set("MOD.MOD1.AW_M_1", 0.5);
  m->bw[4] = 1;
  m->bw[112] = 1;
  m->bw[5] = 2;  // only 1 is on
  m->aw[0] = 0xFFFF;
  m->aw[8] = 40000;
  request(1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MOD.MOD1.BW_V_5"), 1);
  EXPECT_EQ(b.get("MOD.MOD1.BW_V_113"), 1);
  EXPECT_EQ(b.get("MOD.MOD1.BW_V_6"), 0);
  EXPECT_FLOAT_EQ(b.get("MOD.MOD1.AW_V_1"), -0.5);
  EXPECT_FLOAT_EQ(b.get("MOD.MOD1.AW_V_9"), -25536);

  // Port 1 falls silent: on the 63rd pass without a request every value and
  // the write tables return to 0.
  b.run_passes(R160, 62);
  EXPECT_EQ(b.get("MOD.MOD1.BW_V_5"), 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MOD.MOD1.LNK_ERR_1"), 1);
  EXPECT_EQ(b.get("MOD.MOD1.BW_V_5"), 0);
  EXPECT_EQ(b.get("MOD.MOD1.AW_V_9"), 0);
  EXPECT_EQ(m->bw[4], 0u);
  EXPECT_EQ(m->bw[112], 0u);
  EXPECT_EQ(m->aw[0], 0u);
  EXPECT_EQ(m->aw[8], 0u);
  // A write stored while every port is in link error is cleared in the next pass.
  m->bw[0] = 1;
  b.run_passes(R160);
  EXPECT_EQ(m->bw[0], 0u);
  EXPECT_EQ(b.get("MOD.MOD1.BW_V_1"), 0);
}

TEST_F(Link1, PowerUpAndOperatorHold) {
  struct Case {
    int powered_up, held;
    int taken;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{1, 0, 1}}) {
    b.set("PWR_UP_MSG.N_ERR_DLY.DELAY", c.powered_up);
    b.set("MOD.OR_INI.IN_1", c.held);
    m->bw[9] = 1;
    m->aw[1] = 7;
    request(2);
    b.run_passes(R160);
    EXPECT_EQ(b.get("MOD.MOD1.BW_V_10"), c.taken);
    EXPECT_EQ(b.get("MOD.MOD1.AW_V_2"), 7 * c.taken);
    EXPECT_EQ(m->bw[9], static_cast<std::uint32_t>(c.taken));
    EXPECT_EQ(m->aw[1], 7 * c.taken);
  }
}

TEST_F(Link1, ReadTablesRefreshEveryPass) {
  b.set("MOD.AR_MULTS.IN_4", 0.1);
  b.set("MPU.TURB_SPD.A_NAME", 3600.4);
  b.set("KORV_OUTS.KO_AINS.LIST_3", 12.345);
  b.set("KORV_OUTS.KO_AI_MODMULT.LIST_3", 100);
  b.set("MOD.AR_MULTS.IN_206", 7);  // a channel multiplier replaces the list's
  b.set("ALARMS.ANY.SEL_7", 1);     // 10003
  b.set("MOD.MOD1.BR_V_229", 1);
  b.run_passes(R160);
  EXPECT_EQ(m->ar[3], 360);
  EXPECT_EQ(m->ar[205], 1235);
  EXPECT_EQ(m->ar[58], 0);
  EXPECT_EQ(m->br[2], 1u);
  EXPECT_EQ(m->br[228], 1u);
  EXPECT_EQ(m->br[207], 1u);
  EXPECT_EQ(m->br[381], 0u);
  // Also while every port is in link error.
  b.set("MPU.TURB_SPD.A_NAME", -25);
  b.run_passes(R160, 70);
  EXPECT_EQ(b.get("MOD.MOD1.LNK_ERR_1"), 1);
  EXPECT_EQ(m->ar[3], static_cast<std::uint16_t>(-3));  // -2.5 rounds away from zero
}

// The coil command list, with commands enabled and the hold-off over.
struct CoilList : Link1 {
  void SetUp() override {
    Link1::SetUp();
    port1_in_use();
    b.set("RMT_LOCAL.ANY_MOD_EN.OR", 1);
  }
  void coils(std::initializer_list<int> on) {
    m->bw.fill(0);
    for (int k : on) m->bw[static_cast<std::size_t>(k - 1)] = 1;
    request(1);
  }
  // A 160 ms pass takes the coils; they reach the 80 ms group at the next
  // 160 ms frame start.
  void frame() { b.run_passes(R160, 2); }
  double sel(int k) { return b.get("MOD_BW.BW_CMD.SEL_" + std::to_string(k)); }
};

TEST_F(CoilList, PassesCoilsInOrder) {
  coils({5, 3});
  frame();
  EXPECT_EQ(sel(3), 1);
  EXPECT_EQ(sel(5), 1);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.ALM_NO_3"), 1);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.ALM_NO_5"), 2);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.FIRST_ALM"), 3);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.HORN"), 1);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.LATCH1"), 1);
  EXPECT_EQ(b.get("MOD_BW.OR_ENABLE.OR"), 1);
  // A coil written 0 drops its command in the next pass; nothing stays latched.
  coils({5});
  frame();
  EXPECT_EQ(sel(3), 0);
  EXPECT_EQ(sel(5), 1);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.ALM_NO_5"), 1);
  coils({});
  frame();
  EXPECT_EQ(sel(5), 0);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.FIRST_ALM"), 0);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.LOGICAL_OR"), 0);
}

TEST_F(CoilList, HoldOffPassesNothingButCoil2StandsOnItsOwn) {
  // Commands enabled only after a pass without: the hold-off runs 1.12 s.
  b.set("RMT_LOCAL.ANY_MOD_EN.OR", 0);
  b.run_passes(R160);
  b.set("RMT_LOCAL.ANY_MOD_EN.OR", 1);
  coils({6, 2});
  frame();
  ASSERT_EQ(b.get("MOD_BW.DLY_ON.DELAY"), 1);
  EXPECT_EQ(sel(6), 0);
  EXPECT_EQ(sel(2), 0);
  EXPECT_EQ(b.get("MOD_BW.BW_CMD.LOGICAL_OR"), 1);
  EXPECT_EQ(b.get("MOD.MOD1.BW_V_2"), 1);  // the trip coil itself, read without the list
  b.run_passes(R160, 6);
  ASSERT_EQ(b.get("MOD_BW.DLY_ON.DELAY"), 0);
  frame();
  EXPECT_EQ(sel(6), 1);
}

TEST_F(CoilList, FreezesWithEveryCommandAtZero) {
  coils({42, 70});
  frame();
  ASSERT_EQ(sel(42), 1);
  // Commands disabled with the coils still set: the hold-off rises, the next
  // 80 ms pass passes nothing, the one after freezes the list.
  b.set("RMT_LOCAL.ANY_MOD_EN.OR", 0);
  b.run_passes(R160, 3);  // the hold-off rises and reaches the 80 ms group
  EXPECT_EQ(b.get("MOD_BW.DLY_ON.DELAY"), 1);
  EXPECT_EQ(sel(42), 0);
  EXPECT_EQ(b.get("MOD_BW.OR_ENABLE.OR"), 0);
  frame();  // frozen: coils no longer reach the commands
  EXPECT_EQ(sel(42), 0);
  EXPECT_EQ(sel(70), 0);
  EXPECT_EQ(b.get("MOD_BW.NOT_USED.NOT"), 1);
}

}  // namespace
