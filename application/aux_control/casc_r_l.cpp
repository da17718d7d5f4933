// CASC_R_L: raise and lower of the cascade setpoint from the contacts (each
// remembered until the other direction or another source takes over), the
// service tool and Modbus link 1, the fast rate after a hold time, and the
// setpoint step test with its amount limited to a share of the setpoint
// range. Contacts that do not act on the cascade are handed on to the speed
// setpoint; with the remote cascade setpoint in control nothing acts.
#include "application/aux_control/controller_pins.h"
#include "application/common/action_q.h"
#include "application/common/family_r_l.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

using namespace casc_pins;

constexpr const char* TOOL_RAISE = "IFACE_IN_CASC.RSE_LWR.OUT_1";
constexpr const char* TOOL_LOWER = "IFACE_IN_CASC.RSE_LWR.OUT_2";

// The raise and lower commands.
void commands(SheetDecl& s, PassSeq& q) {
  // _R80_TASK_2, after the enabled latch: contacts (debounced one pass),
  // their memories, the raise and lower requests and the fast-rate delays.
  auto& contacts = s.add<EnabledGroup>("USE_CASC:DI_DLY", q, {USE});
  s.add<Delay>("DI_LWR_DLY", contacts.members, {"BI_MUX.CASC_LWR_CONT.B_NAME", 0.01, 0.01});
  s.add<Delay>("DI_RSE_DLY", contacts.members, {"BI_MUX.CASC_RAISE_CONT.B_NAME", 0.01, 0.01});
  s.add<BAction>("PLS_L", contacts.members, {action_q::kPulse, 0, "DI_LWR_DLY.DELAY", 0, 0, 0});
  s.add<BAction>("PLS_R", contacts.members, {action_q::kPulse, 0, "DI_RSE_DLY.DELAY", 0, 0, 0});
  s.add<Not>("NOT_LWR", q, {"DI_LWR_DLY.DELAY"});
  s.add<And<2>>("RAZ_CMD", q, {"PLS_R.B_ACTION", "NOT_LWR.NOT"});
  // A raise pulse cancels a stored lower only while the lower contact is
  // open; a lower pulse always cancels a stored raise.
  auto& memories = s.add<EnabledGroup>("USE_CASC:ENAB_LOWER", q, {USE});
  auto& lower_mem = s.add<BActionN<1, 4>>("ENAB_LOWER", memories.members,
                                          {action_q::kStored, 0, "PLS_L.B_ACTION", "MOD_BW.BW_CMD.SEL_25"});
  s.tunable(lower_mem.RST[1], false);
  s.wire(lower_mem.RST[2], TOOL_LOWER);
  s.wire(lower_mem.RST[3], "RAZ_CMD.AND");
  auto& raise_mem = s.add<BActionN<1, 4>>("ENAB_RAISE", memories.members,
                                          {action_q::kStored, 0, "PLS_R.B_ACTION", "MOD_BW.BW_CMD.SEL_26"});
  s.tunable(raise_mem.RST[1], false);
  s.wire(raise_mem.RST[2], TOOL_RAISE);
  s.wire(raise_mem.RST[3], "PLS_L.B_ACTION");
  s.add<And<3>>("RMT_LCL_L", q, {"RMT_LOCAL.SEL_CONT.B_SW", "DI_LWR_DLY.DELAY", "ENAB_LOWER.B_ACTION"});
  s.add<And<3>>("RMT_LCL_R", q, {"DI_RSE_DLY.DELAY", "RMT_LOCAL.SEL_CONT.B_SW", "ENAB_RAISE.B_ACTION"});
  s.add<Or<2>>("RSELWR_SEL", q, {"IFACE_IN_CASC.CASC_R_L_ONLY.B_NAME", "SPDC.B02_STEP.SFC_STEP"});
  // While the contacts act on the cascade they reach NO; otherwise NC hands
  // them to the speed setpoint.
  auto& lwr = s.add<RouteSw<VarType::Bool>>("LWR_SP", q, {"RSELWR_SEL.OR", "RMT_LCL_L.AND"});
  lwr.nc_when_ctrl = false;
  auto& rse = s.add<RouteSw<VarType::Bool>>("RSE_SP", q, {"RSELWR_SEL.OR", "RMT_LCL_R.AND"});
  rse.nc_when_ctrl = false;
  auto& lower = s.add<Or<5>>("LOWER", q, {TOOL_LOWER, "MOD_BW.BW_CMD.SEL_25"});
  s.tunable(lower.IN[2], false);
  s.wire(lower.IN[3], PWR_UP);
  s.wire(lower.IN[4], "LWR_SP.NO");
  auto& raise = s.add<Or<4>>("RAISE", q, {"RSE_SP.NO", "MOD_BW.BW_CMD.SEL_26"});
  s.tunable(raise.IN[2], false);
  s.wire(raise.IN[3], TOOL_RAISE);
  s.add<Not>("NOR_REM", q, {"SPDC.B03_STEP.SFC_STEP"});
  s.add<And<2>>("PERM_LOWE", q, {"LOWER.OR", "NOR_REM.NOT"});
  s.add<And<2>>("PERM_RAISE", q, {"RAISE.OR", "NOR_REM.NOT"});
  s.add<Or<3>>("RSE_OR_LWR", q, {"PERM_LOWE.AND", PWR_UP, "PERM_RAISE.AND"});
  s.add<AName>("CAS_FST_DL", q, {"IFACE_IN_CASC.FAST_RATE_DLY.A_NAME"});
  auto& fast = s.add<EnabledGroup>("USE_CASC:DI_CAS_LDL", q, {USE});
  s.add<Delay>("DI_CAS_LDL", fast.members, {"PERM_LOWE.AND", "CAS_FST_DL.A_NAME", 0});
  s.add<Delay>("DI_CAS_RDL", fast.members, {"PERM_RAISE.AND", "CAS_FST_DL.A_NAME", 0});
}

// Any raise or lower also disarms the step test.
void step_reset(SheetDecl& s, PassSeq& q) { s.add<Or<2>>("STEP_RST", q, {"GO_STEP_SP.OUT_3", "RSE_OR_LWR.OR"}); }

void declare_CASC_R_L(AppDecl& app) {
  family_r_l::declare(app, {.sheet = "CASC_R_L",
                            .min = MIN_SP,
                            .max = MAX_SP,
                            .q160 = {RateGroup::R160, 15, 3600},
                            .not_ctrl = "NOT_CASC_CTRL",  // leaving cascade control
                            .ctrl = "SPDC.B02_STEP.SFC_STEP",
                            .q80 = {RateGroup::R80, 2, 3300},  // after the enabled latch
                            .commands = commands,
                            .step_reset = step_reset,
                            .resets = {"STEP_RST.OR", "NOT_CASC_CTRL.NOT", 0},
                            .setpoint_z = "CASC_SETPT.SETPT_Z.ZMINUS1"});
}

}  // namespace

TC_REGISTER_SHEET(CASC_R_L, "aux_control", declare_CASC_R_L);
