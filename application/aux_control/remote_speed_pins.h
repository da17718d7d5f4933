// The pins the remote speed and load setpoint sheets (REMOTE, RMT_SETPT,
// RMT_ENBL) all read: which channel is configured, the load span and the
// speed span of the load channel.
#pragma once

namespace remote_speed_pins {

inline constexpr const char* USE_SPD = "IFACE_IN_SPEED.USE_RMT_SPD_SP.B_NAME";  // remote speed setpoint configured
inline constexpr const char* USE_KW = "IFACE_IN_SPEED.USE_RMT_KW_SP.B_NAME";    // remote load setpoint configured
inline constexpr const char* MAX_LOAD = "IFACE_IN_SPEED.MAX_LOAD.A_NAME";
// The speed range of the load span, computed with the droop (speed control).
inline constexpr const char* RPM_RANGE = "RMT_SETPT.RPM_RANGE.MULTIPLY";

}  // namespace remote_speed_pins
