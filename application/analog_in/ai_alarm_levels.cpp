/*
 * Declares the block network of one two-level alarm instance: a call adds blocks to sheet `c` at
 * sequence `q` and joins them by pin name, so no process value is compared while it runs. In the
 * network, the shared piece supplies value, hysteresis, speed release, fault, delay and reset;
 * each level then limits its setpoint, compares, forms an inhibit and latches. Level 2 continues
 * through a routing switch to the alarm or the trip output. The pieces meet only through names
 * such as OVRD1.NAND, so renaming a block means changing the strings that read it.
 */
#include "application/analog_in/ai_alarm_levels.h"

#include <cstdint>

#include "application/analog_in/c_to_f.h"
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/convert.h"
#include "blocks/cross_switch.h"
#include "blocks/level_alarm.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"

namespace {

// A float holds whole numbers exactly up to 16777216, so the speed threshold, at most 10000,
// converts without rounding.
float int_to_real(std::int32_t v) { return static_cast<float>(v); }

// The speed threshold as a real, under the pin name of the diagram.
using IntToReal = Conversion<VarType::Real, VarType::Int, "I_TO_AN", "OUT_1", int_to_real>;

constexpr std::int16_t kLevel = 2;  // write level of the settings

// A setting of the level alarm, also reachable as the instance's NAME_IN.
void alarm_flag(SheetDecl& c, PassSeq& q, const char* name, const char* item) {
  // The alias points at the setting's own input pin, so NAME_IN and the setting are one value.
  // Flags start false: a new instance has neither level inverted, in use or routed to trip.
  c.alias(std::string(name) + "_IN", settings::boolean(c, q, name, false, settings::item(item, kLevel)).IN);
}

void alarm_value(SheetDecl& c, PassSeq& q, const char* name, const char* item, double init, double lo, double hi) {
  c.alias(std::string(name) + "_IN", settings::real(c, q, name, init, lo, hi, settings::item(item, kLevel)).IN);
}

// One level's comparison (setpoint, limit, operand order, hysteresis compare).
void level_compare(SheetDecl& c, PassSeq& q, int n, const char* maximum, double sp_init) {
  const std::string k = std::to_string(n);
  alarm_flag(c, q, n == 1 ? "INVERT_LVL1" : "INVERT_LVL2", n == 1 ? "QT_INVERT_LVL1" : "QT_INVERT_LVL2");
  alarm_value(c, q, n == 1 ? "ALM_SP1" : "ALM_SP2", n == 1 ? "QT_ALM_SP1" : "QT_ALM_SP2", sp_init, -90000, 90000);
  // Only the upper side is limited: with a range top of 50, a setpoint of 60 compares as 50, while
  // -20 passes unchanged. ALM_SPn_OUT shows this limited setpoint, not the entered one.
  auto& limited = c.add<AMin<2>>("ALM_SP" + k + "_MAX", q, {"ALM_SP" + k + ".A_NAME", maximum});
  c.alias("ALM_SP" + k + "_OUT", limited.OUT);
  // Not inverted: NC = value, NO = setpoint (high alarm); inverted the two
  // change places (low alarm).
  c.add<CrossSw>("ALM" + k + "_ACTION", q, {"INVERT_LVL" + k + ".B_NAME", "PV_VAL.A_NAME", "ALM_SP" + k + "_MAX.A_MIN"});
  // One comparator serves both directions because the switch in front swaps its operands. For
  // value 50 and setpoint 60 it sees 50 against 60, or 60 against 50 when inverted.
  c.add<ACompare>("ALM_LVL" + k, q, {"ALM" + k + "_ACTION.NC", "ALM" + k + "_ACTION.NO", "HYSTER.A_NAME"});
}

void level_inhibit(SheetDecl& c, PassSeq& q, int n) {
  const std::string k = std::to_string(n);
  // The NAND turns three permissions into one inhibit: it is true as soon as one is missing. With
  // speed released and no fault but USE_SPn false, the inputs are 1, 1, 0 and the level is
  // inhibited.
  c.add<Nand<3>>("OVRD" + k, q, {"SPDENA.A_COMPARE", "NOT.NOT", "USE_SP" + k + ".B_NAME"});
}

void level_latch(SheetDecl& c, PassSeq& q, int n) {
  const std::string k = std::to_string(n);
  c.add<DelayAlarm>("LVL" + k + "_ALM", q,
                    {"ALM_LVL" + k + ".A_COMPARE", "OVRD" + k + ".NAND", "ALMRESET.B_NAME", "ALM_DLY.A_NAME"});
}

}  // namespace

void ai_alarm_levels(SheetDecl& c, PassSeq& q, const AlarmWiring& w, AlarmPiece from, AlarmPiece to) {
  // Half-open range, so calls that split an instance can use the same piece as the end of one and
  // the start of the next without declaring it twice; equal bounds declare nothing.
  const auto piece = [&](AlarmPiece p) { return p >= from && p < to; };
  const bool rtd = !w.unit_f.empty();
  // Worked out on each call, since the level pieces may be declared by a later call than the
  // shared piece that adds RANGE_TOP.
  const std::string maximum = rtd ? "RANGE_TOP.A_SW" : w.maximum;

  if (piece(AlarmPiece::Shared)) {
    if (rtd) {
      c.add<CToF>("RANGE_F", q, {w.maximum});
      c.add<ASw>("RANGE_TOP", q, {w.unit_f, "RANGE_F.OUT_1", w.maximum});
    }
    c.add<AName>("PV_VAL", q, {w.value});
    alarm_value(c, q, "HYSTER", "QT_HYSTER", -3, -100, 100);
    auto& speed = c.add<AName>("TSPEED", q, {"MPU.TURB_SPD.A_NAME"});
    // The service item shows the turbine speed itself, not this group's copy.
    c.service(speed.IN, {.item = "QT_TSPEED"});
    // A speed below 2 rpm (zero, negative) counts as 2 rpm.
    c.add<AMax<2>>("DIS_AT_ZERO", q, {"TSPEED.A_NAME", 2.0});
    auto& ena = c.add<IName>("SPEED_ENA", q);
    c.tunable(ena.IN, 100, -1, 10000, {.item = "QT_SPEED_ENA", .write_level = kLevel});
    c.alias("SPEED_ENA_IN", ena.IN);
    c.add<IntToReal>("I_TO_AN", q, {"SPEED_ENA.I_NAME"});
    // A threshold of 0 or -1 lies below the smallest compared speed of 2 even at standstill; at
    // the initial 100, a stopped turbine compares 2 with 100 and the levels stay inhibited.
    auto& spd = c.add<ACompare>("SPDENA", q, {"DIS_AT_ZERO.A_MAX", "I_TO_AN.OUT_1", 10});
    c.tunable(spd.HYSTER, 10, -100, 100, {.item = "QT_SPDENA_HYSTER", .write_level = kLevel});
    c.alias("SPDENA_HYSTER", spd.HYSTER);
    c.add<BName>("PV_SIGFLT", q, {w.fault});
    c.add<Not>("NOT", q, {"PV_SIGFLT.B_NAME"});
    alarm_value(c, q, "ALM_DLY", "QT_ALM_DLY", 2, 0, 300);
    c.add<BName>("ALMRESET", q, {"RESET.RESET.B_NAME"});
  }
  if (piece(AlarmPiece::Level1Compare)) {
    level_compare(c, q, 1, maximum.c_str(), 60);
    alarm_flag(c, q, "USE_SP1", "QT_USE_SP1");
  }
  if (piece(AlarmPiece::Level1Inhibit)) level_inhibit(c, q, 1);
  if (piece(AlarmPiece::Level1Latch)) {
    level_latch(c, q, 1);
    auto& out = c.add<BName>("ALARM_LVL1", q, {"LVL1_ALM.B_ALARM"});
    c.alias("ALM_LVL1_OUT", out.B_NAME);
  }
  if (piece(AlarmPiece::Level2)) {
    alarm_flag(c, q, "TRIP_SP2", "QT_TRIP_SP2");
    level_compare(c, q, 2, maximum.c_str(), 70);
    alarm_flag(c, q, "USE_SP2", "QT_USE_SP2");
    level_inhibit(c, q, 2);
    level_latch(c, q, 2);
    // Level 2 goes to NC (alarm) unless it reports as a trip (NO).
    auto& route = c.add<RouteSw<VarType::Bool>>("B_SW_REV", q, {"TRIP_SP2.B_NAME", "LVL2_ALM.B_ALARM"});
    // With TRIP_SP2 true the latched alarm leaves at NO, which only the Trip piece reads; with it
    // false it leaves at NC for Level2Alarm. Changing this flag would exchange alarms and trips.
    route.nc_when_ctrl = false;
  }
  if (piece(AlarmPiece::Level2Alarm)) {
    auto& out = c.add<BName>("ALARM_LVL2", q, {"B_SW_REV.NC"});
    c.alias("ALM_LVL2_OUT", out.B_NAME);
  }
  if (piece(AlarmPiece::Texts)) {
    // These texts read no other block of the instance, so their place in the pass does not affect
    // the alarm logic.
    auto& msg = c.add<TextList<2>>("MSG", q);
    c.tune(msg.IN[0], Tune{.saved = true, .item = "QT_MSG_EVENT1", .text = w.msg_1});
    c.tune(msg.IN[1], Tune{.saved = true, .item = "QT_MSG_EVENT2", .text = w.msg_2});
    c.alias("MSG_EVENT1_IN", msg.IN[0]);
    c.alias("MSG_EVENT2_IN", msg.IN[1]);
    c.alias("MSG_EVENT1", msg.LIST[0]);
    c.alias("MSG_EVENT2", msg.LIST[1]);
  }
  if (piece(AlarmPiece::Trip)) {
    auto& trip = c.add<BName>("TRIP_LVL2", q, {"B_SW_REV.NO"});
    c.alias("TRIP_LVL2_OUT", trip.B_NAME);
  }
}
