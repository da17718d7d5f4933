// Start, stop and accept of a tuning run from the service tool: the command
// blocks of the interface sheets, the tuner enables and move limits of the
// exhaust, inlet and extraction controllers, and the auxiliary controller's
// tuner texts.
#include "application/tuning/sheet_build.h"
#include "application/tuning/tuning_sheets.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/autotune_sup.h"
#include "blocks/compare.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/texts.h"
#include "blocks/timers.h"

using namespace task_order;
using tuning_build::Place;
using tuning_build::tunable;

namespace {

constexpr RateGroup R40 = RateGroup::R40;

// Only the sequence of `at` is used, not its sheet, so commands of several interface sheets can
// run one after the other. The inputs are named instead of wired, for the service tool to write.
// Where ANLYZ is read here, OUT_1 starts a run, OUT_2 stops it and OUT_3 accepts the result.
template <int N, int HOLD> void command(AppDecl& app, Place& at, const char* sheet, const char* name) {
  SheetDecl& s = app.sheet(sheet);
  auto& cmd = s.block<HmiVal<N, HOLD>>(name, R40);
  for (auto& in : cmd.IN) s.named(in);
  s.run(cmd, at.q.task_fn, at.q.next());
}

// Move limit: the interface's percentage x 0.01 x the sampled value.
void move_limit(Place& p, const char* name, const std::string& percent, const std::string& sample) {
  // The limit comes out in the units of the sample: 5 percent of a sampled 200 gives 5 x 0.01 x
  // 200 = 10.
  auto& m = p.add<Multiply<3>>(name);
  p.s.wire(m.IN[0], percent);
  p.s.preset(m.IN[1], 0.01);
  p.s.wire(m.IN[2], sample);
  p.run(m);
}

// The delay is a preset, not a tunable, and the block is already placed in the sequence when it is
// returned.
Delay& on_delay(Place& p, const char* name, double seconds, const std::string& trigger) {
  auto& d = p.add<Delay>(name);
  p.s.wire(d.TRIGGER, trigger);
  p.s.preset(d.DLY_TIME, seconds);
  return p.run(d);
}

// The sample of the PID's process value and droop term.
void sample(Place& p, const char* name, const std::string& trigger) {
  // The order fixes the outputs: OUT_1 is the process value and OUT_2 the droop term, and the move
  // limits rely on it. Both sources are looked up on the sheet of p, which must have PROC_MULT and
  // DROOP_MULT.
  auto& smp = p.add<SampleHold<2>>(name);
  p.s.wire(smp.TRIGGER, trigger);
  p.s.wire(smp.IN[0], "PROC_MULT.MULTIPLY");
  p.s.wire(smp.IN[1], "DROOP_MULT.MULTIPLY");
  p.run(smp);
}

// The stored, time-limited tuner enable with its tunable qualifier and time.
template <int NA, int NR>
BActionN<NA, NR>& enable(Place& p, const char* name, double d_time, double d_max, bool rst_3) {
  // The block is returned before it is run: the caller wires its inputs and the other resets, then
  // calls run. RST[2] is taken by the tunable, so callers skip that index, and NR must be at least
  // 3.
  auto& ena = p.add<BActionN<NA, NR>>(name);
  tunable(p.s, ena.ACT_Q, 8, 1, 8);
  tunable(p.s, ena.D_TIME, d_time, 10, d_max);
  tunable(p.s, ena.RST[2], rst_3 ? 1 : 0);
  return ena;
}

// Places nine blocks from `position` on, so the start positions of the exhaust and inlet
// controllers must leave room for nine each.
void process_controller(AppDecl& app, const char* sheet, const std::string& iface, int position) {
  Place p{app.sheet(sheet), R40, {R40_TUNING_ENABLES, position}};
  SheetDecl& s = p.s;
  // An accept command counts only while the supervision reports completion; given earlier, it does
  // nothing.
  p.gate<And<2>>("ACPT_OPTI", {iface + ".ANLYZ.OUT_3", std::string(sheet) + ".OPTI_STATUS.OPTI_CMPLT.EQ"});
  auto& learn = p.add<And<2>>("LEARN");
  // This tunable starts at 0 and blocks the start command until it is set to 1. The enable's third
  // reset starts at 1 as well, so both have to be changed before a run can start.
  tunable(s, learn.IN[0], 0);
  s.wire(learn.IN[1], iface + ".ANLYZ.OUT_1");
  p.run(learn);
  p.gate<Not>("NOT_INCTRL", {iface + ".FEEDBACK1.B_NAME"});
  auto& ena = enable<1, 5>(p, "ENA_OPTI", 300, 600, true);
  s.wire(ena.IN[0], "LEARN.AND");
  s.wire(ena.RST[0], iface + ".ANLYZ.OUT_2");
  // Drops the enable as soon as the controller's FEEDBACK1 goes away, that is, when it is no
  // longer in control.
  s.wire(ena.RST[1], "NOT_INCTRL.NOT");
  s.wire(ena.RST[3], "OPTI_FLT.AND");
  s.wire(ena.RST[4], "ONE_SHOT.ONE_SHOT");
  p.run(ena);
  // Runs after the enable, so the sample and the limits formed from it belong to the pass in which
  // tuning starts.
  sample(p, "PRC_SAMP", "ENA_OPTI.B_ACTION");
  move_limit(p, "DRP_MV_LMT", iface + ".OPID_DRP_MV.A_NAME", "PRC_SAMP.OUT_2");
  on_delay(p, "ENA_OPTI_DELAY", 0, "ENA_OPTI.B_ACTION");
  on_delay(p, "OPTI_OFF", 0.1, "ACPT_OPTI.AND");
  move_limit(p, "PRC_MV_LMT", iface + ".OPID_PRC_MV.A_NAME", "PRC_SAMP.OUT_1");
}

}  // namespace

// The first five commands run in the R40_TUNING function. The sequence is then pointed at
// R40_TUNING_ENABLES for the two speed commands, so their order against the others depends on the
// task functions and not on this list. The ratio sheet has two commands only, start and stop, with
// no accept.
void declare_TUNING_COMMANDS(AppDecl& app) {
  Place at{app.sheet("IFACE_IN_RATIO"), R40, {R40_TUNING, R40_TUNING_COMMANDS}};
  command<3, 1>(app, at, "IFACE_IN_EXH", "ANLYZ");
  command<3, 1>(app, at, "IFACE_IN_INL", "ANLYZ");
  command<3, 1>(app, at, "IFACE_IN_EXT", "ANLYZ");
  command<3, 1>(app, at, "IFACE_IN_AUX", "ANLYZ");
  command<2, 1>(app, at, "IFACE_IN_RATIO", "ANLYZ");
  at.q = {R40_TUNING_ENABLES, R40_SPEED_COMMANDS};
  command<4, 2>(app, at, "IFACE_IN_SPEED", "ANLYZ_RQST");
  command<3, 2>(app, at, "IFACE_IN_SPEED", "USE_OPID_OUTS");
}

void declare_EXH_INL_TUNING(AppDecl& app) {
  process_controller(app, "EXH_CTRL", "IFACE_IN_EXH", R40_EXH_ENABLE);
  process_controller(app, "INL_CTRL", "IFACE_IN_INL", R40_INL_ENABLE);
}

void declare_EXT_TUNING(AppDecl& app) {
  Place p{app.sheet("EXT_CTRL"), R40, {R40_TUNING, R40_EXT_ENABLE}};
  SheetDecl& s = p.s;
  sample(p, "EXT_SAMP", "ENA_OPTI_TEST.B_NAME");
  move_limit(p, "DRP_MV_LMT", "IFACE_IN_EXT.OPID_DRP_MV.A_NAME", "EXT_SAMP.OUT_2");
  auto& ena = enable<2, 7>(p, "ENA_OPTI", 400, 900, false);
  s.wire(ena.IN[0], "LEARN.AND");
  // The combined tuning starts this enable with a pulse, so from then on it runs under its own
  // time limit and resets.
  s.wire(ena.IN[1], "OPTI_RATIO.TUNE_BOTH_OS.ONE_SHOT");
  s.wire(ena.RST[0], "IFACE_IN_EXT.ANLYZ.OUT_2");
  s.wire(ena.RST[1], "NOT_INCTRL.NOT");
  s.wire(ena.RST[3], "RST_OS.ONE_SHOT");
  s.wire(ena.RST[4], "OPTI_RATIO.ORATIO_FLT.NOT");
  // A stop of the combined tuning ends the extraction run too, even one started by LEARN.
  s.wire(ena.RST[5], "IFACE_IN_RATIO.ANLYZ.OUT_2");
  s.wire(ena.RST[6], "OPTI_RATIO.TUNE_S_ONLY_Z.ZMINUS1_B");
  p.run(ena);
  on_delay(p, "ENA_OPTI_DELAY", 0.1, "ENA_OPTI_TEST.B_NAME");
  move_limit(p, "EXT_MV_LMT", "IFACE_IN_EXT.OPID_PRC_MV.A_NAME", "EXT_SAMP.OUT_1");
  // Passes the end of a run on only while the combined tuning is off; RST_OPTIRATIO below has no
  // such condition and also follows the stop command.
  p.gate<And<2>>("RST_ENA", {"OPTI_OFF.DELAY", "OPTI_RATIO.ENBL_BOTH_NOT.NOT"});
  p.gate<Or<2>>("RST_OPTIRATIO", {"OPTI_OFF.DELAY", "IFACE_IN_EXT.ANLYZ.OUT_2"});
}

void declare_IFACE_OUT_AUX_TUNING(AppDecl& app) {
  Place p{app.sheet("IFACE_OUT_AUX"), R40, {R40_TUNING_ENABLES, R40_AUX_TEXTS}};
  SheetDecl& s = p.s;
  auto& flt = p.add<ICompare>("FLT_FLAG");
  s.wire(flt.IN_1, "AUX_CTRL.AUX_PID.OPTI_FAULT");
  p.run(flt);
  // A text's place in the list ties it to the tuner's code, so entries must not be reordered, and
  // the template argument has to match their number. The default text stands for a code without an
  // entry.
  auto& alms = p.add<IToStr<6>>("OPID_ALMS");
  alms.text = {"Rate group not fast enough", "Exceeded overshoot on test step",
               "Process didn't reach ref on test step", "Act Movement was limited", "High relative deadtime",
               "High process movement in Droop"};
  alms.dflt = "No Alarms";
  s.wire(alms.IN, "AUX_CTRL.AUX_PID.OPTI_ALARM");
  p.run(alms);
  auto& flts = p.add<IToStr<20>>("OPID_FLTS");
  flts.text = {"RESET_PID toggled",      "PRC_MV limit low",     "Hi Response time variant",
               "PRC_MV vs Act wrong",    "PRC_MV > MV_LMT",      "Test Timeout",
               "DRP_MV > MV_LMT",        "RATE_CTRL was True",   "FEEDBACK1 was False",
               "PROC_MV_LMT was changed", "ACT_MV_LMT was changed", "RESP_TO was changed",
               "PID Type was changed",   "FAST_SLOW changed",    "PROC_TYPE changed",
               "SDR crossed 1 in either direction", "SP changed", "TYPE_VAR_1 changed",
               "SYSCON failed",          "DRP_MV_LMT changed"};
  flts.dflt = "None";
  s.wire(flts.IN, "AUX_CTRL.AUX_PID.OPTI_FAULT");
  p.run(flts);
  auto& stat = p.add<IToStr<10>>("OPID_STATUS");
  stat.text = {"Ready",
               "Settling",
               "Step Up Analysis",
               "Step Down Analysis",
               "Step Up to Threshold",
               "Step Down to Threshold",
               "Calculating Gains",
               "Fault - Analysis Aborted",
               "Step Test with OPID Gains",
               "Complete - Using New OPID Gains"};
  stat.dflt = "OFF";
  s.wire(stat.IN, "AUX_CTRL.AUX_PID.OPTI_STATUS");
  p.run(stat);
  auto& dyn = p.add<ICompare>("OPTIDYN_ON");
  s.wire(dyn.IN_1, "AUX_CTRL.AUX_PID.OPTI_STATUS");
  // The status code to compare with is itself a saved tunable, 8 at first and limited to 7 to 12.
  tunable(s, dyn.IN_2, 8, 7, 12);
  p.run(dyn);
}
