// What the application's Ethernet and time-synchronisation settings logic and
// the runtime's chassis supervision thread share: the change requests the
// logic raises and the thread applies, and the SNTP client's error state that
// the logic shows as its fault.
#pragma once
#include <cstdint>

// Change requests: set to 1 by the 80 ms Ethernet and SNTP logic, cleared only
// by the thread once applied.
extern std::int32_t update_ip_flag_0, update_ip_flag_1, update_ip_flag_2;
extern std::int32_t update_mask_flag_0, update_mask_flag_1, update_mask_flag_2;
extern std::int32_t update_gw_flag, update_sntp_flag;

// The SNTP client's error state (non-zero: in error). The loader points it at
// the platform's client; until then it reports no error.
extern std::int32_t (*chassis_sntp_error)();
