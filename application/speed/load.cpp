// Load chart: on a generator, the load situation of the unit as one of five
// steps (off line, synchronising, minimum load, droop against a closed utility
// tie, isochronous or load sharing with the tie open), with the transition
// conditions. Conditions that only make sense on a generator set are
// evaluated only while the unit is configured as one and otherwise keep their
// last values, so a unit that drives no generator leaves the synchronising
// step only on a shutdown.
#include <string>
#include <vector>

#include "blocks/action_n.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

constexpr const char* ANY_SD = "SHUTDOWNS.ANY_SD.B_NAME";
constexpr const char* GEN_SET = "CNFG_CHECK.GEN_SET.B_NAME";
constexpr const char* GEN_BRKR = "IFACE_IN_LOAD.GEN_BRKR.B_NAME";
constexpr const char* TIE = "IFACE_IN_SPEED.UTIL_TIE.B_NAME";
constexpr const char* TIE_OPEN = "BRKR_LOGIC.TIE_OPEN.NOT";
constexpr const char* LS_CTRL = "LOAD_SHARE.LS_CTRL.AND";
constexpr const char* N_LS_CTRL = "LOAD_SHARE.N_LS_CTRL.NOT";
constexpr const char* MECHANICAL = "SYNC.MECHANICAL.NOT";
constexpr const char* SYNC_CTRL = "SYNC_SEL.SYNC_CTRL.AND";
constexpr const char* MIN_LOAD = "SPD_REF.USE_MINLD.B_NAME";
constexpr const char* NO_MIN_LOAD = "SPDC_REF.N_MINLOAD.NOT";
constexpr const char* NOT_OK = "NOT_OK.NOT";
constexpr const char* MOVED = "SPDC.MV_REF.OR";
constexpr const char* MIN_LOAD_REACHED = "SPDC.Z_MN_LD.ZMINUS1_B";

// Condition block `name` (action block with qualifier 1): any set term and no
// reset term. A reset term "0" is a fixed input: a saved constant false.
template <int NA, int NR>
void condition(SheetDecl& s, const std::string& name, BlockGroup& gate, const std::vector<std::string>& set,
               const std::vector<std::string>& reset) {
  auto& c = s.add<BActionN<NA, NR>>(name, gate, {1, 0});
  for (int k = 0; k < NA; ++k) s.wire(c.IN[static_cast<std::size_t>(k)], set[static_cast<std::size_t>(k)]);
  for (int k = 0; k < NR; ++k) {
    const std::string& r = reset[static_cast<std::size_t>(k)];
    if (r == "0")
      s.constant(c.RST[static_cast<std::size_t>(k)], 0);
    else
      s.wire(c.RST[static_cast<std::size_t>(k)], r);
  }
}

// A condition that never holds: its activation is the constant false.
void never(SheetDecl& s, const std::string& name, BlockGroup& gate) {
  s.add<BActionN<1, 0>>(name, gate, {1, 0, 0});
}

template <int N>
void chart_step(SheetDecl& s, const char* name, PassSeq& q, const std::vector<std::string>& conditions,
                const std::vector<std::string>& enters, bool initial = false) {
  auto& step = s.add<SfcStep<N>>(name, q);
  for (int k = 0; k < N; ++k) {
    const std::string& c = conditions[static_cast<std::size_t>(k)];
    if (c.empty())
      s.wire(step.IN[static_cast<std::size_t>(k)], 0);
    else
      s.wire(step.IN[static_cast<std::size_t>(k)], c);
  }
  s.step(step, initial, enters);
}

void declare_LOAD(AppDecl& app) {
  SheetDecl& s = app.sheet("LOAD");

  // _R160_TASK_115, at its end: the leaving conditions of the synchronising
  // step, around the minimum-load flags they read.
  PassSeq q{RateGroup::R160, 115, 850};
  s.add<BName>("A00AC1", q, {ANY_SD});
  auto& g1 = s.add<EnabledGroup>("GEN_SET:A00AC2", q, {GEN_SET});
  condition<1, 1>(s, "A00AC2", g1.members, {"SYNC.DISABLED.NOT"}, {GEN_BRKR});
  q = {RateGroup::R160, 115, 920};
  auto& g2 = s.add<EnabledGroup>("GEN_SET:A00AC3", q, {GEN_SET});
  condition<1, 2>(s, "A00AC3", g2.members, {GEN_BRKR}, {LS_CTRL, NO_MIN_LOAD});
  condition<1, 2>(s, "A00AC4", g2.members, {GEN_BRKR}, {LS_CTRL, MIN_LOAD});
  condition<1, 2>(s, "A00AC5", g2.members, {GEN_BRKR}, {TIE, N_LS_CTRL});

  // _R160_TASK_116: the other conditions, then the steps.
  q = {RateGroup::R160, 116, 100};
  s.add<Not>("NOT_OK", q, {"SPDC.A08_STEP.SFC_STEP"});
  s.add<Not>("NOT_COMPLE", q, {"SPDC.A08_STEP.SFC_STEP"});
  s.add<Or<1>>("OR_SEQ", q, {"SPDC.A08_STEP.SFC_STEP"});
  auto& g = s.add<EnabledGroup>("GEN_SET:CONDITIONS", q, {GEN_SET});
  BlockGroup& gm = g.members;
  never(s, "A00AC6", gm);
  auto& c1 = s.add<BActionN<1, 2>>("A00_C1", q, {1, 0, SYNC_CTRL});
  s.wire(c1.RST[0], ANY_SD);
  s.wire(c1.RST[1], MECHANICAL);
  condition<1, 4>(s, "A00_C2", gm, {GEN_BRKR}, {ANY_SD, TIE, NOT_OK, MECHANICAL});
  condition<1, 5>(s, "A00_C3", gm, {GEN_BRKR}, {ANY_SD, NOT_OK, MECHANICAL, TIE_OPEN, NO_MIN_LOAD});
  condition<1, 2>(s, "A00_C4", gm, {SYNC_CTRL}, {MECHANICAL, NOT_OK});
  condition<1, 5>(s, "A00_C5", gm, {GEN_BRKR}, {ANY_SD, NOT_OK, MECHANICAL, TIE_OPEN, MIN_LOAD});
  for (const char* c : {"A01_C1", "A02_C1", "A03_C1"}) s.add<BName>(c, q, {ANY_SD});
  for (const char* c : {"A01_C2", "A02_C2", "A03_C2"})
    condition<1, 1>(s, c, gm, {"BRKR_LOGIC.GEN_OPEN.NOT"}, {"0"});
  condition<2, 2>(s, "A01_C3", gm, {MIN_LOAD_REACHED, MOVED}, {TIE, N_LS_CTRL});
  condition<2, 1>(s, "A01_C4", gm, {MIN_LOAD_REACHED, MOVED}, {"0"});
  never(s, "A01_C5", gm);
  condition<1, 3>(s, "A02_C3", gm, {"IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"}, {"0", TIE, "A03_STEP.SFC_STEP"});
  // With the tie closed only the step; with it open also frequency control off.
  condition<2, 1>(s, "A03_C3", gm, {TIE, "FREQ.N_FREQ_CTR.NOT"}, {"A02_STEP.SFC_STEP"});
  never(s, "A03_C5", gm);

  auto b = [](const char* x) { return std::string(x) + ".B_ACTION"; };
  chart_step<5>(s, "A00_STEP", q, {b("A00_C1"), b("A00_C2"), b("A00_C3"), b("A00_C4"), b("A00_C5")},
                {"A00ASTEP", "A03_STEP", "A01_STEP", "A03_STEP", "A02_STEP"}, true);
  chart_step<6>(s, "A00ASTEP", q,
                {"A00AC1.B_NAME", b("A00AC2"), b("A00AC3"), b("A00AC4"), b("A00AC5"), b("A00AC6")},
                {"A00_STEP", "A00_STEP", "A01_STEP", "A02_STEP", "A03_STEP", "A02_STEP"});
  chart_step<5>(s, "A01_STEP", q, {"A01_C1.B_NAME", b("A01_C2"), b("A01_C3"), b("A01_C4"), b("A01_C5")},
                {"A00_STEP", "A00_STEP", "A03_STEP", "A02_STEP", "A02_STEP"});
  chart_step<3>(s, "A02_STEP", q, {"A02_C1.B_NAME", b("A02_C2"), b("A02_C3")}, {"A00_STEP", "A00_STEP", "A03_STEP"});
  // Transition 4 of the isochronous step has no condition: it never fires.
  chart_step<5>(s, "A03_STEP", q, {"A03_C1.B_NAME", b("A03_C2"), b("A03_C3"), "", b("A03_C5")},
                {"A00_STEP", "A00_STEP", "A02_STEP", "A02_STEP", "A00_STEP"});
}

}  // namespace

TC_REGISTER_SHEET(LOAD, "speed", declare_LOAD);
