// The analog-input routing in the whole linked application: its place in the
// pass, the named-signal table, the service facts of its settings, and the
// exact stubs its sheets still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tests/application/link_checks.h"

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

// The pins of sheets not built yet that these sheets' pieces read.
TEST_F(Lio2WholeApp, ExactStubs) {
  ASSERT_TRUE(report_->ok());
  const std::set<std::string> read = test_support::stubs_read_by_files(
      *report_, {"local_io/ai_mux.cpp", "local_io/anim_logic.cpp", "local_io/anin_logic.cpp",
                 "analog_in/ai_event.cpp", "analog_out/ao_mux.cpp"});
  std::set<std::string> stubs;
  for (const std::string& s : read) {
    if (s.rfind("_ub", 0) != 0)
      stubs.insert(s);
  }
  EXPECT_TRUE(stubs.empty()) << *stubs.begin();
  const std::set<std::string> relay = test_support::stubs_read_by_files(*report_, {"relay_out/bo_mux.cpp"});
  EXPECT_FALSE(relay.count("RMT_LOCAL.RMT_SEL_Z.ZMINUS1_B"));  // built with the local/remote selection
}

}  // namespace
