// Sheet MASTER: the configuration-mode handshake with the executive. The lock
// latch asks (after FULL_CNFG's on-delay) for the I/O lock; once the outputs
// are locked every configuration list samples under IO_LOCK_OR_PWR; leaving
// raises a save request and, after the off-delay, drops the lock request so
// that the housekeeping task restarts the control. The sheet also supervises
// the handshake, averages the idle time and carries the identification values.
#include <string>
#include <utility>

#include "application/common/settings.h"
#include "application/sequencing/operator_password.h"
#include "application/sequencing/sim_environment.h"
#include "blocks/action_n.h"
#include "blocks/compare.h"
#include "blocks/convert.h"
#include "blocks/hmi.h"
#include "blocks/int_to_an.h"
#include "blocks/inverted_gate.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/running_avg.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

std::int32_t simulation_load_word = 1;

namespace {

std::string& password_initial() {
  static std::string text = "rk7305";
  return text;
}

constexpr const char* C_PWD = "_MASTER._SYS_INFO.C_PWD";
constexpr const char* CALPERM = "CALMODE.CALPERM.B_NAME";

// A handshake failure that has stood for its delay (10 s): the delay `delay`
// of `failed`, then the pulse `pulse` that ends the attempt.
void failure_pulse(SheetDecl& s, PassSeq& q, const char* delay, const char* pulse, const char* failed) {
  auto& dly = s.add<Delay>(delay, q, {failed});
  s.tunable(dly.DLY_TIME, 10.0, 0.0, 60.0);
  auto& os = s.add<OneShot>(pulse, q, {std::string(delay) + ".DELAY"});
  s.tunable(os.DLY_TIME, 0.32, 0.0, 1.0);
  s.tunable(os.RST, false);
}

TC_SHEET(MASTER, "sequencing") {
  // _R160_TASK_1, first: the configuration enable.
  PassSeq q{RateGroup::R160, 1, 10};
  s.add<Delay>("DLY_OFFDSP", q, {C_PWD, 0.0, 2.0});
  s.add<BName>("IO_LOCK", q, {"DLY_OFFDSP.DELAY"});
  s.add<OneShot>("PWR_UP_RST_ONE_SHOT", q, {1, 2.0, 0});
  // The compare input is the simulation word, not the load figure: a measured
  // load of 0 does not make a simulation.
  auto& morlax = s.add<ICompare>("MORLAX", q);
  s.external(morlax.IN_1, &simulation_load_word);
  s.preset(morlax.IN_2, 0);
  auto& enbl = s.add<And<2>>("ENBL_CNFG", q, {"MORLAX.EQ"});
  s.tunable(enbl.IN[1], false);
  s.add<Or<3>>("IO_LOCK_PWR_UP", q, {"IO_LOCK.B_NAME", "PWR_UP_RST_ONE_SHOT.ONE_SHOT", "ENBL_CNFG.AND"});
  s.add<BName>("IO_LOCK_OR_PWR", q, {"IO_LOCK_PWR_UP.OR"});

  // Unit delays of the lock latch and the lock request, read by the
  // supervision before this pass computes them.
  auto& lock_z = s.block<ZDelay<VarType::Bool>>("LOCK_IO_Z", RateGroup::R160);
  s.wire(lock_z.IN, "LOCK_IO.LATCH");
  auto& full_z = s.block<ZDelay<VarType::Bool>>("FULL_CNFG_Z", RateGroup::R160);
  s.wire(full_z.IN, "FULL_CNFG.DELAY");

  // _R160_TASK_45: commands, supervision and the lock latch.
  q = {RateGroup::R160, 45, 100};
  auto& cmds = s.add<HmiVal<6, 1>>("COMMANDS", q);
  for (PinB& in : cmds.IN) s.tunable(in, false);
  s.add<AndInv<0b011, 3>>("RELEASE_FAILED", q, {"LOCK_IO_Z.ZMINUS1_B", "FULL_CNFG_Z.ZMINUS1_B", C_PWD});
  failure_pulse(s, q, "RELEASE_FAILED_DELAY", "RST_FAIL_SET_OS", "RELEASE_FAILED.AND");
  auto& locl = s.add<OneShot>("IO_LOCL_OS", q, {"IO_LOCK.B_NAME"});
  s.tunable(locl.DLY_TIME, 0.5, 0.1, 5.0);
  s.add<BName>("ENTER_CONFIG", q, {"COMMANDS.OUT_2"});
  auto& lock_cmd = s.add<Or<2>>("LOCK_CMD", q);
  s.tunable(lock_cmd.IN[0], false);
  s.wire(lock_cmd.IN[1], "ENTER_CONFIG.B_NAME");
  s.add<Or<2>>("LOCK_CMD_OR", q, {"IO_LOCL_OS.ONE_SHOT", "LOCK_CMD.OR"});
  s.add<And<2>>("LOCK_PERM", q, {"LOCK_CMD_OR.OR", CALPERM});
  s.add<Or<2>>("LOCK_OR", q, {"RST_FAIL_SET_OS.ONE_SHOT", "LOCK_PERM.AND"});
  s.add<BName>("EXIT_CONFIG", q, {"COMMANDS.OUT_3"});
  s.add<And<2>>("EXIT_CONFIG_AND", q, {"EXIT_CONFIG.B_NAME", CALPERM});
  s.add<Not>("NOT_IO_LOCK", q, {C_PWD});
  s.add<And<3>>("LOCK_FAILED", q, {"LOCK_IO_Z.ZMINUS1_B", "FULL_CNFG_Z.ZMINUS1_B", "NOT_IO_LOCK.NOT"});
  failure_pulse(s, q, "NO_LOCK_DLY", "SET_FAIL_RST_OS", "LOCK_FAILED.AND");
  s.add<Or<2>>("EXIT_CONFIG_OR", q, {"EXIT_CONFIG_AND.AND", "SET_FAIL_RST_OS.ONE_SHOT"});
  s.add<Latch>("LOCK_IO", q, {"LOCK_OR.OR", "EXIT_CONFIG_OR.OR"});
  s.add<Not>("CNFG_EXIT", q, {"LOCK_IO.LATCH"});
  s.add<OneShot>("OS_ON_EXIT", q, {"CNFG_EXIT.NOT", 1.0, 0});

  // _R160_TASK_88: the save push-button (qualifier 1: on while pressed).
  q = {RateGroup::R160, 88, 100};
  auto& save_pb = s.add<BActionN<2, 1>>("IH_SAVE_PB", q, {1, 0.0, "COMMANDS.OUT_1"});
  s.tunable(save_pb.IN[1], false);
  s.tunable(save_pb.RST[0], false);

  // _R160_TASK_118: the time-out chain (the hours of SYS_ID in seconds, its
  // conversion runs in the gap before DLY_IN_SEC), the save request, the
  // delayed lock request and the identification values.
  q = {RateGroup::R160, 118, 600};
  settings::boolean(s, q, "DISABL_SS", false);
  q.position = 610;
  s.add<AToInt>("DLY_IN_SEC", q, {"SYS_ID.CONVRT.MULTIPLY"});
  s.add<ISw>("SS_OVRD", q, {"DISABL_SS.B_NAME", 31536000, "DLY_IN_SEC.OUT_1"});
  q.position = 620;
  auto& savetunes = s.add<Or<3>>("SAVETUNES", q);
  s.tunable(savetunes.IN[0], false);
  s.wire(savetunes.IN[1], "IH_SAVE_PB.B_ACTION");
  s.wire(savetunes.IN[2], "OS_ON_EXIT.ONE_SHOT");
  s.add<BName>("EE_UPDATE", q, {"SAVETUNES.OR"});
  auto& full = s.add<Delay>("FULL_CNFG", q, {"LOCK_IO.LATCH"});
  s.tunable(full.DLY_TIME, 2.0, 1.0, 20.0);
  s.tunable(full.NEG_DTIME, 7.0, 1.0, 20.0);
  auto& zkp_pn = s.add<SName>("ZKP_PN", q);
  s.preset_text(zkp_pn.IN, "7300-2210");
  auto& zkp_rev = s.add<SName>("ZKP_REV", q);
  s.text_tunable(zkp_rev.IN, "3.10-3");
  s.add<BName>("IOLOCK_CMD", q, {"FULL_CNFG.DELAY"});
  settings::boolean(s, q, "LOGOUT_TO_OPERATOR", true);
  // The display's operator password: read and written at level 7 only, its
  // initial value (a loader setting) shown nowhere.
  auto& pwd = s.add<SName>("OPERATOR_PASSWORD", q);
  s.tune(pwd.IN,
         {.saved = true, .read_level = 7, .write_level = 7, .text = operator_password_initial(), .secret = true});
  s.service(pwd.S_NAME, {.read_level = 7, .secret = true});
  s.add<AName>("PART_NUMBER", q, {73002208.0});
  auto& qt_pn = s.add<SName>("QT_PN", q);
  s.preset_text(qt_pn.IN, "7300-2247");
  s.add<AName>("REV", q, {1.0});

  // _R40_TASK_15, after the node relay: the save-busy pulse and the 10 s
  // average of the idle time.
  q = {RateGroup::R40, 15, 500};
  auto& busy = s.add<OneShot>("EE_BUSY_OS", q, {"_MASTER._SYS_INFO.EE_BUSY"});
  s.tunable(busy.DLY_TIME, 2.0, 1.0, 10.0);
  s.add<BName>("EE_BUSY", q, {"EE_BUSY_OS.ONE_SHOT"});
  s.add<IToAnN<1>>("I_TO_AN", q, {"_MASTER._SYS_INFO.IDLE_TIME"});
  auto& avg = s.add<RunningAvg<250>>("IDLE_10S_AVG", q, {"I_TO_AN.OUT_1"});
  s.tunable(avg.LOG_RATE, 1, 1, 100000);
  s.add<AName>("IDLE_TIME_AVG", q, {"IDLE_10S_AVG.RUNNING_AVG"});
}

}  // namespace

const std::string& operator_password_initial() { return password_initial(); }
void set_operator_password_initial(std::string text) { password_initial() = std::move(text); }
