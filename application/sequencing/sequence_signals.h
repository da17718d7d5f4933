// Signals that several sequencing sheets read, named once: the remote mode,
// any shutdown latched, the operators' reset pulse and the shutdown timer's
// enable.
#pragma once

namespace seq_signals {

inline constexpr const char* REMOTE = "REMOTE.REMOTE.B_NAME";
inline constexpr const char* ANY_SD = "IFACE_IN_START.ANY_SD.B_NAME";
inline constexpr const char* RESET_PULSE = "RESET.RESET.B_NAME";
inline constexpr const char* TIMER_ON = "TIMER.ENABLED.NAND";

}  // namespace seq_signals
