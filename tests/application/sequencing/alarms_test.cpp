// The alarm sheet on the bench: the table of the 136 latches, the exact stubs,
// the delayed map-limit alarm, a new alarm with its horn, acknowledge and jump,
// the override of a latched alarm, the blinking LED around a reset, the Modbus
// link flags and the actuator-alarm suppression.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "application/sequencing/alarm_table.h"
#include "executive/link.h"
#include "tests/application/sequencing/sequencing.h"

namespace {

using alarms::AlmKind;
using alarms::kAlarms;

TEST(Seq3Alarms, TableOfTheLatches) {
  ASSERT_EQ(std::size(kAlarms), 136u);
  std::vector<int> inhibited, delayed;
  int spares = 0, logic_terms = 0;
  for (int k = 0; k < 136; ++k) {
    EXPECT_EQ(kAlarms[k].number, k + 1);
    // Every text starts with its latch's name.
    char head[9];
    std::snprintf(head, sizeof head, "ALM_%03d ", k + 1);
    EXPECT_EQ(std::string(kAlarms[k].list_text).rfind(head, 0), 0u) << kAlarms[k].list_text;
    if (kAlarms[k].kind == AlmKind::Inhibit) inhibited.push_back(k + 1);
    if (kAlarms[k].kind == AlmKind::Delayed) delayed.push_back(k + 1);
    spares += std::string_view(kAlarms[k].source) == "ALARMS.UNUSED.B_NAME";
    logic_terms += std::string_view(kAlarms[k].source).rfind("ALM_LOGIC.", 0) == 0;
  }
  EXPECT_EQ(inhibited, (std::vector<int>{43, 44, 57, 103, 104, 115}));
  EXPECT_EQ(delayed, (std::vector<int>{128}));
  EXPECT_EQ(spares, 8);
  EXPECT_EQ(logic_terms, 43);
  // Rows as the Part gives them (source, suppression, text byte for byte).
  struct Row {
    int n;
    const char* source;
    const char* inhibit;
    const char* text;
  };
  const Row rows[] = {
      {1, "MPU_OVRD.SS1_FLD.B_SW", nullptr, "ALM_001 Speed Probe #1 Failed"},
      {20, "ALM_LOGIC.HCSTART_FLT.AND", nullptr, "ALM_020 Temp for Hot/Cold Starts Failed"},
      {43, "ACT_MUX.HP_FLT_ACTOUT.B_NAME", "ALARMS.RST_SD_OVRD.ONE_SHOT", "ALM_043 HP Actuator Fault (Act1 or 2)"},
      {45, "START.ALM_DSPL.SEL_3", nullptr, "ALM_045 Start Perm Not Closed"},
      {57, "OSPD.OSPD_LEVEL.A_COMPARE", "SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT", "ALM_057 Overspeed"},
      {59, "ALM_LOGIC.ZALARM19.ZMINUS1_B", nullptr, "ALM_059 TIE Breaker Opened"},
      {72, "AI_EVENT.INLET_PRESS.ALM_LVL1_OUT", nullptr, "ALM_072 Inlet Steam Pressure Lvl1 ALM"},
      {87, "CNFG_CAN1.QKT1_ALM_LAT.LATCH1", nullptr, "ALM_087 CAN1_QKT1 Summary ALM"},
      {113, "EXH_ACTIVE.TIE_OPN_AL.AND", nullptr, "ALM_113 Tie Open / No Exhuast"},
      {116, "ACT_MUX.LP_FLT_QKTOUT.B_NAME", nullptr, "ALM_116 LP Actuator Fault ALM (QKT1 or 2)"},
      {118, "RATIO_ENBL.SPD_CNTL_LOST_OS.ONE_SHOT", nullptr, "ALM_118 LP Lmtr->No Spd Cntl->Ratio Lmtr Dsbl"},
      {128, "ALM_LOGIC.MAPLIM_ALM.AND", nullptr, "ALM_128 Operating on Perf Map Limit"},
      {130, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_130 spare_130"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    const auto& a = kAlarms[r.n - 1];
    EXPECT_STREQ(a.source, r.source);
    EXPECT_EQ(a.inhibit == nullptr, r.inhibit == nullptr);
    if (r.inhibit) {
      EXPECT_STREQ(a.inhibit, r.inhibit);
    }
    EXPECT_STREQ(a.list_text, r.text);
  }

  // In the linked sheet: the override on every latch but the six, the delay
  // only on ALM_128, and the list's event texts.
  Seq3Bench b;
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  for (int n = 1; n <= 136; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "ALARMS.ALM_%03d.OVRD", n);
    EXPECT_EQ(app->pins.count(name), kAlarms[n - 1].kind == AlmKind::Inhibit ? 0u : 1u) << name;
  }
  EXPECT_EQ(app->pins.count("ALARMS.ALM_128.DLY_TIME"), 1u);
  EXPECT_EQ(app->pins.count("ALARMS.ALM_127.DLY_TIME"), 0u);
  EXPECT_EQ(b.alm("ALM_128.DLY_TIME"), 10.0);
  bool found = false;
  for (const LatchListInfo& info : latch_list_infos()) {
    if (info.number != 2) continue;
    found = true;
    EXPECT_EQ(info.path, "ALARMS.ANY");
    ASSERT_EQ(info.entry_texts.size(), 136u);
    EXPECT_EQ(info.entry_texts[112], "ALM_113 Tie Open / No Exhuast");
  }
  EXPECT_TRUE(found);
}

TEST(Seq3Alarms, ExactStubs) {
  Seq3Bench b;
  const std::vector<std::string> sheets = {"ALARMS.", "ALM_LOGIC.", "ACT_REDUNT.", "QT_ALM_LOGIC.", "F_KEY.",
                                           "S_ALARMS."};
  std::set<std::string> stubs;
  for (const StubCell& s : b.bench().report().stubs)
    for (const std::string& reader : s.readers)
      for (const std::string& sheet : sheets)
        if (reader.rfind(sheet, 0) == 0) stubs.insert(s.source);
  // The latches' own sources that other sheets compute, and the rest.
  std::set<std::string> expected;
  for (const auto& a : kAlarms) {
    const std::string src = a.source;
    if (src.rfind("ALARMS.", 0) != 0 && src.rfind("ALM_LOGIC.", 0) != 0 && src.rfind("ACT_REDUNT.", 0) != 0)
      expected.insert(src);
  }
  expected.insert({
      "ACT_MUX.HP_FLT_ACTOUT.B_NAME",
      "AI_MUX.AUX1_IN_FLT.B_NAME",
      "AI_MUX.AUX1_USED.B_NAME",
      "AI_MUX.CASC_IN_FLT.B_NAME",
      "AI_MUX.CASC_USED.B_NAME",
      "AI_MUX.EXH_PRESS_USED.B_NAME",
      "AI_MUX.EXT_ADM_IN_USED.B_NAME",
      "AI_MUX.HC_START_USED.B_NAME",
      "AI_MUX.HP2_FDBK.A_NAME",
      "AI_MUX.HP2_FDBK_USED.B_NAME",
      "AI_MUX.HP2_RDBK_FLT.B_NAME",
      "AI_MUX.HP_FDBK.A_NAME",
      "AI_MUX.HP_FDBK_USED.B_NAME",
      "AI_MUX.HP_RDBK_FLT.B_NAME",
      "AI_MUX.IH_ACT1_USED.B_NAME",
      "AI_MUX.IH_ACT2_USED.B_NAME",
      "AI_MUX.IH_A_FLT.B_NAME",
      "AI_MUX.IH_B_FLT.B_NAME",
      "AI_MUX.INLET_PRESS_USED.B_NAME",
      "AI_MUX.ISO_PID_PV_FLT.B_NAME",
      "AI_MUX.ISO_PID_PV_USED.B_NAME",
      "AI_MUX.ISO_PID_SP_FLT.B_NAME",
      "AI_MUX.ISO_RMT_SP_USED.B_NAME",
      "AI_MUX.KWLOAD_PV_FLT.B_NAME",
      "AI_MUX.KW_LOAD_FLT.B_NAME",
      "AI_MUX.KW_LOAD_USED.B_NAME",
      "AI_MUX.LP_FDBK.A_NAME",
      "AI_MUX.LP_FDBK_FLT.B_NAME",
      "AI_MUX.LP_FDBK_USED.B_NAME",
      "AI_MUX.RMT_AUX1_FLT.B_NAME",
      "AI_MUX.RMT_AUX1_USED.B_NAME",
      "AI_MUX.RMT_CASC_FLT.B_NAME",
      "AI_MUX.RMT_CASC_USED.B_NAME",
      "AI_MUX.RMT_DROOP_FLT.B_NAME",
      "AI_MUX.RMT_DROOP_USED.B_NAME",
      "AI_MUX.RMT_EXH_PRES_SP_FLT.B_NAME",
      "AI_MUX.RMT_EXH_PRES_SP_USED.B_NAME",
      "AI_MUX.RMT_EXT_ADM_SP_FLT.B_NAME",
      "AI_MUX.RMT_EXT_ADM_SP_USED.B_NAME",
      "AI_MUX.RMT_INL_PRES_SP_FLT.B_NAME",
      "AI_MUX.RMT_INL_PRES_SP_USED.B_NAME",
      "AI_MUX.RMT_KW_FLT.B_NAME",
      "AI_MUX.RMT_KW_USED.B_NAME",
      "AI_MUX.RMT_MAN_P_DMD_FLT.B_NAME",
      "AI_MUX.RMT_MAN_P_DMD_USED.B_NAME",
      "AI_MUX.RMT_SPD_FLT.B_NAME",
      "AI_MUX.RMT_SPD_USED.B_NAME",
      "AI_MUX.SIG_MON_1_FLT.B_NAME",
      "AI_MUX.SIG_MON_1_USED.B_NAME",
      "AI_MUX.SIG_MON_2_FLT.B_NAME",
      "AI_MUX.SIG_MON_2_USED.B_NAME",
      "AI_MUX.SIG_MON_3_FLT.B_NAME",
      "AI_MUX.SIG_MON_3_USED.B_NAME",
      "AI_MUX.SIM_EXH_FLT_SW.B_SW",
      "AI_MUX.SIM_EXT_FLT_SW.B_SW",
      "AI_MUX.SIM_INL_FLT_SW.B_SW",
      "AI_MUX.SPARE10_IN_FLT.B_NAME",
      "AI_MUX.SPARE10_USED.B_NAME",
      "AI_MUX.SPARE11_FLT.B_NAME",
      "AI_MUX.SPARE11_USED.B_NAME",
      "AI_MUX.SPARE19.B_NAME",
      "AI_MUX.SPD_FF_FLT.B_NAME",
      "AI_MUX.SPD_FF_USED.B_NAME",
      "AI_MUX.SYNC_FLT.B_NAME",
      "AI_MUX.SYNC_LS_FLT.B_NAME",
      "BI_MUX.IH_ACT1_FLT.B_NAME",
      "BI_MUX.IH_ACT2_FLT.B_NAME",
      "BI_MUX.IH_A_FLT_USED.B_NAME",
      "BI_MUX.IH_B_FLT_USED.B_NAME",
      "BRKR_LOGIC.GEN_OP_PLS.AND",
      "BRKR_LOGIC.TIE_OP_PLS.AND",
      "CNFG_ACT.ACT_01.RO_RDBK_FLT_EN.B_NAME",
      "CNFG_ACT.ACT_01_FLT_ANY.OR",
      "CNFG_ACT.ACT_02.RO_RDBK_FLT_EN.B_NAME",
      "CNFG_ACT.ACT_02_FLT_ANY.OR",
      "CNFG_CHECK.KW1_SIG_USED.B_NAME",
      "CNFG_CHECK.USE_LD_SHR.B_NAME",
      "CNFG_CHECK.USE_MPU2.B_NAME",
      "CNFG_CHECK.USE_SYNC.B_NAME",
      "COND_MON.RIHOURS.OUT_1",
      "CONF_CHECK.TRAX2_AI_BKUP.B_NAME",
      "CONT_MESS.HP_VLV_LIM_MESS.AND",
      "DRVR_REDUN.NO_SD.DELAY",
      "HP_DRIVER.S_LSS.HI_LIM_I",
      "IFACE_IN_AUX.USE_AUX.B_NAME",
      "IFACE_IN_CASC.USE_CASC.B_NAME",
      "IFACE_IN_ISOL.ISO_USED.B_NAME",
      "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME",
      "IFACE_OUT_RATIO.ON_RATIO.B_NAME",
      "IFACE_OUT_VLV.HP2_DMD.A_NAME",
      "IFACE_OUT_VLV.HP_DMD.A_NAME",
      "IFACE_OUT_VLV.LP_DMD.A_NAME",
      "MOD.NO_PORT1.NOT",
      "MOD.NO_PORT2.NOT",
      "MOD.NO_PORT3.NOT",
      "MOD.PORT1_ENBL_WRT.AND",
      "MOD.PORT2_ENBL_WRT.AND",
      "MOD.PORT3_ENBL_WRT.AND",
      "MPU_OVRD.SS2_FLD.B_SW",
      "RESET.RESET.B_NAME",
      "RESET.RST.ONE_SHOT",
      "RESET.RST_NOT.NOT",
      "SD_LOGIC.CTRL_SD_NT.NOT",
      "SHUTDOWNS.ANY_SD.B_NAME",
      "SHUTDOWNS.NOT_SD.NOT",
      "SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT",
      "VANTAT92_IO.RTC.TOD",
  });
  std::vector<std::string> missing, extra;
  for (const std::string& e : expected)
    if (!stubs.count(e)) missing.push_back(e);
  for (const std::string& s : stubs)
    if (!expected.count(s)) extra.push_back(s);
  EXPECT_TRUE(missing.empty()) << "first missing: " << (missing.empty() ? "" : missing[0]);
  EXPECT_TRUE(extra.empty()) << "first extra: " << (extra.empty() ? "" : extra[0]);
}

// ALM_128 latches only once the map-limit term has held for its 10 s delay;
// the term itself needs ratio control on for 5 s and its enable.
TEST(Seq3Alarms, MapLimitAlarmDelay) {
  Seq3Bench b;
  b.set("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 1);
  b.set("IFACE_OUT_RATIO.MAP_LIMITD.B_NAME", 1);
  b.run_ms(6000);
  EXPECT_EQ(b.logic("MAPLIM_ALM.AND"), 0);  // not enabled
  b.set("ALM_LOGIC.MAPLIM_ALM.IN_1", 1);
  b.run_ms(200);
  EXPECT_EQ(b.logic("MAPLIM_ALM.AND"), 1);
  // 9.9 s, then gone: never latches.
  b.run_ms(9700);
  EXPECT_EQ(b.alm("ALM_128.B_ALARM"), 0);
  b.set("IFACE_OUT_RATIO.MAP_LIMITD.B_NAME", 0);
  b.run_ms(2000);
  EXPECT_EQ(b.alm("ALM_128.B_ALARM"), 0);
  // The timer restarts whenever the term drops: 6 s, a gap, 6 s.
  b.set("IFACE_OUT_RATIO.MAP_LIMITD.B_NAME", 1);
  b.run_ms(6000);
  b.set("IFACE_OUT_RATIO.MAP_LIMITD.B_NAME", 0);
  b.run_ms(200);
  b.set("IFACE_OUT_RATIO.MAP_LIMITD.B_NAME", 1);
  b.run_ms(9800);
  EXPECT_EQ(b.alm("ALM_128.B_ALARM"), 0);
  // Held on to 10 s (and the transfer's pass): latched, in the list.
  b.run_ms(400);
  EXPECT_EQ(b.alm("ALM_128.B_ALARM"), 1);
  EXPECT_EQ(b.alm("ANY.SEL_128"), 1);
}

// A new alarm: horn in the latching pass, acknowledged by itself 0.2 s later
// with an acknowledge event; the jump pulse only with S3.
TEST(Seq3Alarms, NewAlarmHornAcknowledgeAndJump) {
  for (const bool jump : {false, true}) {
    SCOPED_TRACE(jump);
    Seq3Bench b;
    b.set("S_ALARMS.S3.IN", jump);
    b.bench().set_timer("VANTAT92_IO.RTC.TOD", {1700000000, 0});
    b.run_ms(400);
    EXPECT_EQ(b.alm("ANY.LATCH_AE"), 0);
    b.set("MPU_OVRD.SS1_FLD.B_SW", 1);
    b.run_passes(RateGroup::R40);
    EXPECT_EQ(b.alm("ALM_001.B_ALARM"), 1);
    EXPECT_EQ(b.alm("ANY.HORN"), 1);
    EXPECT_EQ(b.alm("ANY_ALM.B_NAME"), 1);
    EXPECT_EQ(b.alm("ALL_CLEAR.NOT"), 0);
    EXPECT_EQ(b.alm("FIRST_OUT.I_NAME"), 1);
    EXPECT_EQ(b.alm("FIRSTOUT_A.OUT_1"), 1);
    EXPECT_EQ(b.alm("JUMP_NEW_ALARM.B_NAME"), jump ? 1 : 0);
    int horn_passes = 1;
    while (b.alm("ANY.HORN") == 1 && horn_passes < 50) {
      b.run_passes(RateGroup::R40);
      ++horn_passes;
    }
    // About 0.2 s: the on-delay's passes, then the unit delay's.
    EXPECT_GE(horn_passes, 5);
    EXPECT_LE(horn_passes, 8);
    EXPECT_EQ(b.event_texts(), (std::vector<std::string>{"ALARMS.ANY.SEL_1,ALM_001 Speed Probe #1 Failed,,500",
                                                         "ALARMS.ANY,Acknowledge command activated,,1"}));
    EXPECT_EQ(latch_list_size(2), 2);
    // The jump lasts 3 s from the horn.
    b.run_ms(2600);
    EXPECT_EQ(b.alm("JUMP_NEW_ALARM.B_NAME"), jump ? 1 : 0);
    b.run_ms(400);
    EXPECT_EQ(b.alm("JUMP_NEW_ALARM.B_NAME"), 0);
    EXPECT_EQ(b.alm("ANY.LATCH_AE"), 1);
  }
}

// An override set while the alarm is latched with its condition still 1:
// kept until the next reset, which clears and removes it; a latch with its
// condition 1 and no override survives the same reset.
TEST(Seq3Alarms, OverrideWhileLatched) {
  Seq3Bench b;
  b.run_ms(400);
  b.set("MPU_OVRD.SS1_FLD.B_SW", 1);
  b.set("BI_MUX.EXT_ALM_1.B_NAME", 1);
  b.run_ms(200);
  ASSERT_EQ(b.alm("ANY.SEL_1"), 1);
  ASSERT_EQ(b.alm("ANY.SEL_32"), 1);
  b.write("ALARMS.ALM_001.OVRD", 1);
  b.run_ms(400);
  EXPECT_EQ(b.alm("ALM_001.B_ALARM"), 1);
  EXPECT_EQ(b.alm("ANY.SEL_1"), 1);
  b.reset_pulse(200);
  EXPECT_EQ(b.alm("ALM_001.B_ALARM"), 0);
  EXPECT_EQ(b.alm("ANY.SEL_1"), 0);
  EXPECT_EQ(b.alm("ALM_032.B_ALARM"), 1);
  EXPECT_EQ(b.alm("ANY.SEL_32"), 1);
  EXPECT_EQ(b.alm("ANY.ALM_NO_32"), 1);
  // No new latch while the override stays.
  b.run_ms(400);
  EXPECT_EQ(b.alm("ALM_001.B_ALARM"), 0);
}

// The alarm LED: steady with S2 0; with S2 1 it blinks from a new alarm,
// shows steady during the reset pulse, and after the delayed reset stays
// steady while the alarm is still latched.
TEST(Seq3Alarms, LedBlinkAroundAReset) {
  for (const bool blink : {false, true}) {
    SCOPED_TRACE(blink);
    Seq3Bench b;
    b.set("S_ALARMS.S2.IN", blink);
    b.run_ms(400);
    EXPECT_EQ(b.alm("ALARM_LED.B_NAME"), 0);
    b.set("BI_MUX.EXT_ALM_2.B_NAME", 1);
    // Two seconds of LED samples at every 40 ms pass.
    int on = 0, off = 0;
    for (int k = 0; k < 50; ++k) {
      b.run_passes(RateGroup::R40);
      (b.alm("BLINK.B_SW") == 1 ? on : off) += 1;
    }
    if (blink) {
      EXPECT_GT(on, 10);
      EXPECT_GT(off, 10);
    } else {
      EXPECT_EQ(off, 0);
    }
    // During the 1 s reset pulse: steady.
    b.set("RESET.RESET.B_NAME", 1);
    b.set("RESET.RST.ONE_SHOT", 1);
    b.set("RESET.RST_NOT.NOT", 0);
    for (int k = 0; k < 25; ++k) {
      b.run_passes(RateGroup::R40);
      EXPECT_EQ(b.alm("BLINK.B_SW"), 1);
    }
    b.set("RESET.RESET.B_NAME", 0);
    b.set("RESET.RST.ONE_SHOT", 0);
    b.set("RESET.RST_NOT.NOT", 1);
    // The delayed reset has cleared the blink latch: steady from now on.
    EXPECT_EQ(b.alm("BLNK_LTCH.LATCH"), 0);
    for (int k = 0; k < 50; ++k) {
      b.run_passes(RateGroup::R40);
      EXPECT_EQ(b.alm("BLINK.B_SW"), 1);
    }
    EXPECT_EQ(b.alm("ALARM_LED.B_NAME"), 1);
    // The LED test lights it for 5 s without an alarm.
    Seq3Bench t;
    t.run_ms(400);
    t.write("ALARMS.LED_TEST.IN_1", 1);
    t.run_ms(4800);
    EXPECT_EQ(t.alm("ALARM_LED.B_NAME"), 1);
    t.run_ms(600);
    EXPECT_EQ(t.alm("ALARM_LED.B_NAME"), 0);
    EXPECT_EQ(t.alm("LED_TEST.IN_1"), 0);
  }
}

// The Modbus link flags: a port not in use counts as a link that cannot
// command, as does a latched link alarm or a port that may not write.
TEST(Seq3Alarms, ModbusLinkFlags) {
  struct Case {
    const char* what;
    double no_port1, enbl_wrt1, link1_alarm;
    double used1, any;
  };
  const Case cases[] = {
      {"no port", 1, 0, 0, 1, 1},
      {"port 1 writing", 0, 1, 0, 0, 0},
      {"port 1 may not write", 0, 0, 0, 1, 1},
      {"port 1 link alarm", 0, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seq3Bench b;
    b.set("MOD.NO_PORT1.NOT", c.no_port1);
    b.set("MOD.NO_PORT2.NOT", 1);
    b.set("MOD.NO_PORT3.NOT", 1);
    b.set("MOD.PORT1_ENBL_WRT.AND", c.enbl_wrt1);
    b.set("MOD_LNK_STAT.SIO_LNK1_ALM.B_NAME", c.link1_alarm);
    b.run_ms(800);
    EXPECT_EQ(b.alm("LINK1_ALM_USED.OR"), c.used1);
    EXPECT_EQ(b.alm("LINK2_ALM_USED.OR"), 1);
    EXPECT_EQ(b.alm("LINK3_ALM_USED.OR"), 1);
    EXPECT_EQ(b.alm("ANY_MOD1_ALM.AND"), c.any);
    EXPECT_EQ(b.alm("NOT_LNK1_F.NOT"), 1 - c.any);
  }
}

// The actuator-output alarms stay off for 0.2 s after the trip state ends;
// the overspeed alarm during the power-up override.
TEST(Seq3Alarms, Suppressions) {
  Seq3Bench b;
  b.run_ms(400);
  // The trip state ends; the actuator fault is there right after.
  b.set("SHUTDOWNS.NOT_SD.NOT", 1);
  b.run_passes(RateGroup::R10);
  int pulse = b.alm("RST_SD_OVRD.ONE_SHOT") == 1;
  b.set("ACT_MUX.HP_FLT_ACTOUT.B_NAME", 1);
  for (int k = 0; k < 14; ++k) {
    b.run_passes(RateGroup::R10);
    pulse += b.alm("RST_SD_OVRD.ONE_SHOT") == 1;
  }
  EXPECT_EQ(b.alm("ALM_043.B_ALARM"), 0);
  for (int k = 0; k < 25; ++k) {
    b.run_passes(RateGroup::R10);
    pulse += b.alm("RST_SD_OVRD.ONE_SHOT") == 1;
  }
  EXPECT_EQ(pulse, 20);
  EXPECT_EQ(b.alm("ALM_043.B_ALARM"), 1);

  Seq3Bench p;
  p.set("SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT", 1);
  p.set("OSPD.OSPD_LEVEL.A_COMPARE", 1);
  p.run_ms(400);
  EXPECT_EQ(p.alm("ALM_057.B_ALARM"), 0);
  p.set("SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT", 0);
  p.run_ms(100);
  EXPECT_EQ(p.alm("ALM_057.B_ALARM"), 1);
}

}  // namespace
