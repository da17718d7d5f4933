// AUX_R_L: raise and lower of the auxiliary setpoint from the contacts (held
// only until another source takes over), the display and Modbus link 1, the
// fast rate after a hold time, and the setpoint step test with its amount
// limited to a share of the setpoint range.
#include "application/aux_control/controller_pins.h"
#include "application/common/action_q.h"
#include "application/common/family_r_l.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

using namespace aux_pins;

// The raise and lower commands.
void commands(SheetDecl& s, PassSeq& q) {
  // _R80_TASK_46, first: contacts (debounced one pass while configured),
  // their hold memories, the raise and lower requests and the fast-rate
  // delays.
  auto& contacts = s.add<EnabledGroup>("USE_AUX:DI_DLY", q, {USE});
  s.add<Delay>("DI_RSE_DLY", contacts.members, {"IFACE_IN_AUX.AUX_RAISE_CONT.B_NAME", 0.01, 0.01});
  s.add<Delay>("DI_LWR_DLY", contacts.members, {"IFACE_IN_AUX.AUX_LWR_CONT.B_NAME", 0.01, 0.01});
  s.add<BAction>("PLS_R", q, {action_q::kPulse, 0, "DI_RSE_DLY.DELAY", 0, 0, 0});
  s.add<BAction>("PLS_L", q, {action_q::kPulse, 0, "DI_LWR_DLY.DELAY", 0, 0, 0});
  // A contact acts until the display command of its own direction, the
  // Modbus command of the other or the other contact takes over.
  s.add<Or<2>>("RST_R_OR", q, {"IFACE_IN_AUX.AUX_RSE.B_NAME", "PLS_L.B_ACTION"});
  s.add<Or<2>>("RST_L_OR", q, {"IFACE_IN_AUX.AUX_LWR.B_NAME", "PLS_R.B_ACTION"});
  auto& rr = s.add<BAction>(
      "RST_RAISE", q, {action_q::kStored, 0, "PLS_R.B_ACTION", "IFACE_IN_AUX.AUX_LWR_MOD.B_NAME", 0, "RST_R_OR.OR"});
  s.tunable(rr.RST_2, false);
  auto& rl = s.add<BAction>(
      "RST_LOW", q, {action_q::kStored, 0, "PLS_L.B_ACTION", "IFACE_IN_AUX.AUX_RSE_MOD.B_NAME", 0, "RST_L_OR.OR"});
  s.tunable(rl.RST_2, false);
  s.add<And<3>>("RMT_LCL_R", q, {"DI_RSE_DLY.DELAY", "IFACE_IN_AUX.SEL_CONT.B_NAME", "RST_RAISE.B_ACTION"});
  s.add<And<3>>("RMT_LCL_L", q, {"DI_LWR_DLY.DELAY", "IFACE_IN_AUX.SEL_CONT.B_NAME", "RST_LOW.B_ACTION"});
  auto& raise = s.add<Or<4>>("RAISE", q, {"RMT_LCL_R.AND", "IFACE_IN_AUX.AUX_RSE.B_NAME"});
  s.tunable(raise.IN[2], false);
  s.wire(raise.IN[3], "IFACE_IN_AUX.AUX_RSE_MOD.B_NAME");
  auto& lower = s.add<Or<5>>("LOWER", q, {"RMT_LCL_L.AND", "IFACE_IN_AUX.AUX_LWR.B_NAME"});
  s.tunable(lower.IN[2], false);
  s.wire(lower.IN[3], "IFACE_IN_AUX.AUX_LWR_MOD.B_NAME");
  s.wire(lower.IN[4], PWR_UP);
  s.add<Nor<2>>("AUX_PERMIS", q, {"RMT_AUX_EN.ENABLED.LATCH_R", "IFACE_IN_AUX.STEP_RMT_AUX.B_NAME"});
  s.add<And<2>>("AND_RAISE", q, {"RAISE.OR", "AUX_PERMIS.NOR"});
  s.add<And<2>>("AND_LOWER", q, {"LOWER.OR", "AUX_PERMIS.NOR"});
  s.add<Or<3>>("AUX_BOTH", q, {"AND_LOWER.AND", PWR_UP, "AND_RAISE.AND"});
  s.add<AName>("AUX_FST_DL", q, {"IFACE_IN_AUX.FAST_RATE_DLY.A_NAME"});
  s.add<Delay>("DI_AUX_LDL", q, {"AND_LOWER.AND", "AUX_FST_DL.A_NAME", 0});
  s.add<Delay>("PNL_MD_RDL", q, {"AND_RAISE.AND", "AUX_FST_DL.A_NAME", 0});
}

void declare_AUX_R_L(AppDecl& app) {
  family_r_l::declare(app, {.sheet = "AUX_R_L",
                            .min = MIN_SP,
                            .max = MAX_SP,
                            .q160 = {RateGroup::R160, 59, 200},
                            .not_ctrl = "NOT_AUX_CTRL",  // losing the select
                            .ctrl = "IFACE_IN_AUX.FEEDBACK1.B_NAME",
                            .q80 = {RateGroup::R80, 46, 100},  // first
                            .commands = commands,
                            .step_reset = nullptr,
                            .resets = {"GO_STEP_SP.OUT_3", "AUX_BOTH.OR", "NOT_AUX_CTRL.NOT"},
                            .setpoint_z = "AUX_SETPT.SETPT_Z.ZMINUS1"});
}

}  // namespace

TC_REGISTER_SHEET(AUX_R_L, "aux_control", declare_AUX_R_L);
