// The 136 alarm latches of sheet ALARMS: the condition of each latch, how it
// is formed, and its list text.
#pragma once

namespace alarms {

// How a latch's condition is formed from its source:
//  Plain    the source is the condition; the latch has its override OVRD;
//  Inhibit  the source, unless the suppression pulse named in the row is on;
//           no override (the suppression stands in for it);
//  Delayed  the source, latched only after it has been 1 for the latch's own
//           delay DLY_TIME; with its override OVRD.
enum class AlmKind { Plain, Inhibit, Delayed };

// Suppression pulses: the actuator-output alarms for a moment after the trip
// state ends, and the power-up override of the shutdowns.
inline constexpr const char* kActOutSuppress = "ALARMS.RST_SD_OVRD.ONE_SHOT";
// Suppresses three Inhibit rows: 57 (overspeed), 103 (pressure compensation curve) and 104
// (actuator linearization curve). While this pulse is on, a source that is already 1 does not form
// the condition; once the pulse drops, the same source counts again. The value is the text of a
// block output path, so the compiler cannot check it: a misspelled name still builds. Rows 43, 44
// and 115 take the other pulse, and the two are not interchangeable, since one follows the end of
// the trip state and the other the power-up override.
inline constexpr const char* kPowerUpSuppress = "SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT";

// Plain aggregate of numbers and pointers to string literals, which lets the whole table be a
// compile-time constant; the literals live for the whole program, so no row owns or frees
// anything. The rows are filled by position, so the member order here is part of the table's
// format. Source, inhibit and list_text share one type, so swapping two of them, or inserting
// another text member between them, would still compile and silently shift the meaning of the
// existing rows.
struct AlmRow {
  // Counts from 1 and follows the row's position: the row at index i carries number i + 1, so
  // overspeed, number 57, sits at kAlarms[56]. Nothing in this header enforces that, so a row
  // added, removed or moved has to keep both in step. Code that goes from an alarm number to its
  // row by index must subtract 1.
  int number;
  // Decides how the other members are to be read, so look at it before touching inhibit. Six rows
  // are Inhibit (43, 44, 57, 103, 104 and 115), row 128 alone is Delayed, and the other 129 are
  // Plain. Changing a row's kind changes more than the condition: going from Plain to Inhibit
  // needs a pulse name in the row and gives up the override, while going to Delayed brings in a
  // delay time and keeps the override.
  AlmKind kind;
  // Dotted path of sheet, block and output. Row 41 shows how it resolves: sheet ACT_REDUNT adds a
  // BName block IHA_FLT_AL, read here as ACT_REDUNT.IHA_FLT_AL.B_NAME, and that block passes on
  // the three-input And USE_DIFLTA. The row's source is therefore 1 only while all three of those
  // inputs are 1. Renaming a block on its own sheet means changing the text here too. Sources need
  // not be unique: the eight rows 11 and 130 to 136 all read ALARMS.UNUSED.B_NAME.
  const char* source;
  // Null in every Plain and Delayed row and set in every Inhibit row, so test kind, or test for
  // null, before using it as text; building a std::string from the null pointer is undefined
  // behavior. Worked example with row 43: HP_FLT_ACTOUT at 1 while the RST_SD_OVRD pulse is 1
  // gives condition 0; with the source still 1 and the pulse back at 0 the condition becomes 1. A
  // fault that outlasts the pulse is therefore held back, not lost, while one that clears within
  // it never forms the condition.
  const char* inhibit;  // the suppression pulse of an Inhibit row
  // Starts with ALM_ and the row's number padded to three digits, as in ALM_007 for number 7. The
  // number is thus written twice in each row, and neither copy is derived from the other:
  // renumbering a row means editing both, or the list would show a different number from the one
  // the row carries.
  const char* list_text;
};

// Fixes the array bound, so it has to change together with the rows. More rows than this is a
// compile error, but fewer is not: the missing ones are zero-filled without any message. Raising
// it to 137 without adding a row would leave kAlarms[136] with number 0, kind Plain (the first
// enumerator) and three null pointers, a row that looks Plain but has no source to read.
inline constexpr int kAlarmCount = 136;

// Rows stand in ascending number with no gaps. The spare rows hold their places in that sequence:
// deleting row 11, for instance, would move number 12 from index 11 to index 10 and shift all the
// rows after it. A spare can be put to use in place by giving it a real source and text. The word
// spare in the text does not by itself mean the row is idle, since row 12 reads
// ALM_LOGIC.SP11_FLT.AND and not the shared UNUSED block. Rows 11, 82 and 130 to 136 take their
// source from the ALARMS sheet itself, so those blocks must exist on the same sheet as the
// latches.
inline constexpr AlmRow kAlarms[kAlarmCount] = {
    {1, AlmKind::Plain, "MPU_OVRD.SS1_FLD.B_SW", nullptr, "ALM_001 Speed Probe #1 Failed"},
    {2, AlmKind::Plain, "ALM_LOGIC.SS2_FLT.AND", nullptr, "ALM_002 Speed Probe #2 Failed"},
    {3, AlmKind::Plain, "ALM_LOGIC.REMSPDSP_FLT.AND", nullptr, "ALM_003 Remote Spd Input Failed"},
    {4, AlmKind::Plain, "ALM_LOGIC.SYNC_FLT.AND", nullptr, "ALM_004 Sync Input Failed"},
    {5, AlmKind::Plain, "ALM_LOGIC.SYNCLS_FLT.AND", nullptr, "ALM_005 Load Share Input Failed"},
    {6, AlmKind::Plain, "ALM_LOGIC.KW_FLT.AND", nullptr, "ALM_006 KW Load Input Failed"},
    {7, AlmKind::Plain, "ALM_LOGIC.CASC_FLT.AND", nullptr, "ALM_007 Cascade Input Failed"},
    {8, AlmKind::Plain, "ALM_LOGIC.REMCASCSP_FLT.AND", nullptr, "ALM_008 Remote Casc Input Failed"},
    {9, AlmKind::Plain, "ALM_LOGIC.AUX1_FLT.AND", nullptr, "ALM_009 AUX Input Failed"},
    {10, AlmKind::Plain, "ALM_LOGIC.REMAUX1SP_FLT.AND", nullptr, "ALM_010 Remote AUX Input Failed"},
    {11, AlmKind::Plain, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_011 Spare_011"},
    {12, AlmKind::Plain, "ALM_LOGIC.SP11_FLT.AND", nullptr, "ALM_012 Spare_012"},
    {13, AlmKind::Plain, "ALM_LOGIC.INLETPR_FLT.AND", nullptr, "ALM_013 Inlet Press Input Failed"},
    {14, AlmKind::Plain, "ALM_LOGIC.IH_A_FLT.AND", nullptr, "ALM_014 IH-A Input press AI FLT"},
    {15, AlmKind::Plain, "ALM_LOGIC.IH_B_FLT.AND", nullptr, "ALM_015 IH-B Input press AI FLT"},
    {16, AlmKind::Plain, "ALM_LOGIC.FFIN_FLT.AND", nullptr, "ALM_016 Feed-forward input failed"},
    {17, AlmKind::Plain, "ALM_LOGIC.REMDROOP_FLT.AND", nullptr, "ALM_017 Remote Droop Fault"},
    {18, AlmKind::Plain, "ALM_LOGIC.REMMWSP_FLT.AND", nullptr, "ALM_018 Remote KW Setpoint Failed"},
    {19, AlmKind::Plain, "ALM_LOGIC.EXHAUSTPR_FLT.AND", nullptr, "ALM_019 Exhaust Press Input Failed"},
    {20, AlmKind::Plain, "ALM_LOGIC.HCSTART_FLT.AND", nullptr, "ALM_020 Temp for Hot/Cold Starts Failed"},
    {21, AlmKind::Plain, "ALM_LOGIC.HP_FDBK_FLT.AND", nullptr, "ALM_021 HP Valve Feedback Failed"},
    {22, AlmKind::Plain, "ALM_LOGIC.HP2_FDBK_FLT.AND", nullptr, "ALM_022 HP2 Valve Feedback Failed"},
    {23, AlmKind::Plain, "ALM_LOGIC.ISO_PID_PV_FLT.AND", nullptr, "ALM_023 Isolated PID PV Failed"},
    {24, AlmKind::Plain, "ALM_LOGIC.ISO_PID_SP_FLT.AND", nullptr, "ALM_024 Rem SP Isolated PID Failed"},
    {25, AlmKind::Plain, "ALM_LOGIC.SIG_MON_1_FLT.AND", nullptr, "ALM_025 Customer Input #1 Failed"},
    {26, AlmKind::Plain, "ALM_LOGIC.SIG_MON_2_FLT.AND", nullptr, "ALM_026 Customer Input #2 Failed"},
    {27, AlmKind::Plain, "ALM_LOGIC.SIG_MON_3_FLT.AND", nullptr, "ALM_027 Customer Input #3 Failed"},
    {28, AlmKind::Plain, "AI_MUX.START_TEMP_1_FLT.B_NAME", nullptr, "ALM_028 Start Temperature 1 Failed"},
    {29, AlmKind::Plain, "AI_MUX.START_TEMP_2_FLT.B_NAME", nullptr, "ALM_029 Start Temperature 2 Failed"},
    {30, AlmKind::Plain, "ALM_LOGIC.EXT_ADMIN_IN_FLT.AND", nullptr, "ALM_030 Extraction/Admission Input Failed"},
    {31, AlmKind::Plain, "ALM_LOGIC.RMT_EXTR_ADM_SP_FLT.AND", nullptr, "ALM_031 Remote Extr/Adm SP Input Failed"},
    {32, AlmKind::Plain, "BI_MUX.EXT_ALM_1.B_NAME", nullptr, "ALM_032 External alarm # 1"},
    {33, AlmKind::Plain, "BI_MUX.EXT_ALM_2.B_NAME", nullptr, "ALM_033 External alarm # 2"},
    {34, AlmKind::Plain, "BI_MUX.EXT_ALM_3.B_NAME", nullptr, "ALM_034 External alarm # 3"},
    {35, AlmKind::Plain, "BI_MUX.EXT_ALM_4.B_NAME", nullptr, "ALM_035 External alarm # 4"},
    {36, AlmKind::Plain, "BI_MUX.EXT_ALM_5.B_NAME", nullptr, "ALM_036 External alarm # 5"},
    {37, AlmKind::Plain, "BI_MUX.EXT_ALM_6.B_NAME", nullptr, "ALM_037 External alarm # 6"},
    {38, AlmKind::Plain, "BI_MUX.EXT_ALM_7.B_NAME", nullptr, "ALM_038 External alarm # 7"},
    {39, AlmKind::Plain, "BI_MUX.EXT_ALM_8.B_NAME", nullptr, "ALM_039 External alarm # 8"},
    {40, AlmKind::Plain, "BI_MUX.EXT_ALM_9.B_NAME", nullptr, "ALM_040 External alarm # 9"},
    {41, AlmKind::Plain, "ACT_REDUNT.IHA_FLT_AL.B_NAME", nullptr, "ALM_041 IH-act1 Failed from BI"},
    {42, AlmKind::Plain, "ACT_REDUNT.IHB_FLT_AL.B_NAME", nullptr, "ALM_042 IH-act2 Failed from BI"},
    {43, AlmKind::Inhibit, "ACT_MUX.HP_FLT_ACTOUT.B_NAME", kActOutSuppress, "ALM_043 HP Actuator Fault (Act1 or 2)"},
    {44, AlmKind::Inhibit, "ACT_MUX.HP2_FLT_ACTOUT.B_NAME", kActOutSuppress, "ALM_044 HP2 Actuator Fault (Act1 or 2)"},
    {45, AlmKind::Plain, "START.ALM_DSPL.SEL_3", nullptr, "ALM_045 Start Perm Not Closed"},
    {46, AlmKind::Plain, "MOD_LNK_STAT.SIO_LNK1_ALM.B_NAME", nullptr, "ALM_046 Mod Comm Link #1 Failed"},
    {47, AlmKind::Plain, "MOD_LNK_STAT.LNK2_ALM.B_NAME", nullptr, "ALM_047 Mod Comm Link #2 Failed"},
    {48, AlmKind::Plain, "MOD_LNK_STAT.LNK3_ALM.B_NAME", nullptr, "ALM_048 Mod Comm Link #3 Failed"},
    {49, AlmKind::Plain, "CNFG_AO.AO_01_RDBK_FLT.B_NAME", nullptr, "ALM_049 AO_01 Readback Fault"},
    {50, AlmKind::Plain, "CNFG_AO.AO_02_RDBK_FLT.B_NAME", nullptr, "ALM_050 AO_02 Readback Fault"},
    {51, AlmKind::Plain, "CNFG_AO.AO_03_RDBK_FLT.B_NAME", nullptr, "ALM_051 AO_03 Readback Fault"},
    {52, AlmKind::Plain, "CNFG_AO.AO_04_RDBK_FLT.B_NAME", nullptr, "ALM_052 AO_04 Readback Fault"},
    {53, AlmKind::Plain, "CNFG_AO.AO_05_RDBK_FLT.B_NAME", nullptr, "ALM_053 AO_05 Readback Fault"},
    {54, AlmKind::Plain, "CNFG_AO.AO_06_RDBK_FLT.B_NAME", nullptr, "ALM_054 AO_06 Readback Fault"},
    {55, AlmKind::Plain, "VANTAT92_IO.CHASS_ALMS.OR", nullptr, "ALM_055 Chassis Summary Alarm"},
    {56, AlmKind::Plain, "ALM_LOGIC.TRIP_ALM.AND", nullptr, "ALM_056 Turbine Tripped"},
    {57, AlmKind::Inhibit, "OSPD.OSPD_LEVEL.A_COMPARE", kPowerUpSuppress, "ALM_057 Overspeed"},
    {58, AlmKind::Plain, "SPDC.A09_STEP.SFC_STEP", nullptr, "ALM_058 Overspeed Test Enabled"},
    {59, AlmKind::Plain, "ALM_LOGIC.ZALARM19.ZMINUS1_B", nullptr, "ALM_059 TIE Breaker Opened"},
    {60, AlmKind::Plain, "ALM_LOGIC.ZALARM20.ZMINUS1_B", nullptr, "ALM_060 GEN Breaker Opened"},
    {61, AlmKind::Plain, "AUX_ACTIVE.TIE_OPN_AL.AND", nullptr, "ALM_061 Tie Open / No Auxiliary"},
    {62, AlmKind::Plain, "AUX_ACTIVE.GEN_OPN_AL.AND", nullptr, "ALM_062 Gen Open / No Auxiliary"},
    {63, AlmKind::Plain, "CASC_ENBL.TIE_OPN_AL.AND", nullptr, "ALM_063 Tie Open / No Cascade"},
    {64, AlmKind::Plain, "CASC_ENBL.GEN_OPN_AL.AND", nullptr, "ALM_064 Gen Open / No Cascade"},
    {65, AlmKind::Plain, "RMT_ENBL.TIE_OPN_AL.AND", nullptr, "ALM_065 Tie Open / No Remote"},
    {66, AlmKind::Plain, "RMT_ENBL.GEN_OPN_AL.AND", nullptr, "ALM_066 Gen Open / No Remote"},
    {67, AlmKind::Plain, "CRIT_SPD.IN_CRIT.OR", nullptr, "ALM_067 Stuck In Critical Band"},
    {68, AlmKind::Plain, "IFACE_MODE.DISPLAY_FLT.B_NAME", nullptr, "ALM_068 T92 Display Comm Fault"},
    {69, AlmKind::Plain, "ALM_LOGIC.HP_POS_ERR.B_ALARM", nullptr, "ALM_069 HP Valve Pos Fdbk Diff ALM"},
    {70, AlmKind::Plain, "ALM_LOGIC.HP2_POS_ERR.B_ALARM", nullptr, "ALM_070 HP2 Valve Pos Fdbk Diff ALM"},
    {71, AlmKind::Plain, "ALM_LOGIC.ON_LIMITER.B_NAME", nullptr, "ALM_071 Limiter in Control"},
    {72, AlmKind::Plain, "AI_EVENT.INLET_PRESS.ALM_LVL1_OUT", nullptr, "ALM_072 Inlet Steam Pressure Lvl1 ALM"},
    {73, AlmKind::Plain, "AI_EVENT.INLET_PRESS.ALM_LVL2_OUT", nullptr, "ALM_073 Inlet Steam Pressure Lvl2 ALM"},
    {74, AlmKind::Plain, "AI_EVENT.EXH_PRESS.ALM_LVL1_OUT", nullptr, "ALM_074 Exh Steam Pressure Lvl1 ALM"},
    {75, AlmKind::Plain, "AI_EVENT.EXH_PRESS.ALM_LVL2_OUT", nullptr, "ALM_075 Exh Steam Pressure Lvl2 ALM"},
    {76, AlmKind::Plain, "AI_EVENT.PV1.ALM_LVL1_OUT", nullptr, "ALM_076 Selected PV 1 Level 1 ALM"},
    {77, AlmKind::Plain, "AI_EVENT.PV1.ALM_LVL2_OUT", nullptr, "ALM_077 Selected PV 1 Level 2 ALM"},
    {78, AlmKind::Plain, "AI_EVENT.PV2.ALM_LVL1_OUT", nullptr, "ALM_078 Selected PV 2 Level 1 ALM"},
    {79, AlmKind::Plain, "AI_EVENT.PV2.ALM_LVL2_OUT", nullptr, "ALM_079 Selected PV 2 Level 2 ALM"},
    {80, AlmKind::Plain, "AI_EVENT.PV3.ALM_LVL1_OUT", nullptr, "ALM_080 Selected PV 3 Level 1 ALM"},
    {81, AlmKind::Plain, "AI_EVENT.PV3.ALM_LVL2_OUT", nullptr, "ALM_081 Selected PV 3 Level 2 ALM"},
    {82, AlmKind::Plain, "ALARMS.TUNABLE_ALARM.B_NAME", nullptr, "ALM_082 Tunable Alarm"},
    {83, AlmKind::Plain, "INL_ACTIVE.TIE_OPN_AL.AND", nullptr, "ALM_083 Tie Open / No Inlet"},
    {84, AlmKind::Plain, "INL_ACTIVE.GEN_OPN_AL.AND", nullptr, "ALM_084 Gen Open / No Inlet"},
    {85, AlmKind::Plain, "ALM_LOGIC.ACT_01_RO_FLT.AND", nullptr, "ALM_085 Actuator 1 Readout Fault"},
    {86, AlmKind::Plain, "ALM_LOGIC.ACT_02_RO_FLT.AND", nullptr, "ALM_086 Actuator 2 Readout Fault"},
    {87, AlmKind::Plain, "CNFG_CAN1.QKT1_ALM_LAT.LATCH1", nullptr, "ALM_087 CAN1_QKT1 Summary ALM"},
    {88, AlmKind::Plain, "CNFG_CAN1.QKT2_ALM_LAT.LATCH1", nullptr, "ALM_088 CAN1_QKT2 Summary ALM"},
    {89, AlmKind::Plain, "ACT_MUX.HP_FLT_QKTOUT.B_NAME", nullptr, "ALM_089 HP Actuator Fault (QKT1 or 2)"},
    {90, AlmKind::Plain, "ACT_MUX.HP2_FLT_QKTOUT.B_NAME", nullptr, "ALM_090 HP2 Actuator Fault (QKT1 or 2)"},
    {91, AlmKind::Plain, "IFACE_TRAX2.COMM_FLT.B_NAME", nullptr, "ALM_091 Comm Link to TRAX2 Failed"},
    {92, AlmKind::Plain, "ALM_LOGIC.KW_AIBKUP_FLT.AND", nullptr, "ALM_092 KW Load AI Failed"},
    {93, AlmKind::Plain, "ALM_LOGIC.MAINT_ALARM1.B_NAME", nullptr, "ALM_093 Turbine Maintenance Interval Alm"},
    {94, AlmKind::Plain, "START_TEMP.TEMP1_FLT_OVRD_OS.ONE_SHOT", nullptr, "ALM_094 Start Temperature #1 Override Active"},
    {95, AlmKind::Plain, "START_TEMP.TEMP2_FLT_OVRD_OS.ONE_SHOT", nullptr, "ALM_095 Start Temperature #2 Override Active"},
    {96, AlmKind::Plain, "IFACE_TOLM.COMM_FLT.B_NAME", nullptr, "ALM_096 Comm Link to Tolmar Failed"},
    {97, AlmKind::Plain, "IFACE_KB7.COMM_FLT.B_NAME", nullptr, "ALM_097 Comm Link to KB-7 Failed"},
    {98, AlmKind::Plain, "IFACE_VQR.COMM_FLT.B_NAME", nullptr, "ALM_098 Comm Link to VQR300 Failed"},
    {99, AlmKind::Plain, "IFACE_VELMO.COMM_FLT.B_NAME", nullptr, "ALM_099 Comm Link to Velmotec Failed"},
    {100, AlmKind::Plain, "CNFG_SPEED.OWT1_ALM.B_SW", nullptr, "ALM_100 MPU1 Failed Open Wire Test"},
    {101, AlmKind::Plain, "CNFG_SPEED.SPD2_OWTFLT.B_NAME", nullptr, "ALM_101 MPU2 Failed Open Wire Test"},
    {102, AlmKind::Plain, "SPEED_SIM.ENA__SIM.B_NAME", nullptr, "ALM_102 Internal HW Simulation Enabled"},
    {103, AlmKind::Inhibit, "HP_DRIVER.P_COMP_ALM_AND.AND", kPowerUpSuppress, "ALM_103 Pressure Compensation Curve Error"},
    {104, AlmKind::Inhibit, "IFACE_OUT_VLV.LINEARIZATION_ALM.B_NAME", kPowerUpSuppress, "ALM_104 Actuator Linearization Curve Error"},
    {105, AlmKind::Plain, "ALM_LOGIC.RMT_MAN_P_DMD_FLT.AND", nullptr, "ALM_105 Remote Manual P Demand Input Failed"},
    {106, AlmKind::Plain, "ALM_LOGIC.RMT_EXH_PRES_SP_FLT.AND", nullptr, "ALM_106 Remote Exhaust SP Input Failed"},
    {107, AlmKind::Plain, "ALM_LOGIC.RMT_INL_PRES_SP_FLT.AND", nullptr, "ALM_107 Remote Inlet Pressure SP Input Failed"},
    {108, AlmKind::Plain, "ALM_LOGIC.LP_FDBK_FLT.AND", nullptr, "ALM_108 LP Position Feedback Input Failed"},
    {109, AlmKind::Plain, "CNFG_SPEED.WRONG_DIRECT.B_NAME", nullptr, "ALM_109 Reverse Rotation Detected"},
    {110, AlmKind::Plain, "KORV_OUTS.KORV_ALM_SUM.B_NAME", nullptr, "ALM_110 KorVane Summary Alarm"},
    {111, AlmKind::Plain, "EXT_ACTIVE.TIE_OPN_AL.AND", nullptr, "ALM_111 Tie Open / No Extraction"},
    {112, AlmKind::Plain, "EXT_ACTIVE.GEN_OPN_AL.AND", nullptr, "ALM_112 Gen Open / No Extraction"},
    {113, AlmKind::Plain, "EXH_ACTIVE.TIE_OPN_AL.AND", nullptr, "ALM_113 Tie Open / No Exhuast"},
    {114, AlmKind::Plain, "EXH_ACTIVE.GEN_OPN_AL.AND", nullptr, "ALM_114 Gen Open / No Exhaust"},
    {115, AlmKind::Inhibit, "ACT_MUX.LP_FLT_ACTOUT.B_NAME", kActOutSuppress, "ALM_115 LP Actuator Fault (Act1 or 2)"},
    {116, AlmKind::Plain, "ACT_MUX.LP_FLT_QKTOUT.B_NAME", nullptr, "ALM_116 LP Actuator Fault ALM (QKT1 or 2)"},
    {117, AlmKind::Plain, "EXT_ACTIVE.EXT_SPD_DSBL.AND", nullptr, "ALM_117 Speed Below Min - No Extraction"},
    {118, AlmKind::Plain, "RATIO_ENBL.SPD_CNTL_LOST_OS.ONE_SHOT", nullptr, "ALM_118 LP Lmtr->No Spd Cntl->Ratio Lmtr Dsbl"},
    {119, AlmKind::Plain, "BI_MUX.EXT_ALM_10.B_NAME", nullptr, "ALM_119 External alarm # 10"},
    {120, AlmKind::Plain, "BI_MUX.EXT_ALM_11.B_NAME", nullptr, "ALM_120 External alarm # 11"},
    {121, AlmKind::Plain, "BI_MUX.EXT_ALM_12.B_NAME", nullptr, "ALM_121 External alarm # 12"},
    {122, AlmKind::Plain, "BI_MUX.EXT_ALM_13.B_NAME", nullptr, "ALM_122 External alarm # 13"},
    {123, AlmKind::Plain, "BI_MUX.EXT_ALM_14.B_NAME", nullptr, "ALM_123 External alarm # 14"},
    {124, AlmKind::Plain, "BI_MUX.EXT_ALM_15.B_NAME", nullptr, "ALM_124 External alarm # 15"},
    {125, AlmKind::Plain, "CNFG_CHECK_MAP.ONLINE_MAP_ERR.AND", nullptr, "ALM_125 Alternate Mode Map Error"},
    {126, AlmKind::Plain, "ALM_LOGIC.LP_POS_ERR.B_ALARM", nullptr, "ALM_126 LP Valve Pos Fdbk Diff ALM"},
    {127, AlmKind::Plain, "IFACE_OUT_VLV.LP_LINEAR_ALM.B_NAME", nullptr, "ALM_127 LP Linearization Alarm"},
    {128, AlmKind::Delayed, "ALM_LOGIC.MAPLIM_ALM.AND", nullptr, "ALM_128 Operating on Perf Map Limit"},
    {129, AlmKind::Plain, "IFACE_IN_RATIO.ENA_ONL_ADJ.B_NAME", nullptr, "ALM_129 Online Map Adjust Enabled"},
    {130, AlmKind::Plain, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_130 spare_130"},
    {131, AlmKind::Plain, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_131 spare_131"},
    {132, AlmKind::Plain, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_132 spare_132"},
    {133, AlmKind::Plain, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_133 spare_133"},
    {134, AlmKind::Plain, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_134 spare_134"},
    {135, AlmKind::Plain, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_135 spare_135"},
    {136, AlmKind::Plain, "ALARMS.UNUSED.B_NAME", nullptr, "ALM_136 spare_136"},
};

}  // namespace alarms
