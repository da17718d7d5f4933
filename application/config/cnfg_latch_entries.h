// The configuration-error list: for each of its 130 entries the error pin of
// the check that raises it (null for a spare entry, whose condition is a
// constant 0) and the text the operator and the service tool see.
#pragma once

namespace cfg {

// Fixes the size of the error list in one place: it bounds the table below, is the capacity
// CNFG_LATCH gives its LatchList, and is the limit of the loop there that wires one IN and one TS
// pin per row. The table is pure constant data; CNFG_LATCH reads it once, while the sheet is
// declared, and from then on the wired pins carry the errors. Change the number and the rows
// together: a surplus row does not compile, but a missing one compiles and is zero-filled, leaving
// a null text that CNFG_LATCH would pass to a std::string, which must not be given null.
inline constexpr int kConfigErrorEntries = 130;

// One row ties an error pin to its message, and the row's position is its only identity, since no
// number is stored. CNFG_LATCH uses the same index k for the condition, the text and the time
// stamp, so the three stay matched as long as rows keep their places. Example: entry 108 sits at k
// = 107, so CNFG_CHECK_TEMP.TEMP_CFG.OR drives IN[107] and "Temperature 1 or 2 used, no AI"
// becomes texts[107]. Inserting or deleting a row in the middle renumbers every later entry;
// entries 60 to 63 and 130 are spares that hold their positions. The initializers rely on the
// member order, condition first.
struct ConfigErrorEntry {
  // Written as sheet, block and output pin, joined by dots; the last part depends on the kind of
  // block that ends the check, such as AND, OR or B_NAME. The pin has to be 1 while the error
  // exists, because it is wired to the list input without inversion. It is a plain string, so the
  // compiler cannot notice when a check's block is renamed; change the name here as well.
  // CNFG_LATCH tests this pointer for null and then wires a constant 0, so a spare entry never
  // latches. An empty string would not count as spare: it is not null and would be wired as a pin
  // name. For a new check, place its pass ahead of the list's (R160, task 54, key 8000), as
  // CNFG_CHECK_TEMP does with key 1000, so that the list sees the result of the same pass.
  const char* condition;  // full pin name, or null for a spare entry
  // Must never be null, not even for a spare entry: CNFG_LATCH builds a std::string from it before
  // it looks at the condition. Spare rows are copied too, because skipping one would shift every
  // later text against its input; with entries 60 to 63 left out, the cascade message of entry 64
  // would land on entry 60. The strings are copied into a vector that is moved into the list under
  // list number 5, so this table keeps no link to the served texts. The wording has no effect on
  // which input latches, so a message can be changed without touching the check behind it.
  const char* text;       // empty for a spare entry
};

// Index n - 1 for entry n.
inline constexpr ConfigErrorEntry kConfigErrors[kConfigErrorEntries] = {
    {"CNFG_CHECK_BI.DUPLICATDI.B_NAME", "Duplicate Contact Input Channel"},  // 1
    {"CNFG_CHECK_BI.DI01CFG_ER.B_NAME", "Contact Input Error"},  // 2
    {"CNFG_CHECK_BI.DI02CFG_ER.B_NAME", "Contact Input 02 Error"},  // 3
    {"CNFG_CHECK_BI.DI03CFG_ER.B_NAME", "Contact Input 03 Error"},  // 4
    {"CNFG_CHECK_BI.DI04CFG_ER.B_NAME", "Contact Input 04 Error"},  // 5
    {"CNFG_CHECK_BI.DI05CFG_ER.B_NAME", "Contact Input 05 Error"},  // 6
    {"CNFG_CHECK_BI.DI06CFG_ER.B_NAME", "Contact Input 06 Error"},  // 7
    {"CNFG_CHECK_BI.DI07CFG_ER.B_NAME", "Contact Input 07 Error"},  // 8
    {"CNFG_CHECK_BI.DI08CFG_ER.B_NAME", "Contact Input 08 Error"},  // 9
    {"CNFG_CHECK_BI.DI09CFG_ER.B_NAME", "Contact Input 09 Error"},  // 10
    {"CNFG_CHECK_BI.DI10CFG_ER.B_NAME", "Contact Input 10 Error"},  // 11
    {"CNFG_CHECK_BI.DI11CFG_ER.B_NAME", "Contact Input 11 Error"},  // 12
    {"CNFG_CHECK_BI.DI12CFG_ER.B_NAME", "Contact Input 12 Error"},  // 13
    {"CNFG_CHECK_BI.DI13CFG_ER.B_NAME", "Contact Input 13 Error"},  // 14
    {"CNFG_CHECK_BI.DI14CFG_ER.B_NAME", "Contact Input 14 Error"},  // 15
    {"CNFG_CHECK_BI.DI15CFG_ER.B_NAME", "Contact Input 15 Error"},  // 16
    {"CNFG_CHECK_BI.DI16CFG_ER.B_NAME", "Contact Input 16 Error"},  // 17
    {"CNFG_CHECK_BI.DI17CFG_ER.B_NAME", "Contact Input 17 Error"},  // 18
    {"CNFG_CHECK_BI.DI18CFG_ER.B_NAME", "Contact Input 18 Error"},  // 19
    {"CNFG_CHECK_BI.DI19CFG_ER.B_NAME", "Contact Input 19 Error"},  // 20
    {"CNFG_CHECK_BI.DI20CFG_ER.B_NAME", "Contact Input 20 Error"},  // 21
    {"CNFG_CHECK_AI.DUPLICATE_AI.B_NAME", "Duplicate Analog Input Channel"},  // 22
    {"CNFG_CHECK_AI.AI_01_CFG_ER.B_NAME", "Analog Input 01 Error"},  // 23
    {"CNFG_CHECK_AI.AI_02_CFG_ER.B_NAME", "Analog Input 02 Error"},  // 24
    {"CNFG_CHECK_AI.AI_03_CFG_ER.B_NAME", "Analog Input 03 Error"},  // 25
    {"CNFG_CHECK_AI.AI_04_CFG_ER.B_NAME", "Analog Input 04 Error"},  // 26
    {"CNFG_CHECK_AI.AI_05_CFG_ER.B_NAME", "Analog Input 05 Error"},  // 27
    {"CNFG_CHECK_AI.AI_06_CFG_ER.B_NAME", "Analog Input 06 Error"},  // 28
    {"CNFG_CHECK_AI.AI_07_CFG_ER.B_NAME", "Analog Input 07 Error"},  // 29
    {"CNFG_CHECK_AI.AI_08_CFG_ER.B_NAME", "Analog Input 08 Error"},  // 30
    {"CNFG_CHECK_BO.RLY1ER.B_NAME", "Relay 01 Error"},  // 31
    {"CNFG_CHECK_BO.RLY2ER.B_NAME", "Relay 02 Error"},  // 32
    {"CNFG_CHECK_BO.RLY3ER.B_NAME", "Relay 03 Error"},  // 33
    {"CNFG_CHECK_BO.RLY4ER.B_NAME", "Relay 04 Error"},  // 34
    {"CNFG_CHECK_BO.RLY5ER.B_NAME", "Relay 05 Error"},  // 35
    {"CNFG_CHECK_BO.RLY6ER.B_NAME", "Relay 06 Error"},  // 36
    {"CNFG_CHECK_BO.RLY7ER.B_NAME", "Relay 07 Error"},  // 37
    {"CNFG_CHECK_BO.RLY8ER.B_NAME", "Relay 08 Error"},  // 38
    {"CNFG_CHECK_AO.AO01CFG_ER.B_NAME", "Analog Output 01 Error"},  // 39
    {"CNFG_CHECK_AO.AO02CFG_ER.B_NAME", "Analog Output 02 Error"},  // 40
    {"CNFG_CHECK_AO.AO03CFG_ER.B_NAME", "Analog Output 03 Error"},  // 41
    {"CNFG_CHECK_AO.AO04CFG_ER.B_NAME", "Analog Output 04 Error"},  // 42
    {"CNFG_CHECK_AO.AO05CFG_ER.B_NAME", "Analog Output 05 Error"},  // 43
    {"CNFG_CHECK_AO.AO06CFG_ER.B_NAME", "Analog Output 06 Error"},  // 44
    {"CNFG_CHECK_ACT.NO_HP_CNFG.B_NAME", "HP Valve Not Configured"},  // 45
    {"CNFG_CHECK_ACT.DUP_HP_CNFG.B_NAME", "Duplicate HP Configured"},  // 46
    {"CNFG_CHECK_ACT.DUP_HP2_CNFG.B_NAME", "Duplicate HP2 Configured"},  // 47
    {"CNFG_CHECK_ACT.ACT_01_RO_ERR.AND", "Actuator 01 Readout Error"},  // 48
    {"CNFG_CHECK_ACT.ACT_02_RO_ERR.AND", "Actuator 02 Readout Error"},  // 49
    {"CONF_CHECK.KW_TOO_HI.AND", "Max KW Load > Max KW AI Scale"},  // 50
    {"CNFG_CHECK.KW_1_OR_2_NOT_CNFG.OR", "Selected KW Source Not Configured"},  // 51
    {"CNFG_CHECK_ACT.NO_LP_CNFG.B_NAME", "Turbine Type Requires LP Valve"},  // 52
    {"CNFG_CHECK_ACT.LP_CNFG_1V.B_NAME", "No LP Valve on this Turbine Type"},  // 53
    {"CNFG_CHECK_AUX.AUX_NO_AI.AND", "Auxiliary Configured, No AI"},  // 54
    {"CNFG_CHECK_AUX.KW_AUX_ERR.AND", "KW AUX Configured, AUX AI Configured"},  // 55
    {"CNFG_CHECK_RMT.RMT_AUX_NO_AI.AND", "Remote AUX Configured, No AI"},  // 56
    {"CNFG_CHECK_ACT.DUP_LP_CNFG.B_NAME", "Duplicate LP Configured"},  // 57
    {"CNFG_LATCH.XT_HW_CHECK.B_ACTION", "Wrong Product Model Detected"},  // 58
    {"CNFG_CHECK_MAP.ALT_MODE_ERR.LIST_1", "Alternate Mode Map Error"},  // 59
    {nullptr, ""},  // 60
    {nullptr, ""},  // 61
    {nullptr, ""},  // 62
    {nullptr, ""},  // 63
    {"CNFG_CHECK_CASC.CASC_NO_AI.AND", "Cascade Configured, No AI"},  // 64
    {"CNFG_CHECK_CASC.KW_CASC_ERR.AND", "KW CASC Configured,CASC AI Configured"},  // 65
    {"CONF_CHECK.RMT_CASC_NO_AI.AND", "Remote Casc Configured, No AI"},  // 66
    {"CNFG_CHECK_CASC.INL_PRES_CASC_ERR.AND", "Inlet Pres CASC Config, CASC AI Config"},  // 67
    {"CNFG_CHECK_CASC.EXH_PRES_CASC_ERR.AND", "Exhst Pres CASC Config, CASC AI Config"},  // 68
    {"CNFG_CHECK_CASC.CASC_EXH_PRES_NO_AI.AND", "Exhaust Pres CASC Config, No AI"},  // 69
    {"CNFG_CHECK_RMT.REMSPD_CFG.B_NAME", "Remote Speed Configured, No AI"},  // 70
    {"CNFG_CHECK_RMT.FW_CFG.B_NAME", "Feed Forward Programmed, No AI"},  // 71
    {"CNFG_CHECK.SYNC_LS.AND", "Sync and Sync/Load Share Configured"},  // 72
    {"CNFG_CHECK.LDSHR_FREQ.AND", "Load Share and Frequency Arm Cnfg"},  // 73
    {"CNFG_CHECK.TIE_ERROR.AND", "Generator Application, No Tie Breaker"},  // 74
    {"CNFG_CHECK.GEN_ERROR.AND", "Generator Application, No Gen Breaker"},  // 75
    {"CRIT_CHECK_IDLE1.IDLE1_IN_CRIT.AND", "Idle 1 in Critical Band"},  // 76
    {"CRIT_CHECK_IDLE2.IDLE2_IN_CRIT.AND", "Idle 2 in Critical Band"},  // 77
    {"CRIT_CHECK_IDLE3.IDLE3_IN_CRIT.AND", "Idle 3 in Critrical Band"},  // 78
    {"CNFG_CHECK_SPEED.MIN_SPD_ERROR_OR.OR", "Min Control Speed < Failed Speed Level"},  // 79
    {"CNFG_CHECK_SPEED.IDL_ERROR.AND", "Idle 1 Setpoint > Minimum Governor"},  // 80
    {"CNFG_CHECK_SPEED.IDL_2_ERR.AND", "Idle 2 Setpoint > Minimum Governor"},  // 81
    {"CNFG_CHECK_SPEED.IDL_3_ERR.AND", "Idle 3 Setpoint > Minimum Governor"},  // 82
    {"CNFG_CHECK_SPEED.IDL_2_ERR2.AND", "Idle 1 > Idle 2"},  // 83
    {"CNFG_CHECK_SPEED.IDL_3_ERR2.AND", "Idle 2 > Idle 3"},  // 84
    {"CNFG_CHECK_HC.IDLE2_RATE_CHK_OR.OR", "Rate to Idle 2 Error"},  // 85
    {"CNFG_CHECK_HC.IDLE3_RATE_CHK_OR.OR", "Rate to Idle 3 Error"},  // 86
    {"CNFG_CHECK_HC.RATED_RATE_CHK_OR.OR", "Rate to Rated Error"},  // 87
    {"CNFG_CHECK.CRIT_RATE.AND", "Critical Band Rate < Slow Rate"},  // 88
    {"CNFG_CHECK.CRIT_ER_NI.B_SW", "Critical Speeds Enabled, No Idle"},  // 89
    {"CONF_CHK_3.CRIT_IDLE.OR", "Critical Band Below 1st Idle Setpoint"},  // 90
    {"CONF_CHK_4.CRIT_MINGOV.OR", "Critical Band > Minimum Governor"},  // 91
    {"CONF_CHK_5.CRIT_MINMAX.OR", "Critical Band Min > Max"},  // 92
    {"CNFG_CHECK_SPEED.MIN_MAX_ERR.AND", "Minimum Governor > Maximum Governor"},  // 93
    {"CNFG_CHECK_SPEED.RTD_MIN_ER.OR", "Rated Speed SP < Min Gov"},  // 94
    {"CNFG_CHECK_SPEED.RTD_MAX_ER.OR", "Rated Speed SP > Max Gov"},  // 95
    {"CNFG_CHECK_SPEED.MAX_GOV_OS_ER.A_COMPARE", "Max Gov > Overspeed Test Limit"},  // 96
    {"CNFG_CHECK_SPEED.OS_OSTSP_ER.A_COMPARE", "Overspeed Trip > Overspeed Test SP"},  // 97
    {"MPU.OST_LIM_GT_MAX_SPD.OR", "Overspeed Test Limit > Maximum Speed"},  // 98
    {"MPU.SPD1_GT_MAX.A_COMPARE", "Maximum Speed > Probe 1 Freq Range"},  // 99
    {"MPU.SPD2_GT_MAX.AND", "Maximum Speed > Probe 2 Freq Range"},  // 100
    {"MPU.SP1_MN_CHK.A_COMPARE", "Speed Sensor #1 Failed < Freq Range"},  // 101
    {"MPU.SP2_MINERR.AND", "Speed Sensor #2 Failed < Freq Range"},  // 102
    {"START.STRT_IH.SEL_2", "No Start Mode Configured"},  // 103
    {"CNFG_CHECK_RMT.RMT_KW_CNFG_ERR.B_SW", "Remote KW Setpoint Configured, No AI"},  // 104
    {"CNFG_CHECK_RMT.RMT_SPD_AND_KW.AND", "Remote Speed and KW Setpoint"},  // 105
    {"CNFG_CHECK_HC.HOURS_CHK.AND", "Hot Start greater than Cold Start"},  // 106
    {"CNFG_CHECK_HC.RST_TIMER_ERR.AND", "Hot Reset Level Error"},  // 107
    {"CNFG_CHECK_TEMP.TEMP_CFG.OR", "Temperature 1 or 2 used, no AI"},  // 108
    {"CNFG_CHECK_CASC.SPD_LIM_ERR.OR", "Cascade Speed Limit Error"},  // 109
    {"CNFG_CHECK.KW_USED_NO_SRC.B_NAME", "KW Signal Source Not Selected"},  // 110
    {"CNFG_CHECK.SYNC_USED_NO_SRC.B_NAME", "SYNC Signal Source Not Selected"},  // 111
    {"CNFG_CHECK.SYNCLS_USED_NO_SRC.B_NAME", "SYNC LS Signal Source Not Selected"},  // 112
    {"CNFG_CHECK.ISO_ER.B_SW", "Isolated Process Control Error"},  // 113
    {"CNFG_CHECK.SYNC_1_OR_2_NOT_CNFG.OR", "Selected SYNC Source Not Configured"},  // 114
    {"CNFG_CHECK.SYNCLS_1_2_NOT_CNFG.OR", "Selected SYNC LS Source Not Configured"},  // 115
    {"CNFG_CHECK.CAN3_ID_CHK.B_ACTION", "Duplicate Node ID's on CAN3 Network"},  // 116
    {"CNFG_CHECK.RMT_KW_N_GEN.AND", "Remote KW SP Selected, Not Genset"},  // 117
    {"CNFG_CHECK_CASC.LOAD_CASC_ERR.AND", "Generator Load Casc Input. Not Genset."},  // 118
    {"CNFG_CHECK_AUX.LOAD_AUX1_ERR.AND", "Generator Load Aux Input. Not Genset."},  // 119
    {"CNFG_CHECK_EXT.MAP_ENTRY_ERR.B_SW", "Map Entry Values Incorrect"},  // 120
    {"CNFG_CHK_INL_EXH.INL_AI_BOTH.AND", "Inlet AI for both CASC and INL Cntrl"},  // 121
    {"CNFG_CHK_INL_EXH.EXH_AI_BOTH.AND", "Exhaust AI for both CASC and EXH Cntrl"},  // 122
    {"CNFG_CHECK_XT.EXT_USED_NO_AI.AND", "Extraction Configured, No AI"},  // 123
    {"CNFG_CHK_INL_EXH.INL_USED_NO_AI.AND", "Inlet Configured, No AI"},  // 124
    {"CNFG_CHK_INL_EXH.EXH_USED_NO_AI.AND", "Exhaust Configured, No AI"},  // 125
    {"CNFG_CHECK_XT.RMT_EXT_NO_AI.AND", "Remote Extraction Configured, No AI"},  // 126
    {"CNFG_CHK_INL_EXH.RMT_INL_NO_AI.AND", "Remote Inlet Configured, No AI"},  // 127
    {"CNFG_CHK_INL_EXH.RMT_EXH_NO_AI.AND", "Remote Exhaust Configured, No AI"},  // 128
    {"CNFG_CHECK.NUM_IDL_CHK.AND", "Idle/Rated Seq w/ > 1 Idle Setpt"},  // 129
    {nullptr, ""},  // 130
};

}  // namespace cfg
