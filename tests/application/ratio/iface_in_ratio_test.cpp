// The ratio limiter sheets link alone and with every registered sheet; the
// stubs they leave are exactly the pins of sheets not built yet; their
// tunables carry the initial values and limits the operators know.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/application/ratio/ratio.h"

namespace {

// A stub counts when at least one reader's full name starts with a listed sheet name plus a dot.
// The dot keeps similar names apart: "RATIO_LIM" matches a reader "RATIO_LIM.SPD_SW.NO" but not
// one on "RATIO_LIM_PRIORITY". A stub without readers gives false.
bool read_by(const StubCell& s, std::initializer_list<const char*> sheets) {
  for (const std::string& r : s.readers)
    for (const char* sheet : sheets)
      if (r.rfind(std::string(sheet) + ".", 0) == 0) return true;
  return false;
}

// Pins of other sheets the ratio sheets read while those sheets are not built.
const std::set<std::string> kStubs = {
    "EXH_CTRL.EXH_MINLIM.A_MAX",
    "EXT_DMD_ACTIVE.DMD_EN_CTL.AND",
    "HP_DRIVER.FDBK_TO_RLIM.ZMINUS1",
    "HP_DRIVER.S_LSS.LSS_BUS",
    "IFACE_IN_EXT.EXT_INPUT.A_NAME",
    "IFACE_IN_RATIO.HA.A_NAME",
    "IFACE_IN_RATIO.HP_MAX_FLOW.A_NAME",
    "IFACE_IN_RATIO.ONL_ADJUST.OR",
    "IFACE_IN_RATIO.P_MAX.A_NAME",
    "IFACE_IN_RATIO.S_MAX.A_NAME",
    "IFACE_IN_VLV.ADM_EA_TURB.B_NAME",
    "IFACE_IN_VLV.F_DCLP_EXH.AND",
    "IFACE_OUT_EXH.EXH_EN_CTL.B_NAME",
    "IFACE_OUT_EXT.EXT_EN_CTL.B_NAME",
    "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME",
    "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME",
    "IFACE_OUT_INL.INL_EN_CTL.B_NAME",
    "IFACE_OUT_MAN.HP_MAN_OUT.A_NAME",
    "IFACE_OUT_RATIO.K1_SEL.A_NAME",
    "IFACE_OUT_RATIO.K2_SEL.A_NAME",
    "IFACE_OUT_RATIO.K3_SEL.A_NAME",
    "IFACE_OUT_RATIO.K4_SEL.A_NAME",
    "IFACE_OUT_RATIO.K5_SEL.A_NAME",
    "IFACE_OUT_RATIO.K6_SEL.A_NAME",
    "IFACE_OUT_VLV.HP_LSS_OUT.A_NAME",
    "IFACE_OUT_VLV.LP_LMT_LAGGED.A_NAME",
    "IFACE_OUT_VLV.V1LMTR_VAL.A_NAME",
    "INL_CTRL.INL_MINLIM.A_MAX",
    "LOAD_REJECT.LD_REJECT.A_SW",
    "LP_DRIVER.A_LIMITER.A_LIMITER",
    "LP_DRIVER.FDBK_TO_RLIM.ZMINUS1",
    "MASTER.IO_LOCK_OR_PWR.B_NAME",
    "MPU.TURB_SPD.A_NAME",
    "OPTI_RATIO.RUN_OPTI_RATIO.HP_OUT",
    "OPTI_RATIO.RUN_OPTI_RATIO.LP_OUT",
    "RATIO_LIM.FDBK_CALC.P_FDBK",
    "RATIO_LIM_PRIORITY.HP_MAX_PRIO.B_NAME",
    "RATIO_LIM_PRIORITY.HP_MIN_PRIO.B_NAME",
    "RATIO_LIM_PRIORITY.LP_MAX_PRIO.B_NAME",
    "RATIO_LIM_PRIORITY.LP_MIN_PRIO.B_NAME",
    "RATIO_LIM_PRIORITY.P_MAX_PRIO.B_NAME",
    "RATIO_LIM_PRIORITY.P_MIN_PRIO.B_NAME",
    "RATIO_LIM_PRIORITY.S_MAX_PRIO_FRC.B_SW",
    "RATIO_MODE_REQ.FORCE_MODE_0.B_NAME",
    "RATIO_MODE_REQ.INH_MODE_XFER.B_NAME",
    "RATIO_MODE_REQ.MODE_SEL.I_NAME",
    "RATIO_MODE_REQ.MODE_XFER_REQ.B_NAME",
    "RATIO_XFER.RATIO_XFER.P_LIM_2",
    "RATIO_XFER.RATIO_XFER_P_LIM_2_Z.ZMINUS1_B",
    "SHUTDOWNS.ANY_SD.B_NAME",
    "SHUTDOWNS.SD_SHOOT.ONE_SHOT",
    "SPD_DYN.HI_GAINS.OR",
};

// A link with stubs left over still reports ok, so the stub list needs its own comparison. It is
// narrowed to stubs read by the four ratio sheets and gathered in a set, which drops duplicates
// and makes the link's order irrelevant.
TEST(RatioSheetsLink, StubsAreExactlyTheMissingNeighbours) {
  AppBench bench(ratio_sheets());
  ASSERT_TRUE(bench.report().ok());
  std::set<std::string> stubs;
  for (const StubCell& s : bench.report().stubs)
    if (read_by(s, {"RATIO_LIM", "RATIO_CALC", "IFACE_IN_RATIO", "IFACE_OUT_RATIO"})) stubs.insert(s.source);
  // Equality works both ways: a new unlisted stub fails, and so does a listed pin that is no
  // longer stubbed. Any change to what these sheets read from outside has to be matched in kStubs.
  EXPECT_EQ(stubs, kStubs);
  // Here only the success of the full link is asked; stubs left in this second bench are not
  // compared.
  AppBench all(all_sheets());
  EXPECT_TRUE(all.report().ok());
}

// One expected tunable. For Bool rows min and max are fillers that the test does not compare,
// hence their zeros.
struct TuneRow {
  const char* name;
  VarType type;
  RateGroup group;
  double init, min, max;
};
constexpr VarType A = VarType::Real, B = VarType::Bool, I = VarType::Int;
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

// Names are full SHEET.BLOCK.PIN keys, as the loaded application's pin map uses them. The test
// walks this table only, so a tunable without a row here goes unchecked by it.
const TuneRow kTunables[] = {
    {"RATIO_LIM.RATIO_LIM2.MODE_XFER_THRESH", A, R10, 15, 0.01, 100},
    {"RATIO_LIM.SPD_SW.NO", A, R10, 10, 0, 100},
    {"RATIO_LIM.EXTRACT_SW.NO", A, R10, 5, 0, 100},
    {"RATIO_LIM.INLET_SW.NO", A, R10, 20, 0, 100},
    {"RATIO_LIM.EXH_SW.NO", A, R10, 40, 0, 100},
    {"RATIO_LIM.SPD_SW.CTRL", B, R10, 0, 0, 0},
    {"RATIO_LIM.EXH_SW.CTRL", B, R10, 0, 0, 0},
    {"RATIO_LIM.HP_LMTR_ACT.IN_2", A, R40, 0, 0, 5},
    {"RATIO_LIM.HP_LMTR_ACT.HYSTER", A, R40, 0, -1, 1},
    {"RATIO_LIM.ADM_LP_LMTR_ACT.IN_2", A, R40, 0, 0, 5},
    {"RATIO_LIM.EXT_LP_LMTR_ACT.HYSTER", A, R40, 0, -1, 1},
    {"IFACE_IN_RATIO.CONFIG_I.IN_1", I, R160, 0, 0, 3},
    {"IFACE_IN_RATIO.MODE_SEL.IN", I, R160, 1, 1, 5},
    {"IFACE_IN_RATIO.HP_MAX_LIFT.IN", A, R160, 100, 0, 100},
    {"IFACE_IN_RATIO.LP_MIN_LIFT.IN", A, R160, 0, 0, 100},
    {"IFACE_IN_RATIO.S0.IN", A, R160, 2000, 0, 1e38},
    {"IFACE_IN_RATIO.S100.IN", A, R160, 8000, 0, 1e38},
    {"IFACE_IN_RATIO.CONFIG_A.IN_1", A, R160, 15062, 0, 1e38},
    {"IFACE_IN_RATIO.CONFIG_A.IN_3", A, R160, 3623, -1e38, 1e38},
    {"IFACE_IN_RATIO.CONFIG_A.IN_9", A, R160, 79999.99, 0, 1e38},
    {"IFACE_IN_RATIO.CONFIG_A.IN_11", A, R160, 20000, 0, 1e38},
    {"IFACE_IN_RATIO.CONFIG_B.IN_2", B, R160, 0, 0, 0},
    {"IFACE_IN_RATIO.PRIO_MODE_3.IN", B, R160, 1, 0, 0},
    {"IFACE_IN_RATIO.MODE_0_PRIO_CMD.IN_1", B, R160, 1, 0, 0},
    {"IFACE_IN_RATIO.ALT_MODE_REQ.IN", B, R80, 0, 0, 0},
};

TEST(RatioSheetsLink, TunablesCarryTheirValuesAndLimits) {
  // The bench is built for its effect: loaded_app() then has an application to return. It is not
  // started, because the checks read declarations and not running values.
  AppBench bench(ratio_sheets());
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  for (const TuneRow& r : kTunables) {
    SCOPED_TRACE(r.name);
    auto it = app->pins.find(r.name);
    ASSERT_NE(it, app->pins.end());
    // A map entry pairs the block with the pin. The rate group belongs to the block, while type,
    // flags, initial value and limits belong to the pin.
    const PinDecl* p = it->second.second;
    EXPECT_EQ(p->type, r.type);
    EXPECT_EQ(it->second.first->group, r.group);
    EXPECT_TRUE(p->tunable);
    EXPECT_TRUE(p->saved);
    // Both sides are narrowed to float before comparing, so a difference below float precision
    // does not count: 79999.99 becomes 79999.9921875 on either side.
    EXPECT_EQ(static_cast<float>(p->init), static_cast<float>(r.init));
    // Bool pins are not asked for limits. For the others the extra record must exist before it is
    // read, and its limits are compared without the narrowing used for the initial value.
    if (r.type != B) {
      ASSERT_NE(p->extra, nullptr);
      EXPECT_EQ(p->extra->min, r.min);
      EXPECT_EQ(p->extra->max, r.max);
    }
  }
  // The configuration lists keep their copies in the save file.
  for (const char* list : {"IFACE_IN_RATIO.CONFIG_I.LIST_1", "IFACE_IN_RATIO.CONFIG_B.LIST_3",
                           "IFACE_IN_RATIO.CONFIG_A.LIST_11"}) {
    // These pins are saved but not tunable, in contrast to the IN pins of the same blocks in the
    // table above, which are both.
    auto it = app->pins.find(list);
    ASSERT_NE(it, app->pins.end()) << list;
    EXPECT_TRUE(it->second.second->saved) << list;
    EXPECT_FALSE(it->second.second->tunable) << list;
  }
}

// The limiter's 35 inputs in the order of its arguments and the pin (or
// constant) each is wired to.
TEST(RatioSheetsLink, LimiterCallWiredArgumentByArgument) {
  AppBench bench(ratio_sheets());
  bench.start();
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  // Row order is part of the check, since row k is held against the block's k-th input. A source
  // with one dot, such as SPD_SW.A_SW, names a pin on the limiter's own sheet; others carry their
  // sheet's name. A null source means only name and position are compared.
  const char* const wiring[][2] = {
      {"MODE_SEL", "RATIO_MODE_REQ.MODE_SEL.I_NAME"},
      {"MODE_XFER_REQ", "RATIO_MODE_REQ.MODE_XFER_REQ.B_NAME"},
      {"INH_MODE_XFER", "RATIO_MODE_REQ.INH_MODE_XFER.B_NAME"},
      {"FORCE_MODE_0", "RATIO_MODE_REQ.FORCE_MODE_0.B_NAME"},
      {"MINFLOW_ENBLED", "IFACE_IN_RATIO.MINFLOW_ENBLED.AND"},
      {"LP_MAX_PRIO", "RATIO_LIM_PRIORITY.LP_MAX_PRIO.B_NAME"},
      {"LP_MIN_PRIO", "RATIO_LIM_PRIORITY.LP_MIN_PRIO.B_NAME"},
      {"HP_MAX_PRIO", "RATIO_LIM_PRIORITY.HP_MAX_PRIO.B_NAME"},
      {"K1", "IFACE_OUT_RATIO.K1_SEL.A_NAME"},
      {"K2", "IFACE_OUT_RATIO.K2_SEL.A_NAME"},
      {"K3", "IFACE_OUT_RATIO.K3_SEL.A_NAME"},
      {"K4", "IFACE_OUT_RATIO.K4_SEL.A_NAME"},
      {"K5", "IFACE_OUT_RATIO.K5_SEL.A_NAME"},
      {"K6", "IFACE_OUT_RATIO.K6_SEL.A_NAME"},
      {"S", "SPD_SW.A_SW"},
      {"P", "EXTRACT_SW.A_SW"},
      {"Q", "INLET_SW.A_SW"},
      {"R", "EXH_SW.A_SW"},
      {"S_MAX", "IFACE_IN_RATIO.S_MAX.A_NAME"},
      {"MODE_XFER_THRESH", nullptr},  // its tunable
      {"HP_MAX", "HP_MAX.LSS_BUS"},
      {"LP_MAX", "LP_MAX.A_LIMITER"},
      {"HP_MIN_LIFT", "HP_MIN_LIFT.A_SW"},
      {"LP_MIN", "LP_MIN.A_LIMITER"},
      {"S0", "IFACE_IN_RATIO.S0.A_NAME"},
      {"S100", "IFACE_IN_RATIO.S100.A_NAME"},
      {"HP_FDBK_IN", "HP_DRIVER.FDBK_TO_RLIM.ZMINUS1"},
      {"LP_FDBK_IN", "LP_DRIVER.FDBK_TO_RLIM.ZMINUS1"},
      {"SPARE_1", nullptr},
      {"SPARE_2", nullptr},
      {"SPARE_3", nullptr},
      {"HP_MIN_PRIO", "RATIO_LIM_PRIORITY.HP_MIN_PRIO.B_NAME"},
      {"P_MAX_PRIO", "RATIO_LIM_PRIORITY.P_MAX_PRIO.B_NAME"},
      {"P_MIN_PRIO", "RATIO_LIM_PRIORITY.P_MIN_PRIO.B_NAME"},
      {"S_MAX_PRIO", "RATIO_LIM_PRIORITY.S_MAX_PRIO_FRC.B_SW"},
  };
  // The map is keyed by pin, so the block is found through its pins' common prefix; whichever pin
  // matches last, the block is the same.
  const BlockDecl* block = nullptr;
  std::vector<const PinDecl*> inputs;
  for (const auto& [name, entry] : app->pins)
    if (name.rfind("RATIO_LIM.RATIO_LIM2.", 0) == 0) block = entry.first;
  ASSERT_NE(block, nullptr);
  // Inputs keep their declared order, and pins of other roles are skipped without taking up a
  // number.
  for (const PinDecl& p : block->pins)
    if (p.role == PinRole::Input) inputs.push_back(&p);
  // This must stop the test on a mismatch, because the loop below indexes the wiring table by
  // input number.
  ASSERT_EQ(inputs.size(), std::size(wiring));
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    // The trace counts from 1 like an argument list: k = 14 reports 15, the input S fed by
    // SPD_SW.A_SW.
    SCOPED_TRACE(k + 1);
    EXPECT_STREQ(inputs[k]->name, wiring[k][0]);
    if (wiring[k][1]) {
      EXPECT_EQ(inputs[k]->source, wiring[k][1]);
    }
  }
  // The spares have no source in the table, so their constant is checked here as the value the
  // started bench holds.
  for (const char* spare : {"SPARE_1", "SPARE_2", "SPARE_3"})
    EXPECT_EQ(bench.get(std::string("RATIO_LIM.RATIO_LIM2.") + spare), 100) << spare;
}

}  // namespace
