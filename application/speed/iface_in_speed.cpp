// IFACE_IN_SPEED: the speed and load sheets' names for the signals they take
// from elsewhere (configuration, breakers, shutdowns, ratio control, the
// process controllers), the operator and service settings of speed control
// (tunables, saved switches, momentary commands), the step test of the speed
// tuner, the gauge ticks and the speed-side feedback.
#include "application/speed/speed_iface.h"
#include "blocks/action_n.h"
#include "blocks/hmi.h"
#include "blocks/names.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

using iface::Place;

TC_SHEET(IFACE_IN_SPEED, "speed") {
  PassSeq q{RateGroup::R40, 12, 100};
  auto& cmd = s.add<HmiVal<4, 2>>("ANLYZ_RQST", q);
  for (auto& in : cmd.IN) s.named(in);
  auto& use = s.add<HmiVal<3, 2>>("USE_OPID_OUTS", q);
  for (auto& in : use.IN) s.named(in);

  // The speed step test: make a step (OUT_1), enable (OUT_2) and disable
  // (OUT_3) it, 1 s each; the enable holds until a reset condition, the step
  // size is cleared when it is enabled. Before the speed reference that makes
  // the step (_R40_TASK_17).
  q = {RateGroup::R40, 17, 60000};
  auto& step = s.add<HmiVal<3, 1>>("GO_STEP_SP", q);
  for (auto& in : step.IN) s.named(in);
  auto& ena = s.add<BActionN<1, 5>>("ENA_STEPTEST", q);
  s.tunable(ena.ACT_Q, 2, 1, 8);
  s.wire(ena.D_TIME, 0.5);
  s.wire(ena.IN[0], "GO_STEP_SP.OUT_2");
  s.wire(ena.RST[0], "GO_STEP_SP.OUT_3");
  s.wire(ena.RST[1], "SPD_R_L.RSE_LWR.OR");
  s.wire(ena.RST[2], "NOT_SPDCTRL.NOT");
  s.wire(ena.RST[3], "RMT_ENBL.ENABLED.LATCH_R");
  s.wire(ena.RST[4], "RMT_ENBL.ENABLED_KW.LATCH_R");
  auto& size = s.add<SampledITune>("SP_STEP", q);
  s.wire(size.ENBL_ENTER, "ENA_STEPTEST.B_ACTION");
  s.wire(size.LOAD, "ENA_STEPTEST.B_ACTION");
  s.wire(size.LOAD_VAL, 0);
  s.wire(size.LO_LIM, -100);
  s.wire(size.HI_LIM, 100);
  s.tunable(size.TUNE, 0, -100, 100);

  // _R160_TASK_108, right before the fast/slow setting that reads it.
  q = {RateGroup::R160, 108, 490};
  auto& fast_slow = s.add<HmiVal<2, 100>>("ADJ_FAST_SLOW", q);
  for (auto& in : fast_slow.IN) s.named(in);

  iface::Placer placer(60000);
  // The measured speed, right after the speed selection (_R10_TASK_2).
  PassSeq speed{RateGroup::R10, 2, 590};
  s.add<AName>("SPEED", speed, {"MPU.TURB_SPD.A_NAME"});

  // Speed-side feedback: the HP select's output, or on a steam-map turbine
  // the ratio limiter's feedback; read by the speed PID and the auxiliary
  // controller.
  PassSeq fb{RateGroup::R10, 20, 4090};
  s.add<ASw>("S_FDBK_CNFG", fb,
             {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "IFACE_OUT_RATIO.S_FDBK_XFER.A_NAME",
              "IFACE_OUT_VLV.HP_LSS_OUT.A_NAME"});
  s.add<AName>("S_FDBK", fb, {"S_FDBK_CNFG.A_SW"});

  // Copies beside the breaker logic and the speed selects (_R10_TASK_32).
  PassSeq& brk = placer.at(RateGroup::R10, 32);
  s.add<BName>("BRKRS_OPEN", brk, {"BRKR_LOGIC.BOTH_OPEN.AND"});
  s.add<Not>("GEN_OPN", brk, {"IFACE_IN_SPEED.GEN_BRKR.B_NAME"});
  s.add<BName>("ISOCH_CTRL", brk, {"IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"});
  s.add<Not>("NOT_BOTH_BRKRS", brk, {"IFACE_IN_SPEED.BOTH_BRKRS.B_NAME"});
  s.add<Not>("NOT_SPDCTRL", brk, {"IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME"});

  // The generator flag and the droop command acceptance beside the
  // configuration checks that read them (_R160_TASK_68).
  PassSeq gen{RateGroup::R160, 68, 7190};
  s.add<BName>("GEN_SET", gen, {"CNFG_CHECK.GEN_SET.B_NAME"});
  PassSeq droop{RateGroup::R160, 68, 7490};
  s.tunable(s.add<BName>("DROOP_CMD_TUNE_OK", droop).IN, false);

  // The governor range before the load-sharing limits read it; the maximum
  // load beside the configuration check of the load input's range
  // (_R160_TASK_43).
  PassSeq early{RateGroup::R160, 99, 50};
  PassSeq max_load{RateGroup::R160, 43, 1990};
  // The Modbus link 1 alarm among the link's own steps (_R160_TASK_55, after
  // MOD_BW's command flag), so that the Modbus speed-setpoint entry reads it
  // in the same pass.
  PassSeq link_alarm{RateGroup::R160, 55, 650};
  std::map<std::string, Place> places = {
      {"USE_MIN_LOAD", {.task_fn = 97}}, {"CASC_PV_FLT", {.task_fn = 13}},       {"RMT_KW_EU", {.task_fn = 13}},
      {"MAX_GOV", {.seq = &early}},      {"MAX_LOAD", {.seq = &max_load}}, {"MOD_LINK_ALARM", {.seq = &link_alarm}},
  };
  iface::declare_table(s, speed_iface::kFamily, "IFACE_IN_SPEED", placer, places);

  // Raise (IN_1) and lower (IN_2) of the speed setpoint, 60 s at most.
  PassSeq& slow = placer.at(RateGroup::R160, 99);
  auto& rse_lwr = s.add<HmiVal<2, 60>>("RSE_LWR", slow);
  for (auto& in : rse_lwr.IN) s.named(in);

  // Maximum load of the kW signal by its source: none, the analog input's
  // range or the configured maximum load.
  s.add<AMuxN1<3>>("AI_MAX", slow,
                   {"CNFG_OPERATE.KW_SRC1.I_NAME", 0, "AI_MUX.KW_UNIT_LOAD_MAX.A_NAME", "MAX_LOAD.A_NAME"});
  s.add<AName>("SIG_KW_MAX_LD", slow, {"AI_MAX.A_MUX_N_1"});
  s.add<Not>("NO_RMT_SPD", slow, {"USE_RMT_SPD_SP.B_NAME"});
  s.add<Not>("RMT_KW_NOT_USED", slow, {"USE_RMT_KW_SP.B_NAME"});
  s.add<BSw>("NO_REMOTE", slow, {"USE_RMT_KW_SP.B_NAME", 0, "NO_RMT_SPD.NOT"});
  // Tick spacing of the speed gauge by its code 1 ... 6.
  s.add<AMuxN1<6>>("TICK_CONFIG", slow, {"GAUGE_TICK_CONFIG.I_NAME", 0.01, 0.1, 1, 10, 100, 1000});
}

}  // namespace
