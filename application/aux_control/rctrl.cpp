// RCTRL: the control-mode transition conditions of the speed-control chart.
// Every 160 ms pass, before the chart evaluates its transitions, each
// condition is (any set input) and not (any reset input), for all ten steps
// whether active or not; the chart takes the first true condition of its
// active step. CTRL_INHIB holds every mode change back until the start
// sequence is complete (unless its saved input is cleared).
#include "application/aux_control/rctrl_table.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "application/common/kept_text.h"
#include "blocks/condition_action.h"
#include "blocks/start_hold.h"
#include "executive/registry.h"

namespace rctrl {

namespace {

constexpr const char* B00 = "SPDC.B00_STEP.SFC_STEP";
constexpr const char* B02 = "SPDC.B02_STEP.SFC_STEP";

// The rows of the two steps of a process controller's mode (`x`: "AUX",
// "INL", "EXH"): Bnn, and Bnn+1 entered from it when the controller's remote
// setpoint is enabled and left when it is no longer. Each step leaves on a
// stop, for remote speed or cascade control, for B00 when the controller is
// deactivated, and for the modes of the two other controllers (`other_1`,
// `other_2`).
void controller_steps(std::vector<Row>& rows, int first_step, const std::string& x, const std::string& other_1,
                      const std::string& other_2) {
  using kept_text::kept;
  const char* remote_enabled = kept("IFACE_OUT_" + x + ".RMT_" + x + "_ENABLED.B_NAME");
  const char* remote_not_enabled = kept(std::string("!") + remote_enabled);
  const char* remote_inhibited = kept("RMT_" + x + "_EN.R" + x + "_IH.LATCH1");
  const char* deactivated = kept(x + "_ACTIVE.DSBL_ENTER.AND");
  const char* on_1 = kept(other_1 + " on");
  const char* barred_1 = kept(other_1 + " barred");
  const char* on_2 = kept(other_2 + " on");
  const char* barred_2 = kept(other_2 + " barred");
  for (int step = first_step; step < first_step + 2; ++step) {
    const bool remote = step > first_step;
    const std::string step_name = (step < 10 ? "B0" : "B") + std::to_string(step);
    const auto name = [&](int k) { return kept(step_name + "_C" + std::to_string(k)); };
    rows.push_back({name(1), {"stop", "inhibit"}, {"RST_1"}});
    rows.push_back({name(2), {"remote speed on"}, {"remote speed barred"}});
    rows.push_back({name(3), {"cascade on"}, {"cascade barred"}});
    if (remote) {
      rows.push_back({name(4), {deactivated}, {B00}});
      rows.push_back({name(5), {remote_not_enabled}, {}});
    } else {
      rows.push_back({name(4), {remote_enabled}, {remote_inhibited}});
      rows.push_back({name(5), {deactivated}, {B00}});
    }
    rows.push_back({name(6), {on_1, "IN_2"}, {barred_1}});
    rows.push_back({name(7), {on_2, "IN_2"}, {barred_2}});
  }
}

}  // namespace

std::vector<std::string> pins_of(const std::string& term) {
  if (term == "inhibit") return {"RCTRL.CTRL_INHIB.NAND"};
  if (term == "stop") return {"IFACE_OUT_START.CSD_SEQ_ENABLED.B_NAME"};
  if (term == "remote speed on") return {"RMT_ENBL.RMT_SPD_KW_SW.B_SW"};
  if (term == "remote speed barred") return {"IFACE_IN_SPEED.NO_REMOTE.B_SW", "RMT_ENBL.RMT_SP_INH.LATCH1"};
  if (term == "cascade on") return {"IFACE_OUT_CASC.ENABLED.B_NAME"};
  if (term == "cascade barred") return {"CASC_ENBL.INHIBITED.LATCH1", "CONF_VAL_1.NO_CASC.NOT"};
  if (term == "auxiliary on") return {"IFACE_OUT_AUX.AUX_EN_CTL.B_NAME"};
  if (term == "auxiliary barred")
    return {"IFACE_OUT_AUX.INHIBITED.B_NAME", "IFACE_OUT_AUX.NOT_USED.B_NAME", "IFACE_OUT_AUX.AUX_IS_LIMITER.B_NAME"};
  if (term == "inlet on") return {"IFACE_OUT_INL.INL_EN_CTL.B_NAME"};
  if (term == "inlet barred")
    return {"IFACE_OUT_INL.INHIBITED.B_NAME", "IFACE_OUT_INL.NOT_USED.B_NAME", "IFACE_OUT_INL.INL_IS_LIMITER.B_NAME"};
  if (term == "exhaust on") return {"IFACE_OUT_EXH.EXH_EN_CTL.B_NAME"};
  if (term == "exhaust barred")
    return {"IFACE_OUT_EXH.INHIBITED.B_NAME", "IFACE_OUT_EXH.NOT_USED.B_NAME", "IFACE_OUT_EXH.EXH_IS_LIMITER.B_NAME"};
  return {term};
}

const std::vector<Row>& rows() {
  // Steps B01 ... B09 leave for B00 first on a start not complete or a
  // controlled stop; entering a mode from B00 is held back by them too
  // (except the exhaust mode).
  static const std::vector<Row> table = [] {
    std::vector<Row> rows = {
        {"B00_C1", {"remote speed on", "IN_2"}, {"RST_1", "inhibit", "remote speed barred", "stop"}},
        {"B00_C2", {"cascade on", "IN_2"}, {"stop", "inhibit", "cascade barred"}},
        {"B00_C3", {"auxiliary on"}, {"auxiliary barred", "inhibit", "stop"}},
        {"B00_C4", {"inlet on"}, {"inlet barred", "inhibit", "stop"}},
        {"B00_C5", {"exhaust on", "IN_2"}, {"exhaust barred"}},

        {"B01_C1", {"stop", "inhibit"}, {"RST_1"}},
        {"B01_C2", {"auxiliary on", "IN_2", "IN_3"}, {"auxiliary barred"}},
        {"B01_C3", {"cascade on", "IN_2"}, {"RST_1", "cascade barred"}},
        {"B01_C4", {"RMT_ENBL.DISABLED.NOT", "RMT_ENBL.RMT_SP_INH.LATCH1"}, {"remote speed on"}},
        {"B01_C5", {"inlet on", "IN_2", "IN_3"}, {"inlet barred"}},
        {"B01_C6", {"exhaust on", "IN_2"}, {"exhaust barred"}},

        {"B02_C1", {"stop", "inhibit"}, {"RST_1"}},
        {"B02_C2", {"remote speed on", "IN_2"}, {"RST_1", "remote speed barred"}},
        {"B02_C3", {"auxiliary on", "IN_2"}, {"auxiliary barred"}},
        {"B02_C4", {"IFACE_OUT_CASC.RMT_CAS_EN.B_NAME", "IN_2"}, {"RST_1", "RST_2", "RMT_CAS_EN.RCASC_IH.LATCH1"}},
        {"B02_C5", {"CASC_ENBL.DISABLED.NOT", "CASC_ENBL.INHIBITED.LATCH1"}, {B00}},
        {"B02_C6", {"inlet on", "IN_2"}, {"inlet barred"}},
        {"B02_C7", {"exhaust on", "IN_2"}, {"exhaust barred"}},

        {"B03_C1", {"stop", "inhibit"}, {"RST_1"}},
        {"B03_C2", {"remote speed on", "IN_2"}, {"RST_1", "remote speed barred"}},
        {"B03_C3", {"auxiliary on", "IN_2"}, {"auxiliary barred"}},
        {"B03_C4", {"CASC_ENBL.DISABLED.NOT", "CASC_ENBL.INHIBITED.LATCH1"}, {B00, B02}},
        {"B03_C5", {"!IFACE_OUT_CASC.RMT_CAS_EN.B_NAME", "IN_2-"}, {B02}},
        {"B03_C6", {"inlet on", "IN_2"}, {"inlet barred"}},
        {"B03_C7", {"exhaust on", "IN_2"}, {"exhaust barred"}},
    };
    controller_steps(rows, 4, "AUX", "inlet", "exhaust");
    controller_steps(rows, 6, "INL", "auxiliary", "exhaust");
    controller_steps(rows, 8, "EXH", "auxiliary", "inlet");
    return rows;
  }();
  return table;
}

namespace {

// One input of a condition block: a pin (perhaps inverted), or a saved
// tunable that is false by default (perhaps taking no part).
struct Input {
  std::string pin;
  bool tunable = false, inverted = false, unused = false;
};

// The inputs of one side in pin order; a tunable must stand at the position
// its name gives (IN_2 second, RST_1 first ...).
std::vector<Input> inputs_of(const Row& row, const std::vector<const char*>& terms, const char* prefix) {
  std::vector<Input> out;
  for (const char* t : terms) {
    std::string term = t;
    if (term.rfind(prefix, 0) == 0) {
      Input in{.pin = {}, .tunable = true, .inverted = false, .unused = term.back() == '-'};
      if (term.back() == '-') term.pop_back();
      if (term != prefix + std::to_string(out.size() + 1))
        throw std::logic_error(std::string("RCTRL.") + row.name + ": " + term + " out of place");
      out.push_back(in);
    } else if (term[0] == '!') {
      out.push_back({.pin = term.substr(1), .tunable = false, .inverted = true, .unused = false});
    } else {
      for (std::string& p : pins_of(term)) out.push_back({.pin = std::move(p), .tunable = false, .inverted = false, .unused = false});
    }
  }
  return out;
}

template <int NA, int NR>
void add_condition(SheetDecl& s, PassSeq& q, const Row& row, const std::vector<Input>& set,
                   const std::vector<Input>& reset) {
  auto& b = s.add<BActionCond<NA, NR>>(row.name, q);
  s.wire(b.ACT_Q, 1);  // non-stored: the condition every pass
  s.wire(b.D_TIME, 0);
  for (std::size_t k = 0; k < set.size(); ++k) {
    if (set[k].tunable)
      s.tunable(b.IN[k], false);
    else
      s.wire(b.IN[k], set[k].pin);
    if (set[k].inverted) b.inverted |= 1u << k;
    if (set[k].unused) b.unused |= 1u << k;
  }
  for (std::size_t k = 0; k < reset.size(); ++k) {
    if (reset[k].tunable)
      s.tunable(b.RST[k], false);
    else
      s.wire(b.RST[k], reset[k].pin);
  }
}

using AddFn = void (*)(SheetDecl&, PassSeq&, const Row&, const std::vector<Input>&, const std::vector<Input>&);
constexpr int kMaxSet = 3, kMaxReset = 5;

template <int NA, int... NR> constexpr std::array<AddFn, sizeof...(NR)> adders(std::integer_sequence<int, NR...>) {
  return {&add_condition<NA, NR>...};
}
template <int... NA> constexpr std::array<std::array<AddFn, kMaxReset + 1>, sizeof...(NA)> adders_table(
    std::integer_sequence<int, NA...>) {
  return {adders<NA + 1>(std::make_integer_sequence<int, kMaxReset + 1>{})...};
}
constexpr auto kAdders = adders_table(std::make_integer_sequence<int, kMaxSet>{});

void declare_RCTRL(AppDecl& app) {
  SheetDecl& s = app.sheet("RCTRL");

  // _R160_TASK_129, before the end of pass where the chart takes its
  // transitions.
  PassSeq q{RateGroup::R160, 129, 8000};
  // Mode changes are held back until the start sequence is complete, unless
  // the saved IN_2 is cleared (then never).
  auto& inhib = s.add<StartHold>("CTRL_INHIB", q, {"SPDC.A08_STEP.SFC_STEP"});
  s.tunable(inhib.IN_2, true);
  for (const Row& row : rows()) {
    const auto set = inputs_of(row, row.set, "IN_");
    const auto reset = inputs_of(row, row.reset, "RST_");
    if (set.empty() || set.size() > kMaxSet || reset.size() > kMaxReset)
      throw std::logic_error(std::string("RCTRL.") + row.name + ": no condition block of that size");
    kAdders[set.size() - 1][reset.size()](s, q, row, set, reset);
  }
}

}  // namespace

}  // namespace rctrl

TC_REGISTER_SHEET(RCTRL, "aux_control", rctrl::declare_RCTRL);
