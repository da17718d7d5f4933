// Sheet SD_LOGIC: the conditions of the shutdowns that need logic of their
// own: the power-up trip pulse, the delayed actuator-fault trips with the
// redundancy selection of each valve, the controller-input-lost trips, the
// breaker-open trips, the display trip command, the inverted external-trip
// contacts and the emergency-stop key's blocking time after a trip.
#include <string>

#include "application/common/settings.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// Actuator-fault trip of one valve (prefix HP, HP2 or LP): with a CAN
// positioner the positioner fault (or, redundant with the board actuator, the
// fault of both) counts, else the board actuator's; it trips after DLY_TIME
// once the unit has been untripped for SD_NOT_DLY.
void actuator_fault(SheetDecl& s, PassSeq& q, const std::string& v, const char* use_flt) {
  const std::string qkt = "ACT_MUX." + v + "_FLT_QKTOUT.B_NAME";
  const std::string act = "ACT_MUX." + v + "_FLT_ACTOUT.B_NAME";
  s.add<And<2>>(v + "_BOTH", q, {qkt, act});
  s.add<BSw>(v + "_REDUND", q, {"CNFG_CAN1.REDUND_" + v + ".OR", v + "_BOTH.AND", qkt});
  s.add<BSw>(v + "_FLTSW", q, {"CNFG_CAN1." + v + "_CAN.OR", v + "_REDUND.B_SW", act});
  auto& z = s.block<ZMinus1B>(v + "_FLT_Z", RateGroup::R10);
  s.wire(z.IN, v + "_FLTSW.B_SW");
  auto& dly = s.add<Delay>(v + "_FLT_SD", q, {v + "_FLT_Z.ZMINUS1_B"});
  s.tunable(dly.DLY_TIME, 0.9, 0.0, 5.0);
  if (v == "HP2")
    s.add<And<3>>(v + "_FLT", q, {v + "_FLT_SD.DELAY", "SD_NOT_DLY.DELAY", "CNFG_DRIVER.HP2_USED.B_NAME"});
  else
    s.add<And<2>>(v + "_FLT", q, {v + "_FLT_SD.DELAY", "SD_NOT_DLY.DELAY"});
  s.add<And<2>>(v + "_FLT_P", q, {v + "_FLT.AND", std::string("CNFG_DRIVER.") + use_flt + ".B_NAME"});
}

TC_SHEET(SD_LOGIC, "sequencing") {
  // The emergency-stop key as the previous 10 ms pass left it (the trip's
  // condition).
  auto& key_z = s.block<ZMinus1B>("PSHBTN_Z", RateGroup::R10);
  s.wire(key_z.IN, "PUSHBUTTON.B_SW");

  // _R10_TASK_34: the power-up trip (an untriggered pulse from start, enabled
  // by S_ALARMS.S6), the actuator faults, the external-trip contacts
  // inverted, and the emergency-stop key's blocking off-delay.
  PassSeq q{RateGroup::R10, 34, 100};
  auto& pwr = s.add<OneShot>("PWR_UP_SD", q, {1, 0.8, 0});
  s.tunable(pwr.DLY_TIME, 0.8, 0.0, 2.0);
  s.add<And<2>>("PWRUP_SD", q, {"PWR_UP_SD.ONE_SHOT", "S_ALARMS.S6.B_NAME"});
  actuator_fault(s, q, "HP", "USE_HP1_FLT_SD");
  actuator_fault(s, q, "HP2", "USE_HP2_FLT_SD");
  actuator_fault(s, q, "LP", "USE_LP_FLT_SD");
  for (int n = 2; n <= 15; ++n) {
    const std::string k = std::to_string(n);
    s.add<Not>("NOT_TRIP" + k, q, {"BI_MUX.EXT_TRIP_" + k + ".B_NAME"});
  }
  auto& off = s.add<Delay>("DLY_OFF", q, {"SHUTDOWNS.ANY.LATCH_AE", 0.0});
  s.tunable(off.NEG_DTIME, 0.1, 0.0, 3.0);

  // _R10_TASK_35, right after the trip pulse: the emergency-stop key, ignored
  // while tripped and for DLY_OFF after; the trip reads it one pass later.
  PassSeq key = PassSeq::after(RateGroup::R10, "SHUTDOWNS.SD_SHOOT");
  s.add<BSw>("PUSHBUTTON", key, {"DLY_OFF.DELAY", 0, "VANTAT92_IO.KEYPAD_T92.ESTOP"});

  // _R20_TASK_17: the input-lost trips of the inlet, extraction/admission and
  // exhaust controllers, and the untripped time before actuator faults count.
  q = {RateGroup::R20, 17, 800};
  s.add<And<3>>("EXH_PV_LOST", q,
                {"IFACE_IN_EXH.EXH_PV_FLT.B_NAME", "CNFG_EXHAUST.AI_FLT_SD.B_NAME", "INHIB_DLY5.DELAY"});
  s.add<And<3>>("EXT_PV_LOST", q,
                {"IFACE_IN_EXT.EXT_ADM_PV_FLT.B_NAME", "CNFG_EXTRACT.AI_FLT_SD.B_NAME", "INHIB_DLY4.DELAY"});
  s.add<And<3>>("INL_PV_LOST", q,
                {"IFACE_IN_INL.INL_PV_FLT.B_NAME", "CNFG_INLET.AI_FLT_SD.B_NAME", "INHIB_DLY3.DELAY"});
  auto& not_dly = s.add<Delay>("SD_NOT_DLY", q, {"SHUTDOWNS.NOT_SD.NOT"});
  s.tunable(not_dly.DLY_TIME, 3.5, 0.0, 5.0);

  // _R40_TASK_7: breaker-open trips, unless a controlled stop is running.
  q = {RateGroup::R40, 7, 100};
  s.add<And<3>>("USE_TIE", q,
                {"BRKR_LOGIC.TIE_OP_PLS.AND", "CNFG_OPERATE.TIE_BRKR_OPN_TRIP.B_NAME", "CTRL_SD_NT.NOT"});
  s.add<And<3>>("USE_GEN", q,
                {"BRKR_LOGIC.GEN_OP_PLS.AND", "CNFG_OPERATE.GEN_BRKR_OPN_TRIP.B_NAME", "CTRL_SD_NT.NOT"});

  // _R80_TASK_19: each controller in control (or so within 0.2 s), the
  // auxiliary input lost, and the display trip command.
  q = {RateGroup::R80, 19, 800};
  s.add<Delay>("INHIB_DLY", q, {"IFACE_OUT_AUX.AUX_IN_CONTROL.B_NAME", 0.0, 0.2});
  s.add<Delay>("INHIB_DLY3", q, {"IFACE_OUT_INL.INL_IN_CONTROL.B_NAME", 0.0, 0.2});
  s.add<Delay>("INHIB_DLY4", q, {"IFACE_OUT_EXT.EXT_IN_CONTROL.B_NAME", 0.0, 0.2});
  s.add<Delay>("INHIB_DLY5", q, {"IFACE_OUT_EXH.EXH_IN_CONTROL.B_NAME", 0.0, 0.2});
  s.add<And<3>>("USE_AUX", q, {"IFACE_IN_AUX.AUX_PV_FLT.B_NAME", "CNFG_AUX.AI_FLT_SD.B_NAME", "INHIB_DLY.DELAY"});
  auto& rv = s.add<OneShot>("RV_TRIP", q, {0, 1.0, 0});
  s.tunable(rv.TRIGGER, false);
  settings::boolean(s, q, "ENA_RV_SD", false);
  s.add<And<2>>("ENA_RV_TRIP", q, {"ENA_RV_SD.B_NAME", "RV_TRIP.ONE_SHOT"});

  // _R160_TASK_12: no controlled stop running.
  q = {RateGroup::R160, 12, 300};
  s.add<Not>("CTRL_SD_NT", q, {"SPDC.Z01_STEP.SFC_STEP"});
}

}  // namespace
