#include "application/tuning/tuning_sheets.h"

std::vector<SheetFn> tuning_sheets() {
  return {declare_OPTI_STATUS, declare_TUNING_COMMANDS, declare_EXH_INL_TUNING,  declare_EXT_TUNING,
          declare_IFACE_OUT_AUX_TUNING, declare_OPTI_RATIO, declare_FORWARD, declare_DATALOG,
          declare_SPEED_REF_40MS, declare_SPEED_SIM_CURVE, declare_DEVICE_PIECES};
}
