// Enable sheet of the speed feed-forward. 160 ms: whether the emergency path
// exists and the cascade-only setting. 80 ms: the contact, the enable and
// disable pulses and lists, the enabled latch, the inhibit list and the active
// flag, the emergency path's enable and the 1 s pulse when feed-forward stops
// while start-up is complete. 40 ms: the copy of the input's fault flag.
// The blocks interleave with FORWARD's through sparse keys.
#include "blocks/action_n.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* FWRD_CF = "IFACE_IN_LOAD.FWRD_CF.B_NAME";

TC_SHEET(FORWARD_EN, "speed") {
  PassSeq q = PassSeq::after(RateGroup::R40, "FORWARD.SW_DPC_FW");
  s.add<BName>("AI_FLT", q, {"AI_MUX.SPD_FF_FLT.B_NAME"});

  // _R160_TASK_89 (keys shared with FORWARD): the emergency path exists only
  // without the direct path.
  q = {RateGroup::R160, 89, 53};
  s.add<And<3>>("ENBLE_EMRG", q, {"FORWARD.NO_DIRECT.NOT", "CNFG_OPERATE.USE_EMERGENCY_FF.B_NAME", FWRD_CF});
  q = {RateGroup::R160, 89, 95};
  s.add<BName>("IH_CAS", q, {"CNFG_OPERATE.FF_CASCADE_ONLY.B_NAME"});

  // _R80_TASK_29: the enable contact.
  q = {RateGroup::R80, 29, 1010};
  s.add<BName>("CONTACT", q, {"BI_MUX.FEED_FWD_ENBL_CONT.B_NAME"});

  // _R80_TASK_44 (keys shared with FORWARD): enable, disable and inhibit.
  q = {RateGroup::R80, 44, 1010};
  auto& bi_on = s.add<EnabledGroup>("FWRD_CF:BI_ON", q, {FWRD_CF});
  s.add<BActionN<1, 1>>("BI_ON", bi_on.members, {5, 0, "CONTACT.B_NAME", "REMOTE.REMOTE.B_NAME"});
  auto& enable = s.add<Or<5>>("OR_ENABLE", q, {"BI_ON.B_ACTION", "MOD_BW.BW_CMD.SEL_72"});
  s.tunable(enable.IN[2], false);
  s.wire(enable.IN[3], "IFACE_IN_LOAD.FORWARD_EN.IN");
  s.tunable(enable.IN[4], false);
  auto& pls_on = s.add<EnabledGroup>("FWRD_CF:PLS_ON", q, {FWRD_CF});
  s.add<BActionN<1, 1>>("PLS_ON", pls_on.members, {5, 0, "OR_ENABLE.OR", false});
  s.add<Not>("CI_NOT", q, {"CONTACT.B_NAME"});
  auto& bi_off = s.add<EnabledGroup>("FWRD_CF:BI_OFF", q, {FWRD_CF});
  s.add<BActionN<1, 1>>("BI_OFF", bi_off.members, {5, 0, "CI_NOT.NOT", "REMOTE.REMOTE.B_NAME"});
  auto& disable = s.add<Or<10>>("OR_DISABLE", q, {"BI_OFF.B_ACTION", "SHUTDOWNS.SD_SHOOT.ONE_SHOT",
                                                   "MOD_BW.BW_CMD.SEL_73"});
  s.tunable(disable.IN[3], false);
  s.wire(disable.IN[4], "IFACE_IN_LOAD.FORWARD_DIS.IN");
  s.wire(disable.IN[5], "AI_FLT.B_NAME");
  s.wire(disable.IN[6], "SPDC.Z01_STEP.SFC_STEP");
  s.wire(disable.IN[7], "IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME");
  s.wire(disable.IN[8], "SPDC.A10_STEP.SFC_STEP");
  s.wire(disable.IN[9], "SPDC.EM_MINGOV.AND");
  auto& latch = s.add<EnabledGroup>("FWRD_CF:ENABLED", q, {FWRD_CF});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<BName>("CAS_ENABLD", q, {"IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME"});
  s.add<Not>("NO_CAS", q, {"CAS_ENABLD.B_NAME"});
  s.add<And<2>>("IH_CAS_DIS", q, {"NO_CAS.NOT", "IH_CAS.B_NAME"});

  q = {RateGroup::R80, 44, 1100};
  s.add<Or<5>>("IH_FW", q, {"IH_CAS_DIS.AND", "FORWARD.SPD_STEP.NOR", "SPDC.SR__LT_MNG.NOT", "AI_FLT.B_NAME",
                            "SHUTDOWNS.ANY_SD.B_NAME"});
  auto& active = s.add<EnabledGroup>("FWRD_CF:ACTIVE", q, {FWRD_CF});
  s.add<BActionN<1, 1>>("ACTIVE", active.members, {1, 0, "ENABLED.LATCH_R", "IH_FW.OR"});

  q = {RateGroup::R80, 44, 1400};
  s.add<And<3>>("EMERGCY_EN", q, {"ENBLE_EMRG.AND", "SPDC.A08_STEP.SFC_STEP", "ENABLED.LATCH_R"});
  q = {RateGroup::R80, 44, 1420};
  s.add<OneShot>("SH_RST", q, {"FORWARD.NOT_ACT.NOT", 1});
  s.add<And<2>>("OFF_PLS", q, {"SH_RST.ONE_SHOT", "SPDC.A08_STEP.SFC_STEP"});
}

}  // namespace
