// Analog event sheet (40 ms): the five two-level alarm blocks watching the
// exhaust pressure, the inlet pressure and three freely selected process
// values, and the process-value selection of those three, PV1 ... PV3: each
// watches the analog-input function its operator setting names (1 ... 30),
// taking that function's value, range top and fault from the analog-input
// multiplexer, or its own substitutes for function 1.
#include <string>
#include <utility>
#include <vector>

#include "application/analog_in/ai_alarm_levels.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

// Texts of the functions the PV selections offer, 1 ... 30.
const std::vector<std::pair<std::int32_t, std::string>>& pv_function_texts() {
  static const std::vector<std::pair<std::int32_t, std::string>> texts = {
      {1, "--- Not Used ---"},
      {2, "Remote Speed Setpoint"},
      {3, "Synchronizing Input"},
      {4, "Sync / Load Share"},
      {5, "KW / Unit Load Input"},
      {6, "Cascade Input"},
      {7, "Remote Cascade Setpoint"},
      {8, "Auxiliary Input"},
      {9, "Remote Auxiliary Setpoint"},
      {10, "Auxiliary 2 Input"},
      {11, "Remote Auxiliary 2 Setpoint"},
      {12, "Inlet Pressure Input"},
      {13, "I/H-A Pressure"},
      {14, "I/H-B Pressure"},
      {15, "Speed Feed-Forward"},
      {16, "Remote Droop"},
      {17, "Remote KW Setpoint"},
      {18, "Exhaust Steam Pressure"},
      {19, "Temp for Hot/Cold Start Curve"},
      {20, "HP Valve FDBK Position"},
      {21, "HP2 Valve FDBK Position"},
      {22, "Isolated PID PV"},
      {23, "Remote SP for Isolated PV"},
      {24, "Signal Monitoring #1"},
      {25, "Signal Monitoring #2"},
      {26, "Signal Monitoring #3"},
      {27, "Spare 27"},
      {28, "Spare 28"},
      {29, "Spare 29"},
      {30, "Spare 30"},
  };
  return texts;
}

// Selector n: the function setting, then the fault, range-top and value
// multiplexers over it (input 1 the selector's own substitute, inputs 2 ...
// 30 the function slots; the synchronizing fault through its named copy).
void pv_selector(SheetDecl& s, PassSeq& q, int n) {
  const std::string pv = "PV" + std::to_string(n);
  auto& sel = s.add<IName>(pv + "_SEL", q);
  s.tunable(sel.IN, 1, 1, 30,
            {.item = "QT_PV" + std::to_string(n), .write_level = 2});
  s.enumeration(sel.IN, EnumDecl{"QT_PV" + std::to_string(n) + "_Enum", pv_function_texts(), "Not Configured"});
  const std::string selector = pv + "_SEL.I_NAME";
  auto& flt = s.add<BMuxN1<30>>(pv + "_FLT", q, {selector});
  s.tunable(flt.IN[0], false);
  auto& max = s.add<AMuxN1<30>>(pv + "_MAX", q, {selector});
  s.tunable(max.IN[0], 50, 0, 100);
  auto& val = s.add<AMuxN1<30>>(pv + "_VAL", q, {selector});
  s.tunable(val.IN[0], 50, 0, 100);
  for (int f = 2; f <= 30; ++f) {
    const std::string k = std::to_string(f);
    s.wire(flt.IN[f - 1], f == 3 ? std::string("AI_MUX.SYNC_FLT.B_NAME") : "AI_MUX.AI_FLTS.OUT_" + k);
    s.wire(max.IN[f - 1], "AI_MUX.AI_MAX.OUT_" + k);
    s.wire(val.IN[f - 1], "AI_MUX.AI_MUX.OUT_" + k);
  }
}

AlarmWiring mux_wiring(int function, const std::string& msg_1, const std::string& msg_2) {
  const std::string k = std::to_string(function);
  return {.value = "AI_MUX.AI_MUX.OUT_" + k,
          .fault = "AI_MUX.AI_FLTS.OUT_" + k,
          .maximum = "AI_MUX.AI_MAX.OUT_" + k,
          .msg_1 = msg_1,
          .msg_2 = msg_2};
}

AlarmWiring pv_wiring(int n) {
  const std::string pv = "AI_EVENT.PV" + std::to_string(n);
  return {.value = pv + "_VAL.A_MUX_N_1",
          .fault = pv + "_FLT.B_MUX_N_1",
          .maximum = pv + "_MAX.A_MUX_N_1",
          .msg_1 = "PV" + std::to_string(n) + " Event1 Message",
          .msg_2 = "PV" + std::to_string(n) + " Event2 Message"};
}

void declare_AI_EVENT(AppDecl& app) {
  using enum AlarmPiece;
  SheetDecl& s = app.sheet("AI_EVENT");
  // _R40_TASK_1: the three selections, early in the pass, before the alarm
  // blocks that read them.
  PassSeq sq{RateGroup::R40, 1, 100};
  for (int n = 1; n <= 3; ++n) pv_selector(s, sq, n);

  // The alarm blocks: exhaust pressure (function slot 18) and inlet pressure
  // (slot 12) in _R40_TASK_4, PV1 and PV2 in _R40_TASK_5, up to their alarm
  // outputs, which the alarm latches read right after them; their trip
  // outputs and texts in _R40_TASK_20, after the other 40 ms blocks of the
  // sheet.
  const std::pair<const char*, AlarmWiring> early[] = {
      {"EXH_PRESS", mux_wiring(18, "Exhaust Steam PR ALM1", "Exhaust Steam PR ALM2")},
      {"INLET_PRESS", mux_wiring(12, "Inlet Steam PR ALM1", "Inlet Steam PR ALM2")},
      {"PV1", pv_wiring(1)},
      {"PV2", pv_wiring(2)},
  };
  PassSeq q4{RateGroup::R40, 4, 100}, q5{RateGroup::R40, 5, 100};
  for (const auto& [name, w] : early) {
    PassSeq& q = w.value.find("AI_MUX") != std::string::npos ? q4 : q5;
    ai_alarm_levels(s.instance(name), q, w, Shared, Texts);
  }
  PassSeq q{RateGroup::R40, 20, 200};
  for (const auto& [name, w] : early) ai_alarm_levels(s.instance(name), q, w, Texts);
  // PV3's whole body runs at the start of _R40_TASK_6.
  PassSeq pv3{RateGroup::R40, 6, 10};
  ai_alarm_levels(s.instance("PV3"), pv3, pv_wiring(3));
}

}  // namespace

TC_REGISTER_SHEET(AI_EVENT, "analog_in", declare_AI_EVENT);
