// The 55 shutdowns of sheet SHUTDOWNS: the condition of each block, the time
// source of its list entry, its list text and the default of its first-out
// text.
#pragma once

namespace shutdowns {

// How a block's condition is formed from its source:
//  Plain    the source is the condition;
//  Ovrd     the source, held off during the power-up override;
//  Contact  the external-trip contact open (source 0), held off during the
//           power-up override;
//  NotSim   the source, unless the speed simulation is on;
//  Tunable  the source, unless the block's own override tunable OVRD is 1.
enum class SdKind { Plain, Ovrd, Contact, NotSim, Tunable };

// Wall time for a shutdown whose source brings no time of its own. Row 1 and the Contact rows name
// a BI_MUX.BI_TRIP_TS output instead, so their list entry takes its time from the contact input's
// own stamp.
inline constexpr const char* kClock = "VANTAT92_IO.RTC.TOD";
// Concerns the Ovrd and Contact rows only. A Plain row can trip while this pulse is on, which row
// 8 depends on: its source, the power-up trip, is itself a short pulse from start and would be
// lost if it were held off.
inline constexpr const char* kPowerUpOverride = "SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT";
// Used for the NotSim kind, which only row 4 has: with simulated speed the probes may give no
// signal without that being a reason to trip. The overspeed rows 3 and 39 are of kind Ovrd and
// stay active during simulation.
inline constexpr const char* kSpeedSim = "SPEED_SIM.ENA__SIM.B_NAME";

// Rows are filled by position, and four of the six fields are plain strings, so two swapped texts
// or signal names still compile. Keep the field order and the rows in step. The pointers refer to
// string literals or to the constants above, so nothing has to be freed.
struct SdRow {
  // Counts from 1 and equals the array index plus 1: shutdown 15 is kShutdowns[14]. Moving a row
  // without renumbering it breaks this match.
  int number;
  // Decides the polarity as well as the hold-off. A source at 0 trips a Contact row once the
  // override has ended, while the same 0 on a Plain row means no trip.
  SdKind kind;
  // Output that is read, as sheet, block and output; a name of two parts, such as
  // TUNABLE_TRIP_OR.OR, leaves out the sheet. Row 2 reads the emergency-stop key through a unit
  // delay because key and trip depend on each other: a latched trip blocks the key, and the key
  // causes the trip.
  const char* source;
  // For the contacts the stamp number is the external trip's number, not the row's: row 15 is
  // external trip 2 and uses TS02, row 41 is external trip 11 and uses TS11.
  const char* time_source;
  // Starts with the row number in three digits, typed by hand, so it has to be changed together
  // with number.
  const char* list_text;
  // Kept apart from list_text, with the number in two digits; a change to one text does not reach
  // the other.
  const char* first_out_text;
};

// Fixes the array size. One row too many does not compile, but a missing row does: it is filled
// with number 0, kind Plain and null pointers.
inline constexpr int kShutdownCount = 55;

// External trips 2 to 10 sit in rows 15 to 23 and 11 to 15 in rows 41 to 45, so the offset from
// trip to row changes from 13 to 30. Rows 40 and 47 to 55 are spares on UNUSED.B_NAME; a new
// shutdown can take one of them without changing the count or any other number.
inline constexpr SdRow kShutdowns[kShutdownCount] = {
    {1, SdKind::Ovrd, "CNFG_BI.ESD_BI01.B_NAME", "BI_MUX.BI_TRIP_TS01.T_SW", "TRIP_001 External Trip Input 1", "SD_01 - DI 01 TRIP from customer"},
    {2, SdKind::Plain, "SD_LOGIC.PSHBTN_Z.ZMINUS1_B", kClock, "TRIP_002 Emergency Stop Button", "SD_02 - Front Display Emergency Stop"},
    {3, SdKind::Ovrd, "OSPD.OSPD_SD.AND", kClock, "TRIP_003 Overspeed", "SD_03 - Overspeed Trip"},
    {4, SdKind::NotSim, "MPU_OVRD.B_MPUS_FLD.AND", kClock, "TRIP_004 All Speed Probes Failed", "SD_04 - All Speed Probes Failed"},
    {5, SdKind::Plain, "SD_LOGIC.HP_FLT_P.AND", kClock, "TRIP_005 HP Actuator Fault", "SD_05 - Actuator #1 Fault"},
    {6, SdKind::Plain, "SD_LOGIC.HP2_FLT_P.AND", kClock, "TRIP_006 HP2 Actuator Fault", "SD_06 - Actuator #2 Fault"},
    {7, SdKind::Plain, "SD_LOGIC.USE_AUX.AND", kClock, "TRIP_007 Aux Input Failed", "SD_07 - Aux Input Failed"},
    {8, SdKind::Plain, "SD_LOGIC.PWRUP_SD.AND", kClock, "TRIP_008 Power Up Trip", "SD_08 - Power Up Trip"},
    {9, SdKind::Plain, "CNTRL_STOP.STP_CPLT.AND", kClock, "TRIP_009 Normal Shutdown Complete", "SD_09 - Normal Shutdown Complete"},
    {10, SdKind::Plain, "SIO1.MOD1_SW.B_SW", kClock, "TRIP_010 Trip Command from Modbus", "SD_10 - Trip Command from Modbus"},
    {11, SdKind::Plain, "CALMODE.CALMODE.B_NAME", kClock, "TRIP_011 Unit in Calibration Mode", "SD_11 - Unit in Calibration Mode"},
    {12, SdKind::Ovrd, "CNFG_LATCH.ANY.LATCH_AE", kClock, "TRIP_012 Configuration Error", "SD_12 - Configuration Error"},
    {13, SdKind::Plain, "SD_LOGIC.USE_TIE.AND", kClock, "TRIP_013 Tie Breaker Opened", "SD_13 - Tie Breaker Opened"},
    {14, SdKind::Plain, "SD_LOGIC.USE_GEN.AND", kClock, "TRIP_014 GEN Breaker Opened", "SD_14 - GEN Breaker Opened"},
    {15, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_33", "BI_MUX.BI_TRIP_TS02.T_SW", "TRIP_015 External Trip 2", "SD_15 - External Trip 2"},
    {16, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_34", "BI_MUX.BI_TRIP_TS03.T_SW", "TRIP_016 External Trip 3", "SD_16 - External Trip 3"},
    {17, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_35", "BI_MUX.BI_TRIP_TS04.T_SW", "TRIP_017 External Trip 4", "SD_17 - External Trip 4"},
    {18, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_36", "BI_MUX.BI_TRIP_TS05.T_SW", "TRIP_018 External Trip 5", "SD_18 - External Trip 5"},
    {19, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_37", "BI_MUX.BI_TRIP_TS06.T_SW", "TRIP_019 External Trip 6", "SD_19 - External Trip 6"},
    {20, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_38", "BI_MUX.BI_TRIP_TS07.T_SW", "TRIP_020 External Trip 7", "SD_20 - External Trip 7"},
    {21, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_39", "BI_MUX.BI_TRIP_TS08.T_SW", "TRIP_021 External Trip 8", "SD_21 - External Trip 8"},
    {22, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_40", "BI_MUX.BI_TRIP_TS09.T_SW", "TRIP_022 External Trip 9", "SD_22 - External/XFER Trip 9"},
    {23, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_41", "BI_MUX.BI_TRIP_TS10.T_SW", "TRIP_023 External Trip 10", "SD_23 - External/XFER Trip 10"},
    {24, SdKind::Plain, "HP_LIMTER.DLY_SDMAX.DELAY", kClock, "TRIP_024 HP Ramp at Max/No Speed", "SD_24 - HP Ramp at Max/No Speed"},
    {25, SdKind::Plain, "CNFG_ACT.ACT_SCALE_SD.OR", kClock, "TRIP_025 Actuator Scaling Min > Max", "SD_25 - Trip from Redundant Unit"},
    {26, SdKind::Plain, "SD_LOGIC.INL_PV_LOST.AND", kClock, "TRIP_026 Inlet Input Signal Failed", "SD_26 - Inlet Input Signal Failed"},
    {27, SdKind::Plain, "SD_LOGIC.EXT_PV_LOST.AND", kClock, "TRIP_027 Ext/Adm Input Signal Failed", "SD_27 - Ext/Adm Input Signal Failed"},
    {28, SdKind::Plain, "SD_LOGIC.EXH_PV_LOST.AND", kClock, "TRIP_028 Exhaust Input Signal Failed", "SD_28 - Exhaust Input Signal Failed"},
    {29, SdKind::Plain, "AI_EVENT.INLET_PRESS.TRIP_LVL2_OUT", kClock, "TRIP_029 Inlet Stm Pressure Level2 TRIP", "SD_29 - Inlet Stm Pressure Level2 TRIP"},
    {30, SdKind::Plain, "AI_EVENT.EXH_PRESS.TRIP_LVL2_OUT", kClock, "TRIP_030 EXH Stm Pressure Level2 TRIP", "SD_30 - EXH Stm Pressure Level2 TRIP"},
    {31, SdKind::Plain, "AI_EVENT.PV1.TRIP_LVL2_OUT", kClock, "TRIP_031 Selected PV 1 Level 2 TRIP", "SD_31 - Selected PV 1 Level 2 TRIP"},
    {32, SdKind::Plain, "AI_EVENT.PV2.TRIP_LVL2_OUT", kClock, "TRIP_032 Selected PV 2 Level 2 TRIP", "SD_32 - Selected PV 2 Level 2 TRIP"},
    {33, SdKind::Plain, "AI_EVENT.PV3.TRIP_LVL2_OUT", kClock, "TRIP_033 Selected PV 3 Level 2 TRIP", "SD_33 - Selected PV 3 Level 2 TRIP"},
    {34, SdKind::Tunable, "TUNABLE_TRIP_OR.OR", kClock, "TRIP_034 Tunable Trip", "SD_34 - ZKP tunable for test"},
    {35, SdKind::Plain, "MASTER.IO_LOCK.B_NAME", kClock, "TRIP_035 Configuration Mode (IO Lock)", "SD_35 - Configure Mode (IO Lock)"},
    {36, SdKind::Plain, "KORV_OUTS.KORV_TRIP_SUM.B_NAME", kClock, "TRIP_036 Korvane Summary Trip", "SD_36 - Aux 2 Input Failed"},
    {37, SdKind::Plain, "CNFG_SPEED.OWT_TRIP_OS.ONE_SHOT", kClock, "TRIP_037 Open Wire on MPUs", "SD_37 - Open Wire on MPUs"},
    {38, SdKind::Plain, "SD_LOGIC.LP_FLT_P.AND", kClock, "TRIP_038 LP Actuator Fault", "SD_38 - LP Actuator Fault"},
    {39, SdKind::Ovrd, "OSPD.OSPD_LIMIT_SD.OR", kClock, "TRIP_039 Overspeed Test Limit Reached", "SD_39 - Overspeed Test Limit Reached"},
    {40, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_040 spare_40", "SD_40"},
    {41, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_89", "BI_MUX.BI_TRIP_TS11.T_SW", "TRIP_041 External Trip 11", "SD_41 - External/XFER Trip 11"},
    {42, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_90", "BI_MUX.BI_TRIP_TS12.T_SW", "TRIP_042 External Trip 12", "SD_42 - External/XFER Trip 12"},
    {43, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_91", "BI_MUX.BI_TRIP_TS13.T_SW", "TRIP_043 External Trip 13", "SD_43 - External/XFER Trip 13"},
    {44, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_92", "BI_MUX.BI_TRIP_TS14.T_SW", "TRIP_044 External Trip 14", "SD_44 - External/XFER Trip 14"},
    {45, SdKind::Contact, "BI_MUX.CONT_MUX.OUT_93", "BI_MUX.BI_TRIP_TS15.T_SW", "TRIP_045 External Trip 15", "SD_45 - External/XFER Trip 15"},
    {46, SdKind::Plain, "SD_LOGIC.ENA_RV_TRIP.AND", kClock, "TRIP_046 Trip cmd from Display/Drummelin", "SD_46"},
    {47, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_047 spare_47", "SD_47"},
    {48, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_048 spare_48", "SD_48"},
    {49, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_049 spare_49", "SD_49"},
    {50, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_050 spare_50", "SD_50"},
    {51, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_051 spare_51", "SD_51"},
    {52, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_052 spare_52", "SD_52"},
    {53, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_053 spare_53", "SD_53"},
    {54, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_054 spare_54", "SD_54"},
    {55, SdKind::Plain, "UNUSED.B_NAME", kClock, "TRIP_055 spare_55", "SD_55"},
};

}  // namespace shutdowns
