// EXT_DMD_R_L: raise and lower of the manual extraction/admission demand
// from the display, Modbus and two contacts (the power-up pulse lowers too).
// A contact acts while held closed and selected, from its closing edge until
// a clearing command; lower and raise act only while the remote demand does
// not stand at its value. Held for the fast-rate delay, a command continues
// at the fast rate.
#include "application/common/action_q.h"
#include "application/ratio/process_setpoint.h"
#include "blocks/action_n.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

std::string in(const char* pin) { return std::string("IFACE_IN_EXT_DMD.") + pin; }

TC_SHEET(EXT_DMD_R_L, "ratio") {
  const std::string lwr = in("LWR.B_NAME"), rse = in("RSE.B_NAME");
  const std::string lwr_mod = in("LWR_MOD.B_NAME"), rse_mod = in("RSE_MOD.B_NAME");
  const std::string pwr_up = in("PWR_UP_RST.B_NAME");

  // _R80_TASK_22, after the reset-source switches: the contacts, debounced,
  // with their pulses and latches, only while the demand is used.
  PassSeq q{RateGroup::R80, 22, 200};
  auto& contacts = s.add<EnabledGroup>("USE_EXT_DMD:CONTACTS", q, {"CNFG_EXT_DMD.USE_EXT_DMD.B_NAME"});
  s.add<Delay>("DI_LWR_DLY", contacts.members, {in("LWR_CONT.B_NAME"), 0.01, 0.01});
  s.add<Delay>("DI_RSE_DLY", contacts.members, {in("RAISE_CONT.B_NAME"), 0.01, 0.01});
  s.add<BAction>("PLS_L", contacts.members, {action_q::kPulse, 0, "DI_LWR_DLY.DELAY", 0, 0, 0});
  s.add<BAction>("PLS_R", contacts.members, {action_q::kPulse, 0, "DI_RSE_DLY.DELAY", 0, 0, 0});
  process_setpoint::contact_latches(s, contacts.members, lwr, rse, lwr_mod, rse_mod);
  s.add<And<3>>("RMT_LCL_L", q, {"DI_LWR_DLY.DELAY", in("SEL_CONT.B_NAME"), "RST_LOW.B_ACTION"});
  s.add<And<3>>("RMT_LCL_R", q, {"DI_RSE_DLY.DELAY", in("SEL_CONT.B_NAME"), "RST_RAISE.B_ACTION"});

  // Raise and lower, held back while the remote demand stands at its value.
  auto& lower = s.add<Or<5>>("LOWER", q, {"RMT_LCL_L.AND", lwr, 0, lwr_mod, pwr_up});
  s.constant(lower.IN[2], 0);
  auto& raise = s.add<Or<4>>("RAISE", q, {"RMT_LCL_R.AND", rse, 0, rse_mod});
  s.constant(raise.IN[2], 0);
  s.add<Not>("ENABLED_NOT", q, {"RMT_EXT_DMD_EN.RMTEXT_CTL.AND"});
  s.add<And<2>>("AND_LOWER", q, {"LOWER.OR", "ENABLED_NOT.NOT"});
  s.add<And<2>>("AND_RAISE", q, {"RAISE.OR", "ENABLED_NOT.NOT"});
  s.add<Or<3>>("EXT_BOTH", q, {"AND_LOWER.AND", "AND_RAISE.AND", pwr_up});

  // The delays before the fast rate.
  s.add<AName>("EXT_FST_DL", q, {in("FAST_RATE_DLY.A_NAME")});
  s.add<Delay>("DI_EXT_LDL", q, {"AND_LOWER.AND", "EXT_FST_DL.A_NAME", 0});
  s.add<Delay>("PNL_MD_RDL", q, {"AND_RAISE.AND", "EXT_FST_DL.A_NAME", 0});
}

}  // namespace
