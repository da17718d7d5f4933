// HPLM: the HP valve limiter's chart, one step per mode of the limiter: off
// (forced to 0), manual stroke (raise commands act), automatic open stroke
// (raised to the maximum) and normal shutdown (tracking rate, lower and go-to
// only). A start pulse opens the limiter automatically, or leaves it to the
// operator in semi-automatic start; reaching the maximum, a command or a
// go-to hands it to manual; a shutdown turns it off.
#include <string>
#include <vector>

#include "blocks/action_n.h"
#include "blocks/charts.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* ANY_SD = "IFACE_IN_VLV.ANY_SD.B_NAME";
constexpr const char* NSD = "IFACE_IN_VLV.SD_SEQ_NORM_SD.B_NAME";
constexpr const char* STRT_SEQ_RST = "IFACE_IN_VLV.STRT_SEQ_RST.B_NAME";
constexpr int kPlain = 1;  // action qualifier: true while activated and not reset

std::string vlv(const char* pin) { return std::string("IFACE_IN_VLV.") + pin + ".B_NAME"; }

// Condition block `name`: any set term and no reset term; a reset term "0" is
// a saved constant false (a service setting that blocks the condition).
template <int NA, int NR>
void condition(SheetDecl& s, const std::string& name, PassSeq& q, const std::vector<std::string>& set,
               const std::vector<std::string>& reset) {
  auto& c = s.add<BActionN<NA, NR>>(name, q, {kPlain, 0});
  for (std::size_t k = 0; k < static_cast<std::size_t>(NA); ++k) s.wire(c.IN[k], set[k]);
  for (std::size_t k = 0; k < static_cast<std::size_t>(NR); ++k) {
    if (reset[k] == "0")
      s.constant(c.RST[k], 0);
    else
      s.wire(c.RST[k], reset[k]);
  }
}

template <int N>
void chart_step(SheetDecl& s, const char* name, PassSeq& q, const std::vector<std::string>& conditions,
                const std::vector<std::string>& enters, bool initial = false) {
  auto& step = s.add<SfcStep<N>>(name, q);
  for (std::size_t k = 0; k < static_cast<std::size_t>(N); ++k) s.wire(step.IN[k], conditions[k]);
  s.step(step, initial, enters);
}

void declare_HPLM(AppDecl& app) {
  SheetDecl& s = app.sheet("HPLM");

  // _R160_TASK_105, after the limiter's 160 ms part: the conditions, then
  // the steps.
  PassSeq q{RateGroup::R160, 105, 500};
  condition<1, 1>(s, "A00_C2", q, {"START.PULSE.ONE_SHOT"}, {"START.SEMI_AUTO.AND"});
  condition<1, 2>(s, "A00_C3", q, {"START.PULSE.ONE_SHOT"}, {"START.MAN_START.B_NAME", "START.AUTO_START.AND"});
  s.add<Delay>("DLY", q, {"A00_STEP.SFC_STEP", 0, 2.0});
  condition<1, 1>(s, "A01_C4", q, {STRT_SEQ_RST}, {"DLY.DELAY"});
  condition<1, 8>(s, "A01_C5", q, {"START.V1_STRT.ONE_SHOT"},
                  {vlv("STRT_SEQ_CMPL"), vlv("STRT_SEQ_OVSPD"), vlv("STRT_SEQ_OVSPD_RST"), vlv("STRT_SEQ_RUN_BK"),
                   "START.SEMI_AUTO.AND", "START.MAN_START.B_NAME", "A02_STEP.SFC_STEP", "SPD_REF.CP_DEV.A_COMPARE"});
  s.add<Or<2>>("R_L", q, {"HP_LIMTER.CLS_LMTR.OR", "HP_LIMTER.OPN_LMTR.OR"});
  condition<2, 1>(s, "A02_C4", q, {"R_L.OR", "HP_LIMTER.H_SER_OK.ONE_SHOT"}, {"A01_STEP.SFC_STEP"});
  s.wire(s.block<ZMinus1B>("ZATMAX", RateGroup::R160).IN, "HP_LIMTER.AT_MAX.OR");
  condition<1, 1>(s, "A02_C5", q, {"ZATMAX.ZMINUS1_B"}, {"0"});
  condition<2, 0>(s, "A03_C3", q, {STRT_SEQ_RST, vlv("SD_SEQ_SD")}, {});
  s.add<Not>("NOT_NSD", q, {NSD});
  s.add<Delay>("DLY_OFF", q, {"NOT_NSD.NOT", 2.0, 0});
  condition<4, 2>(s, "A03_C4", q,
                  {"SPDC.A02ASTEP.SFC_STEP", vlv("STRT_SEQ_TO_IDL1"), vlv("STRT_SEQ_AT_IDL1"), "DLY_OFF.DELAY"},
                  {NSD, STRT_SEQ_RST});

  auto b = [](const char* x) { return std::string(x) + ".B_ACTION"; };
  chart_step<2>(s, "A00_STEP", q, {b("A00_C2"), b("A00_C3")}, {"A02_STEP", "A01_STEP"}, true);
  chart_step<4>(s, "A01_STEP", q, {ANY_SD, NSD, b("A01_C4"), b("A01_C5")},
                {"A00_STEP", "A03_STEP", "A00_STEP", "A02_STEP"});
  chart_step<4>(s, "A02_STEP", q, {ANY_SD, NSD, b("A02_C4"), b("A02_C5")},
                {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP"});
  chart_step<3>(s, "A03_STEP", q, {ANY_SD, b("A03_C3"), b("A03_C4")}, {"A00_STEP", "A00_STEP", "A01_STEP"});
}

}  // namespace

TC_REGISTER_SHEET(HPLM, "ratio", declare_HPLM);
