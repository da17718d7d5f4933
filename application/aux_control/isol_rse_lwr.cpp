// ISOL_RSE_LWR: raise and lower of the isolated controller's setpoint and of
// its manual valve demand. Contacts are debounced one pass and remembered
// until released or overridden (a configured priority lets the first 0.2 s
// of the other direction clear the memory); display and Modbus commands act
// while held. Each held raise or lower switches to its fast rate after a
// hold time.
#include <string>

#include "application/aux_control/controller_pins.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace isol_pins;

constexpr const char* IN = "IFACE_IN_ISOL.";

std::string in(const char* pin) { return std::string(IN) + pin; }

// One direction's (`dir`, "RSE" or "LWR") remembered contact: set by its
// pulse, cleared by the other direction's priority, by the contact's release,
// by the remote setpoint taking over, while the display or Modbus holds this
// direction (`force`, "UP" or "DW") or the display the other one
// (`other_cmd`). Its result joins the held command (FORC_UP_OR ...).
void remembered(SheetDecl& s, PassSeq& q, const std::string& dir, const std::string& other, const std::string& force,
                const char* other_cmd) {
  const std::string held = "NON_DI_FRC_" + force + ".OR", dis = dir.substr(0, 1) + "_LTCH_DIS";
  const std::string out = "FORC_" + force + "_OR";
  s.add<Or<5>>(dis, q,
               {other + "_PRIORITY.AND", "N_DI_" + dir + ".NOT", prev("ISOL_SP.REMOT_SP.B_ACTION"), held, in(other_cmd)});
  s.add<Latch>(dir + "_LTCH", q, {dir + "_OS.ONE_SHOT", dis + ".OR"});
  s.add<Or<2>>(out, q, {dir + "_LTCH.LATCH", held});
  s.wire(s.block<ZMinus1B>(out + "_Z", RateGroup::R80).IN, out + ".OR");
}

TC_SHEET(ISOL_RSE_LWR, "aux_control") {
  SheetDecl& iface = app.sheet("IFACE_IN_ISOL");

  // _R80_TASK_17, first: setpoint raise and lower.
  PassSeq q{RateGroup::R80, 17, 3000};
  s.add<Delay>("DI_RSE_DLY", q, {"BI_MUX.ISO_SP_RSE.B_NAME", 0.08, 0.08});
  s.add<Delay>("DI_LWR_DLY", q, {"BI_MUX.ISO_SP_LWR.B_NAME", 0.08, 0.08});
  s.add<OneShot>("RSE_OS", q, {"DI_RSE_DLY.DELAY", 0.1, 0});
  s.add<OneShot>("LWR_OS", q, {"DI_LWR_DLY.DELAY", 0.1, 0});
  s.add<Not>("N_DI_RSE", q, {"DI_RSE_DLY.DELAY"});
  s.add<Not>("N_DI_LWR", q, {"DI_LWR_DLY.DELAY"});
  auto& up = s.add<Or<3>>("NON_DI_FRC_UP", q, {in("RSE_LWR.OUT_3"), "MOD_BW.BW_CMD.SEL_90"});
  s.tunable(up.IN[2], false);
  auto& dw = s.add<Or<3>>("NON_DI_FRC_DW", q, {in("RSE_LWR.OUT_4"), "MOD_BW.BW_CMD.SEL_91"});
  s.tunable(dw.IN[2], false);
  s.add<OneShot>("ANY_LWR_OS", q, {"FORC_DW_OR_Z.ZMINUS1_B", 0.2, 0});
  s.add<And<2>>("LWR_PRIORITY", q, {in("FORC_TOMIN.B_NAME"), "ANY_LWR_OS.ONE_SHOT"});
  s.add<OneShot>("ANY_RSE_OS", q, {"FORC_UP_OR_Z.ZMINUS1_B", 0.2, 0});
  s.add<And<2>>("RSE_PRIORITY", q, {in("FORC_TOMAX.B_NAME"), "ANY_RSE_OS.ONE_SHOT"});
  // The remote-setpoint enable is decided later in this task function.
  remembered(s, q, "RSE", "LWR", "UP", "RSE_LWR.OUT_4");
  remembered(s, q, "LWR", "RSE", "DW", "RSE_LWR.OUT_3");
  s.add<Or<2>>("OR_RLSP", q, {"FORC_UP_OR.OR", "FORC_DW_OR.OR"});
  auto& sp_fast = s.add<EnabledGroup>("ISO_USED:DLY_FSTSP", q, {USE});
  s.add<Delay>("DLY_FSTSP", sp_fast.members, {"OR_RLSP.OR", in("DLY_4_FAST.A_NAME"), 0});
  iface.add<ASw>("PID_SPRT", q, {"ISOL_RSE_LWR.DLY_FSTSP.DELAY", in("SP_FRATE.A_NAME"), in("SP_RATE.A_NAME")});

  // The manual valve demand's raise and lower (display only, with manual
  // available).
  s.add<And<2>>("MDMD_RAZ", q, {in("USE_MANUL.B_NAME"), in("RSE_LWR.OUT_1")});
  auto& fu = s.add<Or<2>>("FORC_UP", q, {"MDMD_RAZ.AND"});
  s.tunable(fu.IN[1], false);
  s.add<And<2>>("MDMD_LWR", q, {in("USE_MANUL.B_NAME"), in("RSE_LWR.OUT_2")});
  auto& fd = s.add<Or<2>>("FORC_DW", q, {"MDMD_LWR.AND"});
  s.tunable(fd.IN[1], false);
  s.add<Or<2>>("OR_RLDM", q, {"FORC_UP.OR", "FORC_DW.OR"});
  auto& vlv_fast = s.add<EnabledGroup>("ISO_USED:DLY_FSTDM", q, {USE});
  auto& dm = s.add<Delay>("DLY_FSTDM", vlv_fast.members, {"OR_RLDM.OR"});
  s.tunable(dm.DLY_TIME, 5, 1, 30);
  s.wire(dm.NEG_DTIME, 0);
  iface.add<ASw>("VLV_RAMP_RT", q, {"ISOL_RSE_LWR.DLY_FSTDM.DELAY", in("VP_FRATE.A_NAME"), in("VP_RATE.A_NAME")});
}

}  // namespace
