// DATALOG_SLOW: the trend data log's triggers, the trip and start events both
// logs react to, the breaker stop, the commissioning mode (continuous logging
// at a short interval for a limited time), the remaining-time display and the
// load-level flags the trend log records.
//
// 10 ms (_R10_TASK_27): trip and speed copies before the fast log's line;
// the print counter, print pulses and the automatic restart.
// 20 ms (_R20_TASK_11): the counter as the file number.
// 40 ms (_R40_TASK_10): breaker and trip stop trigger; (_R40_TASK_11) the
// trend log's stop, start and file decisions.
// 80 ms (_R80_TASK_21): the momentary commands.
// 160 ms (_R160_TASK_71, 73, 77, 78): load levels and copies, the overwrite
// flag, the commissioning mode, the display copies and remaining time, the
// start-up stop, the trip delay and the start pulse.
//
// The data-log process reads TREND_DLOG.B_ENABLE, REQ_SEC, EVENT_STRT.OR,
// EVENT_STP.OR, PRINT.OR, STOP_PRT.OR, CNTATOI.OUT_1, CONTIN.B_SW and
// MININTVL.I_SW by name and writes the TREND_DLOG status pins.
#include <string>
#include <tuple>

#include "application/display/datalog_print.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/convert.h"
#include "blocks/datalog_blocks.h"
#include "blocks/hmi.h"
#include "blocks/int_to_an.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

TC_SHEET(DATALOG_SLOW, "display") {
  // The trend log's block: read and written by the data-log process.
  auto& trend = s.block<TrendDlog>("TREND_DLOG", RateGroup::None);
  s.tunable(trend.B_ENABLE, true);
  s.tunable(trend.REQ_SEC, 100000, 60, 1000000);
  for (PinBase* p : trend.written()) s.named(*p);

  // 10 ms: copies for the logs, before the fast log's line.
  PassSeq q10{RateGroup::R10, 27, 200};
  s.add<BName>("TURB_TRIP", q10, {"SHUTDOWNS.ANY_SD.B_NAME"});
  s.add<AName>("SPEED", q10, {"MPU.TURB_SPD.A_NAME"});
  // After the fast log's block: print counter, print pulses, restart.
  datalog_print::declare(s, q10, "TREND_DLOG.PRINTING", 720, 740);
  s.add<Delay>("AUTO", q10, {"PRINTED.ONE_SHOT", 3.5});

  // 20 ms: the file number.
  PassSeq q20{RateGroup::R20, 11, 401};
  s.add<AToInt>("CNTATOI", q20, {"COUNTER.COUNTER"});

  // 40 ms, _R40_TASK_10: stop trigger from the breaker, the trip delay or by hand.
  PassSeq q40{RateGroup::R40, 10, 300};
  auto& brkr_sel = s.add<BSw>("BRKR_SEL", q40, {0, "BI_MUX.UTL_BRKR_CONT.B_NAME", "BI_MUX.GEN_BRKR_CONT.B_NAME"});
  s.tunable(brkr_sel.CTRL, false);
  auto& brk_d = s.add<Delay>("BRK_D", q40, {"BRKR_SEL.B_SW"});
  s.tunable(brk_d.DLY_TIME, 20, 1, 120);
  auto& brkr_stop = s.add<And<2>>("BRKR_STOP", q40, {"BRK_D.DELAY"});
  s.tunable(brkr_stop.IN[1], false);
  auto& sd_or = s.add<Or<3>>("SD_OR_OPTI", q40, {0, "BRKR_STOP.AND", "STP_DLY.DELAY"});
  s.tunable(sd_or.IN[0], false);
  auto& sd_os = s.add<OneShot>("SD_OS", q40, {"SD_OR_OPTI.OR", 2});
  s.tunable(sd_os.RST, false);

  // _R40_TASK_11, after the fast log's request: a trip or breaker trigger
  // stops only a trend log that is not continuous.
  PassSeq q{RateGroup::R40, 11, 510};
  auto& stop = s.add<And<3>>("AUTO_STOP", q, {"SD_OS.ONE_SHOT", "CONTIN_NOT.NOT"});
  s.tunable(stop.IN[2], true);
  auto& stp = s.add<Or<4>>("EVENT_STP", q, {"AUTO_STOP.AND", "DLOG_CMDS.OUT_2", 0, "RST_DLOG_ONE_SHOT.ONE_SHOT"});
  s.tunable(stp.IN[2], false);
  auto& strt = s.add<Or<4>>("EVENT_STRT", q, {"DLOG_CMDS.OUT_1", "STRT_ONE.ONE_SHOT", 0, "AUTO.DELAY"});
  s.tunable(strt.IN[2], false);
  datalog_print::file_write(s, q, q);

  // 80 ms: start, stop, print, stop print, enter and leave commissioning mode.
  PassSeq q80{RateGroup::R80, 21, 100};
  auto& cmds = s.add<HmiVal<6, 1>>("DLOG_CMDS", q80);
  const char* items[] = {"QT_TLOG_START",      "QT_TLOG_STOP",    "QT_TLOG_PRINT",
                         "QT_TLOG_STOP_PRINT", "QT_COMMISH_MODE", "QT_COMMISH_DIS"};
  for (int k = 0; k < 6; ++k) s.tunable(cmds.IN[k], false, ServiceInfo{.item = items[k]});

  // 160 ms, _R160_TASK_71: the load used for the load levels, the levels, and
  // the copies the trend log records.
  PassSeq q160{RateGroup::R160, 71, 100};
  s.add<And<3>>("KW_LOAD_USED", q160,
                {"AI_MUX.KW_LOAD_USED.B_NAME", "CNFG_OPERATE.USE_GEN.B_NAME", "CNFG_OPERATE.USE_KW_DROOP.B_NAME"});
  s.add<ASw>("GEN_LOAD", q160,
             {"KW_LOAD_USED.AND", "IFACE_OUT_SPEED.UNIT_KW_PCT.A_NAME", "IFACE_OUT_SPEED.LSS_LOAD_PCT.A_NAME"});
  s.add<ASw>("DRIVE_TYPE", q160, {"CNFG_OPERATE.USE_GEN.B_NAME", "GEN_LOAD.A_SW", "IFACE_OUT_VLV.LSS_OUT.A_NAME"});
  for (auto [level, init, gte, name] : {std::tuple{"LOAD_50", 50, "LD_50_GTE", "LOAD_LEVEL1"},
                                        std::tuple{"LOAD_75", 75, "LD_75_GTE", "LOAD_LEVEL2"}}) {
    auto& cmp = s.add<ACompare>(level, q160, {"DRIVE_TYPE.A_SW"});
    s.tunable(cmp.IN_2, init, 0, 110);
    s.tunable(cmp.HYSTER, 0, 0, 5);
    const std::string l = level;
    s.add<Or<2>>(gte, q160, {l + ".A_COMPARE", l + ".A_EQUAL"});
    s.add<BName>(name, q160, {std::string(gte) + ".OR"});
  }
  s.add<AName>("LEVEL1_SP", q160, {"IFACE_IN_SPEED.IDLE_1.A_NAME"});
  s.add<BName>("TURB_START", q160, {"START.STARTED.LATCH"});
  s.add<AName>("MIN_GOV", q160, {"CNFG_SETPT.MIN_GOV.A_NAME"});

  // _R160_TASK_73, after the fast log's index and stop-print request.
  q160 = {RateGroup::R160, 73, 200};
  s.add<And<2>>("BUFF_OVRTE", q160, {"TREND_DLOG.COLLECTING", "TREND_DLOG.BUF_FULL"});

  // _R160_TASK_77: the commissioning timer, cleared for the pass after a mode
  // change or after it reached its limit.
  q160 = {RateGroup::R160, 77, 500};
  s.add<Or<2>>("RST_COMMISH_Z_OR", q160, {"RST_DLOG_ONE_SHOT_Z.ZMINUS1_B", "RST_COMMISH_Z.ZMINUS1_B"});
  auto& tmr = s.add<ElapHours>("DIS_COMMISH_TMR", q160);
  s.tunable(tmr.ENBL, true);
  s.wire(tmr.RST, "RST_COMMISH_Z_OR.OR");
  auto& limit = s.add<ACompare>("RST_COMMISH", q160, {"DIS_COMMISH_TMR.OUT_1", 0, 0});
  s.tunable(limit.IN_2, 8, 2, 200);
  s.add<Or<2>>("DISBLE_COMMISH", q160, {"DLOG_CMDS.OUT_6", "RST_COMMISH.A_COMPARE"});
  s.add<Latch>("COMMISH_MODE", q160, {"DLOG_CMDS.OUT_5", "DISBLE_COMMISH.OR"});
  s.add<Not>("COMMISH_MODE_NOT", q160, {"COMMISH_MODE.LATCH"});
  // Continuous logging and the interval: one pair for the mode, one outside it.
  auto& contin = s.add<BSw>("CONTIN", q160, {"COMMISH_MODE.LATCH"});
  s.tunable(contin.NO, true);
  s.tunable(contin.NC, false);
  s.add<Not>("CONTIN_NOT", q160, {"CONTIN.B_SW"});
  auto& intvl = s.add<ISw>("MININTVL", q160, {"COMMISH_MODE.LATCH"});
  s.tunable(intvl.NO, 10, 10, 1000);
  s.tunable(intvl.NC, 1000, 10, 1000);
  // Display copies, the next file index and the time left until the trend
  // buffer is full.
  s.add<IToAnN<1>>("DATASEC", q160, {"TREND_DLOG.MAX_SEC"});
  s.add<AName>("DATATIME", q160, {"DATASEC.OUT_1"});
  s.add<BName>("D_BUFFFULL", q160, {"TREND_DLOG.BUF_FULL"});
  s.add<BName>("D_BUFFOVRT", q160, {"BUFF_OVRTE.AND"});
  s.add<BName>("D_COLLECT", q160, {"TREND_DLOG.COLLECTING"});
  s.add<BName>("D_TRANSFER", q160, {"TREND_DLOG.PRINTING"});
  s.add<IAdd<2>>("NEXT_INDEX", q160, {"CNTATOI.OUT_1", 1});
  s.add<IName>("NEXT_INDEX_DISP", q160, {"NEXT_INDEX.I_ADD"});
  s.add<Delay>("REMAINDLY", q160, {"TREND_DLOG.COLLECTING", "DATASEC.OUT_1"});
  s.add<IToAnN<1>>("REMAINA", q160, {"REMAINDLY.R_TIME"});
  s.add<AName>("REMAINTIME", q160, {"REMAINA.OUT_1"});

  // _R160_TASK_78: a one-pass pulse on every change of the mode (and after
  // start-up) stops the trend log for 1 s; the trip delay; the start pulse.
  q160 = {RateGroup::R160, 78, 100};
  s.add<TFlipflop>("RST_DLOG", q160,
                   {"COMMISH_MODE.LATCH", "COMMISH_MODE_NOT.NOT", prev("RST_DLOG.T_FLIPFLOP")});
  s.add<OneShot>("RST_DLOG_ONE_SHOT", q160, {"RST_DLOG.T_FLIPFLOP", 1});
  auto& stop_prt = s.add<Or<2>>("STOP_PRT", q160, {0, "DLOG_CMDS.OUT_4"});
  s.tunable(stop_prt.IN[0], false);
  auto& stp_dly = s.add<Delay>("STP_DLY", q160, {"TURB_TRIP.B_NAME"});
  s.tunable(stp_dly.DLY_TIME, 20, 1, 120);
  auto& strt_one = s.add<OneShot>("STRT_ONE", q160, {"TURB_START.B_NAME", 1});
  s.tunable(strt_one.RST, false);

  // End of pass: what the timer's reset reads in the next pass.
  auto& z_limit = s.block<ZMinus1B>("RST_COMMISH_Z", RateGroup::R160);
  s.wire(z_limit.IN, "RST_COMMISH.A_COMPARE");
  auto& z_pulse = s.block<ZMinus1B>("RST_DLOG_ONE_SHOT_Z", RateGroup::R160);
  s.wire(z_pulse.IN, "RST_DLOG_ONE_SHOT.ONE_SHOT");
}
