// The pins that several sheets of the auxiliary, cascade and isolated
// controllers read, named once for each controller.
#pragma once

namespace aux_pins {

inline constexpr const char* USE = "IFACE_IN_AUX.USE_AUX.B_NAME";
inline constexpr const char* CTRL_EN = "IFACE_IN_AUX.AUX_CTRL_EN.B_NAME";  // controller, not limiter, mode
inline constexpr const char* MIN_SP = "IFACE_IN_AUX.MIN_AUX_SETPT.A_NAME";
inline constexpr const char* MAX_SP = "IFACE_IN_AUX.MAX_AUX_SETPT.A_NAME";
inline constexpr const char* SP_RATE = "IFACE_IN_AUX.AUX_RATE.A_NAME";
inline constexpr const char* PWR_UP = "IFACE_IN_AUX.PWR_UP_RST.B_NAME";
inline constexpr const char* REMOTE_SELECTED = "IFACE_OUT_AUX.RMT_AUX_ACTIVE.B_NAME";

}  // namespace aux_pins

namespace casc_pins {

inline constexpr const char* USE = "IFACE_IN_CASC.USE_CASC.B_NAME";
inline constexpr const char* MIN_SP = "CASC_SETPT.MIN_SETPT.A_NAME";
inline constexpr const char* MAX_SP = "CASC_SETPT.MAX_SETPT.A_NAME";
inline constexpr const char* SP_RATE = "IFACE_IN_CASC.CASC_RATE.A_NAME";
inline constexpr const char* PWR_UP = "RESET.PWR_UP_RST.ONE_SHOT";
inline constexpr const char* REMOTE_SELECTED = "IFACE_OUT_CASC.REM_CAS_SEL.B_NAME";

}  // namespace casc_pins

namespace isol_pins {

inline constexpr const char* USE = "IFACE_IN_ISOL.ISO_USED.B_NAME";

}  // namespace isol_pins
