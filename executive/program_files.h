// The application's program files of this build and their dates, as
// "yyyy/mm/dd hh:mm:ss UTC". The one table of them: the information values
// _APP_VARS.ZKPfile1 ... ZKPfile22 and "ZKPfile1 Date" ... "ZKPfile22 Date"
// show it, and every data-log file's header lists it ("ZKP File n:" and
// "Date ZKP File n:").
#pragma once
#include <array>

struct ProgramFile {
  const char* name;
  const char* date;
};

inline constexpr std::array<ProgramFile, 22> kProgramFiles{{
    {"7300-2210_f.101.ZKP4", "2022/01/26 20:49:12 UTC"},
    {"T92_HW.101.Module", "2021/12/13 22:02:18 UTC"},
    {"KORVANE_HT.101.Module", "2021/12/06 22:24:56 UTC"},
    {"CONFIG.101.Module", "2022/01/26 20:49:12 UTC"},
    {"START_SEQ.101.Module", "2020/07/30 20:43:52 UTC"},
    {"SPEED_CTRL.101.Module", "2021/12/06 18:58:54 UTC"},
    {"LOAD_CTRL.101.Module", "2016/05/09 13:37:21 UTC"},
    {"CASC_CTRL.101.Module", "2016/04/14 18:51:00 UTC"},
    {"AUX1_CTRL.101.Module", "2016/04/15 14:53:37 UTC"},
    {"ACCEL_CTRL.101.Module", "2016/04/14 19:38:27 UTC"},
    {"ISOL_CTRL.101.Module", "2016/04/14 19:38:27 UTC"},
    {"EVENTS.101.Module", "2021/12/17 15:42:43 UTC"},
    {"COMMS.101.Module", "2021/12/14 14:47:11 UTC"},
    {"POWER_GEN.101.Module", "2020/08/06 21:48:59 UTC"},
    {"INLET_CTRL.101.Module", "2016/06/30 18:28:12 UTC"},
    {"EXTRACT_CTRL.101.Module", "2021/12/06 18:36:18 UTC"},
    {"EXTRACT_DMD.101.Module", "2021/12/09 20:55:44 UTC"},
    {"EXHAUST_CTRL.101.Module", "2017/04/11 17:32:24 UTC"},
    {"RATIO_LIM.101.Module", "2021/12/17 15:42:43 UTC"},
    {"MANUAL_VLV.101.Module", "2016/01/06 16:05:11 UTC"},
    {"VALVE_DMD.101.Module", "2020/08/03 14:09:08 UTC"},
    {"SIM.101.Module", "2021/12/06 20:46:28 UTC"},
}};
