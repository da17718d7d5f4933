// Sheet SIO1: the Modbus link 1 trip command (one step, or two steps within
// 5 s), the unacknowledged-alarm contact with its acknowledge pulse, and the
// power-up message's run pulse delayed by one pass.
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(SIO1, "sequencing") {
  // _R160_TASK_132, after the settings of S_PORT_1.
  PassSeq q{RateGroup::R160, 132, 200};
  s.add<BName>("LOCAL_TRIP", q, {"S_PORT_1.S7.B_NAME"});
  s.add<BName>("MOD1_SD", q, {"S_PORT_1.S4.B_NAME"});
  s.add<BName>("USE_ESD1", q, {"S_PORT_1.S5.B_NAME"});
  s.add<And<2>>("M1_BW_1", q, {"MOD_BW.BW_CMD.SEL_1", "MOD1_SD.B_NAME"});
  s.add<BSw>("MD_TRP_LCL", q, {"LOCAL_TRIP.B_NAME", "MOD.USE_MOD.B_NAME", "RMT_LOCAL.ANY_MOD_EN.OR"});
  s.add<And<2>>("M1_BW_2", q, {"MOD.MOD1.BW_V_2", "MD_TRP_LCL.B_SW"});
  s.add<And<3>>("MOD1_B_V_1", q, {"MOD1_SD.B_NAME", "MOD.MOD1.BW_V_1", "MOD.USE_MOD.B_NAME"});
  s.add<BSw>("SD_SW", q, {"LOCAL_TRIP.B_NAME", "MOD1_B_V_1.AND", "M1_BW_1.AND"});
  // Two-step trip: the second command must come within 5 s of the first.
  s.add<OneShot>("MOD1_OS", q, {"SD_SW.B_SW", 5.0, 0});
  s.add<And<2>>("MOD1_ESD", q, {"MOD1_OS.ONE_SHOT", "M1_BW_2.AND"});
  s.add<BSw>("MOD1_SW", q, {"USE_ESD1.B_NAME", "MOD1_ESD.AND", "SD_SW.B_SW"});
  // Alarm contact: set by a new alarm, cleared by the link's acknowledge.
  s.add<OneShot>("ALRM_ACKN", q, {"MOD.MOD1.BW_V_42", 1.0, 0});
  q.position = 300;  // after SIO_1.SET_ALM
  s.add<OneShot>("ALRM_SET", q, {"SIO_1.SET_ALM.AND", 1.0, 0});
  s.add<Latch>("CTC_LTCH", q, {"ALRM_SET.ONE_SHOT", "ALRM_ACKN.ONE_SHOT"});
  s.add<Delay>("DLY_RST_MD", q, {"PWR_UP_MSG.RUN_PRGM.ONE_SHOT", 0.16, 0.0});
}
