// Sheet RMT_LOCAL: which outside command sources may operate the unit. In
// remote mode the three ports of Modbus link 1 and the contact inputs are
// enabled for control; in local mode only the sources enabled permanently
// stay active. The mode is a latch that power-up, a remote request (coil 39,
// the service tool, the local/remote contact closing, a lasting display
// fault) sets, and a local request (coil 40, the service tool, the contact
// opening) clears when the local/remote function is configured; the set wins.
#include <string>

#include "blocks/inverted_name.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* REMOTE_PREV = "RMT_SEL_Z.ZMINUS1_B";
constexpr const char* CONTACT = "BI_MUX.LOCAL_RMT_CONT.B_NAME";
constexpr const char* EDGE_PULSE = "MAIN.E_D_PLS.A_NAME";
constexpr const char* USE_MOD = "MOD.USE_MOD.B_NAME";

TC_SHEET(RMT_LOCAL, "links") {
  // _R160_TASK_55, after the port flags of MOD and before the coil-command
  // hold-off of MOD_BW. The enables come first, from the mode of the previous
  // pass.
  PassSeq q{RateGroup::R160, 55, 300};
  s.wire(s.block<ZMinus1B>("RMT_SEL_Z", RateGroup::R160).IN, "RMT_SEL.LATCH");
  for (int n = 1; n <= 3; ++n) {
    const std::string d = std::to_string(n);
    auto& enb = s.add<BName>("MOD" + d + "_ENB", q);
    s.tunable(enb.IN, false, {.item = "QT_MOD" + d + "_ENB", .write_level = 2});
    s.add<BSw>("SEL_MOD" + d, q, {"MOD" + d + "_ENB.B_NAME", 1, REMOTE_PREV});
    s.add<And<2>>("MOD" + d + "_EN_USED", q, {"MOD.PORT" + d + "_USED.B_NAME", "SEL_MOD" + d + ".B_SW"});
  }
  s.add<Or<3>>("ANY_MOD_EN", q, {"MOD1_EN_USED.AND", "MOD2_EN_USED.AND", "MOD3_EN_USED.AND"});
  s.add<BSw>("SEL_CONT", q, {"S_LCL_RMT.S2.B_NAME", 1, REMOTE_PREV});
  s.add<Not>("DSBL_DI", q, {"SEL_CONT.B_SW"});
  s.add<BNameNot>("LOCAL_MODE", q, {REMOTE_PREV});

  // The requests and the latch.
  auto& pwrup = s.add<OneShot>("PWRUP_OS", q);
  s.tunable(pwrup.TRIGGER, true);
  s.tunable(pwrup.DLY_TIME, 2, 0.5, 5);
  auto& flt = s.add<Delay>("DISPLAY_FLT_DELAY", q, {"IFACE_MODE.DISPLAY_FLT.B_NAME"});
  s.tunable(flt.DLY_TIME, 300, 150, 600);
  s.wire(flt.NEG_DTIME, 0);
  s.add<Not>("ENB_NOT", q, {CONTACT});
  // Contact edges: a pulse of at most E_D_PLS, ended by the opposite edge.
  s.add<OneShot>("DIS_OS", q, {"ENB_NOT.NOT", EDGE_PULSE, CONTACT});
  s.add<And<2>>("M1_SEL_LCL", q, {"MOD.MOD1.BW_V_40", USE_MOD});
  auto& lcl = s.add<BName>("LOCAL_ENBL", q);
  s.tunable(lcl.IN, false, {.item = "QT_LOCAL_ENBL"});
  auto& dis = s.add<Or<4>>("DIS_RMT_LC", q, {"M1_SEL_LCL.AND", "LOCAL_ENBL.B_NAME", "DIS_OS.ONE_SHOT"});
  s.tunable(dis.IN[3], false);
  s.add<OneShot>("ENBL_OS", q, {CONTACT, EDGE_PULSE, "ENB_NOT.NOT"});
  s.add<OneShot>("LCL_RMT_RST", q, {"DISPLAY_FLT_DELAY.DELAY", EDGE_PULSE});
  s.add<And<2>>("M1_SEL_RMT", q, {"MOD.MOD1.BW_V_39", USE_MOD});
  for (int n = 1; n <= 3; ++n) {
    const std::string d = std::to_string(n);
    s.add<BName>("MOD" + d + "_ENABLED", q, {"SEL_MOD" + d + ".B_SW"});
  }
  auto& rmt = s.add<BName>("RMT_ENBL", q);
  s.tunable(rmt.IN, false, {.item = "QT_RMT_ENBL"});
  auto& flt_rst = s.add<And<2>>("USE_LCL_RMT_RST", q, {"LCL_RMT_RST.ONE_SHOT"});
  s.tunable(flt_rst.IN[1], true);
  s.add<Or<4>>("SEL_RMT", q, {"M1_SEL_RMT.AND", "RMT_ENBL.B_NAME", "ENBL_OS.ONE_SHOT", "USE_LCL_RMT_RST.AND"});
  s.add<Or<2>>("RMT_SEL_OR", q, {"SEL_RMT.OR", "PWRUP_OS.ONE_SHOT"});
  s.add<And<2>>("R_L_RESET", q, {"CNFG_OPERATE.USE_LCL_RMT.B_NAME", "DIS_RMT_LC.OR"});
  s.add<Latch>("RMT_SEL", q, {"RMT_SEL_OR.OR", "R_L_RESET.AND"});
  s.add<BName>("REMOTE_MODE", q, {"RMT_SEL.LATCH"});
}

}  // namespace
