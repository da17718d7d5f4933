/*
 * Offers the eleven sheet declarations of the tuning task functions in two ways: as a vector for a
 * caller that wants the whole set, and as single registrations under the group "tuning".
 */
#include "application/tuning/tuning_sheets.h"

std::vector<SheetFn> tuning_sheets() {
  return {declare_OPTI_STATUS, declare_TUNING_COMMANDS, declare_EXH_INL_TUNING,  declare_EXT_TUNING,
          declare_IFACE_OUT_AUX_TUNING, declare_OPTI_RATIO, declare_FORWARD, declare_DATALOG,
          declare_SPEED_REF_40MS, declare_SPEED_SIM_CURVE, declare_DEVICE_PIECES};
}

#include "executive/registry.h"
// The registrations repeat the entries of tuning_sheets() one for one; a new declaration has to be
// added in both places, or the two sets differ.
TC_REGISTER_SHEET(OPTI_STATUS, "tuning", declare_OPTI_STATUS);
TC_REGISTER_SHEET(TUNING_COMMANDS, "tuning", declare_TUNING_COMMANDS);
TC_REGISTER_SHEET(EXH_INL_TUNING, "tuning", declare_EXH_INL_TUNING);
TC_REGISTER_SHEET(EXT_TUNING, "tuning", declare_EXT_TUNING);
TC_REGISTER_SHEET(IFACE_OUT_AUX_TUNING, "tuning", declare_IFACE_OUT_AUX_TUNING);
TC_REGISTER_SHEET(OPTI_RATIO, "tuning", declare_OPTI_RATIO);
TC_REGISTER_SHEET(FORWARD, "tuning", declare_FORWARD);
TC_REGISTER_SHEET(DATALOG, "tuning", declare_DATALOG);
TC_REGISTER_SHEET(SPEED_REF_40MS, "tuning", declare_SPEED_REF_40MS);
TC_REGISTER_SHEET(SPEED_SIM_CURVE, "tuning", declare_SPEED_SIM_CURVE);
TC_REGISTER_SHEET(DEVICE_PIECES, "tuning", declare_DEVICE_PIECES);
