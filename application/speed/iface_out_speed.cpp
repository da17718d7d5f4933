// IFACE_OUT_SPEED: what the speed sheets produce, under stable names for the
// other subsystems, the display, the service tool and the communication maps,
// with the speed tuner's alarm word and status lamps, the maxima of the gain
// curve, the idle hold timers as time values and the dynamics in use.
#include <string>

#include "application/common/word_bits.h"
#include "application/speed/speed_iface.h"
#include "blocks/arith.h"
#include "blocks/bool_list.h"
#include "blocks/convert.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

TC_SHEET(IFACE_OUT_SPEED, "speed") {
  iface::Placer placer(62000);

  // The tuner's alarm word, or a test word while the test switch is set.
  PassSeq& q = placer.at(RateGroup::R160, 99);
  auto& test = s.add<ISw>("TEST", q);
  s.wire(test.NC, "SPD_CTRL.SPD_PID.OPTI_ALARM");
  s.tunable(test.CTRL, false);
  s.tunable(test.NO, 0, 0, 256);
  s.add<IName>("OPTI_ALM", q, {"TEST.I_SW"});
  s.add<WordBits32>("OPTI_ALARMS", q, {"OPTI_ALM.I_NAME"});
  const char* bits[] = {"ALM_1", "ALM_2", "ALM_4", "ALM_8", "ALM_16", "ALM_32", "ALM_64"};
  for (int k = 0; k < 7; ++k)
    s.add<BName>(bits[k], q, {"OPTI_ALARMS.OUT_" + std::to_string(k + 1) + "_1"});

  // Lamps of the tuner's states.
  const std::string led = "SPD_CTRL.QT_STATUS_LEDS.OUT_";
  s.add<Or<2>>("ANLYZ_STEPS", q, {led + "3", led + "4"});
  s.add<Or<2>>("DATA_STEPS", q, {led + "5", led + "6"});
  s.add<Or<2>>("AT_SETPT", q, {led + "8", led + "12"});
  s.add<Or<4>>("STEPS", q, {led + "9", led + "10", led + "13", led + "14"});

  // Maxima of the speed PID gain curve's points; D_MAX1 and D_MAX2 first.
  s.add<AMax<2>>("D_MAX1", q, {"SPD_GAINS.DGAIN_PT1.A_NAME", "SPD_GAINS.PT2_Y_D.A_SW"});
  s.add<AMax<2>>("D_MAX2", q, {"SPD_GAINS.PT3_Y_D.A_SW", "D_MAX1.A_MAX"});
  s.add<AMax<2>>("I_MAX1", q, {"SPD_GAINS.IGAIN_PT1.A_NAME", "SPD_GAINS.PT2_Y_I.A_SW"});
  s.add<AMax<2>>("I_MAX2", q, {"SPD_GAINS.PT3_Y_I.A_SW", "I_MAX1.A_MAX"});
  s.add<AMax<2>>("P_MAX1", q, {"SPD_GAINS.PGAIN_PT1.A_NAME", "SPD_GAINS.PT2_Y_P.A_SW"});
  s.add<AMax<2>>("P_MAX2", q, {"SPD_GAINS.PT3_Y_P.A_SW", "P_MAX1.A_MAX"});
  s.add<AMax<2>>("MAX1", q, {"I_MAX2.A_MAX", "P_MAX2.A_MAX"});
  s.add<AMax<2>>("MAX_GAIN", q, {"D_MAX2.A_MAX", "MAX1.A_MAX"});

  // Seconds left of the idle holds as time values for the display.
  s.add<AToT>("IDLE1_TIME_TMR", q, {"A02_TMR.A_NAME"});
  s.add<AToT>("IDLE2_TIME_TMR", q, {"A04_TMR.A_NAME"});
  s.add<AToT>("IDLE3_TIME_TMR", q, {"A06_TMR.A_NAME"});

  // The previous pass's speed setpoint, published at the start of the 40 ms
  // speed tasks (_R40_TASK_9, before the critical-speed bands), so that every
  // reader of the pass sees the one value.
  PassSeq setpoint{RateGroup::R40, 9, 50};
  iface::declare_table(s, speed_iface::kFamily, "IFACE_OUT_SPEED", placer, {{"Z_SETPOINT", {.seq = &setpoint}}});

  // The dynamics in use, after their copies.
  PassSeq& dyn = placer.at(RateGroup::R80, 50);
  s.add<BoolList<5>>("ACTIV_DYN", dyn,
                     {"OFFLINE_DYN.B_NAME", "ONLINE_DYN.B_NAME", "ONLINE_DYN_CURV.B_NAME", "ONLINE_DYN_RATLIM.B_NAME",
                      "USING_OPTIDYN.B_NAME"});
}
