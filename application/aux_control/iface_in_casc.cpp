// IFACE_IN_CASC: the cascade controller's inputs. The process value (20 ms)
// and its fault, the configuration copies and the operator's settings and
// commands (160 ms), and the display-only gauge and trend settings.
#include "application/common/settings.h"
#include "blocks/hmi.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

TC_SHEET(IFACE_IN_CASC, "aux_control") {
  // _R20_TASK_10: the process value.
  PassSeq q{RateGroup::R20, 10, 3000};
  s.add<AName>("CASC_IN_NAME", q, {"AI_MUX.CASC_PV.A_NAME"});

  // _R20_TASK_13: the faults of the process value and of the remote setpoint.
  q = {RateGroup::R20, 13, 3000};
  s.add<BName>("CASC_PV_FLT", q, {"AI_MUX.CASC_PV_FLT.B_NAME"});
  s.add<BName>("RMT_CASC_FLT", q, {"AI_MUX.RMT_CASC_FLT.B_NAME"});

  // _R160_TASK_14, first: configuration copies, signals of other sheets and
  // the operator's settings and commands.
  q = {RateGroup::R160, 14, 3000};
  s.add<BName>("USE_CASC", q, {"CNFG_CASC.CONFIG_B.LIST_1"});
  s.add<BName>("CASC_RMT", q, {"CNFG_CASC.USE_RMT_SP.B_NAME"});
  s.add<BSw>("CAS_RMT_SW", q, {"USE_CASC.B_NAME", "CASC_RMT.B_NAME", 0});
  s.add<BName>("CAS_RMT", q, {"CAS_RMT_SW.B_SW"});
  s.add<IName>("CASC_INPUT_INT", q, {"CNFG_CASC.INPUT.I_NAME"});
  s.add<AName>("CASC_RATE", q, {"CNFG_CASC.SP_RATE.A_NAME"});
  s.add<AName>("RMT_RATE", q, {"CNFG_CASC.RMT_MAX_RATE.A_NAME"});
  s.add<BName>("MOD_LINK_ALARM", q, {"ALARMS.ANY_MOD1_ALM.AND"});
  settings::booleans(s, q,
                    {{"BRKR_EN_CTRL", "QT_BRKR_EN_CTRL", 2},
                     {"CASC_ENBL", "QT_CASC_ENBL", 1},
                     {"CASC_DIS", "QT_CASC_DIS", 1},
                     {"CASC_R_L_ONLY", "QT_CASC_R_L_ONLY", 2},
                     {"CAS_TUN_OK", "QT_CAS_TUN_OK", 1},
                     {"HOLD_CHANGES", "QT_HOLD_CHANGES", 2},
                     {"HOLD_CHANGES_RMT", "QT_HOLD_CHANGES_RMT", 2}});
  settings::real(s, q, "FAST_RATE_DLY", 3, 0, 100, settings::item("QT_FAST_RATE_DLY"));
  // The service tool's raise and lower, held 60 s.
  auto& rl = s.add<HmiVal<2, 60>>("RSE_LWR", q);
  const char* items[] = {"QT_CASC_RSE", "QT_CASC_LWR"};
  for (int k = 0; k < 2; ++k) {
    s.named(rl.IN[k]);
    s.service(rl.IN[k], {.item = items[k]});
  }

  // _R160_TASK_68, with the feed-forward configuration: the deadband and the
  // minimum-load option.
  q = {RateGroup::R160, 68, 7000};
  settings::real(s, q, "CASC_DB", 0.1, 0, 50, settings::item("QT_CASC_DB"));
  settings::boolean(s, q, "USE_MIN_LOAD", true, settings::item("QT_USE_MIN_LOAD", 2));

  // _R160_TASK_130: display-only settings: trend scale and the gauge's tick
  // step (1 ... 6: 0.01 ... 1000; any other value keeps the last).
  q = {RateGroup::R160, 130, 3000};
  settings::reals(s, q,
                 {{"TREND1_Y_MAX", 100, -20000, 20000, "QT_TREND1_Y_MAX"},
                  {"TREND1_Y_MIN", 0, -20000, 20000, "QT_TREND1_Y_MIN"}});
  auto& tick = s.add<IName>("GAUGE_TICK_CONFIG", q);
  s.tunable(tick.IN, 3, 1, 6, {.item = "QT_GAUGE_TICK_CONFIG", .write_level = 2});
  s.add<AMuxN1<6>>("TICK_CONFIG", q, {"GAUGE_TICK_CONFIG.I_NAME", 0.01, 0.1, 1, 10, 100, 1000});
}
