// The application's start-up list, run once per start by init_application
// before the start gate opens: it binds the executive to the loaded
// application's pins, creates the rate-group tasks and the timing records,
// takes the fast data-log memory, gives every block its
// initial values, creates the application's processes, sets the identification
// texts and port numbers, and starts the CAN, Modbus, service-protocol and
// data-log instances, in a fixed order. Nothing it calls is checked: a failed
// process creation leaves 0 in the id word.
//
// Without the fast data-log memory the start reports it and goes on without
// the fast data log (its users test for the missing buffer).
#pragma once
#include <cstdint>

// Executive words the list sets.
extern std::int32_t has_expansion, conf_enable, ServPort0Sel, debug_tunable_enable;
extern std::int32_t using_quick_serv, using_quick_conf, rtc_defined;
extern std::int32_t ll_expected, FieldBusUsed, HasEgdBlock, UseKeyPad;  // UseKeyPad: "_UseKeyPad"
extern std::int32_t num_of_act_corrs, TotalNumEGDConsumers, TotalNumEGDProducers, num_zkp_files;
extern std::int16_t FIRST_SERV_HDR_INDEX, FIRST_CONF_HDR_INDEX;  // "_FIRST_SERV_HDR_INDEX" ...
extern std::int32_t VANTAT92_IO_CHASS_STATUS_4460PSMonInit;
// Process ids ("_VANTAT92_IO_TSS_01_4517pidOpenWireTest" ...).
extern std::int32_t VANTAT92_IO_TSS_01_4517pidOpenWireTest;
extern std::int32_t VANTAT92_IO_TSS_02_4520pidOpenWireTest;
extern std::int32_t VANTAT92_IO_CHASS_STATUS_4460pidTemp;

// Identification of the build.
extern const char CdrDate[];           // "_CdrDate"
extern char sys_control_name[40];      // the product name
inline constexpr const char* kAppName = "7300-2210_f";
inline constexpr const char* kProtocolId = "Tarnwick Classic v2.05";

// Fast data-log memory and lines.
inline constexpr std::int32_t kFastDataLogLines = 17700;
inline constexpr std::int32_t kFastDataLogLineWords = 118;

void init_blks();
void RTinit_blks();
