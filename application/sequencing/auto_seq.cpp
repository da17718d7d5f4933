// Sheet AUTO_SEQ: halt and continue of the automatic start sequence. The
// sequence continues on a continue command (the run command itself, Modbus,
// a setting, the contact closing outside remote mode, the display) and halts
// on any halt source, with the configured halt at each idle step.
#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "application/sequencing/sequence_signals.h"
#include "blocks/charts.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using seq_signals::REMOTE;

TC_SHEET(AUTO_SEQ, "sequencing") {
  // _R80_TASK_19, right after the run command: its rising edge.
  PassSeq q = PassSeq::after(RateGroup::R80, "START.RUN_CMD");
  s.add<BAction>("START", q, {action_q::kPulse, 0, "START.RUN_CMD.LATCH_R", 0, 0, 0});

  // _R80_TASK_19: the halt/continue contact (ignored in remote mode), the
  // continue and halt sources and the continue latch.
  q = {RateGroup::R80, 19, 2400};
  s.add<BName>("CONTACT", q, {"BI_MUX.HALT_CNTIN_CONT.B_NAME"});
  family_enbl::pass_edges(s, q, {.contact = "CONTACT.B_NAME", .remote = REMOTE, .off_first = true});
  auto& enable = s.add<Or<5>>("OR_ENABLE", q, {"START.B_ACTION", "MOD_BW.BW_CMD.SEL_14"});
  s.tunable(enable.IN[2], false);
  s.wire(enable.IN[3], "BI_ON.B_ACTION");
  s.wire(enable.IN[4], "IFACE_IN_START.AUTO_EN.B_NAME");
  s.add<BAction>("PLS_ON", q, {action_q::kPulse, 0, "OR_ENABLE.OR", 0, 0, 0});
  s.add<Or<4>>("IDLE_STEPS", q,
               {"SPDC.A02_STEP.SFC_STEP", "SPDC.A04_STEP.SFC_STEP", "SPDC.A06_STEP.SFC_STEP",
                "SPDC.A08_STEP.SFC_STEP"});
  s.add<Delay>("IH_AGAIN", q, {"SPDC.A02ASTEP.SFC_STEP", 0.16, 0.3});
  s.add<BAction>("PLS_SEQ_OF", q, {action_q::kPulse, 0, "IDLE_STEPS.OR", "IH_AGAIN.DELAY", 0, 0});
  s.add<And<2>>("HALT_IDLE", q, {"PLS_SEQ_OF.B_ACTION", "AUTO_ENBL.AUTO_HALT.B_NAME"});
  auto& disable = s.add<Or<12>>("OR_DISABLE", q,
                                {"BI_OFF.B_ACTION", "SHUTDOWNS.SD_SHOOT.ONE_SHOT", "MOD_BW.BW_CMD.SEL_13"});
  s.tunable(disable.IN[3], false);
  const char* const rest[] = {"SPDC.MV_REF.OR",         "CRIT_SPD.FRC_TOMIN.B_ACTION",   "HALT_IDLE.AND",
                              "CNTRL_STOP.ENABLED.LATCH_R", "IFACE_IN_START.AUTO_DIS.B_NAME", "SPDC.A08_STEP.SFC_STEP",
                              "SPDC.A00ASTEP.SFC_STEP", "IFACE_IN_START.AUTO_SEQ_NOT.NOT"};
  for (int k = 0; k < 8; ++k) s.wire(disable.IN[4 + k], rest[k]);
  s.add<LatchR>("CONTINUE", q, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<Not>("HALT_LTCH", q, {"CONTINUE.LATCH_R"});
  s.add<And<2>>("HALT", q, {"HALT_LTCH.NOT", "IFACE_IN_START.AUTO_SEQ.B_NAME"});

  // _R160_TASK_73: the blink of a halted sequence under way.
  q = {RateGroup::R160, 73, 2100};
  s.add<Nor<4>>("NOR_STEP", q,
                {"SPDC.A08_STEP.SFC_STEP", "IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", "SPDC.A10_STEP.SFC_STEP",
                 "SPDC.Z01_STEP.SFC_STEP"});
  s.add<And<3>>("BLINK", q, {"NOR_STEP.NOR", "START.RUN_CMD.LATCH_R", "HALT_LTCH.NOT"});
}

}  // namespace
