// Positions of the tuning task pieces in each rate group's pass, for the
// tuning sheets that still place their blocks through this table. The speed
// sheets write their own places; this header goes once nothing includes it.
#pragma once

namespace task_order {

// A run of consecutive positions within one task function.
struct Seq {
  int task_fn;
  int position;
  int next() { return position++; }
};

}  // namespace task_order

// Tuning tasks: the auto-tune supervision, the tuner enables and acceptance,
// and the blocks of other sheets that run in the same task functions.
namespace task_order {

// 10 ms group.
// _R10_TASK_36: fast part of the speed and extraction supervision, the speed
// simulator's steam curve, the function switches of analog outputs 1 to 4.
inline constexpr int R10_TUNING = 36;
inline constexpr int R10_SPD_OPTI_STATUS = 100;
inline constexpr int R10_EXT_OPTI_STATUS = 200;
inline constexpr int R10_SPEED_SIM_CURVE = 300;
inline constexpr int R10_AO_1_TO_4 = 400;
// _R10_TASK_37: analog outputs 5 and 6, the positioners' texts.
inline constexpr int R10_TUNING_TEXTS = 37;
inline constexpr int R10_AO_5_TO_6 = 100;
inline constexpr int R10_QKT_TEXTS = 200;

// 40 ms group.
// _R40_TASK_6: the messages and level-2 trip copy of analog event PV3, with
// the rest of that instance's 40 ms body.
inline constexpr int R40_PV3_EVENT = 6;
inline constexpr int R40_PV3_MESSAGES = 10;
// _R40_TASK_11: the tuning commands, the combined ratio tuning and the
// extraction tuner enable, then the data-log decisions.
inline constexpr int R40_TUNING = 11;
inline constexpr int R40_TUNING_COMMANDS = 100;
inline constexpr int R40_OPTI_RATIO = 200;
inline constexpr int R40_EXT_ENABLE = 300;
inline constexpr int R40_DATALOG = 500;
// _R40_TASK_12: the speed tuning commands, exhaust and inlet tuner enables,
// the auxiliary tuner texts, the head of relay 1 of the node.
inline constexpr int R40_TUNING_ENABLES = 12;
inline constexpr int R40_SPEED_COMMANDS = 100;
inline constexpr int R40_EXH_ENABLE = 200;
inline constexpr int R40_INL_ENABLE = 300;
inline constexpr int R40_AUX_TEXTS = 400;
inline constexpr int R40_RELAY_01 = 500;
// _R40_TASK_18: the 40 ms part of the five supervision instances.
inline constexpr int R40_SUPERVISION = 18;
inline constexpr int R40_SPD_OPTI_STATUS = 100;
inline constexpr int R40_EXT_OPTI_STATUS = 200;
inline constexpr int R40_EXH_OPTI_STATUS = 300;
inline constexpr int R40_INL_OPTI_STATUS = 400;
inline constexpr int R40_AUX_OPTI_INFO = 500;
// _R40_TASK_19: the speed feed-forward.
inline constexpr int R40_FEED_FORWARD = 19;
inline constexpr int R40_FORWARD = 100;
// _R40_TASK_20: speed-reference rate, valve-limiter lags, the messages of
// four analog events; the group's end of pass follows.
inline constexpr int R40_REFERENCE = 20;
inline constexpr int R40_SPEED_REF = 100;
inline constexpr int R40_AI_EVENTS = 200;

// 80 ms group.
// _R80_TASK_52: fast part of the exhaust, inlet and auxiliary supervision,
// then the texts of RTD channel 8.
inline constexpr int R80_SUPERVISION = 52;
inline constexpr int R80_EXH_OPTI_STATUS = 100;
inline constexpr int R80_INL_OPTI_STATUS = 200;
inline constexpr int R80_AUX_OPTI_INFO = 300;
inline constexpr int R80_RTD_8_TEXTS = 400;
// _R80_TASK_54: RTD event texts and the relay device's power factor and
// currents.
inline constexpr int R80_DEVICE_PIECES = 54;
inline constexpr int R80_RTD_EVENTS = 100;
inline constexpr int R80_VQR300 = 200;

// 160 ms group, _R160_TASK_174: the settling time of the supervision
// instances.
inline constexpr int R160_SETTLING = 174;
inline constexpr int R160_SPD_SETTLING = 250;
inline constexpr int R160_EXT_SETTLING = 251;
inline constexpr int R160_EXH_SETTLING = 252;
inline constexpr int R160_INL_SETTLING = 253;
inline constexpr int R160_AUX_SETTLING = 254;

}  // namespace task_order
