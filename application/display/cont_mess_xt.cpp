// Sheet CONT_MESS_XT: on an extraction or admission turbine, the text of the
// active ratio mode (with its remote and cascade variants), the text of the
// steam-map limit that is acting, and the numeric ratio-limiter code the
// Modbus map reads.
//
// Placement: _R80_TASK_20 (remote-activity flags, keys 8000-8010), _R160_TASK_75 (mode flags
// and texts, keys 400-499, between the control-message conditions and the
// control message of CONT_MESS), _R160_TASK_76 (limit flags, limit text and
// numeric codes, keys 200-299, after the transfer preparation of CONT_MESS).
#include <array>
#include <string>

#include "application/display/message_chain.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using display::MessageRow;

constexpr const char* RMT_EXT = "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME";
constexpr const char* RMT_INL = "IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME";
constexpr const char* RMT_EXH = "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME";
constexpr const char* CASC_ENABLED = "IFACE_OUT_CASC.ENABLED.B_NAME";
constexpr const char* NOT_MAP_LIMITED = "RATIO_LIM.NOT_MAP_LIMITD.NOT";

// Both parameters of a pair under a remote setpoint (80 ms).
struct RemotePair {
  const char* name;
  const char* first;
  const char* second;
};
constexpr std::array<RemotePair, 9> kRemotePairs = {{
    {"CASC_EXT_RMT", "RMT_CASC_ACT.OR", RMT_EXT},
    {"CASC_INL_RMT", "RMT_CASC_ACT.OR", RMT_INL},
    {"CASC_EXH_RMT", "RMT_CASC_ACT.OR", RMT_EXH},
    {"SPD_EXT_RMT", "RMT_SPEED_ACT.OR", RMT_EXT},
    {"SPD_INL_RMT", "RMT_SPEED_ACT.OR", RMT_INL},
    {"SPD_EXH_RMT", "RMT_SPEED_ACT.OR", RMT_EXH},
    {"EXT_INL_RMT", RMT_EXT, RMT_INL},
    {"EXT_EXH_RMT", RMT_EXT, RMT_EXH},
    {"INL_EXH_RMT", RMT_INL, RMT_EXH},
}};

// A ratio mode active with both of its controllers in control and no map
// limit acting: the mode comparison of CNTRL_DISP and two PID flags.
struct ModeFlag {
  const char* name;
  const char* mode_eq;
  const char* pid_1;
  const char* pid_2;
};

// The text of one ratio mode: four conditions and the text when inactive.
struct ModeText {
  const char* name;
  std::array<MessageRow, 4> rows;
  const char* inactive;
};

constexpr const char* SPD_PID = "IN_CNTL_PID.SPD_PID_CTRL.B_NAME";
constexpr const char* EXT_PID = "IN_CNTL_PID.EXT_PID_CTRL.B_NAME";
constexpr const char* INL_PID = "IN_CNTL_PID.INL_PID_CTRL.B_NAME";
constexpr const char* EXH_PID = "IN_CNTL_PID.EXH_PID_CTRL.B_NAME";

const ModeFlag kMode0{"MODE_0", "CNTRL_DISP.SPD_EXT.EQ", SPD_PID, EXT_PID};
const ModeFlag kMode0Casc{"MODE_0_CASC", "CNTRL_DISP.SPD_EXT.EQ", SPD_PID, EXT_PID};
const ModeFlag kMode1{"MODE_1", "CNTRL_DISP.SPD_INL.EQ", SPD_PID, INL_PID};
const ModeFlag kMode2{"MODE_2", "CNTRL_DISP.INL_EXT.EQ", EXT_PID, INL_PID};
const ModeFlag kMode3{"MODE_3", "CNTRL_DISP.SPD_EXH.EQ", SPD_PID, EXH_PID};
const ModeFlag kMode4{"MODE_4", "CNTRL_DISP.EXT_EXH.EQ", EXH_PID, EXT_PID};
const ModeFlag kMode56{"MODE_5_6", "CNTRL_DISP.INL_EXH.EQ", EXH_PID, INL_PID};

const ModeText kMode0Msg{"MODE_0_MSG",
                         {{{"SPD_EXT_RMT.AND", "Remote Speed / Remote Extraction"},
                           {"RMT_SPEED_ACT.OR", "Remote Speed / Extraction"},
                           {RMT_EXT, "Speed / Remote Extraction"},
                           {"MODE_0.AND", "Speed / Extraction"}}},
                         "Mode 0 Inactive"};
const ModeText kMode0MsgCasc{"MODE_0_MSG_CASC",
                             {{{"CASC_EXT_RMT.AND", "Remote Cascade / Remote Extraction"},
                               {"RMT_CASC_ACT.OR", "Remote Cascade / Extraction"},
                               {RMT_EXT, "Cascade / Remote Extraction"},
                               {"MODE_0_CASC.AND", "Cascade / Extraction"}}},
                             "Mode 0 Inactive"};
const ModeText kMode1Msg{"MODE_1_MSG",
                         {{{"SPD_INL_RMT.AND", "Remote Speed / Remote Inlet"},
                           {"RMT_SPEED_ACT.OR", "Remote Speed / Inlet"},
                           {RMT_INL, "Speed /Remote Inlet"},
                           {"MODE_1.AND", "Speed / Inlet"}}},
                         "Mode 1 Inactive"};
const ModeText kMode1MsgCasc{"MODE_1_MSG_CASC",
                             {{{"CASC_INL_RMT.AND", "Remote Cascade / Remote Inlet"},
                               {"RMT_CASC_ACT.OR", "Remote Cascade / Inlet"},
                               {RMT_INL, "Cascade /Remote Inlet"},
                               {"MODE_1.AND", "Cascade / Inlet"}}},
                             "Mode 1 Inactive"};
const ModeText kMode2Msg{"MODE_2_MSG",
                         {{{"EXT_INL_RMT.AND", "Remote Extraction / Remote Inlet"},
                           {RMT_INL, "Extraction / Remote Inlet"},
                           {RMT_EXT, "Remote Extraction / Inlet"},
                           {"MODE_2.AND", "Extraction / Inlet"}}},
                         "Mode 2 Inactive"};
const ModeText kMode3Msg{"MODE_3_MSG",
                         {{{"SPD_EXH_RMT.AND", "Remote Speed / Remote Exhaust"},
                           {"RMT_SPEED_ACT.OR", "Remote Speed / Exhaust"},
                           {RMT_EXH, "Speed / Remote Exhaust"},
                           {"MODE_3.AND", "Speed / Exhaust"}}},
                         "Mode 3 Inactive"};
const ModeText kMode3MsgCasc{"MODE_3_MSG_CASC",
                             {{{"CASC_EXH_RMT.AND", "Remote Cascade / Remote Exhaust"},
                               {"RMT_CASC_ACT.OR", "Remote Cascade / Exhaust"},
                               {RMT_EXH, "Cascade / Remote Exhaust\""},
                               {"MODE_3.AND", "Cascade / Exhaust\""}}},
                             "Mode 3 Inactive"};
const ModeText kMode4Msg{"MODE_4_MSG",
                         {{{"EXT_EXH_RMT.AND", "Remote Extraction / Remote Exhaust"},
                           {RMT_EXH, "Extraction / Remote Exhaust"},
                           {RMT_EXT, "Remote Extraction / Exhaust"},
                           {"MODE_4.AND", "Extraction / Exhaust"}}},
                         "Mode 4 Inactive"};
const ModeText kMode56Msg{"MODE_5_6_MSG",
                          {{{"INL_EXH_RMT.AND", "Remote Inlet / Remote Exhaust"},
                            {RMT_INL, "Inlet / Remote Exhaust"},
                            {RMT_EXH, "Remote Inlet / Exhaust"},
                            {"MODE_5_6.AND", "Inlet / Exhaust"}}},
                          "Mode 5 and 6 Inactive"};

// The ratio-limiter control text: the active mode's text, else which single
// parameter is in control.
constexpr std::array<MessageRow, 14> kRatioLimControl = {{
    {"MODE_0.AND", nullptr, "MODE_0_SW.S_SW"},
    {"MODE_1.AND", nullptr, "MODE_1_SW.S_SW"},
    {"MODE_2.AND", nullptr, "MODE_2_MSG.B_TO_STR"},
    {"MODE_3.AND", nullptr, "MODE_3_SW.S_SW"},
    {"MODE_4.AND", nullptr, "MODE_4_MSG.B_TO_STR"},
    {"MODE_5_6.AND", nullptr, "MODE_5_6_MSG.B_TO_STR"},
    {"RMT_SPEED_ACT.OR", "Remote Speed Only"},
    {"IN_CNTL_PID.SPD_PRIO.AND", "Speed Only"},
    {"IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME", "Remote Extraction Only"},
    {"IN_CNTL_PID.EXT_PRIO.AND", "Extraction Only"},
    {"IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME", "Remote Inlet Only"},
    {"IN_CNTL_PID.INL_PRIO.AND", "Inlet Only"},
    {"IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME", "Remote Exhaust Only"},
    {"IN_CNTL_PID.EXH_PRIO.AND", "Exhaust Only"},
}};

// Two steam-map limits acting at once: each flag the AND of two limit flags
// of the ratio limiter.
struct LimitPair {
  const char* name;
  const char* first;
  const char* second;
};
constexpr std::array<LimitPair, 16> kLimitPairs = {{
    {"LPMIN_MAXHP", "MAX_HP_LMT", "MIN_LP_LMT"},
    {"LPMIN_MINP", "MIN_P_LMT", "MIN_LP_LMT"},
    {"LPMIN_MINHP", "MIN_LP_LMT", "MIN_HP_LMT"},
    {"LPMIN_MAXP", "MAX_P_LMT", "MIN_LP_LMT"},
    {"MAXP_MAXHP", "MAX_P_LMT", "MAX_HP_LMT"},
    {"MAXP_MAXS", "MAX_P_LMT", "MAX_S_LMT"},
    {"MAXP_MAXLP", "MAX_P_LMT", "MAX_LP_LMT"},
    {"MAXHP_MAXS", "MAX_HP_LMT", "MAX_S_LMT"},
    {"MAXHP_MAXLP", "MAX_LP_LMT", "MAX_HP_LMT"},
    {"MAXLP_MAXS", "MAX_LP_LMT", "MAX_S_LMT"},
    {"MAXLP_MINP", "MAX_LP_LMT", "MIN_P_LMT"},
    {"MAXLP_MINHP", "MAX_LP_LMT", "MIN_HP_LMT"},
    {"MINHP_MINP", "MIN_P_LMT", "MIN_HP_LMT"},
    {"MINP_MAXS", "MIN_P_LMT", "MAX_S_LMT"},
    {"MINFLW_MINP", "MIN_FLW_LMT", "MIN_P_LMT"},
    {"MINFLW_MINLP", "MIN_FLW_LMT", "MIN_LP_LMT"},
}};

// The steam-map limit text: the LP limiter, a pair of limits, one limit.
constexpr std::array<MessageRow, 25> kLimitMessage = {{
    {"IFACE_OUT_RATIO.LP_LMTR_CTRL.B_NAME", "LP Limiter -"},
    {"LPMIN_MAXHP.AND", "Map Limit - Min LP & Max HP -"},
    {"LPMIN_MINP.AND", "Map Limit - Min LP & Min P -"},
    {"LPMIN_MINHP.AND", "Map Limit - Min LP & Min HP -"},
    {"LPMIN_MAXP.AND", "Map Limit - Min LP & Max P -"},
    {"MAXP_MAXHP.AND", "Map Limit - Max P & Max HP -"},
    {"MAXP_MAXS.AND", "Map Limit - Max P & Max S -"},
    {"MAXP_MAXLP.AND", "Map Limit - Max P & Max LP -"},
    {"MAXHP_MAXS.AND", "Map Limit - Max HP & Max S -"},
    {"MAXHP_MAXLP.AND", "Map Limit - Max HP & Max LP -"},
    {"MAXLP_MAXS.AND", "Map Limit - Max LP & Max S -"},
    {"MAXLP_MINP.AND", "Map Limit - Max LP & Min P -"},
    {"MAXLP_MINHP.AND", "Map Limit - Max LP & Min HP -"},
    {"MINHP_MINP.AND", "Map Limit - Min HP & Min P -"},
    {"MINP_MAXS.AND", "Map Limit - Min P & Max S -"},
    {"MINFLW_MINP.AND", "Map Limit - Min Flow & Min P -"},
    {"MINFLW_MINLP.AND", "Map Limit - Min Flow & Min LP -"},
    {"IFACE_OUT_RATIO.MAX_P_LMT.B_NAME", "Map Limit - Max P -"},
    {"IFACE_OUT_RATIO.MIN_P_LMT.B_NAME", "Map Limit - Min P -"},
    {"IFACE_OUT_RATIO.MAX_S_LMT.B_NAME", "Map Limit - Max S -"},
    {"IFACE_OUT_RATIO.MAX_LP_LMT.B_NAME", "Map Limit - Max LP -"},
    {"IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME", "Map Limit - Min LP -"},
    {"IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", "Map Limit - Max HP -"},
    {"IFACE_OUT_RATIO.MIN_HP_LMT.B_NAME", "Map Limit - Min HP -"},
    {"IFACE_OUT_RATIO.MIN_FLW_LMT.B_NAME", "Map Limit - Min Flow -"},
}};

std::string limit(const char* flag) { return std::string("IFACE_OUT_RATIO.") + flag + ".B_NAME"; }

void mode_flag(SheetDecl& s, PassSeq& q, const ModeFlag& m, SrcLoc loc = SrcLoc::current()) {
  s.add<And<4>>(m.name, q, {m.mode_eq, m.pid_1, m.pid_2, NOT_MAP_LIMITED}, loc);
}

void mode_text(SheetDecl& s, PassSeq& q, const ModeText& m, SrcLoc loc = SrcLoc::current()) {
  display::message_chain<4, 0>(s, m.name, q, std::span<const MessageRow, 4>(m.rows), m.inactive, loc);
}

// The cascade variant of a mode text while cascade is enabled, else the plain one.
void cascade_switch(SheetDecl& s, PassSeq& q, const char* name, const ModeText& cascade, const ModeText& plain,
                    SrcLoc loc = SrcLoc::current()) {
  s.add<SSw>(name, q,
             {CASC_ENABLED, std::string(cascade.name) + ".B_TO_STR", std::string(plain.name) + ".B_TO_STR"}, loc);
}

TC_SHEET(CONT_MESS_XT, "display") {
  // _R80_TASK_20, after the remote-cascade copy and before the data-log
  // commands (keys 8000-8010): remote cascade, remote speed or load,
  // and the pairs of parameters both under remote setpoint.
  PassSeq q{RateGroup::R80, 20, 8000};
  auto& rmt_casc = s.add<Or<2>>("RMT_CASC_ACT", q, {"IFACE_OUT_CASC.RMT_CAS_EN.B_NAME"});
  s.tunable(rmt_casc.IN[1], false);
  s.add<Or<2>>("RMT_SPEED_ACT", q,
               {"IFACE_OUT_SPEED.RMT_SPD_ACTIVE.B_NAME", "IFACE_OUT_SPEED.RMT_KW_ACTIVE.B_NAME"});
  for (const RemotePair& p : kRemotePairs) s.add<And<2>>(p.name, q, {p.first, p.second});

  // _R160_TASK_75: each mode flag, then its texts, then the cascade switch.
  q = {RateGroup::R160, 75, 400};
  mode_flag(s, q, kMode0);
  mode_text(s, q, kMode0Msg);
  mode_flag(s, q, kMode0Casc);
  mode_text(s, q, kMode0MsgCasc);
  cascade_switch(s, q, "MODE_0_SW", kMode0MsgCasc, kMode0Msg);
  mode_flag(s, q, kMode1);
  mode_text(s, q, kMode1Msg);
  mode_text(s, q, kMode1MsgCasc);
  cascade_switch(s, q, "MODE_1_SW", kMode1MsgCasc, kMode1Msg);
  mode_flag(s, q, kMode2);
  mode_text(s, q, kMode2Msg);
  mode_flag(s, q, kMode3);
  mode_text(s, q, kMode3Msg);
  mode_text(s, q, kMode3MsgCasc);
  cascade_switch(s, q, "MODE_3_SW", kMode3MsgCasc, kMode3Msg);
  mode_flag(s, q, kMode4);
  mode_text(s, q, kMode4Msg);
  mode_flag(s, q, kMode56);
  mode_text(s, q, kMode56Msg);
  display::message_chain<14, 6>(s, "RATIO_LIM_CONTROL", q, std::span<const MessageRow, 14>(kRatioLimControl),
                                "No Ratio Limit Control");

  // _R160_TASK_76: limit pairs, the limit text and the numeric codes.
  q = {RateGroup::R160, 76, 200};
  for (const LimitPair& p : kLimitPairs) s.add<And<2>>(p.name, q, {limit(p.first), limit(p.second)});
  display::message_chain<25, 0>(s, "LIMIT_MESSAGE", q, std::span<const MessageRow, 25>(kLimitMessage),
                                "Not Limited");

  // Ratio-limiter code: 22 + n for the one-parameter texts (n above 6), else
  // 4 x mode + n; the limit text's number beside it. 32-bit wrapping integers.
  s.add<IName>("RATIO_LIM_CNTL_INT", q, {"RATIO_LIM_CONTROL.MSG_SEL"});
  auto& one_param = s.add<ICompare>("LMT_ONE_PARAM", q, {"RATIO_LIM_CNTL_INT.I_NAME"});
  s.tunable(one_param.IN_2, 6, 0, 100);
  auto& map_limit = s.add<IAdd<2>>("MAP_LIMIT_INT", q, {"RATIO_LIM_CNTL_INT.I_NAME"});
  s.tunable(map_limit.IN[1], 22, 0, 100);
  s.add<IName>("MAP_LMT_INT", q, {"LIMIT_MESSAGE.MSG_SEL"});
  s.add<IToAnN<1>>("MAP_LIMIT_MESSAGE", q, {"MAP_LMT_INT.I_NAME"});
  auto& offset = s.add<IMultiply<2>>("MESSAGE_OFFSET", q, {"IFACE_OUT_RATIO.MODE.I_NAME"});
  s.tunable(offset.IN[1], 4, 0, 100);
  s.add<IAdd<2>>("NO_LIMIT_INT", q, {"MESSAGE_OFFSET.I_MULTIPLY", "RATIO_LIM_CNTL_INT.I_NAME"});
  s.add<ISw>("SWITCH", q, {"LMT_ONE_PARAM.GT", "MAP_LIMIT_INT.I_ADD", "NO_LIMIT_INT.I_ADD"});
  s.add<IToAnN<1>>("RATLIM_VAL", q, {"SWITCH.I_SW"});
}

}  // namespace
