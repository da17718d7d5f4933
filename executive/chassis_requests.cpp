/*
 * Gives the shared request flags their storage, all starting clear, and makes the error pointer
 * callable from program start.
 */
#include "executive/chassis_requests.h"

std::int32_t update_ip_flag_0 = 0, update_ip_flag_1 = 0, update_ip_flag_2 = 0;
std::int32_t update_mask_flag_0 = 0, update_mask_flag_1 = 0, update_mask_flag_2 = 0;
std::int32_t update_gw_flag = 0, update_sntp_flag = 0;

std::int32_t (*chassis_sntp_error)() = [] { return std::int32_t{0}; };
