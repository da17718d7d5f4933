// The source selections of the named signals: the generator load (kW) from
// its primary and backup sources by device code, with the faults and the
// process simulator; the synchronizing and load-sharing values; the
// auxiliary and cascade process values with their ranges and units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lio2_bench.h"

namespace {

// Device kW values and fault flags by device code 3 ... 7.
const char* const kDevice[] = {"IFACE_TRAX2", "IFACE_KB7", "IFACE_TOLM", "IFACE_VQR", "IFACE_VELMO"};

void set_devices(Lio2Bench& b) {
  // Analog generator load on board channel 2: 11 kW.
  b.function(2, 5);
  b.set(lio2_ch(2, "VALUE.A_NAME"), 11);
  for (int code = 3; code <= 7; ++code)
    b.set(std::string(kDevice[code - 3]) + ".REAL_POWER.A_NAME", 11 * code);
  b.set("EXTRACT_SIM.KW_LOAD_SIM.A_NAME", 999);
}

struct KwCase {
  int src1, src2;
  std::vector<int> faulted;  // 2 = the analog input, 3 ... 7 the devices
  bool sim;
  double kw;
  bool all_fail;
};

TEST(Lio2Sources, GeneratorLoadByDeviceCode) {
  const KwCase cases[] = {
      {2, 1, {}, false, 11, false},          // analog input, healthy
      {2, 1, {2}, false, 0, true},           // analog faulted, backup none
      {3, 2, {3}, false, 11, false},         // synchronizer faulted: analog backup
      {3, 2, {}, false, 33, false},          // synchronizer healthy
      {7, 3, {7}, false, 33, false},         // protection device faulted: synchronizer's power
      {7, 3, {7, 3}, false, 33, true},       // both faulted
      {4, 1, {}, false, 44, false},          // breaker-control device
      {5, 1, {}, false, 55, false},          // genset controller
      {6, 1, {}, false, 66, false},          // multifunction relay
      {1, 1, {}, false, 0, false},           // none: 0, never a fault
      {1, 6, {}, false, 0, false},           // a healthy primary of none keeps 0
      {2, 1, {2}, true, 999, true},          // simulator: simulated load, fault from NO
  };
  for (const KwCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.src1 << "/" << c.src2 << " sim " << c.sim);
    Lio2Bench b;
    set_devices(b);
    b.set("CNFG_OPERATE.KW_SRC1.I_NAME", c.src1);
    b.set("CNFG_OPERATE.KW_SRC2.I_NAME", c.src2);
    for (int code : c.faulted) {
      if (code == 2)
        b.set(lio2_ch(2, "CHNL_FLT.B_NAME"), 1);
      else
        b.set(std::string(kDevice[code - 3]) + ".KW_FAULT.OR", 1);
    }
    b.set("SPEED_SIM.ENA__SIM.B_NAME", c.sim);
    b.settle();
    EXPECT_EQ(b.get("AI_MUX.KW_PV.A_NAME"), c.kw);
    EXPECT_EQ(b.get("AI_MUX.ALL_KW_FAIL.AND"), c.all_fail);
    EXPECT_EQ(b.get("AI_MUX.KWLOAD_PV_FLT.B_NAME"), c.sim ? 0 : c.all_fail);
  }
}

// The simulator's fault switches pass their tunables NO while it runs.
TEST(Lio2Sources, SimulatorFaultSwitches) {
  Lio2Bench b;
  b.function(1, 12);
  b.function(2, 18);
  b.function(3, 29);
  for (int n = 1; n <= 3; ++n) b.set(lio2_ch(n, "CHNL_FLT.B_NAME"), 1);
  b.settle();
  for (const char* sw : {"SIM_INL_FLT_SW", "SIM_EXH_FLT_SW", "SIM_EXT_FLT_SW"})
    EXPECT_EQ(b.get(std::string("AI_MUX.") + sw + ".B_SW"), 1) << sw;
  b.set("SPEED_SIM.ENA__SIM.B_NAME", 1);
  b.set("AI_MUX.SIM_EXH_FLT_SW.NO", 1);
  b.set("AI_MUX.SIM_KW_FLT_SW.NO", 1);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.SIM_INL_FLT_SW.B_SW"), 0);
  EXPECT_EQ(b.get("AI_MUX.SIM_EXH_FLT_SW.B_SW"), 1);
  EXPECT_EQ(b.get("AI_MUX.SIM_EXT_FLT_SW.B_SW"), 0);
  EXPECT_EQ(b.get("AI_MUX.KWLOAD_PV_FLT.B_NAME"), 1);
}

// A selector without a case keeps its last output.
TEST(Lio2Sources, OutOfRangeSelectionHolds) {
  for (const int bad : {0, 8, 9, -1}) {
    SCOPED_TRACE(bad);
    Lio2Bench b;
    set_devices(b);
    b.set("CNFG_OPERATE.KW_SRC1.I_NAME", 3);
    b.set("CNFG_OPERATE.KW_SRC2.I_NAME", 1);
    b.set("CNFG_AUX.INPUT.I_NAME", 2);
    b.settle();
    EXPECT_EQ(b.get("AI_MUX.KW_PV.A_NAME"), 33);
    b.set("CNFG_OPERATE.KW_SRC1.I_NAME", bad);
    b.set("CNFG_AUX.INPUT.I_NAME", bad);
    b.set("IFACE_TRAX2.REAL_POWER.A_NAME", 34);
    b.set("IFACE_TRAX2.KW_FAULT.OR", 1);
    b.settle();
    EXPECT_EQ(b.get("AI_MUX.KW_PV.A_NAME"), 33);
    EXPECT_EQ(b.get("AI_MUX.ALL_KW_FAIL.AND"), 0);
    EXPECT_EQ(b.get("AI_MUX.AUX_PV.A_NAME"), 33);
  }
}

TEST(Lio2Sources, SynchronizingAndLoadSharing) {
  struct Case {
    int src1, src2;
    bool ai_flt, trax_comm, tolm_comm;
    double pct;
    bool fail;
  };
  const Case cases[] = {
      {4, 1, false, false, false, 50.0, false},  // genset controller's constant bias
      {1, 1, false, false, false, 0.0, false},   // none
      {2, 3, false, false, false, 30.0, false},  // analog percentage
      {2, 3, true, false, false, 12.5, false},   // analog faulted: synchronizer's bias
      {2, 3, true, true, false, 12.5, true},     // both faulted
      {3, 4, false, true, false, 50.0, false},   // synchronizer down: genset bias
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.src1 << "/" << c.src2);
    Lio2Bench b;
    b.function(4, 3);
    b.set(lio2_ch(4, "VALUE.A_NAME"), 7);
    b.set(lio2_ch(4, "PCT.A_NAME"), 30);
    b.set(lio2_ch(4, "CHNL_FLT.B_NAME"), c.ai_flt);
    b.set("IFACE_TRAX2.SPEED_BIAS.A_NAME", 12.5);
    b.set("IFACE_TOLM.SPEED_BIAS.A_NAME", 50.0);
    b.set("IFACE_TRAX2.COMM_FLT.B_NAME", c.trax_comm);
    b.set("IFACE_TOLM.COMM_FLT.B_NAME", c.tolm_comm);
    b.set("CNFG_OPERATE.SYNC_SRC1.I_NAME", c.src1);
    b.set("CNFG_OPERATE.SYNC_SRC2.I_NAME", c.src2);
    b.settle();
    EXPECT_EQ(b.get("AI_MUX.SYNC_INPUT_PCT.A_NAME"), c.pct);
    EXPECT_EQ(b.get("AI_MUX.SYNC_PV_FLT.B_NAME"), c.fail);
    EXPECT_EQ(b.get("AI_MUX.SYNC_INPUT.A_NAME"), 7);
    EXPECT_EQ(b.get("AI_MUX.SYNC_PCT.A_NAME"), 30);
  }
  // Load sharing: analog input on function 4; the synchronizer's delayed
  // link fault switches to the backup.
  Lio2Bench b;
  b.function(1, 4);
  b.set(lio2_ch(1, "PCT.A_NAME"), 60);
  b.set("IFACE_TRAX2.SPEED_BIAS.A_NAME", 45);
  b.set("CNFG_OPERATE.SYNC_LS_SRC1.I_NAME", 3);
  b.set("CNFG_OPERATE.SYNC_LS_SRC2.I_NAME", 2);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.SYNC_LD_SHARE_PCT.A_NAME"), 45);
  b.set("IFACE_TRAX2.LNKFLT_DLY.DELAY", 1);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.SYNC_LD_SHARE_PCT.A_NAME"), 60);
  EXPECT_EQ(b.get("AI_MUX.SYNCLS_PV_FLT.B_NAME"), 0);
  b.set(lio2_ch(1, "CHNL_FLT.B_NAME"), 1);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.SYNCLS_PV_FLT.B_NAME"), 1);
}

// Auxiliary and cascade process values with the range, decimals and units of
// the chosen function; the faults by the interface sheets' choice.
TEST(Lio2Sources, AuxiliaryAndCascadeChoices) {
  Lio2Bench b;
  const int functions[] = {8, 5, 12, 18, 6};
  for (int n = 1; n <= 5; ++n) {
    b.function(n, functions[n - 1]);
    b.set(lio2_ch(n, "VALUE.A_NAME"), n);
    b.set(lio2_ch(n, "MAX.SAMP_TUNE"), 100 * n);
    b.set(lio2_ch(n, "MIN.SAMP_TUNE"), -n);
    b.set(lio2_ch(n, "QT_DECIMALS.I_NAME"), n);
    b.set_text(lio2_ch(n, "ENG_UNIT.S_NAME"), "unit " + std::to_string(n));
  }
  b.set("CNFG_OPERATE.KW_SRC1.I_NAME", 2);
  b.set(lio2_ch(3, "CHNL_FLT.B_NAME"), 1);
  // Choice 3, the inlet pressure (board channel 3).
  b.set("CNFG_AUX.INPUT.I_NAME", 3);
  b.set("CNFG_CASC.INPUT.I_NAME", 1);
  b.set("IFACE_IN_AUX.AUX_INPUT_INT.I_NAME", 3);
  b.set("IFACE_IN_CASC.CASC_INPUT_INT.I_NAME", 1);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.AUX_PV.A_NAME"), 3);
  EXPECT_EQ(b.get("AI_MUX.AUX_MAX.A_NAME"), 300);
  EXPECT_EQ(b.get("AI_MUX.AUX_MIN.A_NAME"), -3);
  EXPECT_EQ(b.get("AI_MUX.AUX_QT_DECIMALS.I_NAME"), 3);
  EXPECT_EQ(b.text("AI_MUX.AUX_ENG_UNITS.S_NAME"), "unit 3");
  EXPECT_EQ(b.get("AI_MUX.AUX_PV_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("AI_MUX.CASC_PV.A_NAME"), 5);
  EXPECT_EQ(b.get("AI_MUX.CASC_MAX.A_NAME"), 500);
  EXPECT_EQ(b.text("AI_MUX.CASC_ENG_UNITS.S_NAME"), "unit 5");
  EXPECT_EQ(b.get("AI_MUX.CASC_PV_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("AI_MUX.CASC_USED.B_NAME"), 1);
  // Choice 2, the generator load, for both; 4 the exhaust pressure.
  b.set("CNFG_AUX.INPUT.I_NAME", 2);
  b.set("CNFG_CASC.INPUT.I_NAME", 4);
  b.set("IFACE_IN_CASC.CASC_INPUT_INT.I_NAME", 4);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.AUX_PV.A_NAME"), 2);
  EXPECT_EQ(b.get("AI_MUX.AUX_MAX.A_NAME"), 200);
  EXPECT_EQ(b.text("AI_MUX.AUX_ENG_UNITS.S_NAME"), "unit 2");
  EXPECT_EQ(b.get("AI_MUX.CASC_PV.A_NAME"), 4);
  EXPECT_EQ(b.get("AI_MUX.CASC_MIN.A_NAME"), -4);
  EXPECT_EQ(b.get("AI_MUX.CASC_QT_DECIMALS.I_NAME"), 4);
  EXPECT_EQ(b.get("AI_MUX.CASC_PV_FLT.B_NAME"), 0);
}

}  // namespace
