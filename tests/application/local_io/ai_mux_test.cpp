// The function number of the analog-input channels in effect: sampled only
// on a rising configuration pulse, frozen outside configuration, the generic
// input acting at once, the board and vibration wizards, the second node's
// own wizard, and a node that is not enabled.
//
// The analog-input routing in the whole linked application: its place in the
// pass, the named-signal table, the service facts of its settings, and the
// exact stubs its sheets still read.
//
// The analog-input function multiplexer: clear values, the first inputs, the
// last writer, node channels on the value table only, selectors that write
// nothing, the channel-used map, and the named copies of unserved functions.
//
// The source selections of the named signals: the generator load (kW) from
// its primary and backup sources by device code, with the faults and the
// process simulator; the synchronizing and load-sharing values; the
// auxiliary and cascade process values with their ranges and units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "blocks/custom_fn.h"
#include "support/link_checks.h"
#include "tests/application/local_io/local_io.h"

namespace {

const std::string kAi04 = "CNFG_AI.AI_04.";

std::string ko(int node, int n) { return "KO" + std::to_string(node) + "_AIO.CNFG_AI_" + std::to_string(n) + "."; }

TEST(Ai2Function, BoardChannelSamplesOnlyOnARisingPulseWithConfigurationOn) {
  Ai2Bench b;
  b.set(kAi04 + "FUNCT.IN", 12);
  // Configuration off: the pulse alone does nothing.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  for (int pulse : {1, 0, 1}) {
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", pulse);
    b.run_passes();
    EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
  }
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.OR"), 0);
  // On, pulse low: still the old function; the rising pulse samples 12.
  b.board_config(true, false);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
  b.board_config(true, true);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
  EXPECT_EQ(b.get(kAi04 + "FUN_NUM.TUNE"), 12);
  // A control input: the sheet's check forces the mask on without a request.
  EXPECT_EQ(b.get("AI_MUX.CNTRL_AI_CHK.B_OUT_1"), 1);
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.IN_1"), 0);
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.OR"), 1);
  EXPECT_EQ(b.get(kAi04 + "HW_FLTR_MASK.B_NAME"), 1);
  // The pulse held high is no new sample.
  b.set(kAi04 + "FUNCT.IN", 13);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
  // Outside configuration the edit waits; the next window takes it.
  b.board_config(false, false);
  b.run_passes(2);
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
  b.sample_board();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 13);
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.OR"), 0);
}

TEST(Ai2Function, ServiceWriteOfTheKeptFunctionActsOnlyInConfiguration) {
  Ai2Bench b;
  b.run_passes(2);
  b.set(kAi04 + "FUN_NUM.TUNE", 7);
  b.run_passes(2);
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
  // In effect from the first configuration pass until the sample replaces it
  // with the candidate (FUNCT.IN, still 1).
  b.board_config(true, false);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 7);
  b.board_config(true, true);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
}

TEST(Ai2Function, GenericInputActsAtOnce) {
  Ai2Bench b;
  b.set(kAi04 + "FUNCT.IN", 12);
  b.set("CNFG_AI.AI_08.FUNCT.IN", 6);
  b.sample_board();
  ASSERT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
  ASSERT_EQ(b.get("CNFG_DUP_CHK_AI.AI_08_SW.I_SW"), 6);
  b.set(kAi04 + "GENERIC_INPUT.IN", 1);
  b.set("CNFG_AI.AI_08.GENERIC_INPUT.IN", 1);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
  EXPECT_EQ(b.get(kAi04 + "FUN_NUM.SAMP_ITUNE"), 12);  // kept for when the switch goes off
  EXPECT_EQ(b.get("AI_MUX.CNTRL_AI_CHK.B_OUT_1"), 0);
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.OR"), 0);
  EXPECT_EQ(b.get("CNFG_AI.AI_08.FUNCT_INT_OUT"), 1);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_AI.AI_08_NOT_USED.EQ"), 1);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_AI.AI_08_SW.I_SW"), 0);
  b.set(kAi04 + "GENERIC_INPUT.IN", 0);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
}

TEST(Ai2Function, BoardWizardProposesTheFunctions) {
  Ai2Bench b;
  b.set("CNFG_AI.AI_03.FUNCT.IN", 2);
  b.set("CNFG_AI.WIZFUN_AI_CH3.IN", 18);
  b.set("CNFG_AI.WIZFUN_AI_CH8.IN", 22);
  b.set("CNFG_WIZ.WIZARD.IN", 1);
  b.sample_board();
  EXPECT_EQ(b.get("CNFG_AI.AI_03.FUNCT_INT_OUT"), 18);
  EXPECT_EQ(b.get("CNFG_AI.AI_08.FUNCT_INT_OUT"), 22);
  EXPECT_EQ(b.get("CNFG_AI.AI_01.FUNCT_INT_OUT"), 1);  // its wizard function keeps its initial 1
  b.set("CNFG_WIZ.WIZARD.IN", 0);
  b.sample_board();
  EXPECT_EQ(b.get("CNFG_AI.AI_03.FUNCT_INT_OUT"), 2);
}

// The vibration wizard's calculation as the node logic gives it: output 1
// is the wizard switch w, output m (2 .. 8) is w while q >= m, else the
// second boolean input.
void vibration_body(const char*, std::uint32_t*, const double*, const std::int32_t* ii, const std::int32_t* bi,
                    float* const*, std::int32_t* const*, std::int32_t* const* bo, double) {
  *bo[1] = bi[0];
  for (int m = 2; m <= 8; ++m) *bo[m] = ii[0] >= m ? bi[0] : bi[1];
}

// A bench whose vibration wizard runs that calculation.
std::unique_ptr<Ai2Bench> bench_with_vibration_wizard() {
  EXPECT_TRUE(custom_fn_install("c_ub1", vibration_body));
  auto b = std::make_unique<Ai2Bench>();
  custom_fn_install("c_ub1", custom_fn_stand_in);
  return b;
}

TEST(Ai2Function, VibrationWizardHandsNodeOneItsList) {
  auto b = bench_with_vibration_wizard();
  for (int n = 1; n <= 8; ++n) b->set(ko(1, n) + "FUNCT.IN", 30 + n);
  b->set("KORV_VIB.WIZ_VIB.IN", 1);
  b->set("KORV_VIB.WIZ_VIB_QTY.IN", 3);
  b->sample_nodes();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(b->get("KORV_VIB.WIZ_VIB_ENA._C_FUNC.B_OUT_" + std::to_string(n + 1)), n <= 3);
    EXPECT_EQ(b->get(ko(1, n) + "FUNCT_INT_OUT"), n <= 3 ? 40 + n : 30 + n);
    EXPECT_EQ(b->get("KORV_OUTS.KO_AI_FUNCT.LIST_" + std::to_string(n)), n <= 3 ? 40 + n : 30 + n);
  }
  // The wizard off: all eight take their own functions.
  b->set("KORV_VIB.WIZ_VIB.IN", 0);
  b->sample_nodes();
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(b->get(ko(1, n) + "FUNCT_INT_OUT"), 30 + n) << n;
}

TEST(Ai2Function, NodeTwoChannelTakesItsOwnWizard) {
  Ai2Bench b;
  b.set(ko(2, 5) + "FUNCT.IN", 3);
  b.set(ko(2, 5) + "WIZ_ENA.IN", 1);
  b.set(ko(2, 5) + "WIZ_FUNCT.IN", 20);
  b.sample_nodes();
  EXPECT_EQ(b.get(ko(2, 5) + "FUNCT_INT_OUT"), 20);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_FUNCT.LIST_13"), 20);
  // The board's configuration window does not sample a node channel.
  b.set(ko(2, 5) + "WIZ_ENA.IN", 0);
  b.sample_board();
  EXPECT_EQ(b.get(ko(2, 5) + "FUNCT_INT_OUT"), 20);
}

TEST(Ai2Function, NodeNotEnabledLeavesTheDuplicateCheckButKeepsItsFunctions) {
  Ai2Bench b;
  for (int n = 1; n <= 8; ++n) b.set(ko(1, n) + "FUNCT.IN", 10 + n);
  b.set(ko(2, 2) + "FUNCT.IN", 9);
  b.sample_nodes();
  const auto sw = [&](int node, int n) {
    return b.get("CNFG_DUP_CHK_AI.KO" + std::to_string(node) + "_AI_" + std::to_string(n) + "_SW.I_SW");
  };
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(sw(1, n), 10 + n) << n;
  b.set("CNFG_CAN2.KO1_NOT_ENBL.NOT", 1);
  b.run_passes();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(sw(1, n), 0);
    EXPECT_EQ(b.get("CNFG_DUP_CHK_AI.KO1_AI_" + std::to_string(n) + "_NOT_USED_OR.OR"), 1);
    EXPECT_EQ(b.get(ko(1, n) + "FUNCT_INT_OUT"), 10 + n);
  }
  EXPECT_EQ(sw(2, 2), 9);
  b.set("CNFG_CAN2.KO1_NOT_ENBL.NOT", 0);
  b.run_passes();
  EXPECT_EQ(sw(1, 4), 14);
}

}  // namespace

namespace {

class Lio2WholeApp : public test_support::WholeAppLinkOnce {
 protected:
  // Asserts that `a` runs in task function `fn`, before `b` if given.
  static void in(const std::string& fn, const std::string& a, const std::string& b = "") {
    ASSERT_TRUE(at_->count(a)) << a;
    EXPECT_EQ(at_->at(a).first, fn) << a;
    if (b.empty()) return;
    ASSERT_TRUE(at_->count(b)) << b;
    EXPECT_EQ(at_->at(b).first, fn) << b;
    EXPECT_LT(at_->at(a).second, at_->at(b).second) << a << " before " << b;
  }
  static const PinDecl* pin(const std::string& sheet, const std::string& block_pin) {
    const std::string block = block_pin.substr(0, block_pin.find('.'));
    const std::string name = block_pin.substr(block_pin.find('.') + 1);
    for (const auto& c : loaded_app()->decl->categories())
      if (c->path() == sheet)
        for (const auto& b : c->blocks())
          if (b->name == block)
            for (const PinDecl& p : b->pins)
              if (name == p.name) return &p;
    ADD_FAILURE() << sheet << "." << block_pin;
    return nullptr;
  }
};

TEST_F(Lio2WholeApp, PlacedInPassOrder) {
  ASSERT_TRUE(report_->ok());
  // 20 ms: faults after the board inputs; values and percentages after the
  // channels; the selections after the protection device's kW fault and
  // before the interface copies that read them.
  in("_R20_TASK_1", "CNFG_AI.AI_08_VANTA", "AI_MUX.AI_FLTS");
  in("_R20_TASK_6", "AI_MUX.AI_MUX", "AI_MUX.AI_PERCENT");
  in("_R20_TASK_6", "AI_MUX.AI_PERCENT", "AI_MUX.KW_LOAD_FLT");
  in("_R20_TASK_6", "AI_MUX.CASC_IN", "AI_MUX.RMT_SPD_SP");
  in("_R20_TASK_7", "IFACE_VELMO.KW_FAULT", "AI_MUX.KW_PRIME_FLT");
  in("_R20_TASK_7", "AI_MUX.KW_PV", "AI_MUX.AUX_INPUT_MUX");
  in("_R20_TASK_7", "AI_MUX.SIM_EXH_FLT_SW", "AI_MUX.AUX_PV_FLT_SEL");
  in("_R20_TASK_7", "AI_MUX.CASC_PV_FLT", "AI_MUX.SIM_EXT_FLT_SW");
  in("_R20_TASK_7", "AI_MUX.SYNC_PCT", "AI_MUX.SYNC_PV_FLT");
  in("_R20_TASK_8", "AI_MUX.SPARE_35", "AI_MUX.SPARE_40");
  in("_R20_TASK_9", "AI_MUX.START_TEMP_1", "AI_MUX.START_TEMP_2_FLT");
  // 160 ms tables after the channel pieces they read.
  in("_R160_TASK_5", "CNFG_AI.AI_08.CH_ENABL", "AI_MUX.AI_CHAN_USED");
  in("_R160_TASK_5", "AI_MUX.AI_08_USED", "CNFG_AI.AI_01.ENG_UNIT");
  in("_R160_TASK_5", "CNFG_AI.AI_08.ENG_UNIT", "AI_MUX.AI_ENG_UNITS");
  in("_R160_TASK_5", "AI_MUX.AI_FUNC_USED", "CNFG_AI.AI_01.RANGE_HI");
  in("_R160_TASK_5", "CNFG_AI.AI_08.MAX", "AI_MUX.AI_MAX");
  in("_R160_TASK_5", "AI_MUX.AI_MAX", "CNFG_AI.AI_01.MIN");
  in("_R160_TASK_6", "CNFG_AI.AI_08.MIN", "AI_MUX.AI_MIN");
  in("_R160_TASK_6", "AI_MUX.AI_MIN", "CNFG_AI.AI_01.AI_MOD_X");
  in("_R160_TASK_6", "CNFG_AI.AI_08.MOD_MULT", "AI_MUX.AI_MULT");
  in("_R160_TASK_7", "CNFG_AI.AI_08.QT_DECIMALS", "AI_MUX.QT_DECIMAL_DISP");
  in("_R160_TASK_7", "AI_MUX.QT_DECIMAL_DISP", "AI_MUX.AUX_DECI");
  in("_R160_TASK_7", "AI_MUX.AUX_MIN", "AI_MUX.CASC_USED");
  in("_R160_TASK_8", "AI_MUX.RMT_SPD_MAX", "AI_MUX.IH_ACT1_USED");
  in("_R160_TASK_9", "AI_MUX.IH_B_PRES_MAX", "AI_MUX.SIG_MON_3_USED");
  in("_R160_TASK_10", "AI_MUX.START_TEMP_1_MAX", "AI_MUX.SPARE_40_USED");
  // PV selection at the head of the 40 ms pass.
  in("_R40_TASK_1", "AI_EVENT.PV1_SEL", "AI_EVENT.PV1_FLT");
  in("_R40_TASK_1", "AI_EVENT.PV1_VAL", "AI_EVENT.PV2_SEL");
  in("_R40_TASK_1", "AI_EVENT.PV3_MAX", "AI_EVENT.PV3_VAL");
  // Compare points and the breaker chain: input 1, the breaker timing, its
  // gate, then inputs 2 ... 8 and the fault authorisation.
  const char* chain12[] = {"ANIM_LOGIC.CP01",       "ANIM_LOGIC.BRKERS",     "ANIN_LOGIC.BRKER_CLO",
                           "ANIN_LOGIC.SH_BREAKER", "ANIN_LOGIC.PLS_RSTKW",  "ANIN_LOGIC.RST_KWF",
                           "ANIM_LOGIC.AND_AI01",   "ANIM_LOGIC.CP02",       "ANIM_LOGIC.AND_AI02",
                           "ANIM_LOGIC.CP03",       "ANIM_LOGIC.AND_AI03"};
  for (std::size_t k = 1; k < std::size(chain12); ++k) in("_R160_TASK_12", chain12[k - 1], chain12[k]);
  const char* chain13[] = {"CNFG_AO.AO_06.FUNCT_INT", "ANIM_LOGIC.CP06",      "ANIM_LOGIC.AND_AI04",
                           "ANIM_LOGIC.CP04",          "ANIM_LOGIC.AND_AI05", "ANIM_LOGIC.CP05",
                           "ANIM_LOGIC.CP07",          "ANIM_LOGIC.CP08",     "ANIM_LOGIC.AND_AI08",
                           "ANIN_LOGIC.DLY_GEN_ON",    "ANIN_LOGIC.SH_FLT",   "ANIN_LOGIC.OR_AUTH",
                           "ANIN_LOGIC.FLT_KW",        "AO_MUX.AO_FUNC_USED"};
  for (std::size_t k = 1; k < std::size(chain13); ++k) in("_R160_TASK_13", chain13[k - 1], chain13[k]);
  in("_R80_TASK_1", "RESET.RST", "ANIN_LOGIC.RST_AI01");
  in("_R80_TASK_1", "ANIN_LOGIC.RST_AI01", "ANIN_LOGIC.RST_AI08");
  in("_R160_TASK_24", "BO_MUX.CASC_ACTIV", "BO_MUX.SPD_CASC");
  in("_R160_TASK_24", "BO_MUX.CASC_CTRL", "BO_MUX.NOT_REMOTE");
  in("_R160_TASK_24", "BO_MUX.LOCAL_MODE", "BO_MUX.RMTCAS_ACT");
}

// Every named signal of the two tables copies the slot of its function.
TEST_F(Lio2WholeApp, NamedSignalTables) {
  ASSERT_TRUE(report_->ok());
  std::map<std::string, std::string> source;  // block -> its input's source
  int fast = 0, slow = 0;
  for (const auto& c : loaded_app()->decl->categories()) {
    if (c->path() != "AI_MUX") continue;
    for (const auto& b : c->blocks()) {
      const std::string type = b->type_name;
      if (type != "A_NAME" && type != "B_NAME" && type != "I_NAME" && type != "S_NAME") continue;
      (b->group == RateGroup::R20 ? fast : slow) += 1;
      for (const PinDecl& p : b->pins)
        if (std::string(p.name) == "IN") source[b->name] = p.source;
    }
  }
  // 20 ms: 33 functions x 3 + 6 spares, less the four synchronizing copies
  // made from other blocks, plus the selected signals (KW_PV, KWLOAD_PV_FLT,
  // AUX_PV, AUX_PV_FLT, CASC_PV, CASC_PV_FLT, SYNC_INPUT_PCT,
  // SYNC_LD_SHARE_PCT, SYNC_PV_FLT, SYNCLS_PV_FLT) and the four copies.
  EXPECT_EQ(fast, 33 * 3 + 6 + 10);
  // 160 ms: 6 used + 33 x 4 + the decimals (15) and units (8) of the table,
  // the AUX/CASC selected range, decimals and units (8) and the channel-used
  // copies (8).
  EXPECT_EQ(slow, 6 + 33 * 4 + 15 + 8 + 8 + 8);
  EXPECT_EQ(source["RMT_SPD_SP"], "AI_MUX.OUT_2");
  EXPECT_EQ(source["HOT_COLD_TEMP_PCT"], "AI_PERCENT.OUT_19");
  EXPECT_EQ(source["SPARE19"], "AI_FLTS.OUT_19");
  EXPECT_EQ(source["SPARE_40"], "AI_MUX.OUT_40");
  EXPECT_EQ(source["SYNC_INPUT"], "AI_MUX.OUT_3");
  EXPECT_EQ(source["SYNC_INPUT_PCT"], "SYNC.A_SW");
  EXPECT_EQ(source["EXT_ADMIN_PCT"], "AI_PERCENT.OUT_29");
  EXPECT_EQ(source["RMT_EXH_PRES_SP_DECI"], "QT_DECIMAL_DISP.OUT_32");
  EXPECT_EQ(source["EXH_PR_UNITS"], "AI_ENG_UNITS.OUT_18");
  EXPECT_EQ(source["HC_START_USED"], "AI_FUNC_USED.OUT_19");
  EXPECT_EQ(source["KW_UNIT_LOAD_MODX"], "AI_MULT.OUT_5");
  EXPECT_EQ(source["AI_05_USED"], "AI_CHAN_USED.OUT_5");
  EXPECT_EQ(source["KWLOAD_PV_FLT"], "SIM_KW_FLT_SW.B_SW");
  // The PV selections read the synchronizing input's fault by name.
  EXPECT_EQ(pin("AI_EVENT", "PV2_FLT.IN_3")->source, "AI_MUX.SYNC_FLT.B_NAME");
  EXPECT_EQ(pin("AI_EVENT", "PV2_FLT.IN_4")->source, "AI_MUX.AI_FLTS.OUT_4");
  EXPECT_EQ(pin("AI_EVENT", "PV3_MAX.IN_30")->source, "AI_MUX.AI_MAX.OUT_30");
}

// Service facts of the settings: initial value, limits, write level, item.
TEST_F(Lio2WholeApp, Settings) {
  ASSERT_TRUE(report_->ok());
  struct Setting {
    const char* sheet;
    const char* pin;
    double init, min, max;
    int level;
    const char* item;
  };
  const Setting settings[] = {
      {"AI_MUX", "AI_MAX.SEL_1", 1, 0, 100, 0, ""},
      {"AI_MUX", "AI_FLTS.SEL_1", 1, 0, 100, 0, ""},
      {"AI_MUX", "AI_FUNC_USED.IN_9", 1, 0, 0, 0, ""},
      {"AI_MUX", "AI_CHAN_USED.SEL_7", 7, 1, 8, 0, ""},
      {"AI_MUX", "SIM_EXT_FLT_SW.NO", 0, 0, 0, 0, ""},
      {"AI_EVENT", "PV2_SEL.IN", 1, 1, 30, 2, "QT_PV2"},
      {"AI_EVENT", "PV3_VAL.IN_1", 50, 0, 100, 0, ""},
      {"AI_EVENT", "PV1_MAX.IN_1", 50, 0, 100, 0, ""},
      {"AI_EVENT", "PV1_FLT.IN_1", 0, 0, 0, 0, ""},
      {"ANIN_LOGIC", "BRKER_CLO.DLY_TIME", 0.5, 0, 10, 0, ""},
      {"ANIN_LOGIC", "DLY_GEN_ON.DLY_TIME", 3, 0, 10, 0, ""},
      {"AO_MUX", "AO_FUNC_USED.SEL_1", 1, 0, 100, 0, ""},
      {"AO_MUX", "AO_FUNC_USED.IN_5", 1, 0, 0, 0, ""},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(std::string(s.sheet) + "." + s.pin);
    const PinDecl* p = pin(s.sheet, s.pin);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->tunable);
    EXPECT_TRUE(p->saved);
    EXPECT_EQ(p->init, s.init);
    if (s.max > 0) {
      EXPECT_EQ(p->extra->min, s.min);
      EXPECT_EQ(p->extra->max, s.max);
    }
    EXPECT_EQ(p->extra ? p->extra->service.write_level : 0, s.level);
    EXPECT_EQ(p->extra ? p->extra->service.item : "", s.item);
  }
  EXPECT_EQ(pin("AI_EVENT", "PV1_SEL.IN")->extra->service.enumeration, "QT_PV1_Enum");
  const auto& enums = loaded_app()->decl->enumerations();
  const auto it = std::find_if(enums.begin(), enums.end(), [](const EnumDecl& e) { return e.name == "QT_PV3_Enum"; });
  ASSERT_NE(it, enums.end());
  ASSERT_EQ(it->elements.size(), 30u);
  EXPECT_EQ(it->elements[18].second, "Temp for Hot/Cold Start Curve");
  EXPECT_EQ(it->elements[29].second, "Spare 30");
  EXPECT_EQ(it->else_text, "Not Configured");
}

}  // namespace

namespace {

std::string out(const char* table, int f) { return std::string("AI_MUX.") + table + ".OUT_" + std::to_string(f); }

// Nothing configured (every function number 0): each table holds its clear
// value, slot 1 its first input, and the named copies follow.
TEST(Lio2Mux, ClearValuesAndFirstInputs) {
  Lio2Bench b;
  b.settle();
  for (int f = 1; f <= 40; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(b.get(out("AI_MUX", f)), 0.0);
    EXPECT_EQ(b.get(out("AI_PERCENT", f)), 0.0);
    EXPECT_EQ(b.get(out("AI_FLTS", f)), 0);
    EXPECT_EQ(b.get(out("AI_MAX", f)), f == 1 ? 20.0 : 0.0);
    EXPECT_EQ(b.get(out("AI_MIN", f)), f == 1 ? 4.0 : 0.0);
    EXPECT_EQ(b.get(out("AI_MULT", f)), f == 1 ? 20.0 : 1.0);
    EXPECT_EQ(b.get(out("QT_DECIMAL_DISP", f)), 1);
    EXPECT_EQ(b.text(out("AI_ENG_UNITS", f)), "");
    EXPECT_EQ(b.get(out("AI_FUNC_USED", f)), f == 1 ? 1 : 0);
  }
  // A function with no channel: value, range 0, multiplier 1, decimals 1,
  // no units, fault and used flags false.
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 0.0);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MAX.A_NAME"), 0.0);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MODX.A_NAME"), 1.0);
  EXPECT_EQ(b.get("AI_MUX.INLET_DECIMALS.I_NAME"), 1);
  EXPECT_EQ(b.text("AI_MUX.INL_PR_UNITS.S_NAME"), "");
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_USED.B_NAME"), 0);
  EXPECT_EQ(b.get("AI_MUX.SPARE_40_USED.B_NAME"), 0);
}

// Two board channels on one function: the higher channel wins every table;
// a node channel on it wins the value slot only.
TEST(Lio2Mux, LastWriterWinsAndNodesFeedValuesOnly) {
  Lio2Bench b;
  for (int n : {3, 5}) {
    b.function(n, 12);
    b.set(lio2_ch(n, "VALUE.A_NAME"), 10 * n);
    b.set(lio2_ch(n, "PCT.A_NAME"), n);
    b.set(lio2_ch(n, "MAX.SAMP_TUNE"), 100 * n);
    b.set(lio2_ch(n, "MIN.SAMP_TUNE"), -n);
    b.set(lio2_ch(n, "MOD_MULT.A_NAME"), n * 0.5);
    b.set(lio2_ch(n, "QT_DECIMALS.I_NAME"), n);
    b.set_text(lio2_ch(n, "ENG_UNIT.S_NAME"), n == 3 ? "bar" : "psi");
  }
  b.set(lio2_ch(5, "CHNL_FLT.B_NAME"), 1);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 50);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_PCT.A_NAME"), 5);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MAX.A_NAME"), 500);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MIN.A_NAME"), -5);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MODX.A_NAME"), 2.5);
  EXPECT_EQ(b.get("AI_MUX.INLET_DECIMALS.I_NAME"), 5);
  EXPECT_EQ(b.text("AI_MUX.INL_PR_UNITS.S_NAME"), "psi");
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_USED.B_NAME"), 1);

  // Node channel 9 (KO2_AIO.CNFG_AI_1) on the same function.
  b.node(9, 12, 77);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 77);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_PCT.A_NAME"), 5);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MAX.A_NAME"), 500);
  // Node channel 16 writes after node channel 9.
  b.node(16, 12, 88);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 88);

  // Channel 5 moves to function 13: slot 12 shows channel 3 again, 13 channel 5.
  b.node(9, 1, 0);
  b.node(16, 1, 0);
  b.function(5, 13);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 30);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MAX.A_NAME"), 300);
  EXPECT_EQ(b.get("AI_MUX.IH_ACT1_FDBK.A_NAME"), 50);
  EXPECT_EQ(b.text("AI_MUX.IHA_ENG_UNITS.S_NAME"), "psi");
}

// A function served only by a node channel: its value only.
TEST(Lio2Mux, NodeOnlyFunction) {
  Lio2Bench b;
  b.node(2, 8, 42);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.AUX_IN.A_NAME"), 42);
  EXPECT_EQ(b.get(out("AI_PERCENT", 8)), 0);
  EXPECT_EQ(b.get(out("AI_FLTS", 8)), 0);
  EXPECT_EQ(b.get(out("AI_MAX", 8)), 0);
  EXPECT_EQ(b.get(out("AI_FUNC_USED", 8)), 0);
  EXPECT_EQ(b.get(out("AI_MULT", 8)), 1.0);
}

// Selectors outside 1 ... 40 write nothing: vibration functions, 0, negative.
TEST(Lio2Mux, SelectorsOutsideTheSlotsWriteNothing) {
  for (const int f : {41, 45, 50, 0, -3}) {
    SCOPED_TRACE(f);
    Lio2Bench b;
    b.function(2, f);
    b.set(lio2_ch(2, "VALUE.A_NAME"), 5);
    b.set(lio2_ch(2, "MAX.SAMP_TUNE"), 5);
    b.set(lio2_ch(2, "CHNL_FLT.B_NAME"), 1);
    b.node(4, f, 6);
    b.settle();
    for (int s = 1; s <= 40; ++s) {
      EXPECT_EQ(b.get(out("AI_MUX", s)), 0.0) << s;
      EXPECT_EQ(b.get(out("AI_FLTS", s)), 0) << s;
      EXPECT_EQ(b.get(out("AI_MAX", s)), s == 1 ? 20.0 : 0.0) << s;
      EXPECT_EQ(b.get(out("AI_FUNC_USED", s)), s == 1 ? 1 : 0) << s;
    }
  }
}

// The first inputs: a channel on the slot writes after them; a first selector
// of 0 or 41 drops the constant; slot 1 takes the last channel on function 1.
TEST(Lio2Mux, FirstInputSelectors) {
  Lio2Bench b;
  b.set("AI_MUX.AI_MULT.SEL_1", 12);
  b.set("AI_MUX.AI_MIN.SEL_1", 12);
  b.set("AI_MUX.AI_MAX.SEL_1", 12);
  b.settle();
  EXPECT_EQ(b.get(out("AI_MULT", 12)), 20.0);
  EXPECT_EQ(b.get(out("AI_MIN", 12)), 4.0);
  EXPECT_EQ(b.get(out("AI_MAX", 12)), 20.0);
  EXPECT_EQ(b.get(out("AI_MULT", 1)), 1.0);
  b.function(6, 12);
  b.set(lio2_ch(6, "MOD_MULT.A_NAME"), 0.1);
  b.set(lio2_ch(6, "MAX.SAMP_TUNE"), 250);
  b.settle();
  EXPECT_FLOAT_EQ(b.get(out("AI_MULT", 12)), 0.1);
  EXPECT_EQ(b.get(out("AI_MAX", 12)), 250);
  EXPECT_EQ(b.get(out("AI_MIN", 12)), 0.0);

  for (const int sel : {0, 41}) {
    b.set("AI_MUX.AI_MAX.SEL_1", sel);
    b.settle();
    for (int s = 1; s <= 40; ++s) EXPECT_NE(b.get(out("AI_MAX", s)), 20.0) << sel << " " << s;
  }

  // Every board channel on function 1: slot 1 holds channel 8's data.
  for (int n = 1; n <= 8; ++n) {
    b.function(n, 1);
    b.set(lio2_ch(n, "MAX.SAMP_TUNE"), n);
  }
  b.set("AI_MUX.AI_MAX.SEL_1", 1);
  b.settle();
  EXPECT_EQ(b.get(out("AI_MAX", 1)), 8);
  EXPECT_EQ(b.get(out("AI_FUNC_USED", 1)), 1);
  for (int s = 2; s <= 40; ++s) EXPECT_EQ(b.get(out("AI_FUNC_USED", s)), 0) << s;
}

// The channel-used map: selector k names the output of channel k's flag.
TEST(Lio2Mux, ChannelUsedMap) {
  Lio2Bench b;
  for (int n = 1; n <= 8; ++n) b.set(lio2_ch(n, "CH_ENABL.B_NAME"), n % 2);  // odd channels used
  b.settle();
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(b.get("AI_MUX.AI_" + lio2_nn(n) + "_USED.B_NAME"), n % 2) << n;
  // Channel 3's flag into output 5, where channel 5 writes after it.
  b.set(lio2_ch(5, "CH_ENABL.B_NAME"), 0);
  b.set("AI_MUX.AI_CHAN_USED.SEL_3", 5);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.AI_03_USED.B_NAME"), 0);
  EXPECT_EQ(b.get("AI_MUX.AI_05_USED.B_NAME"), 0);
  // Channel 2's flag into output 1 after channel 1's.
  b.set("AI_MUX.AI_CHAN_USED.SEL_3", 3);
  b.set(lio2_ch(2, "CH_ENABL.B_NAME"), 1);
  b.set(lio2_ch(1, "CH_ENABL.B_NAME"), 0);
  b.set("AI_MUX.AI_CHAN_USED.SEL_2", 1);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.AI_01_USED.B_NAME"), 1);
  EXPECT_EQ(b.get("AI_MUX.AI_02_USED.B_NAME"), 0);
}

}  // namespace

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
