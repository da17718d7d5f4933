// Sheet DRVR_SCALE: the self-powered HP actuator. Such an actuator draws its
// power from the turbine and is driven to a set position after a trip instead
// of being de-energised: once a shutdown has lasted the set delay while the
// speed is low, the HP demand ramps to the configured percentage; otherwise a
// shutdown drives the HP demand to 0 at once. The sheet also gives the
// actuator channels their HP shutdown flag, and holds the two switches at the
// end of the HP demand path (the trip ramp and the dual-coil select) with the
// final HP demand for the interface and actuator channel 1.
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/trip_history.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* ANY_SD = "IFACE_IN_VLV.ANY_SD.B_NAME";

TC_SHEET(DRVR_SCALE, "speed") {
  // _R10_TASK_2, first: the self-powered actuator is used only with the
  // idle/rated sequence and a forward-acting HP output.
  PassSeq q{RateGroup::R10, 2, 10};
  s.add<And<3>>("SELFPWRACT_OK", q,
                {"CNFG_START.IDLE_RATED_SEQ.B_NAME", "IFACE_IN_VLV.SELF_PWACT.B_NAME", "SELFPWRACT_OK:IN_3!.NOT"});

  // _R10_TASK_10, after the shutdown list: a shutdown hands the HP demand to
  // the trip ramp.
  q = {RateGroup::R10, 10, 50};
  s.add<BSw>("TRIP_SWITCH", q, {"SELFPWRACT_OK.AND", ANY_SD, 0});

  // _R10_TASK_15, right after the HP driver's linearised demand.
  q = PassSeq::after(RateGroup::R10, "HP_DRIVER.HP_ACT");
  s.add<ASw>("SELF_PWR", q, {"TRIP_SWITCH.B_SW", "SELF_PWR_R.RAMP", "HP_DRIVER.HP_ACT.A_NAME"});
  auto& coil = s.add<ASw>("DUAL_COIL", q);
  s.tunable(coil.CTRL, false);
  s.wire(coil.NO, "HP_DRIVER.HP_ACT.A_NAME");
  s.wire(coil.NC, "SELF_PWR.A_SW");
  app.sheet("IFACE_OUT_VLV").add<AName>("HP_DMD", q, {"DRVR_SCALE.DUAL_COIL.A_SW"});
  app.sheet("CNFG_ACT").instance("ACT_01").add<AName>("HP_DMD", q, {"DRVR_SCALE.DUAL_COIL.A_SW"});

  // _R10_TASK_17, right after actuator channel 1's simulation switch (keys
  // 5000 ... 5099): a trip shuts the actuator outputs down one pass after it
  // (the trip state is read through a unit delay), unless actuator tripping
  // is configured off or the control is in calibration mode; a self-powered
  // actuator is never de-energised by a trip.
  q = {RateGroup::R10, 17, 5000};
  s.add<Not>("CAL_DRVRS", q, {"CALMODE.CALMODE.B_NAME"});
  auto& trip_z = s.block<ZMinus1B>("SD_DVR_BRK", RateGroup::R10);
  s.wire(trip_z.IN, "SHUTDOWNS.SD_REL_SW.B_SW");
  s.add<And<2>>("SD_DRV", q, {"SD_DVR_BRK.ZMINUS1_B", "CNFG_OPERATE.TRIP_ACTS.B_NAME"});
  s.add<And<2>>("N_SD_DRVRS", q, {"CAL_DRVRS.NOT", "SD_DRV.AND"});
  s.add<BSw>("SELFPWR_SD", q, {"SELFPWRACT_OK.AND", 0, "N_SD_DRVRS.AND"});
  s.add<BName>("SDDRV_HP", q, {"SELFPWR_SD.B_SW"});

  // _R10_TASK_27, after the drivers' redundancy delay: the go signal of the
  // self-powered position (after the delay, at low speed, and never after
  // an overspeed trip, a loss of all speed signals or the trip of shutdown
  // 37).
  q = {RateGroup::R10, 27, 450};
  s.add<Delay>("DELAY", q, {ANY_SD, "SLF_PWR_DLY_A.OUT_1", 0});
  s.add<ACompare>("SLF_PWR_SPD", q, {"SLF_PWR_PCT.MULTIPLY", "MPU.TURB_SPD.A_NAME", "SLF_PWR_HYST.MULTIPLY"});
  s.add<Or<3>>("SLF_PWR_SD", q,
               {"SHUTDOWNS.SD_03.B_ALARM", "SHUTDOWNS.SD_04.B_ALARM", "SHUTDOWNS.SD_37.B_ALARM"});
  s.add<Not>("SLF_PWR_SD_NOT", q, {"SLF_PWR_SD.OR"});
  s.add<And<3>>("SLF_PWR_GO", q, {"DELAY.DELAY", "SLF_PWR_SPD.A_COMPARE", "SLF_PWR_SD_NOT.NOT"});

  // _R20_TASK_11, after the droop's kW path: the trip ramp. Position 1 (the
  // self-powered position at R_SP_1) while the go signal stands, else
  // position 2 (0 at R_SP_2) during a shutdown, else it holds.
  q = {RateGroup::R20, 11, 600};
  auto& ramp = s.add<Ramp<2, 2>>("SELF_PWR_R", q,
                                 {0, "SLF_PWR_GO.AND", ANY_SD, 0, 0, "SLF_PWR_GO.AND", ANY_SD,
                                  "IFACE_IN_START.SELFPWRPCT.A_NAME", 0});
  s.tunable(ramp.R_SP[0], 10, 0.5, 1000);
  s.tunable(ramp.R_SP[1], 10000, 0.5, 30000);

  // _R160_TASK_134: the derived settings (delay in seconds, speed threshold
  // in rpm and its hysteresis).
  q = {RateGroup::R160, 134, 100};
  s.add<ASw>("IDL_OR_RATED", q,
             {"BI_MUX.IDLE_RATED_USED.B_NAME", "IFACE_IN_SPEED.IDLE_1.A_NAME", "IFACE_IN_SPEED.MIN_GOV.A_NAME"});
  s.add<Not>("SELFPWRACT_OK:IN_3!", q, {"CNFG_DRIVER.INVERT.B_NAME"});
  auto& tdly = app.sheet("IFACE_IN_VLV").add<IName>("SELFPWR_TDLY", q);
  app.sheet("IFACE_IN_VLV").tunable(tdly.IN, 60, 5, 50000);
  s.add<IntToReal>("SLF_PWR_DLY_A", q, {"IFACE_IN_VLV.SELFPWR_TDLY.IN"});
  s.add<Multiply<3>>("SLF_PWR_PCT", q, {"S_MPU_OVRD.SELFPWRACT.A_NAME", 0.01, "IFACE_IN_SPEED.MIN_GOV.A_NAME"});
  auto& hyst = s.add<Multiply<3>>("SLF_PWR_HYST", q, {-1});
  s.tunable(hyst.IN[1], 0.1, 0, 1);
  s.wire(hyst.IN[2], "SLF_PWR_PCT.MULTIPLY");
}

}  // namespace
