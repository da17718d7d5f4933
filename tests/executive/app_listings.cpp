// The application's published listings as conformance-test tables
// (generated once from the listings; edit by hand), and the check of the
// steps' placements.
#include "app_listings.h"

#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "executive/link.h"

// Each row gives a delay block by sheet and name, its type, the rate group it runs in and the
// block that feeds it. The name alone is not unique: SETPT_Z occurs on several sheets, and
// SPD_HI_Z_DROOP runs in R10 on _ub55 but in R80 on _ub6. A two-part source lies on the row's own
// sheet, a three-part one names another sheet first. Delays can be chained: on _ub9, ZMINUS1 feeds
// ZMINUS2 and that feeds ZMINUS3, so the last one holds a value three passes old.
const UnitDelayRow app_unit_delays[] = {
    {"ACCEL", "LP_BRKR", "ZMINUS1", RateGroup::R10, "HOLD_RST.A_SW", false},
    {"ACCEL", "MEM", "ZMINUS1", RateGroup::R10, "RESET.A_SW", false},
    {"ALARMS", "HORN_Z", "ZMINUS1_B", RateGroup::R40, "ACK_D.DELAY", false},
    {"ALM_LOGIC", "ZALARM19", "ZMINUS1_B", RateGroup::R80, "BRKR_LOGIC.TIE_OP_PLS.AND", true},
    {"ALM_LOGIC", "ZALARM20", "ZMINUS1_B", RateGroup::R80, "BRKR_LOGIC.GEN_OP_PLS.AND", true},
    {"AUX_CTRL", "AUX_Z", "ZMINUS1", RateGroup::R20, "IFACE_IN_AUX.FEEDBACK.A_NAME", true},
    {"AUX_ENBL", "ZENABLED", "ZMINUS1_B", RateGroup::R80, "ENABLED.LATCH_R", false},
    {"AUX_ENTRD", "M1_AW2_Z", "ZMINUS1", RateGroup::R160, "IFACE_IN_AUX.MOD_AUX_ENTRD_SCALE.A_NAME", false},
    {"AUX_ENTRD", "SAMPLEMOD1", "ZMINUS1_B", RateGroup::R160, "SMPL_M1.OR", false},
    {"AUX_ENTRD", "RST_M1_Z", "ZMINUS1_B", RateGroup::R160, "RST_M1.OR", false},
    {"AUX_ENTRD", "ENTR_SP_Z", "ZMINUS1", RateGroup::R160, "ENTR_AUX_SP_A_SW.A_SW", false},
    {"AUX_ENTRD", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"AUX_ENTRD", "RST_ENTR_Z", "ZMINUS1_B", RateGroup::R160, "RST_ENTR.OR", false},
    {"AUX_SETPT", "SETPT_Z", "ZMINUS1", RateGroup::R80, "SETPT.RAMP", false},
    {"CASC_CTRL", "Z1", "ZMINUS1", RateGroup::R80, "PID_PCT.MULTIPLY", false},
    {"CASC_ENBL", "ZENABLED", "ZMINUS1_B", RateGroup::R80, "ENABLED.LATCH_R", false},
    {"CASC_ENBL", "ZLOOP", "ZMINUS1_B", RateGroup::R160, "ENABLED.LATCH_R", true},
    {"CASC_ENTRD", "M1_AW3_Z", "ZMINUS1", RateGroup::R160, "MOD_SCALE.CASC_MOD1.DIVIDE", false},
    {"CASC_ENTRD", "SAMPLEMOD1", "ZMINUS1_B", RateGroup::R160, "SMPL_M1.OR", false},
    {"CASC_ENTRD", "RST_M1_Z", "ZMINUS1_B", RateGroup::R160, "RST_M1.OR", false},
    {"CASC_ENTRD", "ENTR_SP_Z", "ZMINUS1", RateGroup::R160, "ENTR_CASC_SP_A_SW.A_SW", false},
    {"CASC_ENTRD", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"CASC_ENTRD", "RST_ENTR_Z", "ZMINUS1_B", RateGroup::R160, "RST_ENTR.OR", false},
    {"CASC_RATE", "MATCHD_Z", "ZMINUS1_B", RateGroup::R80, "SP_CLOSE.NOT", false},
    {"CASC_SETPT", "SETPT_Z", "ZMINUS1", RateGroup::R160, "SETPT.RAMP", true},
    {"CNFG_CHECK_EXT", "ERROR_Z", "ZMINUS1_B", RateGroup::R160, "ERROR.OR", false},
    {"CNFG_CHECK_EXT", "HP_D_Z", "ZMINUS1", RateGroup::R160, "HP_D.A_MUX_HSS", false},
    {"CNFG_CHECK_EXT", "S_D_Z", "ZMINUS1", RateGroup::R160, "S_D.A_SW", false},
    {"CNFG_DRIVER", "USE_AO_AS_ACT", "ZMINUS1_B", RateGroup::R160, "CONFIG_B.LIST_8", false},
    {"CNTRL_STOP", "Z_HPRPLIM", "ZMINUS1_B", RateGroup::R80, "HP_LP_LIM_CLSD.AND", false},
    {"COND_MON", "LAST", "ZMINUS1_B", RateGroup::R160, "END.DELAY", false},
    {"COND_MON", "WAIT_TMR_1", "ZMINUS1", RateGroup::R160, "TRUNCALC.CALCULATE", false},
    {"COND_MON", "WAIT_CNT_1", "ZMINUS1", RateGroup::R160, "START_TURB.COUNTER", false},
    {"COND_MON", "WAIT_CNT_11", "ZMINUS1", RateGroup::R160, "OSPD_CNT.COUNTER", false},
    {"COND_MON", "WAIT_CNT_2", "ZMINUS1", RateGroup::R160, "STARTS_HOT.COUNTER", false},
    {"COND_MON", "WAIT_CNT_3", "ZMINUS1", RateGroup::R160, "SD_CNT.COUNTER", false},
    {"COND_MON", "WAIT_CNT_4", "ZMINUS1", RateGroup::R160, "SDWLOAD1_CNT.COUNTER", false},
    {"COND_MON", "WAIT_CNT_5", "ZMINUS1", RateGroup::R160, "SDWLOAD2_CNT.COUNTER", false},
    {"COND_MON", "LOOP1", "ZMINUS1_B", RateGroup::R160, "RSTNVTRIG.A_COMPARE", false},
    {"COND_MON", "WAIT_TMR_3", "ZMINUS1", RateGroup::R160, "TRUNLD2CALC.CALCULATE", false},
    {"COND_MON", "WAIT_TMR_2", "ZMINUS1", RateGroup::R160, "TRUNLDCALC.CALCULATE", false},
    {"CRIT_SPD", "MAXTIMEZ", "ZMINUS1", RateGroup::R160, "R_TIMEMAX.A_MAX", false},
    {"DATALOG_SLOW", "RST_DLOG_ONE_SHOT_Z", "ZMINUS1_B", RateGroup::R160, "RST_DLOG_ONE_SHOT.ONE_SHOT", false},
    {"DATALOG_SLOW", "RST_COMMISH_Z", "ZMINUS1_B", RateGroup::R160, "RST_COMMISH.A_COMPARE", false},
    {"DROOP", "Z_SPD", "ZMINUS1", RateGroup::R10, "SPD_CTRL.SPD_DB.A_DEADBAND", false},
    {"DROOP", "ACTR_Z", "ZMINUS1", RateGroup::R10, "IFACE_OUT_VLV.LSS_OUT.A_NAME", false},
    {"DROOP", "LOAD_CALC_Z", "ZMINUS1", RateGroup::R10, "RATIO_CALC.MAP_LOAD_CALC.CALCULATE", false},
    {"DROOP_CMD", "ZFR_OFF", "ZMINUS1_B", RateGroup::R160, "FR_SH_OFF.B_ACTION", false},
    {"DROOP_CMD", "ZM1_OFF", "ZMINUS1_B", RateGroup::R160, "M1_SH_OFF.B_ACTION", false},
    {"DROOP_CMD", "ENTR_SP_Z", "ZMINUS1", RateGroup::R160, "ENTR_DROOP_SP_HOLD.A_SW", false},
    {"DROOP_CMD", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"DROOP_SEL", "AT_ENTERED_VAL_Z", "ZMINUS1_B", RateGroup::R160, "DROOP_SETPOINT.P_LIM_2", false},
    {"DROOP_SEL", "DRP_SP_Z", "ZMINUS1", RateGroup::R160, "DROOP_SETPOINT.RAMP", false},
    {"DRVR_SCALE", "SD_DVR_BRK", "ZMINUS1_B", RateGroup::R10, "SHUTDOWNS.SD_REL_SW.B_SW", false},
    {"ENTR_LOAD_SP", "RESAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "DROOP_PARAM_CHANGE.T_FLIPFLOP", false},
    {"ENTR_LOAD_SP", "ENTRD_LOAD_Z", "ZMINUS1", RateGroup::R160, "ENTR_KW_LSS_SW.A_SW", false},
    {"ENTR_LOAD_SP", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "SAMPLE.OR", false},
    {"ENTR_SETPT", "ENTR_SETPT_Z", "ZMINUS1", RateGroup::R160, "ENTR_SETPT_A_SW.A_SW", false},
    {"ENTR_SETPT", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"ENTR_SETPT", "CRIT_BND_Z", "ZMINUS1_B", RateGroup::R160, "CRIT_BAND.OR", false},
    {"ENTR_SETPT", "SER_DIS_Z", "ZMINUS1_B", RateGroup::R160, "MOD_DIS.OR", false},
    {"EXH_CTRL", "EXH_Z", "ZMINUS1", RateGroup::R10, "IFACE_IN_EXH.FEEDBACK.A_NAME", false},
    {"EXH_ENBL", "ZENABLED", "ZMINUS1_B", RateGroup::R80, "ENABLED.LATCH_R", false},
    {"EXH_ENTRD", "M1_AW2_Z", "ZMINUS1", RateGroup::R160, "IFACE_IN_EXH.MOD_EXH_ENTRD_SCALE.A_NAME", false},
    {"EXH_ENTRD", "SAMPLEMOD1", "ZMINUS1_B", RateGroup::R160, "SMPL_M1.OR", false},
    {"EXH_ENTRD", "RST_M1_Z", "ZMINUS1_B", RateGroup::R160, "RST_M1.OR", false},
    {"EXH_ENTRD", "ENTR_SP_Z", "ZMINUS1", RateGroup::R160, "ENTR_EXH_SP_A_SW.A_SW", false},
    {"EXH_ENTRD", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"EXH_ENTRD", "RST_ENTR_Z", "ZMINUS1_B", RateGroup::R160, "RST_ENTR.OR", false},
    {"EXH_SETPT", "SETPT_Z", "ZMINUS1", RateGroup::R80, "SETPT.RAMP", false},
    {"EXT_ACTIVE", "SPD_FALL_DSBL_Z", "ZMINUS1_B", RateGroup::R80, "SPD_FALL_DSBL.ONE_SHOT", false},
    {"EXT_CTRL", "EXT_Z", "ZMINUS1", RateGroup::R10, "IFACE_IN_EXT.FEEDBACK.A_NAME", false},
    {"EXT_CTRL", "PV_FLT", "ZMINUS1_B", RateGroup::R20, "IFACE_IN_EXT.EXT_ADM_PV_FLT.B_NAME", false},
    {"EXT_DMD_ACTIVE", "ENTER_FULL_Z", "ZMINUS1_B", RateGroup::R160, "ENTER_FULL.B_ACTION", false},
    {"EXT_DMD_ENBL", "ZENABLED", "ZMINUS1_B", RateGroup::R80, "ENABLED.LATCH_R", false},
    {"EXT_DMD_ENTRD", "M1_AW2_Z", "ZMINUS1", RateGroup::R160, "IFACE_IN_EXT_DMD.MOD_ENTRD_SCALE.A_NAME", false},
    {"EXT_DMD_ENTRD", "SAMPLEMOD1", "ZMINUS1_B", RateGroup::R160, "SMPL_M1.OR", false},
    {"EXT_DMD_ENTRD", "RST_M1_Z", "ZMINUS1_B", RateGroup::R160, "RST_M1.OR", false},
    {"EXT_DMD_ENTRD", "ENTR_SP_Z", "ZMINUS1", RateGroup::R160, "ENTR_EXT_SP_A_SW.A_SW", false},
    {"EXT_DMD_ENTRD", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"EXT_DMD_ENTRD", "RST_ENTR_Z", "ZMINUS1_B", RateGroup::R160, "RST_ENTR.OR", false},
    {"EXT_DMD_RAMP", "ON_RATIO_Z", "ZMINUS1_B", RateGroup::R10, "IFACE_OUT_RATIO.ON_RATIO.B_NAME", false},
    {"EXT_DMD_RAMP", "SETPT_Z", "ZMINUS1", RateGroup::R10, "DEMAND.RAMP", false},
    {"EXT_ENBL", "ZENABLED", "ZMINUS1_B", RateGroup::R80, "ENABLED.LATCH_R", false},
    {"EXT_ENTRD", "M1_AW2_Z", "ZMINUS1", RateGroup::R160, "IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE.A_NAME", false},
    {"EXT_ENTRD", "SAMPLEMOD1", "ZMINUS1_B", RateGroup::R160, "SMPL_M1.OR", false},
    {"EXT_ENTRD", "RST_M1_Z", "ZMINUS1_B", RateGroup::R160, "RST_M1.OR", false},
    {"EXT_ENTRD", "ENTR_SP_Z", "ZMINUS1", RateGroup::R160, "ENTR_EXT_SP_A_SW.A_SW", false},
    {"EXT_ENTRD", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"EXT_ENTRD", "RST_ENTR_Z", "ZMINUS1_B", RateGroup::R160, "RST_ENTR.OR", false},
    {"EXT_SETPT", "SETPT_Z", "ZMINUS1", RateGroup::R80, "SETPT.RAMP", false},
    {"F_KEY", "Z1", "ZMINUS1_B", RateGroup::R160, "BLINK_OFF.ONE_SHOT", false},
    {"HPLM", "ZATMAX", "ZMINUS1_B", RateGroup::R160, "HP_LIMTER.AT_MAX.OR", false},
    {"HP_DRIVER", "LSS_SEL_5_Z", "ZMINUS1_B", RateGroup::R10, "S_LSS.SEL_5", false},
    {"HP_DRIVER", "HP_HI_LIM_Z", "ZMINUS1_B", RateGroup::R10, "HP_LSS.HI_LIM_I", false},
    {"HP_DRIVER", "RATIO_XFER_Z", "ZMINUS1", RateGroup::R10, "RATIO_XFER.RATIO_XFER.RAMP", false},
    {"HP_DRIVER", "FDBK_TO_RLIM", "ZMINUS1", RateGroup::R10, "HP_LSS.LSS_BUS", false},
    {"HP_DRIVER", "HP_LSS_SEL_3_Z", "ZMINUS1_B", RateGroup::R10, "HP_LSS.SEL_3", false},
    {"HP_LIMTER", "ENTR_SP_Z", "ZMINUS1", RateGroup::R80, "ENTR_HP_LIM_SP_A_SW.A_SW", false},
    {"HP_LIMTER", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R80, "LIMITED.DELAY", false},
    {"HP_LIMTER", "H_SER_Z", "ZMINUS1_B", RateGroup::R80, "H_SER_DIS.OR", false},
    {"HP_MAN_RAMP", "MAN_DMD_Z", "ZMINUS1", RateGroup::R10, "MAN_DMD.RAMP", false},
    {"HP_MAN_RAMP", "P_LIM_5_Z", "ZMINUS1_B", RateGroup::R10, "MAN_DMD.P_LIM_5", false},
    {"IFACE_MODE", "LOOP1", "ZMINUS1_B", RateGroup::R160, "HEART_CYCLE.A_COMPARE", false},
    {"IFACE_OUT_RATIO", "P_FDBK_Z", "ZMINUS1", RateGroup::R10, "P_FDBK.A_NAME", false},
    {"INL_CTRL", "INL_Z", "ZMINUS1", RateGroup::R10, "IFACE_IN_INL.FEEDBACK.A_NAME", false},
    {"INL_ENBL", "ZENABLED", "ZMINUS1_B", RateGroup::R80, "ENABLED.LATCH_R", false},
    {"INL_ENTRD", "M1_AW2_Z", "ZMINUS1", RateGroup::R160, "IFACE_IN_INL.MOD_INL_ENTRD_SCALE.A_NAME", false},
    {"INL_ENTRD", "SAMPLEMOD1", "ZMINUS1_B", RateGroup::R160, "SMPL_M1.OR", false},
    {"INL_ENTRD", "RST_M1_Z", "ZMINUS1_B", RateGroup::R160, "RST_M1.OR", false},
    {"INL_ENTRD", "ENTR_SP_Z", "ZMINUS1", RateGroup::R160, "ENTR_INL_SP_A_SW.A_SW", false},
    {"INL_ENTRD", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"INL_ENTRD", "RST_ENTR_Z", "ZMINUS1_B", RateGroup::R160, "RST_ENTR.OR", false},
    {"INL_SETPT", "SETPT_Z", "ZMINUS1", RateGroup::R80, "SETPT.RAMP", false},
    {"ISOL_CNTRL", "ZDMD1", "ZMINUS1", RateGroup::R80, "ZDMD2.ZMINUS1", false},
    {"ISOL_CNTRL", "ZDMD2", "ZMINUS1", RateGroup::R80, "PID_VP.RAMP", true},
    {"ISOL_RSE_LWR", "FORC_DW_OR_Z", "ZMINUS1_B", RateGroup::R80, "FORC_DW_OR.OR", false},
    {"ISOL_RSE_LWR", "FORC_UP_OR_Z", "ZMINUS1_B", RateGroup::R80, "FORC_UP_OR.OR", false},
    {"LOAD_SHARE", "ZLSH", "ZMINUS1", RateGroup::R160, "BIAS_LIMIT.A_LIMITER", true},
    {"LPLM", "ZATMAX", "ZMINUS1_B", RateGroup::R160, "IFACE_OUT_VLV.LP_LMT_AT_MAX.B_NAME", true},
    {"LP_DRIVER", "FDBK_TO_RLIM", "ZMINUS1", RateGroup::R10, "A_LIMITER.A_LIMITER", false},
    {"LP_DRIVER", "LP_SD_SEL_3_Z", "ZMINUS1_B", RateGroup::R10, "LP_SD.SEL_3", false},
    {"LP_DRIVER", "EXT_LP_LIM_Z", "ZMINUS1_B", RateGroup::R10, "LP_HSS.SEL_2", false},
    {"LP_DRIVER", "ADM_LP_LIM_Z", "ZMINUS1_B", RateGroup::R10, "LP_LSS.SEL_2", false},
    {"LP_DRIVER", "EXT_RL_CNTL_Z", "ZMINUS1_B", RateGroup::R10, "LP_HSS.SEL_1", false},
    {"LP_DRIVER", "ADM_RL_CNTL_Z", "ZMINUS1_B", RateGroup::R10, "LP_LSS.SEL_1", false},
    {"LP_LIMTER", "LP_LIM_NOT_MAX_Z", "ZMINUS1_B", RateGroup::R80, "IFACE_OUT_VLV.LP_LIM_NOT_MAX.NOT", false},
    {"LP_LIMTER", "ENTR_SP_Z", "ZMINUS1", RateGroup::R80, "ENTR_LP_LIM_SP_A_SW.A_SW", false},
    {"LP_LIMTER", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R80, "LIMITED.DELAY", false},
    {"LP_LIMTER", "H_SER_Z", "ZMINUS1_B", RateGroup::R80, "H_SER_DIS.OR", false},
    {"LP_MAN_RAMP", "MAN_DMD_Z", "ZMINUS1", RateGroup::R10, "MAN_DMD.RAMP", false},
    {"LP_MAN_RAMP", "P_LIM_5_Z", "ZMINUS1_B", RateGroup::R10, "MAN_DMD.P_LIM_5", false},
    {"MAP_CONV", "S0_Z", "ZMINUS1", RateGroup::R160, "S0_DNORM.MULTIPLY", false},
    {"MAP_CONV", "S0_VALUE", "ZMINUS1", RateGroup::R160, "S0.SAMP_TUNE", false},
    {"MASTER", "LOCK_IO_Z", "ZMINUS1_B", RateGroup::R160, "LOCK_IO.LATCH", false},
    {"MASTER", "FULL_CNFG_Z", "ZMINUS1_B", RateGroup::R160, "FULL_CNFG.DELAY", false},
    {"MOD", "LNK1_ERR_Z", "ZMINUS1_B", RateGroup::R160, "MOD_LNK_STAT.LNK_ERR.AND", false},
    {"MOD", "LNK2_ERR_Z", "ZMINUS1_B", RateGroup::R160, "MOD_LNK_STAT.LNK2_ERR.AND", false},
    {"MOD", "LNK3_ERR_Z", "ZMINUS1_B", RateGroup::R160, "MOD_LNK_STAT.LNK3_ERR.AND", false},
    {"MODBUS1", "LNK2_Z", "ZMINUS1_B", RateGroup::R160, "MOD_LNK_STAT.LNK2_ALM.B_NAME", false},
    {"MODBUS1", "LNK3_Z", "ZMINUS1_B", RateGroup::R160, "MOD_LNK_STAT.LNK3_ALM.B_NAME", false},
    {"MOD_BW", "ZLATCH", "ZMINUS1_B", RateGroup::R80, "BW_CMD.LATCH1", false},
    {"MOD_LNK_STAT", "FLD_Z", "ZMINUS1_B", RateGroup::R160, "SIO_LNK1_ALM.B_NAME", false},
    {"MOD_SCALE", "LAST_AUX", "ZMINUS1", RateGroup::R160, "AUX_SCALE.A_NAME", false},
    {"MOD_SCALE", "LAST_CASC", "ZMINUS1", RateGroup::R160, "CASC_SCALE.A_NAME", false},
    {"MOD_SCALE", "LAST_EXH", "ZMINUS1", RateGroup::R160, "EXH_SCALE.A_NAME", false},
    {"MOD_SCALE", "LAST_EXT", "ZMINUS1", RateGroup::R160, "EXT_SCALE.A_NAME", false},
    {"MOD_SCALE", "LAST_INL", "ZMINUS1", RateGroup::R160, "INL_SCALE.A_NAME", false},
    {"MOD_SPD_SP", "M1_AW2_Z", "ZMINUS1", RateGroup::R160, "MOD.MOD1.AW_V_1", false},
    {"MOD_SPD_SP", "SAMPLEMOD1", "ZMINUS1_B", RateGroup::R160, "SMPL_M1.OR", false},
    {"MOD_SPD_SP", "RST_M1_Z", "ZMINUS1_B", RateGroup::R160, "RST_M1.OR", false},
    {"MPU_OVRD", "S_PWRACT_O", "ZMINUS1_B", RateGroup::R10, "SELFPWRED.B_SW", false},
    {"MPU_OVRD", "NOT_SD_Z", "ZMINUS1_B", RateGroup::R10, "SHUTDOWNS.NOT_SD.NOT", false},
    {"OPTI_RATIO", "ACT_P_Z", "ZMINUS1", RateGroup::R10, "_ub148._C_FUNC.A_OUT_6", false},
    {"OPTI_RATIO", "EN_P_Z", "ZMINUS1_B", RateGroup::R10, "_ub148._C_FUNC.B_OUT_3", false},
    {"OPTI_RATIO", "RESP_TM_P_Z", "ZMINUS1", RateGroup::R10, "_ub148._C_FUNC.A_OUT_7", false},
    {"OPTI_RATIO", "VAR1_P_Z", "ZMINUS1", RateGroup::R10, "_ub148._C_FUNC.A_OUT_8", false},
    {"OPTI_RATIO", "EN_S_Z", "ZMINUS1_B", RateGroup::R10, "_ub148._C_FUNC.B_OUT_2", false},
    {"OPTI_RATIO", "ACT_S_Z", "ZMINUS1", RateGroup::R10, "_ub148._C_FUNC.A_OUT_3", false},
    {"OPTI_RATIO", "RESP_TM_S_Z", "ZMINUS1", RateGroup::R10, "_ub148._C_FUNC.A_OUT_4", false},
    {"OPTI_RATIO", "VAR1_S_Z", "ZMINUS1", RateGroup::R10, "_ub148._C_FUNC.A_OUT_5", false},
    {"OPTI_RATIO", "S_ENBL_Z", "ZMINUS1_B", RateGroup::R40, "SPD_CTRL.ENA_OPTI.B_ACTION", false},
    {"OPTI_RATIO", "P_ENBL_Z", "ZMINUS1_B", RateGroup::R40, "EXT_CTRL.ENA_OPTI.B_ACTION", false},
    {"OPTI_RATIO", "TUNE_S_ONLY_Z", "ZMINUS1_B", RateGroup::R40, "TUNE_S_ONLY.AND", false},
    {"OPTI_RATIO", "TUNE_P_ONLY_Z", "ZMINUS1_B", RateGroup::R40, "TUNE_P_ONLY.AND", false},
    {"OSPD", "LP_BRKR", "ZMINUS1", RateGroup::R40, "HOLD_RST.A_SW", false},
    {"RATIO_ENBL", "LOST_SPD_DLY_Z", "ZMINUS1_B", RateGroup::R10, "LOST_SPD_DLY.DELAY", false},
    {"RATIO_LIM", "HP_MAX_S_LIM_Z", "ZMINUS1", RateGroup::R10, "RATIO_CALC.HP_MAX_S_LIM.CALCULATE", false},
    {"RATIO_LIM", "ALT_MODE_ACT_Z", "ZMINUS1_B", RateGroup::R10, "RATIO_LIM2.ALT_MODE_ACT", false},
    {"RATIO_LIM", "MODE_Z", "ZMINUS1_I", RateGroup::R10, "MODE_I.I_SW", false},
    {"RATIO_LIM", "NOT_MAP_LMT_Z", "ZMINUS1_B", RateGroup::R10, "NOT_MAP_LIMITD.NOT", false},
    {"RATIO_LIM", "MODE_XFER_INH_Z", "ZMINUS1_B", RateGroup::R10, "RATIO_LIM2.MODE_XFER_INH", false},
    {"RATIO_LIM", "MODE_0_ACT_Z", "ZMINUS1_B", RateGroup::R10, "MODE_0_ACTIVE.NOT", false},
    {"RATIO_XFER", "LP_RL_CNTRL_Z", "ZMINUS1_B", RateGroup::R10, "IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME", false},
    {"RATIO_XFER", "RATIO_XFER_P_LIM_2_Z", "ZMINUS1_B", RateGroup::R10, "RATIO_XFER.P_LIM_2", false},
    {"RATIO_XFER", "RATIO_LIM2_P_FDBK_Z", "ZMINUS1", RateGroup::R10, "RATIO_LIM.RATIO_LIM2.P_FDBK", false},
    {"RATIO_XFER", "RATIO_XFER_Z5", "ZMINUS1", RateGroup::R10, "RATIO_XFER_Z4.ZMINUS1", false},
    {"RATIO_XFER", "RATIO_XFER_Z", "ZMINUS1", RateGroup::R10, "RATIO_XFER.RAMP", false},
    {"RATIO_XFER", "RATIO_XFER_Z2", "ZMINUS1", RateGroup::R10, "RATIO_XFER_Z.ZMINUS1", false},
    {"RATIO_XFER", "RATIO_XFER_Z3", "ZMINUS1", RateGroup::R10, "RATIO_XFER_Z2.ZMINUS1", false},
    {"RATIO_XFER", "RATIO_XFER_Z4", "ZMINUS1", RateGroup::R10, "RATIO_XFER_Z3.ZMINUS1", false},
    {"REMOTE", "ZSEL", "ZMINUS1_B", RateGroup::R80, "IN_CNTRL.AND", false},
    {"RESET", "RST_Z", "ZMINUS1_B", RateGroup::R80, "RST_TRP_CI.ONE_SHOT", false},
    {"RMT_CAS_EN", "Z_LOOP", "ZMINUS1_B", RateGroup::R80, "N_MTCH_RTE.LATCH", false},
    {"RMT_ENBL", "ZENABLED", "ZMINUS1_B", RateGroup::R80, "RMT_SPD_KW_SW.B_SW", false},
    {"RMT_LOCAL", "RMT_SEL_Z", "ZMINUS1_B", RateGroup::R160, "RMT_SEL.LATCH", false},
    {"SD_LOGIC", "PSHBTN_Z", "ZMINUS1_B", RateGroup::R10, "PUSHBUTTON.B_SW", false},
    {"SD_LOGIC", "HP_FLT_Z", "ZMINUS1_B", RateGroup::R10, "HP_FLTSW.B_SW", false},
    {"SD_LOGIC", "HP2_FLT_Z", "ZMINUS1_B", RateGroup::R10, "HP2_FLTSW.B_SW", false},
    {"SD_LOGIC", "LP_FLT_Z", "ZMINUS1_B", RateGroup::R10, "LP_FLTSW.B_SW", false},
    {"SHUTDOWNS", "COUNTER_CMP_OUT_Z", "ZMINUS1_B", RateGroup::R10, "COUNTER.CMP_OUT", false},
    {"SPDC", "MN_REF", "ZMINUS1", RateGroup::R10, "SPEED_REF.RAMP", true},
    {"SPDC", "Z_SETPOINT", "ZMINUS1", RateGroup::R40, "SPD_REF.A_SW", false},
    {"SPDC", "Z_UP", "ZMINUS1_B", RateGroup::R40, "SPEED_REF.MOVING_UP", false},
    {"SPDC", "ZRATETRACK", "ZMINUS1", RateGroup::R40, "TRACK_RATE.A_MUX_HSS", false},
    {"SPDC", "Z_MN_LD", "ZMINUS1_B", RateGroup::R80, "SPEED_REF.P_LIM_10", true},
    {"SPDC", "Z_HPRP", "ZMINUS1_B", RateGroup::R160, "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", true},
    {"SPD_CLTR", "Z_REFBACK", "ZMINUS1", RateGroup::R40, "SPD_CTRL.MAX_SETPT.SUBTRACT", false},
    {"SPD_CTRL", "XFER_OS_AND_Z", "ZMINUS1_B", RateGroup::R10, "XFER_OS_AND.AND", false},
    {"SPD_CTRL", "HPLIM_CTRL", "ZMINUS1_B", RateGroup::R10, "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", false},
    {"SPD_CTRL", "SETPT_FB", "ZMINUS1", RateGroup::R40, "SPD_REF.ADD", false},
    {"SPD_SETPT", "Z_SPD", "ZMINUS1", RateGroup::R80, "LMT_SPD_SP.A_MIN", false},
    {"SPEED_SIM", "SPD_Z5", "ZMINUS1", RateGroup::R10, "SPD_Z4.ZMINUS1", false},
    {"SPEED_SIM", "VLV_PERCENT", "ZMINUS1", RateGroup::R10, "IFACE_OUT_VLV.HP_DMD.A_NAME", false},
    {"SPEED_SIM", "SPD_Z1", "ZMINUS1", RateGroup::R10, "STEAM_MAP_SW.A_SW", false},
    {"SPEED_SIM", "SPD_Z2", "ZMINUS1", RateGroup::R10, "SPD_Z1.ZMINUS1", false},
    {"SPEED_SIM", "SPD_Z3", "ZMINUS1", RateGroup::R10, "SPD_Z2.ZMINUS1", false},
    {"SPEED_SIM", "SPD_Z4", "ZMINUS1", RateGroup::R10, "SPD_Z3.ZMINUS1", false},
    {"START", "ZPERM", "ZMINUS1_B", RateGroup::R80, "STRT_IH.LATCH1", false},
    {"START", "ZSTRTR", "ZMINUS1_B", RateGroup::R80, "RUN_CMD.LATCH_R", false},
    {"TURB_TIME", "WARMSDTMR_P_LIM_1", "ZMINUS1_B", RateGroup::R160, "WARMSDTMR.P_LIM_1", false},
    {"TUTORIAL", "ENTR_SETPT_HOLD_Z", "ZMINUS1", RateGroup::R160, "ENTR_SETPT_HOLD.A_SW", false},
    {"TUTORIAL", "SAMPLE_Z", "ZMINUS1_B", RateGroup::R160, "LIMITED.DELAY", false},
    {"TUTORIAL", "GOTO_CMD_Z", "ZMINUS1_B", RateGroup::R160, "GOTO_TUT_SP.B_ACTION", false},
    {"TUTORIAL", "P_LIM_3", "ZMINUS1_B", RateGroup::R160, "SP_TUTORIAL_RAMP.P_LIM_3", false},
    {"TUTORIAL", "P_LIM_1", "ZMINUS1_B", RateGroup::R160, "SP_TUTORIAL_RAMP.P_LIM_1", false},
    {"TUTORIAL", "P_LIM_2", "ZMINUS1_B", RateGroup::R160, "SP_TUTORIAL_RAMP.P_LIM_2", false},
    {"_ub49", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R10, "GOTO_CMD.B_ACTION", false},
    {"_ub50", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R10, "GOTO_CMD.B_ACTION", false},
    {"_ub49", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R10, "FORCE_SETPT.P_LIM_1", false},
    {"_ub50", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R10, "FORCE_SETPT.P_LIM_1", false},
    {"_ub49", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R10, "FORCE_SETPT.P_LIM_2", false},
    {"_ub50", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R10, "FORCE_SETPT.P_LIM_2", false},
    {"_ub49", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R10, "FORCE_SETPT.P_LIM_3", false},
    {"_ub50", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R10, "FORCE_SETPT.P_LIM_3", false},
    {"_ub55", "SPD_HI_Z_DROOP", "ZMINUS1", RateGroup::R10, "HOLD_RST_HI_DROOP.A_SW", false},
    {"_ub150", "SPD_HI_Z_DROOP", "ZMINUS1", RateGroup::R10, "HOLD_RST_HI_DROOP.A_SW", false},
    {"_ub55", "SPD_HI_Z_SPD", "ZMINUS1", RateGroup::R10, "HOLD_RST_HI_SPD.A_SW", false},
    {"_ub150", "SPD_HI_Z_SPD", "ZMINUS1", RateGroup::R10, "HOLD_RST_HI_SPD.A_SW", false},
    {"_ub55", "SPD_LO_Z_DROOP", "ZMINUS1", RateGroup::R10, "HOLD_RST_LO_DROOP.A_SW", false},
    {"_ub150", "SPD_LO_Z_DROOP", "ZMINUS1", RateGroup::R10, "HOLD_RST_LO_DROOP.A_SW", false},
    {"_ub55", "SPD_LO_Z_SPD", "ZMINUS1", RateGroup::R10, "HOLD_RST_LO_SPD.A_SW", false},
    {"_ub150", "SPD_LO_Z_SPD", "ZMINUS1", RateGroup::R10, "HOLD_RST_LO_SPD.A_SW", false},
    {"_ub55", "TIME_RST_Z", "ZMINUS1_B", RateGroup::R40, "RST.A_COMPARE", false},
    {"_ub150", "TIME_RST_Z", "ZMINUS1_B", RateGroup::R40, "RST.A_COMPARE", false},
    {"_ub9", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub10", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub11", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub12", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub13", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub14", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub15", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub16", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub69", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub70", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub71", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub72", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub73", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub74", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub75", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub76", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub87", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub88", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub89", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub90", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub91", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub92", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub93", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub94", "ZMINUS1", "ZMINUS1", RateGroup::R20, "SCALED.A_OUT_1", false},
    {"_ub9", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub10", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub11", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub12", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub13", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub14", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub15", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub16", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub69", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub70", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub71", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub72", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub73", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub74", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub75", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub76", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub87", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub88", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub89", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub90", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub91", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub92", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub93", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub94", "ZMINUS2", "ZMINUS1", RateGroup::R20, "ZMINUS1.ZMINUS1", false},
    {"_ub9", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub10", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub11", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub12", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub13", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub14", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub15", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub16", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub69", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub70", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub71", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub72", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub73", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub74", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub75", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub76", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub87", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub88", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub89", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub90", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub91", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub92", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub93", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub94", "ZMINUS3", "ZMINUS1", RateGroup::R20, "ZMINUS2.ZMINUS1", false},
    {"_ub6", "TIME_RST_Z", "ZMINUS1_B", RateGroup::R40, "RST.A_COMPARE", false},
    {"_ub53", "TIME_RST_Z", "ZMINUS1_B", RateGroup::R40, "RST.A_COMPARE", false},
    {"_ub60", "TIME_RST_Z", "ZMINUS1_B", RateGroup::R40, "RST.A_COMPARE", false},
    {"_ub6", "SPD_HI_Z_DROOP", "ZMINUS1", RateGroup::R80, "HOLD_RST_HI_DROOP.A_SW", false},
    {"_ub53", "SPD_HI_Z_DROOP", "ZMINUS1", RateGroup::R80, "HOLD_RST_HI_DROOP.A_SW", false},
    {"_ub60", "SPD_HI_Z_DROOP", "ZMINUS1", RateGroup::R80, "HOLD_RST_HI_DROOP.A_SW", false},
    {"_ub6", "SPD_HI_Z_SPD", "ZMINUS1", RateGroup::R80, "HOLD_RST_HI_SPD.A_SW", false},
    {"_ub53", "SPD_HI_Z_SPD", "ZMINUS1", RateGroup::R80, "HOLD_RST_HI_SPD.A_SW", false},
    {"_ub60", "SPD_HI_Z_SPD", "ZMINUS1", RateGroup::R80, "HOLD_RST_HI_SPD.A_SW", false},
    {"_ub6", "SPD_LO_Z_DROOP", "ZMINUS1", RateGroup::R80, "HOLD_RST_LO_DROOP.A_SW", false},
    {"_ub53", "SPD_LO_Z_DROOP", "ZMINUS1", RateGroup::R80, "HOLD_RST_LO_DROOP.A_SW", false},
    {"_ub60", "SPD_LO_Z_DROOP", "ZMINUS1", RateGroup::R80, "HOLD_RST_LO_DROOP.A_SW", false},
    {"_ub6", "SPD_LO_Z_SPD", "ZMINUS1", RateGroup::R80, "HOLD_RST_LO_SPD.A_SW", false},
    {"_ub53", "SPD_LO_Z_SPD", "ZMINUS1", RateGroup::R80, "HOLD_RST_LO_SPD.A_SW", false},
    {"_ub60", "SPD_LO_Z_SPD", "ZMINUS1", RateGroup::R80, "HOLD_RST_LO_SPD.A_SW", false},
    {"_ub58", "PULSE_Z1", "ZMINUS1_B", RateGroup::R80, "PULSE_AND.AND", false},
    {"_ub51", "ENBLD_Z", "ZMINUS1_B", RateGroup::R160, "ENBLD.LATCH_R", false},
    {"_ub51", "TIME_OUT_ERROR_Z", "ZMINUS1_B", RateGroup::R160, "TIME_OUT_ERROR.LATCH_R", false},
    {"_ub51", "TRIGGER_Z", "ZMINUS1_B", RateGroup::R160, "TRIGGER.OR", false},
    {"_ub7", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub8", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub17", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub18", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub19", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub20", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub21", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub22", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub77", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub78", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub95", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub96", "GOTO_CMD_DLY", "ZMINUS1_B", RateGroup::R160, "GOTO_CMD.B_ACTION", false},
    {"_ub7", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub8", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub17", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub18", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub19", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub20", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub21", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub22", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub77", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub78", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub95", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub96", "P_LIM_1_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_1", false},
    {"_ub7", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub8", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub17", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub18", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub19", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub20", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub21", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub22", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub77", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub78", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub95", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub96", "P_LIM_2_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_2", false},
    {"_ub7", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub8", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub17", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub18", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub19", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub20", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub21", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub22", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub77", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub78", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub95", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
    {"_ub96", "P_LIM_3_DLY", "ZMINUS1_B", RateGroup::R160, "FORCE_SETPT.P_LIM_3", false},
};
// The count follows the table, so adding or removing a row needs no second edit here; the 374 rows
// above give 374. The division works because the whole array is visible at this point; on a
// pointer it would give a meaningless number. A const at namespace scope is local to its source
// file unless an extern declaration comes before it, so sharing this constant depends on such a
// declaration.
const int num_app_unit_delays = sizeof app_unit_delays / sizeof app_unit_delays[0];

// Each row holds one chart step, its rate group, a flag and the steps that can follow it. The flag
// is true once per chart, on the step that every other step of the chart can lead back to. Sheet
// SPDC holds two charts, one in R80 marked at Z00_STEP and one in R160 marked at B00_STEP. Each
// successor is itself a row of the same sheet and group, so renaming a step means changing its row
// and every list that names it. Repeats belong to the lists: A02ASTEP names A12_STEP three times.
const ChartStepRow app_chart_steps[] = {
    {"SPDC", "Z01_STEP", RateGroup::R80, false, {"Z00_STEP", "A00_STEP", "A02ASTEP"}},
    {"SPDC", "Z00_STEP", RateGroup::R80, true, {"A00_STEP"}},
    {"SPDC", "A00_STEP", RateGroup::R80, false, {"Z00_STEP", "A01_STEP", "A00ASTEP"}},
    {"SPDC", "A00ASTEP", RateGroup::R80, false, {"Z00_STEP", "Z01_STEP", "A02ASTEP"}},
    {"SPDC", "A01_STEP", RateGroup::R80, false, {"Z00_STEP", "A02_STEP", "A02ASTEP", "Z01_STEP", "A07_STEP"}},
    {"SPDC", "A02ASTEP", RateGroup::R80, false, {"Z00_STEP", "A08_STEP", "A01_STEP", "A01_STEP", "A12_STEP", "A12_STEP", "A12_STEP", "Z01_STEP", "A11_STEP", "A11_STEP"}},
    {"SPDC", "A02_STEP", RateGroup::R80, false, {"Z00_STEP", "A03_STEP", "A05_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A07_STEP", "A02ASTEP", "A07_STEP"}},
    {"SPDC", "A03_STEP", RateGroup::R80, false, {"Z00_STEP", "A04_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"}},
    {"SPDC", "A04_STEP", RateGroup::R80, false, {"Z00_STEP", "A05_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"}},
    {"SPDC", "A05_STEP", RateGroup::R80, false, {"Z00_STEP", "A06_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"}},
    {"SPDC", "A06_STEP", RateGroup::R80, false, {"Z00_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"}},
    {"SPDC", "A07_STEP", RateGroup::R80, false, {"Z00_STEP", "Z01_STEP", "A08_STEP", "A08_STEP", "A11_STEP", "A02ASTEP", "A02ASTEP", "A11_STEP"}},
    {"SPDC", "A08_STEP", RateGroup::R80, false, {"Z00_STEP", "A09_STEP", "Z01_STEP", "A11_STEP", "A11_STEP", "A07_STEP", "A11_STEP"}},
    {"SPDC", "A09_STEP", RateGroup::R80, false, {"Z00_STEP", "Z00_STEP", "A10_STEP", "Z01_STEP"}},
    {"SPDC", "A10_STEP", RateGroup::R80, false, {"Z00_STEP", "A08_STEP", "Z01_STEP", "A09_STEP"}},
    {"SPDC", "A11_STEP", RateGroup::R80, false, {"Z00_STEP", "Z01_STEP", "A02ASTEP", "A07_STEP", "A02_STEP", "A02ASTEP"}},
    {"SPDC", "A12_STEP", RateGroup::R80, false, {"Z00_STEP", "Z01_STEP", "A02ASTEP", "A11_STEP", "A03_STEP", "A05_STEP", "A07_STEP"}},
    {"UNIT_DEMO1", "DEMO_STEP1", RateGroup::R80, true, {"DEMO_STEP2"}},
    {"UNIT_DEMO1", "DEMO_STEP2", RateGroup::R80, false, {"DEMO_STEP3", "DEMO_STEP1"}},
    {"UNIT_DEMO1", "DEMO_STEP3", RateGroup::R80, false, {"DEMO_STEP4", "DEMO_STEP1"}},
    {"UNIT_DEMO1", "DEMO_STEP4", RateGroup::R80, false, {"DEMO_STEP5", "DEMO_STEP1"}},
    {"UNIT_DEMO1", "DEMO_STEP5", RateGroup::R80, false, {"DEMO_STEP1", "DEMO_STEP1"}},
    {"HPLM", "A00_STEP", RateGroup::R160, true, {"A02_STEP", "A01_STEP"}},
    {"HPLM", "A01_STEP", RateGroup::R160, false, {"A00_STEP", "A03_STEP", "A00_STEP", "A02_STEP"}},
    {"HPLM", "A02_STEP", RateGroup::R160, false, {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP"}},
    {"HPLM", "A03_STEP", RateGroup::R160, false, {"A00_STEP", "A00_STEP", "A01_STEP"}},
    {"LOAD", "A00ASTEP", RateGroup::R160, false, {"A00_STEP", "A00_STEP", "A01_STEP", "A02_STEP", "A03_STEP", "A02_STEP"}},
    {"LOAD", "A00_STEP", RateGroup::R160, true, {"A00ASTEP", "A03_STEP", "A01_STEP", "A03_STEP", "A02_STEP"}},
    {"LOAD", "A01_STEP", RateGroup::R160, false, {"A00_STEP", "A00_STEP", "A03_STEP", "A02_STEP", "A02_STEP"}},
    {"LOAD", "A02_STEP", RateGroup::R160, false, {"A00_STEP", "A00_STEP", "A03_STEP"}},
    {"LOAD", "A03_STEP", RateGroup::R160, false, {"A00_STEP", "A00_STEP", "A02_STEP", "A02_STEP", "A00_STEP"}},
    {"LPLM", "A00_STEP", RateGroup::R160, true, {"A02_STEP", "A01_STEP", "A02B_STEP"}},
    {"LPLM", "A01_STEP", RateGroup::R160, false, {"A00_STEP", "A03_STEP", "A02_STEP", "A02_STEP", "A02B_STEP", "A02_STEP", "A04_STEP"}},
    {"LPLM", "A02B_STEP", RateGroup::R160, false, {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP", "A01_STEP", "A04_STEP"}},
    {"LPLM", "A02_STEP", RateGroup::R160, false, {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP", "A01_STEP", "A04_STEP"}},
    {"LPLM", "A03_STEP", RateGroup::R160, false, {"A00_STEP", "A01_STEP", "A01_STEP"}},
    {"LPLM", "A04_STEP", RateGroup::R160, false, {"A00_STEP", "A03_STEP", "A01_STEP", "A01_STEP"}},
    {"SPDC", "B00_STEP", RateGroup::R160, true, {"B01_STEP", "B02_STEP", "B04_STEP", "B06_STEP", "B08_STEP"}},
    {"SPDC", "B01_STEP", RateGroup::R160, false, {"B00_STEP", "B04_STEP", "B02_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"SPDC", "B02_STEP", RateGroup::R160, false, {"B00_STEP", "B01_STEP", "B04_STEP", "B03_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"SPDC", "B03_STEP", RateGroup::R160, false, {"B00_STEP", "B01_STEP", "B04_STEP", "B00_STEP", "B02_STEP", "B06_STEP", "B08_STEP"}},
    {"SPDC", "B04_STEP", RateGroup::R160, false, {"B00_STEP", "B01_STEP", "B02_STEP", "B05_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"SPDC", "B05_STEP", RateGroup::R160, false, {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B04_STEP", "B06_STEP", "B08_STEP"}},
    {"SPDC", "B06_STEP", RateGroup::R160, false, {"B00_STEP", "B01_STEP", "B02_STEP", "B07_STEP", "B00_STEP", "B04_STEP", "B08_STEP"}},
    {"SPDC", "B07_STEP", RateGroup::R160, false, {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B06_STEP", "B04_STEP", "B08_STEP"}},
    {"SPDC", "B08_STEP", RateGroup::R160, false, {"B00_STEP", "B01_STEP", "B02_STEP", "B09_STEP", "B00_STEP", "B04_STEP", "B06_STEP"}},
    {"SPDC", "B09_STEP", RateGroup::R160, false, {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B00_STEP", "B04_STEP", "B06_STEP"}},
};
// Successor lists of different length do not disturb the division, because sizeof counts the fixed
// size of a row. The 47 rows split into 22 for R80 (17 of SPDC and 5 of UNIT_DEMO1) and 25 for
// R160 (4 of HPLM, 5 of LOAD, 6 of LPLM and 10 of SPDC). The same 22 and 25 close the R80 and R160
// rows of app_store_ranges, so a step added here has to be counted there too.
const int num_app_chart_steps = sizeof app_chart_steps / sizeof app_chart_steps[0];

// One row per pair of rate groups, named with the lower-numbered group first. Five groups give 5 *
// 4 / 2 = 10 pairs and all ten are present, including those with no entries in some columns. A
// pair appears in one order only: there is a _R10_R20 row but no _R20_R10 row, so both directions
// between two groups belong to a single row. The columns are positional, so a zero must stay in
// its place to keep the numbers behind it in the right column.
const SlotMatrixRow app_slot_matrix[] = {
    {"_R10_R20_move_vals", 12, 65, 1, 0, 0, 45, 38, 17},
    {"_R10_R40_move_vals", 172, 32, 6, 1, 0, 38, 25, 0},
    {"_R10_R80_move_vals", 177, 22, 10, 1, 0, 123, 58, 1},
    {"_R10_R160_move_vals", 235, 74, 20, 1, 3, 306, 281, 98},
    {"_R20_R40_move_vals", 69, 53, 3, 0, 0, 0, 2, 0},
    {"_R20_R80_move_vals", 123, 28, 3, 0, 0, 37, 9, 0},
    {"_R20_R160_move_vals", 43, 63, 7, 0, 1, 134, 171, 75},
    {"_R40_R80_move_vals", 27, 19, 0, 0, 0, 113, 61, 0},
    {"_R40_R160_move_vals", 190, 26, 0, 0, 0, 176, 182, 37},
    {"_R80_R160_move_vals", 395, 75, 1, 0, 0, 512, 204, 42},
};

// Comes to 10 with the pairs above. A sixth rate group would add five pairs, one with each
// existing group, and this count would follow by itself.
const int num_app_slot_matrix = sizeof app_slot_matrix / sizeof app_slot_matrix[0];

namespace app_listing_tables {

// Short names keep the slot table readable. They are confined to this namespace, so names as brief
// as Dn and Up cannot clash with others at global scope.
constexpr SlotDir Dn = SlotDir::Dn, Up = SlotDir::Up;
// These aliases serve the tables inside this namespace; the tables outside it have to spell out
// RateGroup::R10 and so on. They are the same enumerators, so rows from both kinds of table can be
// compared directly.
constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80,
                    R160 = RateGroup::R160;

// Each row names a source block and the groups that receive its value, with the direction of each
// transfer. Dn leads to a higher-numbered group and Up to a lower-numbered one, seen from the
// source's own group. SPDC.A00_STEP shows it: app_chart_steps puts that step in R80, so its slots
// for R10 and R40 are Up and the one for R160 is Dn. The lists differ in length, because a source
// has entries just for the groups listed with it, from one up to four here.
const SlotSourceRow slot_sources[] = {
    {"MPU.TURB_SPD.A_NAME", {{Dn, R20}, {Dn, R40}, {Dn, R80}, {Dn, R160}}},
    {"VANTAT92_IO.RTC.TOD", {{Dn, R40}, {Dn, R80}, {Dn, R160}}},
    {"CONT_MESS.MAX_ACT.S_SW", {{Dn, R160}}},
    {"CNFG_ACT.ACT_01.ACT_RO_FUNCT_STRG.I_TO_STR", {{Dn, R160}}},
    {"CNFG_ACT.ACT_02.ACT_RO_FUNCT_STRG.I_TO_STR", {{Dn, R160}}},
    {"VANTAT92_IO.CHASS_STATUS.PRODUCT_MODEL", {{Dn, R160}}},
    {"AUX_CTRL.AUX_PID.OPTI_STATUS", {{Dn, R40}, {Dn, R80}, {Dn, R160}}},
    {"SPDC.A00_STEP.SFC_STEP", {{Up, R10}, {Up, R40}, {Dn, R160}}},
    {"IFACE_IN_START.SET_LOW1.A_NAME", {{Up, R10}, {Up, R40}, {Up, R80}}},
    {"SPEED_SIM.ENA__SIM.B_NAME", {{Up, R10}, {Up, R20}, {Up, R40}, {Dn, R160}}},
};

// Builds its table at run time, because sixteen of the rows differ only in a number and are
// generated by a loop. The result holds four fixed rows first and the generated ones after them.
// The vector is returned by value, but the generated names are handed over as character pointers,
// so the text behind them has to live somewhere other than in the vector.
std::vector<DirectReadRow> direct_reads() {
  // The fixed rows use string literals, which exist for the whole run of the program, so their
  // names need no storage of their own. The generated names below do.
  std::vector<DirectReadRow> rows = {{"IFACE_VQR.VQR300.READ_I_PT.IOUT", R10},
                                     {"IFACE_VQR.VQR300.READ_I_CT.IOUT", R10},
                                     {"CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", R80},
                                     {"CNFG_CAN2.KO_NODE3_RTD_8C.NODE_FLT", R80}};
  // Static storage keeps the strings alive after the function returns. With an ordinary local
  // vector, the c_str() pointers taken below would point at destroyed strings by the time the
  // caller passes the rows on to check_direct_reads.
  static std::vector<std::string> bout;
  // Numbers below 10 get a leading zero, so the names run from BOUT_01 through BOUT_09 and BOUT_10
  // to BOUT_16. The std::string around the optional zero is needed: it turns the sum into string
  // concatenation, whereas two plain character pointers cannot be added.
  for (int k = 1; k <= 16; ++k) bout.push_back("KO5_BO.BOUT_" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".DISPLAY");
  // The pointers are taken in a second loop, after all names are in place. Growing the vector can
  // move its strings, and a pointer taken during the first loop could then be left pointing at the
  // old place. The reference matters as well: a copy of each string would be destroyed at the end
  // of its turn and take its text with it.
  for (const std::string& b : bout) rows.push_back({b.c_str(), R20});
  return rows;
}

}  // namespace app_listing_tables

// Each pair is a start and a length, and each group starts where the one before ends: 0 + 43 = 43,
// 43 + 73 = 116, 116 + 5 = 121. The three pairs match the ZMINUS1, ZMINUS1_B and ZMINUS1_I rows of
// app_unit_delays. R20, for example, has AUX_Z and three delays on each of 24 _ub sheets, 1 + 24 *
// 3 = 73, and a single ZMINUS1_B, PV_FLT. The one ZMINUS1_I, MODE_Z of RATIO_LIM, is the {0, 1} of
// R10.
const StoreRangeRow app_store_ranges[] = {
    {RateGroup::R10, {0, 43}, {0, 38}, {0, 1}, 0},     {RateGroup::R20, {43, 73}, {38, 1}, {1, 0}, 0},
    {RateGroup::R40, {116, 5}, {39, 11}, {1, 0}, 0},   {RateGroup::R80, {121, 22}, {50, 27}, {1, 0}, 22},
    {RateGroup::R160, {143, 39}, {77, 114}, {1, 0}, 25},
};

// Comes to five, one row per rate group. The ranges are tied together, so one more delay changes
// several rows: another ZMINUS1 in R20 makes its length 74 and moves the first start of R40 to
// 117, of R80 to 122 and of R160 to 144. As a cross-check, the ends of the last row, 143 + 39 =
// 182 and 77 + 114 = 191, plus the one integer delay, add up to the 374 rows of app_unit_delays.
const int num_app_store_ranges = sizeof app_store_ranges / sizeof app_store_ranges[0];

// Task functions holding blocks; the last ones of each group (R10 39, R20 31,
// R80 56, R160 186 to 188) hold only the end of pass, which runs after them.
const int app_task_functions[NUM_RATE_GROUPS] = {38, 30, 20, 55, 185};

// Steps placed by the listings: the thirteen start settings of CNFG_START open
// _R160_TASK_70, before the control pages; the isolated controller's flags of
// CNFG_CHECK follow its list in _R160_TASK_38, before the analog-input checks
// that read them; the maximum load and the two load sources of CNFG_OPERATE
// run in _R160_TASK_43 before the checks that read them.
const PlacementRow app_placements[] = {
    {"_R160_TASK_70",
     true,
     {"CNFG_START.IR_RATE_HOT", "CNFG_START.IR_RATE_WARM", "CNFG_START.MAN_START", "CNFG_START.SEMIAUTO_START",
      "CNFG_START.TT1_HOT_SP", "CNFG_START.TT1_WARM_SP", "CNFG_START.TT2_HOT_SP", "CNFG_START.TT2_WARM_SP",
      "CNFG_START.TT_DIFF_HOT", "CNFG_START.TT_DIFF_WRM", "CNFG_START.USE_ST_DIFF", "CNFG_START.USE_TT_DIFF",
      "CNFG_START.VLV_LIM_RATE", "CNTRL_DISP.AUX_CNT"}},
    {"_R160_TASK_38",
     false,
     {"CNFG_CHECK_AI.DUPLICATE_AI", "CNFG_DRIVER.HP2_USED", "IFACE_IN_ISOL.CONFIG_B", "IFACE_IN_ISOL.ISO_USED",
      "CNFG_CHECK.USE_ISO_PID", "CNFG_CHECK.USE_RMT_ISO_SP", "CNFG_CHECK.RMT_ISO_CONF", "CNFG_EXTRACT.USE_RMT_SP",
      "CNFG_CHECK_AI.AI_01_FUNC_CHK"}},
    {"_R160_TASK_43",
     false,
     {"CNFG_CHECK_ACT.ACT_02_RO_ERR", "CNFG_OPERATE.CONFIG_A", "CNFG_OPERATE.KW_MAX_LOAD", "IFACE_IN_SPEED.MAX_LOAD",
      "CONF_CHECK.KW_SCL_CHK", "CNFG_OPERATE.KW_SRC1", "CNFG_CHECK.NO_KW1", "CNFG_CHECK.KW1_NOT_CNFG",
      "CNFG_OPERATE.KW_SRC2", "CNFG_CHECK.NO_KW2", "CNFG_CHECK.KW2_NOT_CNFG", "CNFG_CHECK.KW_1_OR_2_NOT_CNFG",
      "IFACE_IN_VLV.LP_USED"}},
};

// Three rows, whatever the length of their step lists. The flag in each row decides how strictly
// it is read. With true, as for _R160_TASK_70, the listed steps must be the very first ones of the
// function, without gaps; the fourteenth name there, CNTRL_DISP.AUX_CNT, pins down what comes
// directly after the thirteen start settings. With false, other steps may run in between and only
// the relative order counts.
const int num_app_placements = sizeof app_placements / sizeof app_placements[0];

// Compares where each listed step really runs with where the listing puts it. The pass order is
// first read into a map from step to task function and position; then every row is walked in its
// listed order. Each listed step leaves exactly one result: an entry in missing, an entry in
// wrong, or one more in as_listed. Results are added to the report without clearing it, so it can
// be shared with other checks. The value n must not exceed the number of rows behind the pointer,
// as nothing here tests it.
void check_placements(const PlacementRow* rows, int n, ConformanceReport& r) {
  // "SHEET.BLOCK" -> (task function, position from 1), from the pass order.
  std::map<std::string, std::pair<std::string, int>> at;
  // The pass order arrives as text with one step per line and three fields separated by tabs: task
  // function, position and step name. The stream keeps its own copy of the text, so the string
  // returned by the call need not outlive this line. An empty text leaves the map empty, and every
  // listed step is then reported as running nowhere.
  std::istringstream in(link_listing_pass_order());
  // Reading whole lines first keeps the fields of one step together: a short line cannot pull a
  // field from the line after it. A newline at the very end of the text does not produce an extra
  // empty line.
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string task, index, what;
    // The three reads have to follow the order of the fields. The delimiter is a tab and not white
    // space, so a field containing spaces would stay whole. Text behind a third tab is ignored.
    std::getline(f, task, '\t');
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    // stoi throws if the position field does not start with a number, so a blank line within the
    // text would stop the check with an exception and not be skipped. Should a name occur twice,
    // the later line replaces the earlier one, because the assignment overwrites the entry;
    // comparisons then use the last place listed.
    at[what] = {task, std::stoi(index)};
  }
  for (int k = 0; k < n; ++k) {
    // Rows are independent: the position and name remembered for the order test are declared
    // inside the loop, so each row starts afresh and steps of one function are not compared with
    // those of another.
    const PlacementRow& row = rows[k];
    // Positions count from 1, so starting at 0 lets the first step found pass the order test
    // wherever it runs.
    int previous = 0;  // position of the last listed step found in the row's task function
    // Needed for the message alone. It is set together with the position, and the order test can
    // fail only once a position above 0 is stored, so the message has a name to show.
    std::string previous_step;
    // The index is needed besides the name, because in a row that opens its function the step at
    // index i must run at position i + 1.
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      const std::string step = row.steps[i];
      const std::string what = "placement of " + step;
      // find is used because indexing the map with an unknown name would insert an empty entry,
      // and a step that runs nowhere would then look like one in a function without a name.
      const auto it = at.find(step);
      if (it == at.end()) {
        r.missing.push_back(what + ": runs nowhere, listed in " + row.task);
        // Skips the order tests, as there is no position to compare, and leaves the remembered
        // step unchanged. The index still moves on, so in an opening row the steps after a missing
        // one keep their listed positions: if the second is absent, the third must still run at 3.
        continue;
      }
      // Binds names to the map's entry without copying it. The entry stays valid because the map
      // is not changed again once the pass order has been read.
      const auto& [task, position] = it->second;
      // The order of these tests matters. Positions mean something only within one function, so
      // the function is compared first. An opening row then demands the exact position. The order
      // test applies to both kinds of row: with positions 1, 5 and 3 in an opening row, the second
      // step is wrong because it should be at 2, and the third, although at its listed position 3,
      // is still reported for running before the second. In other rows gaps are fine, so 4, 9 and
      // 12 pass.
      if (task != row.task)
        r.wrong.push_back(what + ": in " + task + ", listed in " + row.task);
      else if (row.opens && position != static_cast<int>(i) + 1)
        r.wrong.push_back(what + ": step " + std::to_string(position) + " of " + task + ", listed as step " +
                          std::to_string(i + 1));
      else if (position <= previous)
        r.wrong.push_back(what + ": runs before " + previous_step + ", listed after it");
      else
        ++r.as_listed;
      // The mark moves only forwards and only for steps in the row's own function, so a step found
      // elsewhere cannot disturb the comparison. With positions 4, 9, 6 and 7, the 6 is reported
      // as running before the step at 9; the mark stays at 9, so the 7 is reported too. Lowering
      // it to 6 would let the 7 pass although it also runs too early. In an opening row a step at
      // the wrong position can still move the mark, as this test is separate from the ones above.
      if (task == row.task && position > previous) {
        previous = position;
        previous_step = step;
      }
    }
  }
}

// Runs all the application's tables through their checks, one after the other. They receive the
// same report, so a single call collects the findings of all tables and the caller looks at one
// result. No return value is tested between the calls, so a mismatch in one table does not keep
// the later ones from being checked. A table added above takes part only once it gets a call here.
void check_app_listings(ConformanceReport& r) {
  check_slot_matrix(app_slot_matrix, num_app_slot_matrix, r);
  // slot_sources has no count constant of its own; std::size takes the number from the array type.
  // Given a mere pointer it would not compile, which guards against a wrong count.
  check_slot_sources(app_listing_tables::slot_sources, std::size(app_listing_tables::slot_sources), r);
  // The vector needs a name here, because the next line passes a pointer into it. It has to stay
  // alive, and unchanged in size, until that call has finished.
  const auto direct = app_listing_tables::direct_reads();
  // The cast makes the change from the vector's unsigned size to a signed count explicit; with a
  // few dozen rows at most, nothing is lost.
  check_direct_reads(direct.data(), static_cast<int>(direct.size()), r);
  check_unit_delays(app_unit_delays, num_app_unit_delays, r);
  check_store_ranges(app_store_ranges, num_app_store_ranges, r);
  check_chart_steps(app_chart_steps, num_app_chart_steps, r);
  // No count is passed, because this table has exactly one number per rate group, in the order of
  // the groups; its size is fixed by NUM_RATE_GROUPS. A missing number would be filled with 0 by
  // the language and not be rejected by the compiler.
  check_task_functions(app_task_functions, r);
  // This check is defined above in the same source, since it compares complete step sequences
  // within a task function, where the tables before it hold one fact per row.
  check_placements(app_placements, num_app_placements, r);
}
