// RMT_CAS_EN: enabling the cascade controller's remote setpoint, one member
// of the remote-setpoint pattern (remote_member.h). Besides, the cascade's
// remote-setpoint settings of the service tool (enable and disable commands,
// the deadband) and the published enabled flag, which the control-mode texts
// read right after it in the 80 ms pass, and the published inhibit summary.
#include "application/aux_control/remote_member.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_RMT_CAS_EN(AppDecl& app) {
  remote_member::declare_enable_sheet(app, remote_member::cascade());

  // _R160_TASK_92, before the enable request: the service tool's settings.
  SheetDecl& in = app.sheet("IFACE_IN_CASC");
  PassSeq q{RateGroup::R160, 92, 7900};
  auto& en = in.add<BName>("RMT_CAS_ENBL", q);
  in.tunable(en.IN, false, {.item = "QT_RMT_CAS_ENBL", .write_level = 1});
  auto& dis = in.add<BName>("RMT_CAS_DIS", q);
  in.tunable(dis.IN, false, {.item = "QT_RMT_CAS_DIS", .write_level = 1});
  auto& db = in.add<AName>("RMT_DB", q);
  in.tunable(db.IN, 0, 0, 500, {.item = "QT_RMT_DB", .write_level = 2});

  // _R160_TASK_92, after the inhibit summary: published for the remote
  // cascade's status text.
  PassSeq inh{RateGroup::R160, 92, 8290};
  app.sheet("IFACE_OUT_CASC").add<BName>("INHIBITED", inh, {"RMT_CAS_EN.INHIBITED.OR"});

  // _R80_TASK_20, just before the control-mode texts' remote cascade flag
  // (CONT_MESS_XT.RMT_CASC_ACT, key 8000).
  PassSeq out{RateGroup::R80, 20, 7990};
  app.sheet("IFACE_OUT_CASC").add<BName>("RMT_CAS_EN", out, {"RMT_CAS_EN.ENABLED.LATCH_R"});
}

}  // namespace

TC_REGISTER_SHEET(RMT_CAS_EN, "aux_control", declare_RMT_CAS_EN);
