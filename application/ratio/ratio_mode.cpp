// RATIO_MODE: from the active ratio mode of the previous pass, which
// controllers are in control, their 0.32 s entry and exit pulses, the map
// errors of the active alternative mode and the failed inputs of the
// controllers in control (both force mode 0).
#include <stdexcept>
#include <string>

#include "application/ratio/ratio_modes.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* kModeIndex = "RATIO_LIM.MODE_MUX_OFFSET.I_ADD";  // the previous pass's mode + 1

const ratio_modes::Column& column(const char* name) {
  for (const ratio_modes::Column& c : ratio_modes::kColumns)
    if (std::string(c.name) == name) return c;
  throw std::logic_error(name);
}

void flag(SheetDecl& s, PassSeq& q, const char* name) {
  const ratio_modes::Column& c = column(name);
  auto& f = s.add<BMuxN1<9>>(name, q, {kModeIndex});
  for (int m = 0; m < 9; ++m) s.wire(f.IN[m], c.in_mode[m] ? 1 : 0);
  s.add<Not>(std::string(name) + "_NOT", q, {std::string(name) + ".B_MUX_N_1"});
}

// A 0.32 s pulse on the rising edge of `input`, published as `published`.
void pulse(AppDecl& app, PassSeq& q, const std::string& name, const std::string& input, const char* published) {
  app.sheet("RATIO_MODE").add<OneShot>(name, q, {input, 0.32, 0});
  app.sheet("IFACE_OUT_RATIO").add<BName>(published, q, {"RATIO_MODE." + name + ".ONE_SHOT"});
}

TC_SHEET(RATIO_MODE, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_RATIO");

  // _R10_TASK_8, after the mode index: extraction first, the others each
  // before the request that reads it.
  PassSeq q{RateGroup::R10, 8, 500};
  flag(s, q, "EXT_CTRL_MODE");
  out.add<BName>("NO_EXT_CTRL", q, {"RATIO_MODE.EXT_CTRL_MODE_NOT.NOT"});
  q.position = 530;
  flag(s, q, "S_CTRL_MODE");
  q.position = 550;
  flag(s, q, "INL_CTRL_MODE");
  q.position = 570;
  flag(s, q, "EXH_CTRL_MODE");

  // _R10_TASK_13, first: map errors of the active mode and failed inputs of
  // the pressure controllers in control.
  q = {RateGroup::R10, 13, 2};
  for (int n = 1; n <= 5; ++n) {
    const std::string k = std::to_string(n);
    s.add<ICompare>("MODE_" + k + "_ACT", q, {"IFACE_OUT_RATIO.MODE_Z.I_NAME", n});
  }
  for (int n = 1; n <= 5; ++n) {
    const std::string k = std::to_string(n);
    s.add<And<2>>("MODE_" + k + "_MAP_ERROR", q,
                  {"CNFG_CHECK_MAP.MODE" + k + "_ERROR_AND.AND", "MODE_" + k + "_ACT.EQ"});
  }
  s.add<Or<5>>("ALT_MODE_MAP_ERROR", q,
               {"MODE_1_MAP_ERROR.AND", "MODE_2_MAP_ERROR.AND", "MODE_3_MAP_ERROR.AND", "MODE_4_MAP_ERROR.AND",
                "MODE_5_MAP_ERROR.AND"});
  s.add<And<2>>("INL_PV_FLT", q, {"IFACE_IN_INL.INL_PV_FLT.B_NAME", "INL_CTRL_MODE.B_MUX_N_1"});
  s.add<And<2>>("EXH_PV_FLT", q, {"IFACE_IN_EXH.EXH_PV_FLT.B_NAME", "EXH_CTRL_MODE.B_MUX_N_1"});

  // _R10_TASK_14, after the limiter: the published flags and the entry and
  // exit pulses (the extraction entry pulse runs in _R10_TASK_28, the exhaust
  // exit pulse in _R10_TASK_32).
  q = {RateGroup::R10, 14, 3000};
  for (const char* name : {"EXH_CTRL_MODE", "S_CTRL_MODE", "EXT_CTRL_MODE", "INL_CTRL_MODE"})
    out.add<BName>(name, q, {std::string("RATIO_MODE.") + name + ".B_MUX_N_1"});
  pulse(app, q, "S_CTRL_MODE_ON_OS", "S_CTRL_MODE.B_MUX_N_1", "S_CRLT_EN");
  pulse(app, q, "S_CTRL_MODE_OFF_OS", "S_CTRL_MODE_NOT.NOT", "S_CRLT_DIS");
  pulse(app, q, "EXT_CTRL_MODE_OFF_OS", "EXT_CTRL_MODE_NOT.NOT", "EXT_CTRL_DIS");
  pulse(app, q, "INL_CTRL_MODE_ON_OS", "INL_CTRL_MODE.B_MUX_N_1", "INL_CTRL_EN");
  pulse(app, q, "INL_CTRL_MODE_OFF_OS", "INL_CTRL_MODE_NOT.NOT", "INL_CTRL_DIS");
  pulse(app, q, "EXH_CTRL_MODE_ON_OS", "EXH_CTRL_MODE.B_MUX_N_1", "EXH_CTRL_EN");

  // _R10_TASK_28, after the extraction feedback: the extraction entry pulse,
  // which the enable sheet reads next.
  q = {RateGroup::R10, 28, 150};
  pulse(app, q, "EXT_CTRL_MODE_ON_OS", "EXT_CTRL_MODE.B_MUX_N_1", "EXT_CTRL_EN");

  // _R10_TASK_32, after the auxiliary controller's activation.
  q = {RateGroup::R10, 32, 1800};
  pulse(app, q, "EXH_CTRL_MODE_OFF_OS", "EXH_CTRL_MODE_NOT.NOT", "EXH_CTRL_DIS");
}

}  // namespace
