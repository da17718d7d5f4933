// Sheet CUST_TREND: the custom trend page of the display. A fixed list of 46
// plant values (entry 1 the constant 0) and, for each of five trend lines, the
// value of the operator's selection with the line's drawing settings and the
// page's time window. A selection outside 1 to 46 leaves the line's value as
// it stood.
//
// Placement: _R40_TASK_10, keys 2600 ... (the list and the five selections,
// after the speed reference setpoint of the analog-output sheet);
// _R160_TASK_77, keys 700 ... (the settings copies).
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "application/common/settings.h"
#include "blocks/device_link.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// Sizes the table, the list block, the selectors and the upper limit of the selection together. A
// table with more entries than this does not compile; one with fewer is padded with null labels
// and sources. An entry's position is the number an operator selects, so one inserted in the
// middle shifts the meaning of every later number.
constexpr int kEntries = 46;
constexpr int kLines = 5;

// One selectable value. Its label goes to the enumeration and its source to the list block, both
// from the same position, so text and value stay in step.
struct Entry {
  const char* label;
  const char* source;  // null: the constant 0
};

// The selectable values in entry order, with the labels of the selections'
// enumeration.
constexpr std::array<Entry, kEntries> kTrendVars = {{
    {"--- Not Used ---", nullptr},
    {"Speed PID Demand", "IFACE_OUT_SPEED.SPD_PID.A_NAME"},
    {"Cascade PID Demand", "IFACE_OUT_CASC.CASC_PID.A_NAME"},
    {"Auxiliary PID Demand", "IFACE_OUT_AUX.AUX_PID.A_NAME"},
    {"Extraction PID Demand", "IFACE_OUT_EXT.EXT_PID.A_NAME"},
    {"Inlet PID Demand", "IFACE_OUT_INL.INL_PID.A_NAME"},
    {"Exhaust PID Demand", "IFACE_OUT_EXH.EXH_PID.A_NAME"},
    {"Actual Shaft Speed", "AO_MUX.SPEED.A_NAME"},
    {"Speed Reference Setpoint", "AO_MUX.SPD_SETPT.A_NAME"},
    {"Remote Speed Setpoint", "AO_MUX.RMT_SPD_SP.A_NAME"},
    {"Load Share Input", "AO_MUX.LD_SHARE.A_NAME"},
    {"Synchronizing Input", "AO_MUX.LD_SHARE.A_NAME"},
    {"Generator Load", "AO_MUX.KW_UNIT_LOAD_NAME.A_NAME"},
    {"Cascade Input Signal", "AO_MUX.CASC_IN_NAME.A_NAME"},
    {"Cascade Setpoint", "AO_MUX.CASC_SETPT.A_NAME"},
    {"Remote Cascade Setpoint", "AO_MUX.RMT_CASC.A_NAME"},
    {"Auxiliary Input Signal", "AO_MUX.AUX_INPUT.A_NAME"},
    {"Auxiliary Setpoint", "AO_MUX.AUX_SETPT.A_NAME"},
    {"Remote Auxiliary Setpoint", "AO_MUX.RMT_AUX.A_NAME"},
    {"Extraction/Admission Input Signal", "AO_MUX.EXT_ADM.A_NAME"},
    {"Extraction/Admission Setpoint", "AO_MUX.EXT_ADM_SP.A_NAME"},
    {"Inlet Pressure Input Signal", "AO_MUX.INLET_PRES_NAME.A_NAME"},
    {"Inlet Pressure Setpoint", "AO_MUX.INLET_PRESS_SP.A_NAME"},
    {"Exhaust Pressure Input Signal", "AO_MUX.EXHAUST_PRES.A_NAME"},
    {"Exhaust Pressure Setpoint", "AO_MUX.EXH_PRESS_SP.A_NAME"},
    {"HP Valve Limiter Setpoint", "AO_MUX.VALVE_LMT_NAME.A_NAME"},
    {"LP Valve Limiter Setpoint", "IFACE_OUT_VLV.LP_LMT.A_NAME"},
    {"HP Valve Demand", "AO_MUX.HP_DMD.A_SW"},
    {"HP2 Valve Demand", "AO_MUX.HP2_DMD.A_SW"},
    {"LP Valve Demand", "AO_MUX.LP_DMD.A_SW"},
    {"I/H Actuator 1 Feedback Readout", "AO_MUX.IH_ACT1_FDBK.A_NAME"},
    {"I/H Actuator 2 Feedback Readout", "AO_MUX.IH_ACT2_FDBK.A_NAME"},
    {"Remote KW Setpoint", "AO_MUX.RMT_KW_SP.A_NAME"},
    {"Isolated PID Dmd Output", "AO_MUX.ISO_VLV_DMD.A_NAME"},
    {"Isolated PID PV Input Signal", "AO_MUX.ISO_PID_PV.A_NAME"},
    {"Isolated PID Setpoint", "AO_MUX.ISO_PID_SP.A_NAME"},
    {"Remote Isolated PID Setpoint", "AO_MUX.ISO_PID_RMT_SP.A_NAME"},
    {"Signal Monitoring #1", "AO_MUX.SIG_MON_1.A_NAME"},
    {"Signal Monitoring #2", "AO_MUX.SIG_MON_2.A_NAME"},
    {"Signal Monitoring #3", "AO_MUX.SIG_MON_3.A_NAME"},
    {"Start Temperature 1", "AO_MUX.START_TEMP_1.A_NAME"},
    {"Start Temperature 2", "AO_MUX.START_TEMP_2.A_NAME"},
    {"Ratio Limiter S Term", "AO_MUX.S_TERM_DEMAND.A_NAME"},
    {"Ratio Limiter P Term", "AO_MUX.P_TERM_DEMAND.A_NAME"},
    {"Ratio Limiter Q Term", "AO_MUX.Q_TERM_DEMAND.A_NAME"},
    {"Ratio Limiter R Term", "AO_MUX.R_TERM_DEMAND.A_NAME"},
}};

// Builds the number-to-label table from kTrendVars. Numbers start at 1 while the array starts at
// 0: index 7, "Actual Shaft Speed", becomes element 8.
EnumDecl trend_var_enum() {
  EnumDecl e{"QT_TREND_VAR_Enum", {}, "Not Used"};
  for (int k = 0; k < kEntries; ++k) e.elements.emplace_back(k + 1, kTrendVars[static_cast<std::size_t>(k)].label);
  return e;
}

// The fast pass picks the values and the slow pass holds the settings. They are joined by block
// name only: each selector reads a TRENDn_VAR_INT that is declared further down, so a name changed
// in one half must be changed in the other.
TC_SHEET(CUST_TREND, "display") {
  PassSeq q{RateGroup::R40, 10, 2600};
  auto& vars = s.add<RealList<kEntries>>("TREND_VARS", q);
  for (int k = 0; k < kEntries; ++k) {
    const Entry& e = kTrendVars[static_cast<std::size_t>(k)];
    // The null source of entry 1 is not a block name, so that input gets the literal 0.0 instead
    // of a wire.
    if (e.source)
      s.wire(vars.IN[static_cast<std::size_t>(k)], e.source);
    else
      s.wire(vars.IN[static_cast<std::size_t>(k)], 0.0);
  }
  for (int n = 1; n <= kLines; ++n) {
    const std::string line = "TREND" + std::to_string(n);
    auto& sel = s.add<AMuxN1<kEntries>>(line + "_SEL", q);
    s.wire(sel.SEL, line + "_VAR_INT.I_NAME");
    // The selector's inputs count from 0 but the list's output names from 1, so IN[0] takes LIST_1
    // and IN[45] takes LIST_46.
    for (int k = 0; k < kEntries; ++k)
      s.wire(sel.IN[static_cast<std::size_t>(k)], "TREND_VARS.LIST_" + std::to_string(k + 1));
    s.add<AName>(line + "_VALUE", q, {line + "_SEL.A_MUX_N_1"});
  }

  // Reusing the sequence moves only the blocks added from here on; those above keep their place in
  // the 40 ms pass.
  q = {RateGroup::R160, 77, 700};
  const EnumDecl labels = trend_var_enum();
  for (int n = 1; n <= kLines; ++n) {
    // Here k is the line number as text, not an entry index as in the loops above.
    const std::string k = std::to_string(n);
    const std::string line = "TREND" + k;
    auto& axis = s.add<BName>("DISP_Y_AXIS" + k, q);
    s.tunable(axis.IN, true, {.item = "QT_DISP_Y_AXIS" + k});
    auto& color = s.add<SName>("LINE" + k + "_COLOR", q);
    s.tune(color.IN, Tune{.saved = true, .write_level = 2, .item = "QT_LINE" + k + "_COLOR", .text = "Red"});
    auto& width = s.add<IName>("LINE" + k + "_WIDTH", q);
    s.tunable(width.IN, 1, 1, 5, {.item = "QT_LINE" + k + "_WIDTH", .write_level = 2});
    auto& var = s.add<IName>(line + "_VAR_INT", q);
    // The limits 1 to kEntries match the selector's inputs. The default, 1, is the constant 0, so
    // a line nobody has set up shows zero.
    s.tunable(var.IN, 1, 1, kEntries,
              {.item = "QT_" + line + "_VAR", .enumeration = labels.name, .write_level = 2});
    // Supplies the labels under the same name that the setting's enumeration field gives just
    // above.
    s.enumeration(var.IN, labels);
    auto& y_max = s.add<IName>(line + "_Y_MAX", q);
    s.tunable(y_max.IN, 100, -20000, 20000, {.item = "QT_" + line + "_Y_MAX", .write_level = 2});
    auto& y_min = s.add<IName>(line + "_Y_MIN", q);
    s.tunable(y_min.IN, 0, -20000, 20000, {.item = "QT_" + line + "_Y_MIN", .write_level = 2});
  }
  // Declared outside the loop because all five lines share one time window.
  settings::integer(s, q, "TIME_WINDOW", 60, 10, 600, {.item = "QT_TIME_WINDOW", .write_level = 2});
}

}  // namespace
