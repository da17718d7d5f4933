// Sheet CNFG_LATCH: the configuration-error list (list 5 of the service
// readers). Every configuration check ends in one error pin; the list latches
// each with its time, keeps it until a reset finds the error gone, and its
// anything-latched output trips the unit and withholds the start permissive.
//
// The list resets on every pass while its reset input is 1: the sampling pulse
// of configuration mode (so the list holds only the errors the configuration
// being edited still has), the operator reset or the service tool's reset.
// The override, honoured only in the simulation environment, keeps new
// entries out and lets a reset clear entries whose error still exists.
//
// Placement: the reset and override inputs in _R160_TASK_25; the list in
// _R160_TASK_54, after every check of that task function.
#include <string>
#include <vector>

#include "application/config/cnfg_latch_entries.h"
#include "blocks/action_n.h"
#include "blocks/latch_list.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

// Reset and override inputs, first-out reset; no acknowledge, no event log.
using ConfigErrorList = LatchList<cfg::kConfigErrorEntries, LATCH_OVERRIDE | LATCH_FIRST_RST>;

constexpr int kListNumber = 5;
constexpr const char* kClock = "VANTAT92_IO.RTC.TOD";

TC_SHEET(CNFG_LATCH, "config_latch") {
  // _R160_TASK_25: the list's reset (configuration-mode sampling, operator
  // reset, service tool) and its override (service tool, simulation only).
  PassSeq q{RateGroup::R160, 25, 3010};
  auto& rst = s.add<Or<3>>("CFG_SAMPL_OK_OR", q, {"CALMODE.CFG_SAMPL_OK.B_NAME", "RESET.RESET.B_NAME"});
  s.tunable(rst.IN[2], false);
  auto& ovrd = s.add<And<2>>("OVRD_PERM", q);
  s.tunable(ovrd.IN[0], false);
  s.wire(ovrd.IN[1], "MASTER.MORLAX.EQ");

  // _R160_TASK_25: the hardware-model check, a set/reset latch. The host runs
  // the one product model this application is built for, so nothing sets it;
  // it stays in the list so that its entry and text are served.
  PassSeq hw{RateGroup::R160, 25, 9530};
  s.add<BActionN<1, 1>>("XT_HW_CHECK", hw, {2, 0, 0, 0});

  // _R160_TASK_54, after the checks: the list.
  q = {RateGroup::R160, 54, 8000};
  auto& list = s.block<ConfigErrorList>("ANY", q);
  std::vector<std::string> texts;
  texts.reserve(cfg::kConfigErrorEntries);
  for (int k = 0; k < cfg::kConfigErrorEntries; ++k) {
    const cfg::ConfigErrorEntry& e = cfg::kConfigErrors[k];
    texts.emplace_back(e.text);
    if (e.condition)
      s.wire(list.IN[k], e.condition);
    else
      s.wire(list.IN[k], 0);
    s.wire(list.TS[k], kClock);
  }
  list.name(kListNumber, "CNFG_LATCH.ANY", std::move(texts));
  s.wire(list.RST, "CFG_SAMPL_OK_OR.OR");
  s.wire(list.OVRD, "OVRD_PERM.AND");
  s.tunable(list.FA_RST, false);
  s.wire(list.CLOCK, kClock);
}

}  // namespace
