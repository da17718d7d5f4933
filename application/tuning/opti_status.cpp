// The auto-tune supervision instances of the speed, extraction, exhaust,
// inlet and auxiliary controllers (the isolated controller has none).
#include "application/speed/task_order.h"
#include "application/tuning/sheet_build.h"
#include "application/tuning/tuning_sheets.h"
#include "blocks/autotune_sup.h"

using namespace task_order;

namespace {

// The tuner's three codes of a PID "SHEET.PID".
OptiStatusWiring tuner(const std::string& pid) {
  // For "EXH_CTRL.EXH_PID" this gives "EXH_CTRL.EXH_PID.OPTI_STATUS" and its two siblings; the
  // caller sets the process, droop and limit pins afterwards.
  return {.status = pid + ".OPTI_STATUS", .fault = pid + ".OPTI_FAULT", .alarm = pid + ".OPTI_ALARM"};
}

// Takes the wiring by value and completes the copy with the two pins that every supervised sheet
// must offer under the same names, OPTI_FLT_RST.OR and SP_MV.OR.
void supervise(AppDecl& app, const std::string& sheet, const char* name, OptiStatusWiring w,
               const OptiStatusPlacement& at) {
  w.fault_reset = sheet + ".OPTI_FLT_RST.OR";
  w.sp_moving = sheet + ".SP_MV.OR";
  OPTI_STATUS(app.sheet(sheet).instance(name), w, at);
}

}  // namespace

// Each placement gives the rate group of the main part, then three pairs of task function and
// position: main part, 40 ms part, settling part. Speed and extraction run the main part in R10,
// the other three in R80.
void declare_OPTI_STATUS(AppDecl& app) {
  constexpr RateGroup R10 = RateGroup::R10, R80 = RateGroup::R80;

  OptiStatusWiring spd = tuner("SPD_CTRL.SPD_PID");
  spd.process = "IFACE_IN_SPEED.SPEED.A_NAME";
  spd.droop = "SPD_CTRL.DROOP_VAL.A_SW";
  // The speed limits come straight from the interface, with no multiplier block in between as for
  // extraction, exhaust and inlet.
  spd.proc_mv_limit = "IFACE_IN_SPEED.PRCMV_PCT.A_NAME";
  spd.droop_mv_limit = "IFACE_IN_SPEED.DRPMV_PCT.A_NAME";
  spd.droop_in_use = "IFACE_IN_SPEED.DROOP_CTRL.B_NAME";
  supervise(app, "SPD_CTRL", "OPTI_STATUS", spd,
            {R10, R10_TUNING, R10_SPD_OPTI_STATUS, R40_SUPERVISION, R40_SPD_OPTI_STATUS, R160_SETTLING,
             R160_SPD_SETTLING});

  OptiStatusWiring ext = tuner("EXT_CTRL.EXT_PID");
  ext.process = "IFACE_IN_EXT.EXT_INPUT.A_NAME";
  ext.droop = "EXT_CTRL.DROOP.A_SW";
  // Both limits are products that declare_EXT_TUNING forms from the interface percentage and the
  // sampled value, so renaming those blocks breaks this wiring.
  ext.proc_mv_limit = "EXT_CTRL.EXT_MV_LMT.MULTIPLY";
  ext.droop_mv_limit = "EXT_CTRL.DRP_MV_LMT.MULTIPLY";
  ext.droop_in_use = "IFACE_IN_EXT.USE_DROOP.B_NAME";
  supervise(app, "EXT_CTRL", "OPTI_STATUS", ext,
            {R10, R10_TUNING, R10_EXT_OPTI_STATUS, R40_SUPERVISION, R40_EXT_OPTI_STATUS, R160_SETTLING,
             R160_EXT_SETTLING});

  OptiStatusWiring exh = tuner("EXH_CTRL.EXH_PID");
  exh.process = "IFACE_IN_EXH.EXH_INPUT.A_NAME";
  exh.droop = "EXH_CTRL.DROOP_SW.A_SW";
  exh.proc_mv_limit = "EXH_CTRL.PRC_MV_LMT.MULTIPLY";
  exh.droop_mv_limit = "EXH_CTRL.DRP_MV_LMT.MULTIPLY";
  exh.droop_in_use = "IFACE_IN_EXH.USE_DROOP.B_NAME";
  // The instance name is part of the pin names: process_controller reads
  // "EXH_CTRL.OPTI_STATUS.OPTI_CMPLT.EQ", and the same on INL_CTRL, to accept a run.
  supervise(app, "EXH_CTRL", "OPTI_STATUS", exh,
            {R80, R80_SUPERVISION, R80_EXH_OPTI_STATUS, R40_SUPERVISION, R40_EXH_OPTI_STATUS, R160_SETTLING,
             R160_EXH_SETTLING});

  OptiStatusWiring inl = tuner("INL_CTRL.INL_PID");
  inl.process = "IFACE_IN_INL.INL_INPUT.A_NAME";
  inl.droop = "INL_CTRL.DROOP_SW.A_SW";
  inl.proc_mv_limit = "INL_CTRL.PRC_MV_LMT.MULTIPLY";
  inl.droop_mv_limit = "INL_CTRL.DRP_MV_LMT.MULTIPLY";
  inl.droop_in_use = "IFACE_IN_INL.USE_DROOP.B_NAME";
  supervise(app, "INL_CTRL", "OPTI_STATUS", inl,
            {R80, R80_SUPERVISION, R80_INL_OPTI_STATUS, R40_SUPERVISION, R40_INL_OPTI_STATUS, R160_SETTLING,
             R160_INL_SETTLING});

  // The auxiliary instance's droop check uses its own tunable.
  OptiStatusWiring aux = tuner("AUX_CTRL.AUX_PID");
  aux.process = "IFACE_IN_AUX.AUX_INPUT.A_NAME";
  aux.droop = "AUX_CTRL.AUX_DROOP.MULTIPLY";
  aux.proc_mv_limit = "IFACE_IN_AUX.OPID_PRC_MV.A_NAME";
  aux.droop_mv_limit = "IFACE_IN_AUX.OPID_DRP_MV.A_NAME";
  // This instance is named OPTI_INFO, so its pins are found under AUX_CTRL.OPTI_INFO, unlike those
  // of the other four.
  supervise(app, "AUX_CTRL", "OPTI_INFO", aux,
            {R80, R80_SUPERVISION, R80_AUX_OPTI_INFO, R40_SUPERVISION, R40_AUX_OPTI_INFO, R160_SETTLING,
             R160_AUX_SETTLING});
}
