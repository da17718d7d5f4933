// Load chart: on a generator, the load situation of the unit as one of five
// steps (off line, synchronising, minimum load, droop against a closed utility
// tie, isochronous or load sharing with the tie open), with the transition
// conditions. Conditions that only make sense on a generator set are
// evaluated only while the unit is configured as one and otherwise keep their
// last values, so a unit that drives no generator leaves the synchronising
// step only on a shutdown.
#include <string>
#include <vector>

#include "application/common/chart.h"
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

TC_SHEET(LOAD, "speed") {
  // _R160_TASK_115, at its end: the leaving conditions of the synchronising
  // step, around the minimum-load flags they read.
  PassSeq q{RateGroup::R160, 115, 850};
  s.add<BName>("A00AC1", q, {ANY_SD});
  auto& g1 = s.add<EnabledGroup>("GEN_SET:A00AC2", q, {GEN_SET});
  chart::condition(s, "A00AC2", g1.members, {"SYNC.DISABLED.NOT"}, {GEN_BRKR});
  q = {RateGroup::R160, 115, 920};
  auto& g2 = s.add<EnabledGroup>("GEN_SET:A00AC3", q, {GEN_SET});
  chart::condition(s, "A00AC3", g2.members, {GEN_BRKR}, {LS_CTRL, NO_MIN_LOAD});
  chart::condition(s, "A00AC4", g2.members, {GEN_BRKR}, {LS_CTRL, MIN_LOAD});
  chart::condition(s, "A00AC5", g2.members, {GEN_BRKR}, {TIE, N_LS_CTRL});

  // _R160_TASK_116: the other conditions, then the steps.
  q = {RateGroup::R160, 116, 100};
  s.add<Not>("NOT_OK", q, {"SPDC.A08_STEP.SFC_STEP"});
  s.add<Not>("NOT_COMPLE", q, {"SPDC.A08_STEP.SFC_STEP"});
  s.add<Or<1>>("OR_SEQ", q, {"SPDC.A08_STEP.SFC_STEP"});
  auto& g = s.add<EnabledGroup>("GEN_SET:CONDITIONS", q, {GEN_SET});
  BlockGroup& gm = g.members;
  chart::never(s, "A00AC6", gm);
  chart::condition(s, "A00_C1", q, {SYNC_CTRL}, {ANY_SD, MECHANICAL});
  chart::condition(s, "A00_C2", gm, {GEN_BRKR}, {ANY_SD, TIE, NOT_OK, MECHANICAL});
  chart::condition(s, "A00_C3", gm, {GEN_BRKR}, {ANY_SD, NOT_OK, MECHANICAL, TIE_OPEN, NO_MIN_LOAD});
  chart::condition(s, "A00_C4", gm, {SYNC_CTRL}, {MECHANICAL, NOT_OK});
  chart::condition(s, "A00_C5", gm, {GEN_BRKR}, {ANY_SD, NOT_OK, MECHANICAL, TIE_OPEN, MIN_LOAD});
  for (const char* c : {"A01_C1", "A02_C1", "A03_C1"}) s.add<BName>(c, q, {ANY_SD});
  for (const char* c : {"A01_C2", "A02_C2", "A03_C2"}) chart::condition(s, c, gm, {"BRKR_LOGIC.GEN_OPEN.NOT"}, {0});
  chart::condition(s, "A01_C3", gm, {MIN_LOAD_REACHED, MOVED}, {TIE, N_LS_CTRL});
  chart::condition(s, "A01_C4", gm, {MIN_LOAD_REACHED, MOVED}, {0});
  chart::never(s, "A01_C5", gm);
  chart::condition(s, "A02_C3", gm, {"IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"}, {0, TIE, "A03_STEP.SFC_STEP"});
  // With the tie closed only the step; with it open also frequency control off.
  chart::condition(s, "A03_C3", gm, {TIE, "FREQ.N_FREQ_CTR.NOT"}, {"A02_STEP.SFC_STEP"});
  chart::never(s, "A03_C5", gm);

  const auto b = chart::action;
  chart::step(s, "A00_STEP", q, {b("A00_C1"), b("A00_C2"), b("A00_C3"), b("A00_C4"), b("A00_C5")},
              {"A00ASTEP", "A03_STEP", "A01_STEP", "A03_STEP", "A02_STEP"}, true);
  chart::step(s, "A00ASTEP", q, {"A00AC1.B_NAME", b("A00AC2"), b("A00AC3"), b("A00AC4"), b("A00AC5"), b("A00AC6")},
              {"A00_STEP", "A00_STEP", "A01_STEP", "A02_STEP", "A03_STEP", "A02_STEP"});
  chart::step(s, "A01_STEP", q, {"A01_C1.B_NAME", b("A01_C2"), b("A01_C3"), b("A01_C4"), b("A01_C5")},
              {"A00_STEP", "A00_STEP", "A03_STEP", "A02_STEP", "A02_STEP"});
  chart::step(s, "A02_STEP", q, {"A02_C1.B_NAME", b("A02_C2"), b("A02_C3")}, {"A00_STEP", "A00_STEP", "A03_STEP"});
  // Transition 4 of the isochronous step has no condition: it never fires.
  chart::step(s, "A03_STEP", q, {"A03_C1.B_NAME", b("A03_C2"), b("A03_C3"), 0, b("A03_C5")},
              {"A00_STEP", "A00_STEP", "A02_STEP", "A02_STEP", "A00_STEP"});
}

}  // namespace
