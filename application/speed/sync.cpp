// Synchronizer enable: contacts, display and Modbus commands set a
// reset-dominant latch while a synchronizer or load-sharing input is
// configured; failures, shutdowns, the generator breaker closing, both
// breakers closed, a controlled stop, a mechanical drive or a remote or
// process mode clear it. An inhibit list shows the present reasons the
// synchronizer cannot act, the first of them numbered. At 160 ms the
// configuration flags.
#include "blocks/alarms.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(SYNC, "speed") {
  constexpr const char* REMOTE = "REMOTE.REMOTE.B_NAME";
  constexpr const char* Z01 = "SPDC.Z01_STEP.SFC_STEP";
  constexpr const char* BOTH_BRKRS = "IFACE_OUT_LOAD.BOTH_BRKRS.B_NAME";

  // _R80_TASK_12, after the selected input's fault: the inhibit list, the
  // commands and the enable latch.
  PassSeq q{RateGroup::R80, 12, 310};
  auto& ih = s.add<FirstOut<6>>("SYNC_IH", q,
                                {"SHUTDOWNS.ANY_SD.B_NAME", BOTH_BRKRS, "NO_SYNC.NOT", "SYNC_SEL.FLT_SEL.B_SW", Z01,
                                 "MPU.SPD_LT_MIN.A_COMPARE"});
  // Reset in every pass: the list shows the present inputs only.
  s.constant(ih.RST, 1);
  s.wire(ih.INHIBIT, 0);
  s.add<BName>("CONTACT", q, {"BI_MUX.SYNC_ENBL_CONT.B_NAME"});
  s.add<Not>("CI_NOT", q, {"CONTACT.B_NAME"});
  // Pulses count only while an input is configured, and keep their values
  // otherwise; a contact edge while remote is selected is lost.
  auto& on_edge = s.add<EnabledGroup>("SYNC_CF:BI_ON", q, {"SYNC_CF.B_NAME"});
  s.add<BAction>("BI_ON", on_edge.members, {5, 0, "CONTACT.B_NAME", REMOTE});
  auto& en = s.add<Or<5>>("OR_ENABLE", q, {"IFACE_IN_LOAD.SYNC_EN.B_NAME", "MOD_BW.BW_CMD.SEL_21"});
  s.constant(en.IN[2], 0);
  s.wire(en.IN[3], "BI_ON.B_ACTION");
  s.constant(en.IN[4], 0);
  auto& pulses = s.add<EnabledGroup>("SYNC_CF:PULSES", q, {"SYNC_CF.B_NAME"});
  s.add<BAction>("PLS_ON", pulses.members, {5, 0, "OR_ENABLE.OR"});
  s.add<BAction>("BI_OFF", pulses.members, {5, 0, "CI_NOT.NOT", REMOTE});
  s.add<BAction>("GEN_OPND", pulses.members, {5, 0, "IFACE_IN_LOAD.GEN_BRKR.B_NAME", "MECHANICAL.NOT"});
  s.add<Not>("ANY_REMOTE", q, {"SPDC.B00_STEP.SFC_STEP"});
  s.add<Or<2>>("OR_OFF", q, {"MECHANICAL.NOT", "ANY_REMOTE.NOT"});
  auto& dis = s.add<Or<11>>("OR_DISABLE", q, {"IFACE_IN_LOAD.SYNC_DIS.B_NAME", "BI_OFF.B_ACTION", "MOD_BW.BW_CMD.SEL_22"});
  s.constant(dis.IN[3], 0);
  const char* more[] = {"SYNC_SEL.FLT_SEL.B_SW", "SHUTDOWNS.SD_SHOOT.ONE_SHOT", "GEN_OPND.B_ACTION", "OR_OFF.OR", Z01,
                        BOTH_BRKRS, "NO_SYNC.NOT"};
  for (std::size_t k = 0; k < 7; ++k) s.wire(dis.IN[k + 4], more[k]);
  // Disabling wins over enabling in the same pass.
  auto& latch = s.add<EnabledGroup>("SYNC_CF:ENABLED", q, {"SYNC_CF.B_NAME"});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<BName>("SYNC_ENABLED", q, {"ENABLED.LATCH_R"});

  // _R80_TASK_50, after the synchronizer-in-control flag.
  q = {RateGroup::R80, 50, 310};
  s.add<Not>("DISABLED", q, {"ENABLED.LATCH_R"});

  // _R160_TASK_99: the configuration flags.
  q = {RateGroup::R160, 99, 100};
  s.add<BName>("GENSET", q, {"CNFG_CHECK.GEN_SET.B_NAME"});
  s.add<Not>("MECHANICAL", q, {"GENSET.B_NAME"});
  s.add<BName>("SYNC_CF", q, {"CNFG_CHECK.SYNC_LDSHR.OR"});
  s.add<Not>("NO_SYNC", q, {"SYNC_CF.B_NAME"});
}
