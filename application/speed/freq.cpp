// Frequency-control sheet. Every 10 ms: droop (both breakers closed, or an
// isolated generator set whose frequency control is disarmed) and, later in
// the pass, isochronous control. Every 80 ms the arming: contact, service and
// Modbus commands set and clear a reset-dominant latch while arm/disarm is
// configured; without it frequency control is always armed. At 160 ms the
// configuration flags.
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

TC_SHEET(FREQ, "speed") {
  SheetDecl& load = app.sheet("IFACE_OUT_LOAD");
  constexpr const char* GEN_BRKR = "IFACE_IN_LOAD.GEN_BRKR.B_NAME";

  // _R10_TASK_10, between the speed controller's abort test and its
  // frequency test.
  PassSeq q{RateGroup::R10, 10, 400};
  s.add<And<4>>("ISO_BUS_DROOP", q, {"FREQ_DISARMED.NOT", GEN_BRKR, "BRKR_LOGIC.TIE_OPEN.NOT", "INHIB.AND"});
  s.add<Or<2>>("DROOP", q, {"ISO_BUS_DROOP.AND", "BRKR_LOGIC.BOTH_BRKRS.AND"});
  s.add<Not>("NOT_DROOP", q, {"DROOP.OR"});
  load.add<BName>("NOT_DROOP_CTRL", q, {"FREQ.NOT_DROOP.NOT"});
  app.sheet("IFACE_IN_SPEED").add<BName>("NOT_DROOP_CTRL", q, {"FREQ.NOT_DROOP.NOT"});

  // _R10_TASK_11, after the speed PID.
  q = {RateGroup::R10, 11, 400};
  s.add<And<4>>("ISOCH", q, {"FREQ_ARMD.B_SW", GEN_BRKR, "BRKR_LOGIC.TIE_OPEN.NOT", "INHIB.AND"});
  s.add<Or<2>>("ISOCH_CTRL", q, {"SYNC_SEL.SYNC_CTRL.AND", "ISOCH.AND"});
  load.add<BName>("ISOCH_CTRL", q, {"FREQ.ISOCH_CTRL.OR"});
  s.add<Not>("GEN_BRKR_NOT", q, {GEN_BRKR});
  s.add<And<2>>("SPD_CTRL", q, {"N_FREQ_CTR.NOT", "GEN_BRKR_NOT.NOT"});

  // _R80_TASK_12: arming. The contact and the enable edge count only while
  // arm/disarm is configured; a disarm in the same pass as an arm wins.
  q = {RateGroup::R80, 12, 200};
  s.add<BName>("CONTACT", q, {"BI_MUX.FREQ_ARM_CONT.B_NAME"});
  auto& on_edge = s.add<EnabledGroup>("ARM_CF:BI_ON", q, {"ARM_CF.B_NAME"});
  s.add<BAction>("BI_ON", on_edge.members, {5, 0, "CONTACT.B_NAME", "REMOTE.REMOTE.B_NAME"});
  s.add<Not>("CI_NOT", q, {"CONTACT.B_NAME"});
  auto& off_edge = s.add<EnabledGroup>("ARM_CF:BI_OFF", q, {"ARM_CF.B_NAME"});
  s.add<BAction>("BI_OFF", off_edge.members, {5, 0, "CI_NOT.NOT", "REMOTE.REMOTE.B_NAME"});
  auto& en = s.add<Or<4>>("OR_ENABLE", q, {"IFACE_IN_LOAD.FREQ_EN.B_NAME", "MOD_BW.BW_CMD.SEL_19"});
  s.constant(en.IN[2], 0);
  s.wire(en.IN[3], "BI_ON.B_ACTION");
  auto& dis = s.add<Or<4>>("OR_DISABLE", q, {"BI_OFF.B_ACTION", "MOD_BW.BW_CMD.SEL_20"});
  s.constant(dis.IN[2], 0);
  s.wire(dis.IN[3], "IFACE_IN_LOAD.FREQ_DIS.B_NAME");
  s.add<And<2>>("AND_CF", q, {"OR_DISABLE.OR", "ARM_CF.B_NAME"});
  auto& latch = s.add<EnabledGroup>("ARM_CF:ENABLED", q, {"ARM_CF.B_NAME"});
  s.add<BAction>("PLS_ON", latch.members, {5, 0, "OR_ENABLE.OR"});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "AND_CF.AND"});
  s.add<BSw>("FREQ_ARMD", q, {"CNFG_CHECK.ARM_DISARM.AND", "ENABLED.LATCH_R", 1});
  load.add<BName>("FREQ_ARMD", q, {"FREQ.FREQ_ARMD.B_SW"});
  s.add<Not>("N_FREQ_CTR", q, {"ISOCH_CTRL.OR"});
  s.add<Not>("FREQ_DISARMED", q, {"FREQ_ARMD.B_SW"});
  load.add<BName>("FREQ_DISARMED", q, {"FREQ.FREQ_DISARMED.NOT"});

  // _R160_TASK_89, first: configuration flags.
  q = {RateGroup::R160, 89, 100};
  s.add<BName>("ARM_CF", q, {"CNFG_CHECK.ARM_DISARM.AND"});
  q = {RateGroup::R160, 89, 110};
  s.add<And<1>>("INHIB", q, {"CNFG_CHECK.GEN_SET.B_NAME"});
  s.add<Not>("INHIB_NOT", q, {"INHIB.AND"});
  s.add<Not>("NO_ARM", q, {"CNFG_CHECK.ARM_DISARM.AND"});
}
