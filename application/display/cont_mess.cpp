// Sheet CONT_MESS: the control message, which tells the operator what has the
// turbine in hand (shutdown, limiters, start modes, speed, load, cascade or
// ratio-limiter control), with its message number and the copies the display,
// the Modbus map and the message-code conversion read; the flags it is built
// from; the speed-PID-in-control delay; and the transfer-preparation flags with
// the latch that hides the LP-limiter ramp message after a loss of speed
// control on the steam map.
//
// Placement: _R10_TASK_26 (maximum-S text, transfer flags, keys 600-612),
// _R10_TASK_27 (lost-speed pulse, key 90),
// _R160_TASK_12 (HP limiter message), _R160_TASK_74 (prompt flags),
// _R160_TASK_75 (control message, keys 200-799 around the ratio texts of
// CONT_MESS_XT at 400-499), _R160_TASK_76 (transfer preparation, keys 100-199).
#include <array>

#include "application/display/message_chain.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using display::MessageRow;

constexpr const char* ON_RATIO = "IFACE_OUT_RATIO.ON_RATIO.B_NAME";
constexpr const char* OFF_RATIO = "IFACE_OUT_RATIO.OFF_RATIO.B_NAME";
constexpr const char* RATIO_EN = "IFACE_OUT_RATIO.RATIO_EN.B_NAME";
constexpr const char* TRANSFERING = "IFACE_OUT_RATIO.TRANSFERING.B_NAME";
constexpr const char* STEAM_MAP_USED = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";
constexpr const char* SINGLE_VALVE = "IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME";
constexpr const char* STARTED = "IFACE_OUT_START.STARTED.B_NAME";
constexpr const char* ANY_SD = "SHUTDOWNS.ANY_SD.B_NAME";

// The control message, in priority order; a row without text copies its slot.
constexpr std::array<MessageRow, 35> kControlMessage = {{
    {"SHUTDOWNS.ANY_SD.B_NAME", "Shutdown"},
    {"SPDC.Z01_STEP.SFC_STEP", "Controlled Shutdown"},
    {"GOIN_RATLIM.AND", "Transferring to Ratio Limiter Control"},
    {"GOIN_SPD_ONLY.AND", "Transferring to Speed Only Controll"},
    {"PREP_XFER_AND.AND", "LP Limiter Ramping"},
    {"IFACE_OUT_VLV.HP_LSS_HI_LIM_I.B_NAME", nullptr, "MAX_ACT.S_SW"},
    {"HP_AND_LP_LMTR.AND", "HP Valve Limiter and LP Valve Limiter"},
    {"HP_VLV_LIM_MESS.AND", "HP Valve Limiter"},
    {"IFACE_OUT_VLV.ACT_LSS_SEL_5.B_NAME", "Acceleration Limiter"},
    {"IFACE_OUT_VLV.HP_LSS_SEL_3.B_NAME", "Manual Demand"},
    {"IFACE_OUT_AUX.RMT_AUX_IN_CONTROL.B_NAME", "Remote Auxiliary"},
    {"IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", "Auxiliary Control"},
    {"RMT_INL_1VLV.AND", "Remote Inlet"},
    {"INL_CNTL_1VLV.AND", "Inlet in Control"},
    {"RMT_EXH_1VLV.AND", "Remote Exhaust"},
    {"EXH_CNTL_1VLV.AND", "Exhaust in Control"},
    {"CNFG_LATCH.ANY.LATCH_AE", "Configuration Error"},
    {"IFACE_OUT_START.STRT_INH.B_NAME", "Start Perm Not Met"},
    {"SPDC.A00_STEP.SFC_STEP", "Ready to Start"},
    {"PRMT_13.AND", "Manual Start"},
    {"PRMT_14.AND", "Auto Start"},
    {"PRMT_15.AND", "Semi Auto Start"},
    {"PRMT_16.AND", "Idle / Rated Start"},
    {"PRMT_17.AND", "Auto Start Sequence"},
    {"SYNC_SEL.SYNC_CTRL.AND", "Synchronizing"},
    {"LOAD_SHARE.LS_CTRL.AND", "Load Share / Speed"},
    {"IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME", "Frequency / Speed"},
    {"EXT_DMD_ACTIVE.FULL_DECUP_ON_MSG.AND", nullptr, "FULL_DECUP_MSG.S_SW"},
    {"RATIO_LIM_CNTL.AND", nullptr, "CONT_MESS_XT.RATIO_LIM_CONTROL.B_TO_STR"},
    {"SPDC.B03_STEP.SFC_STEP", "Remote Cascade/Speed"},
    {"SPDC.B02_STEP.SFC_STEP", "Cascade / Speed"},
    {"IFACE_OUT_SPEED.RMT_SPD_ACTIVE.B_NAME", "Remote Speed"},
    {"IFACE_OUT_SPEED.RMT_KW_ACTIVE.B_NAME", "Remote / KW"},
    {"PRMT_25.AND", "Speed / On-Line"},
    {"IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", "Speed / Off-Line"},
}};
constexpr const char* kControlDefault = "Ready to Start";

// A string switch between two constant texts.
SSw& text_switch(SheetDecl& s, const char* name, PassSeq& q, const char* ctrl, const char* on_text,
                 const char* off_text, SrcLoc loc = SrcLoc::current()) {
  auto& sw = s.add<SSw>(name, q, {ctrl}, loc);
  s.preset_text(sw.NO, on_text);
  s.preset_text(sw.NC, off_text);
  return sw;
}

TC_SHEET(CONT_MESS, "display") {
  // _R10_TASK_26: maximum-S protection text (keys 600-602); after the ratio
  // transfer's flag (603-609), no transfer in progress and the LP-limiter ramp
  // before a transfer unless the transfer-inhibit latch (160 ms) is set.
  PassSeq q{RateGroup::R10, 26, 600};
  s.add<ACompare>("MAX_S_LIM_ON", q, {99.9, "HP_DRIVER.MAX_HP_RATE_LIM.RATE_LIMIT", 0});
  s.add<And<3>>("MAX_S_PROTECTION", q,
                {"IFACE_OUT_VLV.HP_LSS_HI_LIM_I.B_NAME", "MAX_S_LIM_ON.A_COMPARE", OFF_RATIO});
  text_switch(s, "MAX_ACT", q, "MAX_S_PROTECTION.AND", "Max S Protection", "Max Actuator");
  q = {RateGroup::R10, 26, 610};
  s.add<Not>("NOT_XFER", q, {"RATIO_XFER.TRANSFERING.AND"});
  s.add<Not>("SPD_LOST_ON_MAP", q, {"INH_XFER_MSG.LATCH_R"});
  s.add<And<3>>("PREP_XFER_AND", q,
                {"PREP_XFER.OR", "SPD_LOST_ON_MAP.NOT", "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME"});

  // _R10_TASK_27, after the lost-speed-control delay (keys below 90): a
  // 0.32 s pulse when the speed controller loses control on the steam map.
  q = {RateGroup::R10, 27, 90};
  s.add<OneShot>("SPD_LOST_ON_MAP_OS", q, {"RATIO_ENBL.LOST_SPD_DLY.DELAY", 0.32});

  // _R160_TASK_12: the HP valve limiter in control (the ratio limiter's HP
  // limiter while on ratio, else the HP select's limiter input), outside the
  // ready step.
  q = {RateGroup::R160, 12, 500};
  s.add<BSw>("HP_LMTR_CNTL_SW", q,
             {ON_RATIO, "IFACE_OUT_RATIO.HP_LMTR_CTRL.B_NAME", "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME"});
  s.add<Not>("A00_STEP_NOT", q, {"SPDC.A00_STEP.SFC_STEP"});
  s.add<And<2>>("HP_VLV_LIM_MESS", q, {"HP_LMTR_CNTL_SW.B_SW", "A00_STEP_NOT.NOT"});

  // _R160_TASK_74, after the start modes of START: the conditions of the
  // control message.
  q = {RateGroup::R160, 74, 500};
  s.add<And<2>>("PRMT_25", q, {"IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", "SPD_DYN.SW_DYN.B_SW"});
  s.add<And<4>>("GOIN_RATLIM", q, {RATIO_EN, "PRMT_25.AND", TRANSFERING, STEAM_MAP_USED});
  s.add<Not>("RATIO_EN_NOT", q, {RATIO_EN});
  s.add<And<4>>("GOIN_SPD_ONLY", q, {"RATIO_EN_NOT.NOT", "PRMT_25.AND", TRANSFERING, STEAM_MAP_USED});
  s.add<And<2>>("LP_VLV_LIM_MESS", q, {"IFACE_OUT_RATIO.LP_LMTR_CTRL.B_NAME", ON_RATIO});
  s.add<And<2>>("HP_AND_LP_LMTR", q, {"LP_VLV_LIM_MESS.AND", "HP_VLV_LIM_MESS.AND"});
  s.add<And<2>>("RMT_INL_1VLV", q, {SINGLE_VALVE, "IFACE_OUT_INL.RMT_INL_IN_CONTROL.B_NAME"});
  s.add<And<2>>("INL_CNTL_1VLV", q, {SINGLE_VALVE, "IFACE_OUT_VLV.ACT_LSS_SEL_3.B_NAME"});
  s.add<And<2>>("RMT_EXH_1VLV", q, {SINGLE_VALVE, "IFACE_OUT_EXH.RMT_EXH_IN_CONTROL.B_NAME"});
  s.add<And<2>>("EXH_CNTL_1VLV", q, {SINGLE_VALVE, "IFACE_OUT_VLV.ACT_LSS_SEL_4.B_NAME"});
  s.add<And<2>>("PRMT_13", q, {"START.MAN_START.B_NAME", STARTED});
  s.add<And<2>>("PRMT_14", q, {"START.AUTO_START.AND", STARTED});

  // _R160_TASK_75. Keys 100-199 are left to the start sheet's semi-automatic
  // mode, 220-299 to the full-decoupled mode entry, 400-499 to the ratio texts
  // of CONT_MESS_XT and 610-699 to the speed message's in-control flags.
  q = {RateGroup::R160, 75, 200};
  s.add<And<2>>("PRMT_15", q, {"START.SEMI_AUTO.AND", STARTED});
  s.add<And<2>>("PRMT_16", q, {"CNFG_CHECK.IDLE_RTD.B_NAME", "IDLE_RTD.IDL_OR_RTD.OR"});
  s.add<And<2>>("PRMT_17", q, {"RMT_ENBL.ENBL_AUTO.AND", "CNFG_CHECK.AUTO_SEQX.AND"});

  q = {RateGroup::R160, 75, 300};
  text_switch(s, "FULL_DECUP_MSG", q, "IFACE_IN_VLV.F_DCLP_EXH.AND", "Full Decoupled - Speed/Exhaust",
              "Full Decoupled - Speed/Extraction");
  s.add<And<3>>("RATIO_LIM_CNTL", q, {ON_RATIO, "NOT_XFER.NOT", STEAM_MAP_USED});

  q = {RateGroup::R160, 75, 600};
  display::message_chain<35, 3>(s, "CNTRL_MESS", q, std::span<const MessageRow, 35>(kControlMessage),
                                kControlDefault);
  s.add<IName>("CONT_PARA_INT", q, {"CNTRL_MESS.MSG_SEL"});
  s.add<IToAnN<1>>("CNTRL_PARAMTR", q, {"CONT_PARA_INT.I_NAME"});
  s.add<SName>("CONT_PARA", q, {"CNTRL_MESS.B_TO_STR"});

  // The speed PID in control, delayed both ways (read by the general messages).
  q = {RateGroup::R160, 75, 700};
  auto& delay = s.add<Delay>("DELAY", q, {"SPD_MESS.TYPE_SW.B_SW"});
  s.tunable(delay.DLY_TIME, 0.5, 0, 5);
  s.tunable(delay.NEG_DTIME, 0.5, 0, 5);

  // Transfer-inhibit latch: set by the lost-speed pulse, cleared (reset wins)
  // by a shutdown, the loss of the ratio-limiter permissive, the ratio
  // transfer action or the reset setting.
  s.add<Not>("P_ENABLED_NOT", q, {"RATIO_ENBL.P_ENABLED.OR"});
  auto& rst = s.add<Or<4>>("RST", q, {ANY_SD, "P_ENABLED_NOT.NOT", "RATIO_XFER.RATIO_EN.B_ACTION"});
  s.tunable(rst.IN[3], false);
  s.add<LatchR>("INH_XFER_MSG", q, {"SPD_LOST_ON_MAP_OS.ONE_SHOT", "RST.OR"});

  // _R160_TASK_76, after the published full-decoupled mode: the LP limiter
  // ramps before a transfer onto or off the ratio limiter.
  q = {RateGroup::R160, 76, 100};
  s.add<Not>("NOT_FULL", q, {"EXT_DMD_ACTIVE.ENTER_FULL.B_ACTION"});
  s.add<And<3>>("PREP_OFF_RATIO", q,
                {"NOT_FULL.NOT", "RATIO_ENBL.NOT_ENBLED.NOT", "RATIO_XFER.RATIO_XFER.P_LIM_1"});
  s.add<And<3>>("PREP_ON_RATIO", q, {"RATIO_ENBL.RATIO_LIM_ACTIVE.AND", OFF_RATIO, "NOT_FULL.NOT"});
  s.add<Or<2>>("PREP_XFER", q, {"PREP_ON_RATIO.AND", "PREP_OFF_RATIO.AND"});
}

}  // namespace
