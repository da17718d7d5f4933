// Sheet IFACE_MODE: the application's side of its session with the front-panel
// display. The display, a service-protocol client on the controller itself
// (peer 127.0.0.1), proves it is alive by writing QT_OI_LOCAL.IN_1 (a 2 s
// momentary window); the sheet proves that the application runs by toggling
// ZKP_HEARTBEAT. It supervises the display's boot (alarm LED blink while the
// display is missing, display fault once the boot wait is over), derives the
// operating modes, mirrors the service protocol's sessions and identifiers, and
// finds the local display's session, its level and change right.
//
// Placement: _R160_TASK_100 (heartbeat, boot, display fault, modes) and
// _R160_TASK_101 (languages, service toggle), keys 100 ...; the end of
// _R80_TASK_1 (identifiers, sessions, local level, simulation permissive),
// keys 1100 ..., after the simulator's momentary commands and before its
// enables; _R80_TASK_28 (local status, write right, service user, operate
// mode), keys 100 ....
#include <string>

#include "application/common/settings.h"
#include "blocks/compare.h"
#include "blocks/device_link.h"
#include "blocks/hmi.h"
#include "blocks/inverted_gate.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/service_sessions.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr double kLoopback = 0x7F000001;  // 127.0.0.1, first octet in the high byte

void declare_heartbeat(SheetDecl& s) {
  PassSeq q{RateGroup::R160, 100, 100};
  auto& a_pt = settings::real(s, q, "A_PT", 10, 1, 20, {.item = "A_PT_IN", .read_level = 2, .write_level = 2});
  s.service(a_pt.A_NAME, {.item = "A_PT_OUT", .read_level = 2});
  auto& loop = s.block<ZMinus1B>("LOOP1", RateGroup::R160);
  s.wire(loop.IN, "HEART_CYCLE.A_COMPARE");
  s.add<TFlipflop>("BEAT", q, {"LOOP1.ZMINUS1_B", 0, 0});
  s.add<Or<2>>("GUI_BOOT", q, {"VANTAT92_IO.GUI_REBOOT.ONE_SHOT", "VANTAT92_IO.PWRUP_OS.ONE_SHOT"});
  auto& beat_in = s.add<HmiVal<1, 2>>("QT_OI_LOCAL", q);
  s.tunable(beat_in.IN[0], false);
  s.add<BName>("QT_HEARTBEAT", q, {"QT_OI_LOCAL.OUT_1"});
  auto& user_stop = s.add<OneShot>("USER_STOP", q, {"GUI_BOOT.OR"});
  s.tunable(user_stop.DLY_TIME, 330, 20, 600);
  s.wire(user_stop.RST, "QT_HEARTBEAT.B_NAME");
  s.add<Not>("NOT", q, {"QT_OI_LOCAL.OUT_1"});
  auto& trouble = s.add<Delay>("QT_TROUBLE", q, {"NOT.NOT"});
  s.tunable(trouble.DLY_TIME, 30, 3, 60);
  s.add<And<3>>("BLINK_ALMLED", q, {"USER_STOP.ONE_SHOT", "F_KEY.BLINK_OFF.ONE_SHOT", "QT_TROUBLE.DELAY"});
  s.add<Not>("BOOT_CMPLT", q, {"USER_STOP.ONE_SHOT"});
  settings::integer(s, q, "BOOT_PAGE", 9, 1, 10, {.item = "QT_BOOT_PAGE", .write_level = 1});
  settings::boolean(s, q, "B_PT", false, {.item = "B_PT_SERV", .read_level = 11, .write_level = 11});
  s.add<BName>("CONFIGURE", q, {"MASTER.IO_LOCK.B_NAME"});
  s.add<Not>("NO_CNFG", q, {"CONFIGURE.B_NAME"});
  s.add<And<2>>("CAL_ONLY", q, {"CALMODE.CALMODE.B_NAME", "NO_CNFG.NOT"});
  s.add<BName>("CALIBRATION", q, {"CAL_ONLY.AND"});
  s.add<And<2>>("ENA_ALM", q, {"BOOT_CMPLT.NOT", "QT_TROUBLE.DELAY"});
  s.add<BName>("DISPLAY_FLT", q, {"ENA_ALM.AND"});
  settings::boolean(s, q, "ENTER_SERVICE", false, {.item = "ENTER_SERV", .write_level = 2});
  s.add<BName>("FALSE", q, {0});
  s.add<BName>("ZKP_HEARTBEAT", q, {"BEAT.T_FLIPFLOP"});
  // The cycle timer runs while the delayed compare is 0; the pass after the
  // compare is reached resets it, and that rising edge toggles BEAT.
  s.add<CondTime>("TIMER", q, {1, "LOOP1.ZMINUS1_B"});
  auto& cycle = s.add<ACompare>("HEART_CYCLE", q, {"TIMER.OUT_1"});
  s.tunable(cycle.IN_2, 2.0, 0.5, 30);
}

void declare_modes(SheetDecl& s) {
  PassSeq q{RateGroup::R160, 101, 100};
  auto& i_enum = settings::integer(
      s, q, "I_ENUM", 1, 1, 2,
      {.item = "I_ENUM_SERV", .enumeration = "I_ENUM_SERV_Enum", .read_level = 11, .write_level = 11});
  s.enumeration(i_enum.IN, {"I_ENUM_SERV_Enum", {{1, "Authorized"}, {2, "dummy"}}, "No Service Mode"});
  const char* languages[10] = {"English", "Chinese", "Japanese", "Portuguese", "Spanish",
                               "Russian", "Spare",   "Spare",    "Spare",      "Spare"};
  for (const char* name : {"LANGUAGE_SEL", "LANGUAGE_SEL_REMOTE"}) {
    auto& lang = s.add<SMuxN1<10>>(name, q);
    const std::string item = std::string(name) == "LANGUAGE_SEL" ? "QT_LANG_SEL" : "QT_LANG_SEL_REMOTE";
    s.tunable(lang.SEL, 1, 1, 10, {.item = item, .write_level = 2});
    for (int k = 0; k < 10; ++k) s.preset_text(lang.IN[k], languages[k]);
  }
  s.add<Not>("NO_DISP_FLT", q, {"DISPLAY_FLT.B_NAME"});
  auto& reset = s.add<Or<3>>("OR", q, {"CALIBRATION.B_NAME", "CONFIGURE.B_NAME"});
  s.tunable(reset.IN[2], false);
  auto& toggle = s.add<TFlipflop>("T_FLIPFLOP", q, {"ENTER_SERVICE.B_NAME"});
  s.tunable(toggle.IN_2, false);
  s.wire(toggle.RST, "OR.OR");
  s.add<BName>("SERVICE", q, {"T_FLIPFLOP.T_FLIPFLOP"});
  s.add<Nor<3>>("NO_OTHER", q, {"SERVICE.B_NAME", "CALIBRATION.B_NAME", "CONFIGURE.B_NAME"});
  s.add<BName>("TRUE", q, {1});
  s.add<AName>("ZERO", q, {0});
}

void declare_sessions(SheetDecl& s) {
  PassSeq q{RateGroup::R80, 1, 1100};
  auto& tw = s.add<ServiceSessionMirror>("TARNWICK", q);
  for (PinC* id : {&tw.APP_ID, &tw.PRODUCT_ID, &tw.PROTOCOL_ID, &tw.SYSTEM_ID}) s.named(*id);
  // The system date is a constant of the interface definition; the pin itself
  // is never computed.
  s.service(tw.SYSTEM_DATE, {.constant = "2016/7/28"});
  s.tunable(tw.LOCK_WRITE, false);
  for (int n = 1; n <= kServiceSessions; ++n) {
    const std::string k = std::to_string(n);
    s.add<PeerAsInt>("TW_SOCKET_" + k, q, {"TARNWICK.IP_ADDR_" + k});
    s.add<ICompare>("LOCATE_DISPLY_" + k, q, {"TW_SOCKET_" + k + ".I_NAME", kLoopback});
  }
  // The highest-numbered session from 127.0.0.1 is the local display.
  auto& level = s.add<IMuxHss<8>>("LOCAL_LEVEL", q, {0});
  for (int n = 0; n < 8; ++n) {
    const std::string k = std::to_string(n + 1);
    s.wire(level.SEL[n], "LOCATE_DISPLY_" + k + ".EQ");
    s.wire(level.IN[n], "TARNWICK.IP_LEV_" + k);
  }
  auto& lvl = s.add<ICompare>("LOCAL_LVL", q, {"LOCAL_LEVEL.I_MUX_HSS"});
  s.tunable(lvl.IN_2, 3, 1, 15);
  s.add<Or<3>>("LVL_CHK_OK", q, {"LOCAL_LVL.GT", "LOCAL_LVL.EQ", "MASTER.MORLAX.EQ"});
  s.add<BName>("SIM_PERM", q, {"LVL_CHK_OK.OR"});

  q = {RateGroup::R80, 28, 2000};
  auto& status = s.add<IMuxHss<8>>("LOCAL_STATUS", q, {0});
  for (int n = 0; n < 8; ++n) {
    const std::string k = std::to_string(n + 1);
    s.wire(status.SEL[n], "LOCATE_DISPLY_" + k + ".EQ");
    s.wire(status.IN[n], "TARNWICK.IP_STS_" + k);
  }
  s.add<IName>("LOCAL_DISP_SOCKET", q, {"LOCAL_STATUS.INT_SEL"});
  s.add<ICompare>("LOCAL_WRITE", q, {"LOCAL_STATUS.I_MUX_HSS", 3});
  s.add<BName>("LOCAL_DISP_WRITE", q, {"LOCAL_WRITE.EQ"});
  s.add<ICompare>("LOCAL_SERV_USER", q, {"LOCAL_LEVEL.I_MUX_HSS", 11});
  s.add<Or<2>>("SU_OR_GREATER", q, {"LOCAL_SERV_USER.EQ", "LOCAL_SERV_USER.GT"});
  s.add<BName>("SERV_USER", q, {"SU_OR_GREATER.OR"});
  // Operate: none of the other modes, once the power-up reset pulse is over.
  s.add<AndInv<1u, 2>>("OP_ONLY", q, {"RESET.PWR_UP_RST.ONE_SHOT", "NO_OTHER.NOR"});
  s.add<BName>("OPERATE", q, {"OP_ONLY.AND"});
}

TC_SHEET(IFACE_MODE, "display") {
  declare_heartbeat(s);
  declare_modes(s);
  declare_sessions(s);
}

}  // namespace
