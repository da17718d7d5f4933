// The two-level analog alarms and the RTD node in the whole linked
// application: the 29 alarm instances and where each piece runs, the RTD
// channels' cuts over their task functions, the service facts of the
// settings, and the exact stubs these sheets still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tests/application/link_checks.h"

namespace {

// Reads the linked application and runs no pass: everything here is a claim about the schedule or
// the declarations. The base fixture supplies the link report and a lookup from each step's name
// to its task function and its position there; the helpers turn that lookup into statements on
// order, and a second path searches the declarations for one pin of one block. Both paths need the
// application to be linked first. Helpers record their own failures, so a failed one doesn't stop
// the test that called it.
class Ai3WholeApp : public test_support::WholeAppLinkOnce {
 protected:
  // A step that isn't scheduled yields "nowhere", so a comparison fails with a readable name where
  // at() would throw.
  static std::string fn(const std::string& step) { return at_->count(step) ? at_->at(step).first : "nowhere"; }
  // Steps run in this order, each right after the one before, in one task function.
  static void consecutive(const std::vector<std::string>& steps) {
    // Starts at 1 because each step is compared with its predecessor; a list of one step therefore
    // checks nothing.
    for (std::size_t i = 1; i < steps.size(); ++i) {
      // Guards the at() calls below. ASSERT returns from this helper only, which is why the helper
      // must return void.
      ASSERT_TRUE(at_->count(steps[i - 1]) && at_->count(steps[i])) << steps[i - 1] << " / " << steps[i];
      EXPECT_EQ(at_->at(steps[i]).first, at_->at(steps[i - 1]).first) << steps[i];
      // The second half of an entry is the position, so + 1 means nothing at all runs between the
      // two steps.
      EXPECT_EQ(at_->at(steps[i]).second, at_->at(steps[i - 1]).second + 1) << steps[i];
    }
  }
  // Weaker than consecutive: other steps may lie between the two, but both must still run in the
  // same task function.
  static void before(const std::string& a, const std::string& b) {
    ASSERT_TRUE(at_->count(a) && at_->count(b)) << a << " / " << b;
    EXPECT_EQ(at_->at(a).first, at_->at(b).first) << a << " / " << b;
    EXPECT_LT(at_->at(a).second, at_->at(b).second) << a << " before " << b;
  }
  // Finds the declaration of one pin. The path may hold dots itself, so it is passed apart from
  // the block and pin: "AI_EVENT.PV3" with "TRIP_SP2.IN" looks for pin IN of block TRIP_SP2. The
  // pointer leads into the loaded application's declaration and is null, with a failure recorded,
  // when nothing matches.
  static const PinDecl* pin(const std::string& path, const std::string& block_pin) {
    const std::string block = block_pin.substr(0, block_pin.find('.'));
    const std::string name = block_pin.substr(block_pin.find('.') + 1);
    for (const auto& c : loaded_app()->decl->categories())
      if (c->path() == path)
        for (const auto& b : c->blocks())
          if (b->name == block)
            for (const PinDecl& p : b->pins)
              if (name == p.name) return &p;
    // ADD_FAILURE and not ASSERT, since a function that returns a value can't use the ASSERT
    // macros.
    ADD_FAILURE() << path << "." << block_pin;
    return nullptr;
  }
};

// Builds the instance names the schedule uses: 5 under AI_EVENT, 2 x 8 on the node sheets and 8
// RTD channels, 29 together.
std::vector<std::string> alarm_instances() {
  std::vector<std::string> v = {"AI_EVENT.EXH_PRESS", "AI_EVENT.INLET_PRESS", "AI_EVENT.PV1", "AI_EVENT.PV2",
                                "AI_EVENT.PV3"};
  for (int node = 1; node <= 2; ++node)
    for (int n = 1; n <= 8; ++n)
      v.push_back("KO" + std::to_string(node) + "_AIO.AI_" + std::to_string(n) + "_EVENT");
  for (int n = 1; n <= 8; ++n) v.push_back("KO3_RTD.RTD_" + std::to_string(n) + "_EVENT");
  return v;
}

TEST_F(Ai3WholeApp, TwentyNineAlarmInstancesInTheirGroups) {
  ASSERT_TRUE(report_->ok());
  for (const std::string& e : report_->errors) ADD_FAILURE() << e;
  const std::vector<std::string> all = alarm_instances();
  ASSERT_EQ(all.size(), 29u);
  for (const std::string& inst : all) {
    // rfind with position 0 is a starts-with test. "AI_EVENT.PV1" gives _R40_,
    // "KO3_RTD.RTD_1_EVENT" gives _R80_, and what remains, the KO1 and KO2 names, gives _R20_.
    const std::string group = inst.rfind("AI_EVENT", 0) == 0 ? "_R40_" : inst.rfind("KO3", 0) == 0 ? "_R80_" : "_R20_";
    for (const char* block : {"PV_VAL", "SPDENA", "ALM_LVL1", "LVL1_ALM", "ALARM_LVL1", "LVL2_ALM", "B_SW_REV",
                              "ALARM_LVL2", "TRIP_LVL2", "MSG"})
      EXPECT_EQ(fn(inst + "." + block).rfind(group, 0), 0u) << inst << "." << block << " runs in " << fn(inst + "." + block);
    for (const char* out : {"ALM_LVL1_OUT", "ALM_LVL2_OUT", "TRIP_LVL2_OUT", "ALM_SP1_OUT", "ALM_SP2_OUT",
                            "MSG_EVENT1", "MSG_EVENT2", "USE_SP1_IN", "SPDENA_HYSTER", "MSG_EVENT2_IN"})
    {
      CellRef cell{};
      // These names are pins and not steps, so they are looked up as cells; only the success of
      // the lookup counts, the cell itself isn't read.
      EXPECT_TRUE(find_cell(inst + "." + out, cell)) << inst << "." << out;
    }
  }
}

TEST_F(Ai3WholeApp, AnalogEventPlacement) {
  // Exhaust and inlet pressure in _R40_TASK_4, PV1 and PV2 in 5, up to their
  // alarm outputs; trip copies and texts in 20; PV3 whole at the start of 6.
  for (const char* inst : {"EXH_PRESS", "INLET_PRESS", "PV1", "PV2"}) {
    const std::string e = std::string("AI_EVENT.") + inst + ".";
    // Only names starting with PV go to task 5, which among these four are PV1 and PV2.
    const std::string task = std::string(inst).rfind("PV", 0) == 0 ? "_R40_TASK_5" : "_R40_TASK_4";
    EXPECT_EQ(fn(e + "PV_VAL"), task);
    EXPECT_EQ(fn(e + "ALARM_LVL2"), task);
    // The helper also demands one common task function, so the next check on TRIP_LVL2 places MSG
    // in _R40_TASK_20 as well.
    consecutive({e + "MSG", e + "TRIP_LVL2"});
    EXPECT_EQ(fn(e + "TRIP_LVL2"), "_R40_TASK_20");
  }
  EXPECT_EQ(at_->at("AI_EVENT.PV3.PV_VAL").first, "_R40_TASK_6");
  consecutive({"AI_EVENT.PV3.ALARM_LVL2", "AI_EVENT.PV3.MSG", "AI_EVENT.PV3.TRIP_LVL2"});
  // Since both steps must share a function, the check below puts PV3_SEL in _R40_TASK_1 too.
  before("AI_EVENT.PV3_SEL", "AI_EVENT.PV3_VAL");
  EXPECT_EQ(fn("AI_EVENT.PV3_VAL"), "_R40_TASK_1");
  // Each node channel's alarm right after its value.
  for (int node = 1; node <= 2; ++node)
    for (int n = 1; n <= 8; ++n) {
      const std::string ch = std::to_string(n), sheet = "KO" + std::to_string(node) + "_AIO.";
      // For node 2, channel 3 the pair is KO2_AIO.CNFG_AI_3.DERIV and KO2_AIO.AI_3_EVENT.PV_VAL.
      // With nothing between them the alarm works on the value of the same pass.
      consecutive({sheet + "CNFG_AI_" + ch + ".DERIV", sheet + "AI_" + ch + "_EVENT.PV_VAL"});
    }
}

TEST_F(Ai3WholeApp, RtdChannelsOverTheirTaskFunctions) {
  // Settings, node block, temperatures, unit switch, channel by channel; the
  // task function changes inside channels 2 and 6.
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n), c = "KO3_RTD.CNFG_RTD_" + k + ".";
    consecutive({c + "TEMP_F", "KO3_RTD.RTD" + k});
    // Channels 2 and 6 differ between this line and the next: channel 2 has its settings in task
    // 32 and its temperatures in 33, channel 6 in 33 and 34. The other channels stay in one
    // function.
    const std::string settings = n <= 2 ? "_R80_TASK_32" : n <= 6 ? "_R80_TASK_33" : "_R80_TASK_34";
    const std::string temps = n <= 1 ? "_R80_TASK_32" : n <= 5 ? "_R80_TASK_33" : "_R80_TASK_34";
    EXPECT_EQ(fn(c + "CURVE_C"), settings) << n;
    EXPECT_EQ(fn(c + "TEMP_IN"), temps) << n;

  }
  // This also fixes RMP_FBCK to _R80_TASK_32, the function that holds channel 1's settings.
  before("ISOL_CNTRL.RMP_FBCK", "KO3_RTD.CNFG_RTD_1.CURVE_C");
  // Function and fault, then the channel's alarm block, which reads it;
  // channel 8's alarm block fills _R80_TASK_42.
  const char* fn_task[8] = {"36", "36", "37", "38", "39", "40", "41", "41"};
  // Differs from the array above only for channel 8, whose fault step closes in 41 while its alarm
  // block runs in 42.
  const char* alarm_task[8] = {"36", "36", "37", "38", "39", "40", "41", "42"};
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    // Channel 8 is left out because its two steps lie in different task functions, which the
    // helper would reject; its RANGE_F is checked after the loop.
    if (n < 8) consecutive({"KO3_RTD.CNFG_RTD_" + k + ".CHNL_FLT", "KO3_RTD.RTD_" + k + "_EVENT.RANGE_F"});
    EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_" + k + ".FUN_NUM"), std::string("_R80_TASK_") + fn_task[n - 1]);
    EXPECT_EQ(fn("KO3_RTD.RTD_" + k + "_EVENT.LVL2_ALM"), std::string("_R80_TASK_") + alarm_task[n - 1]);
  }
  EXPECT_EQ(fn("KO3_RTD.RTD_8_EVENT.RANGE_F"), "_R80_TASK_42");
  // Level-1 stages of channels 6 (from its latch), 7 and 8 with the lists.
  EXPECT_EQ(fn("KO3_RTD.RTD_6_EVENT.OVRD1"), "_R80_TASK_40");
  // All four steps must share a function, so the later check on LVL1_ALM places the whole run,
  // channel 7's first step included, in _R80_TASK_43.
  consecutive({"KO3_RTD.RTD_6_EVENT.LVL1_ALM", "KO3_RTD.RTD_6_EVENT.ALARM_LVL1", "KO3_RTD.RTD_6_EVENT.ALARM_LVL2",
               "KO3_RTD.RTD_7_EVENT.INVERT_LVL1"});
  consecutive({"KO3_RTD.RTD_8_EVENT.ALARM_LVL1", "KO3_RTD.RTD_8_EVENT.ALARM_LVL2"});
  EXPECT_EQ(fn("KO3_RTD.RTD_6_EVENT.LVL1_ALM"), "_R80_TASK_43");
  before("KO3_RTD.RTD_8_EVENT.ALARM_LVL2", "LOAD_SHARE.LS_PLS");
  // Texts and Modbus values.
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_4.S_DEG_SW"), "_R80_TASK_50");
  // S_DEG_SW of the same channel is still in _R80_TASK_50, so the cut to 51 falls inside channel
  // 4.
  consecutive({"KO3_RTD.CNFG_RTD_4.ENG_UNIT", "KO3_RTD.CNFG_RTD_4.FUN_STRG"});
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_4.ENG_UNIT"), "_R80_TASK_51");
  consecutive({"KO3_RTD.CNFG_RTD_4.USAGE", "KO3_RTD.CNFG_RTD_5.CH_DISAB"});
  consecutive({"KO3_RTD.CNFG_RTD_7.USAGE", "KO3_RTD.CNFG_RTD_8.CH_DISAB"});
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_8.QT_DECIMALS"), "_R80_TASK_51");
  // QT_DECIMALS is in 51 and TAG in 52, so this is the second cut inside a channel's texts.
  consecutive({"KO3_RTD.CNFG_RTD_8.TAG", "KO3_RTD.CNFG_RTD_8.USAGE"});
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_8.TAG"), "_R80_TASK_52");
  // USAGE ends a channel and CH_DISAB opens the next; the two calls here join channels 1, 2 and 3
  // without a gap.
  consecutive({"KO3_RTD.CNFG_RTD_1.USAGE", "KO3_RTD.CNFG_RTD_2.CH_DISAB"});
  consecutive({"KO3_RTD.CNFG_RTD_2.USAGE", "KO3_RTD.CNFG_RTD_3.CH_DISAB"});
  EXPECT_EQ(fn("KO3_RTD.CNFG_RTD_1.CH_DISAB"), "_R80_TASK_55");
  consecutive({"KO3_RTD.RTD_8_EVENT.MSG", "IFACE_VQR.VQR300.VQR300_TPDO3_DATA._C_FUNC"});
  // The set-up words ahead of node 3's status block, with only network B's
  // supervision between them.
  before("KO3_RTD.RTD_SETUP", "CNFG_CAN2.KO_NODE3_RTD_8C");
}

TEST_F(Ai3WholeApp, SettingsWithTheirServiceFacts) {
  // One expected setting. Equal min and max mean that no limits are compared; level 0 with no item
  // name stands for a pin without a service entry.
  struct Setting {
    const char* path;
    const char* pin;
    double init, min, max;
    int level;
    const char* item;
  };
  const Setting settings[] = {
      {"AI_EVENT.EXH_PRESS", "USE_SP1.IN", 0, 0, 0, 2, "QT_USE_SP1"},
      {"AI_EVENT.PV3", "TRIP_SP2.IN", 0, 0, 0, 2, "QT_TRIP_SP2"},
      {"KO2_AIO.AI_8_EVENT", "ALM_SP1.IN", 60, -90000, 90000, 2, "QT_ALM_SP1"},
      {"KO3_RTD.RTD_8_EVENT", "ALM_SP2.IN", 70, -90000, 90000, 2, "QT_ALM_SP2"},
      {"AI_EVENT.INLET_PRESS", "HYSTER.IN", -3, -100, 100, 2, "QT_HYSTER"},
      {"KO1_AIO.AI_1_EVENT", "ALM_DLY.IN", 2, 0, 300, 2, "QT_ALM_DLY"},
      {"AI_EVENT.PV1", "SPEED_ENA.IN", 100, -1, 10000, 2, "QT_SPEED_ENA"},
      {"KO3_RTD.RTD_1_EVENT", "SPDENA.HYSTER", 10, -100, 100, 2, "QT_SPDENA_HYSTER"},
      {"KO3_RTD.CNFG_RTD_1", "FUNCT.IN", 1, 1, 20, 3, "QT_RTD_FUNCT"},
      {"KO3_RTD.CNFG_RTD_2", "FUN_NUM.TUNE", 1, 1, 20, 0, ""},
      {"KO3_RTD.CNFG_RTD_3", "CURVE_C.IN", 1, 1, 2, 0, "QT_CURVE"},
      {"KO3_RTD.CNFG_RTD_4", "GAIN.IN", 1, 0.8, 1.2, 2, "QT_RTD_GAIN"},
      {"KO3_RTD.CNFG_RTD_5", "RANGE_HI.IN", 1500, -10000, 10000, 3, "QT_RTD_HI"},
      {"KO3_RTD.CNFG_RTD_6", "CH_FILTR.IN", 0, -100, 100, 2, "QT_RTD_LAG"},
      {"KO3_RTD.CNFG_RTD_7", "RTD_MOD_X.IN", 3, 1, 5, 2, "QT_MODRTD_X"},
      {"KO3_RTD.CNFG_RTD_8", "QT_DECIMALS.IN", 1, 0, 3, 0, "QT_DECIMAL_DISP"},
      {"KO3_RTD", "RTD_3.LATCH_DLY", 0.2, 0, 10000, 0, ""},
      {"KO3_RTD", "RTD_3.OVRD", 0, 0, 0, 0, ""},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(std::string(s.path) + "." + s.pin);
    const PinDecl* p = pin(s.path, s.pin);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->tunable);
    EXPECT_TRUE(p->saved);
    // Both sides are narrowed to float, because values such as 0.2 or 0.8 differ between float and
    // double.
    EXPECT_FLOAT_EQ(static_cast<float>(p->init), static_cast<float>(s.init));
    // Rows with 0, 0 skip the limits, which also keeps pins that may have no extra record from
    // being dereferenced here.
    if (s.max > s.min) {
      EXPECT_FLOAT_EQ(static_cast<float>(p->extra->min), static_cast<float>(s.min));
      EXPECT_FLOAT_EQ(static_cast<float>(p->extra->max), static_cast<float>(s.max));
    }
    // A pin without an extra record counts as level 0 with an empty item, the same as the plain
    // rows of the table.
    EXPECT_EQ(p->extra ? p->extra->service.write_level : 0, s.level);
    EXPECT_EQ(p->extra ? p->extra->service.item : "", s.item);
  }
  // Texts, with their levels.
  const std::tuple<const char*, const char*, const char*, int, const char*> texts[] = {
      {"AI_EVENT.EXH_PRESS", "MSG.IN_1", "Exhaust Steam PR ALM1", 0, "QT_MSG_EVENT1"},
      {"KO2_AIO.AI_3_EVENT", "MSG.IN_2", "KO2_AI_3 Event2 Message", 0, "QT_MSG_EVENT2"},
      {"KO3_RTD.RTD_5_EVENT", "MSG.IN_1", "KO3_RTD_5 Event1 Message", 0, "QT_MSG_EVENT1"},
      {"KO3_RTD.CNFG_RTD_6", "TAG.IN", "RTD_6", 1, "QT_TAG"},
      {"KO3_RTD.CNFG_RTD_8", "USAGE.IN", "RTD_8 Description", 3, "QT_USAGE"},
  };
  for (const auto& [path, name, text, level, item] : texts) {
    const PinDecl* p = pin(path, name);
    ASSERT_NE(p, nullptr) << path << "." << name;
    EXPECT_TRUE(p->tunable && p->saved) << path;
    EXPECT_EQ(p->extra->init_text, text);
    EXPECT_EQ(p->extra->service.write_level, level) << path << "." << name;
    EXPECT_EQ(p->extra->service.item, item) << path << "." << name;
  }
  EXPECT_EQ(pin("AI_EVENT.PV2", "TSPEED.IN")->extra->service.item, "QT_TSPEED");
  // The function enumeration: 20 texts, "Not Configured" otherwise.
  const auto& enums = loaded_app()->decl->enumerations();
  const auto it = std::find_if(enums.begin(), enums.end(), [](const EnumDecl& e) { return e.name == "QT_RTD_FUNCT_Enum"; });
  // Must stop the test here, since the iterator is dereferenced from the next line on; the size
  // check then covers index 19.
  ASSERT_NE(it, enums.end());
  ASSERT_EQ(it->elements.size(), 20u);
  // Indexes count from 0 and the texts from 1, so the last text, Spare_20, is at index 19.
  EXPECT_EQ(it->elements[4].second, "Extraction Steam Temperature Input");
  EXPECT_EQ(it->elements[19].second, "Spare_20");
  EXPECT_EQ(it->else_text, "Not Configured");
  EXPECT_EQ(pin("KO3_RTD.CNFG_RTD_1", "RTD_MOD_X.IN")->extra->service.enumeration, "QT_MODRTD_X_Enum");
}

TEST_F(Ai3WholeApp, ExactStubsLeft) {
  // Nothing is listed, so a single stub read by one of the three sources below fails the
  // comparison.
  const std::set<std::string> want = {
  };
  EXPECT_EQ(test_support::stubs_read_by_files(
                *report_, {"analog_in/ai_alarm_levels.cpp", "analog_in/rtd_channel.cpp", "can_nodes/ko3_rtd.cpp"}),
            want);
  // What the runtime and the other sheets read of these sheets is built.
  for (const StubCell& s : report_->stubs) {
    EXPECT_NE(s.source.rfind("KO3_RTD.", 0), 0u) << s.source;
    // Searched anywhere in the name, not only at its start, because node alarms carry it in the
    // middle, as in KO1_AIO.AI_1_EVENT.MSG.
    EXPECT_EQ(s.source.find("_EVENT."), std::string::npos) << s.source;
    EXPECT_NE(s.source.rfind("AI_EVENT.", 0), 0u) << s.source;
  }
}

}  // namespace
