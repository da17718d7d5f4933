// IFACE_IN_EXT, the pins of its tables: the copies of the configuration,
// contacts, Modbus commands and other sheets' states the extraction/admission
// controller reads, its display settings and momentary commands, the Modbus
// entered setpoint, the tracking request under the steam map, the failed-input
// options and the gauge tick.
#include "application/ratio/process_iface_in.h"
#include "blocks/inverted_name.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// Declared apart from the sheet's other pieces, so that a bench of the
// controller's own sheets keeps driving these pins itself.
void declare_IFACE_IN_EXT_TABLES(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_EXT");
  iface::Placer placer(10100);
  // The LP valve not under limiter control (10 ms copies).
  PassSeq fast{RateGroup::R10, 32, 10000};
  s.add<BNameNot>("LP_RL_CNTRL", fast, {"LP_DRIVER.LP_LIM_CTRL_B_SW.B_SW"});
  // The tracking request under the steam map, before its copy (160 ms).
  PassSeq track{RateGroup::R160, 87, 10000};
  s.add<Or<3>>("RATIO_MODE_TRACK", track,
               {"CNFG_EXTRACT.USE_SP_TRACK.B_NAME", "IFACE_OUT_RATIO.NO_EXT_CTRL.B_NAME",
                "IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME"});
  // The remote-setpoint flag right after the configuration derives it; the
  // Modbus entered setpoint right after the Modbus scaling (_R160_TASK_94).
  process_iface::declare_in_table(s, "EXT", placer, 312, 8000);

  // After the copies of the saved inputs (160 ms): the failed-input options,
  // the gauge tick and the momentary commands.
  PassSeq late{RateGroup::R160, 87, 10600};
  s.add<Not>("NOT_PV_FLD_MAN_P", late, {"PV_FLD_MAN_P.B_NAME"});
  s.add<And<2>>("PV_FLD_LP_MAX", late, {"PV_FLD_LP_OPN.B_NAME", "NOT_PV_FLD_MAN_P.NOT"});
  s.add<And<2>>("PV_FLD_LP_MIN", late, {"NOT_PV_FLD_MAN_P.NOT", "PV_FLD_LP_CLOSE.B_NAME"});
  process_iface::gauge_and_commands(s, late, "EXT");
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_EXT_TABLES, "ratio", declare_IFACE_IN_EXT_TABLES);
