// IN_CNTL_PID: whether each ratio-coupled PID (speed, extraction/admission,
// inlet, exhaust) is the one in control, so that its integrator follows while
// another demand or a limit positions the valves. On ratio control a PID is in
// control while the active mode uses it and either no map limit is held or it
// has the priority (or, when speed has priority but S is held at its maximum,
// the partner governs); off ratio control while it wins the speed-side low-
// signal select and the HP valve limiter does not govern the HP demand (the
// extraction PID never). Each flag follows its condition through an on/off
// delay of 0.5 s.
#include <string>

#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* ON = "IFACE_OUT_RATIO.ON_RATIO.B_NAME";
constexpr const char* NML = "RATIO_LIM.NOT_MAP_LIMITD.NOT";

// The in-control delay with its on- and off-delay tunables, and the flag.
void delayed_flag(SheetDecl& s, PassSeq& q, const char* delay, const std::string& input, const char* flag) {
  auto& d = s.add<Delay>(delay, q, {input});
  s.tunable(d.DLY_TIME, 0.5, 0, 3);
  s.tunable(d.NEG_DTIME, 0.5, 0, 3);
  s.add<BName>(flag, q, {std::string(delay) + ".DELAY"});
}

// A pressure or extraction controller: not limited, in control by priority
// (or as the partner of speed held at its maximum S).
void by_ratio(SheetDecl& s, PassSeq& q, const std::string& p, const char* used, const char* prio) {
  s.add<And<3>>(p + "_NOT_LIM", q, {NML, used, ON});
  s.add<BSw>(p + "_PRIO_B_SW", q, {"S_MAX.AND", 1, prio});
  s.add<And<3>>(p + "_PRIO", q, {used, p + "_PRIO_B_SW.B_SW", ON});
  s.add<Or<2>>(p + "_NOT_LIM_OR", q, {p + "_NOT_LIM.AND", p + "_PRIO.AND"});
}

TC_SHEET(IN_CNTL_PID, "ratio") {
  // _R10_TASK_22, after the HP select's valve-limiter flag: the common terms,
  // then the exhaust, extraction and inlet PIDs.
  PassSeq q{RateGroup::R10, 22, 60};
  s.add<Not>("NOT_VLVLMTR", q, {"HP_DRIVER.HP_LSS.SEL_2"});
  s.add<And<4>>("S_MAX", q,
                {"RATIO_MODE.S_CTRL_MODE.B_MUX_N_1", "IFACE_OUT_RATIO.SPD_PRIO.B_NAME", ON,
                 "IFACE_OUT_RATIO.MAX_S_LMT.B_NAME"});

  by_ratio(s, q, "EXH", "RATIO_MODE.EXH_CTRL_MODE.B_MUX_N_1", "RATIO_LIM_PRIORITY.EXH_PRIO.B_MUX_N_1");
  s.add<And<2>>("EXH_NOTLMTR", q, {"HP_DRIVER.S_LSS.SEL_4", "NOT_VLVLMTR.NOT"});
  s.add<BSw>("EXH_CTL", q, {ON, "EXH_NOT_LIM_OR.OR", "EXH_NOTLMTR.AND"});
  delayed_flag(s, q, "EXH_DLY", "EXH_CTL.B_SW", "EXH_PID_CTRL");

  by_ratio(s, q, "EXT", "RATIO_MODE.EXT_CTRL_MODE.B_MUX_N_1", "IFACE_OUT_RATIO.EXT_PRIO.B_NAME");
  delayed_flag(s, q, "DLY_EXT_CNTRL", "EXT_NOT_LIM_OR.OR", "EXT_PID_CTRL");

  by_ratio(s, q, "INL", "RATIO_MODE.INL_CTRL_MODE.B_MUX_N_1", "RATIO_LIM_PRIORITY.INL_PRIO.B_MUX_N_1");
  s.add<And<2>>("INL_NOTLMTR", q, {"HP_DRIVER.S_LSS.SEL_3", "NOT_VLVLMTR.NOT"});
  s.add<BSw>("INL_CTL", q, {ON, "INL_NOT_LIM_OR.OR", "INL_NOTLMTR.AND"});
  delayed_flag(s, q, "INL_DLY", "INL_CTL.B_SW", "INL_PID_CTRL");

  // _R10_TASK_24, after the HP select's demand flag and before the relay
  // states: the speed PID.
  q = {RateGroup::R10, 24, 60};
  s.add<And<2>>("SPD_NOTLMTR", q, {"HP_DRIVER.HP_LSS.SEL_1", "NOT_VLVLMTR.NOT"});
  s.add<And<3>>("SPD_NOT_LIM", q, {NML, "IFACE_OUT_RATIO.S_CTRL_MODE.B_NAME", ON});
  s.add<Not>("NOT", q, {"IFACE_OUT_RATIO.MAX_S_LMT.B_NAME"});
  s.add<And<4>>("SPD_PRIO", q,
                {"IFACE_OUT_RATIO.S_CTRL_MODE.B_NAME", "IFACE_OUT_RATIO.SPD_PRIO.B_NAME", ON, "NOT.NOT"});
  s.add<Or<2>>("SPD_NOT_LIM_OR", q, {"SPD_NOT_LIM.AND", "SPD_PRIO.AND"});
  s.add<BSw>("SPD_CTL", q, {ON, "SPD_NOT_LIM_OR.OR", "SPD_NOTLMTR.AND"});
  delayed_flag(s, q, "DLY_LSS1", "SPD_CTL.B_SW", "SPD_PID_CTRL");
}

}  // namespace
