// The application's start-up list, run once per start by init_application
// before the start gate opens: it creates the timing records, has the fast
// data-log memory taken, gives every block its initial values, then creates
// the rate-group tasks, and has each subsystem start what it owns (the board's speed
// channels and chassis status, the logs' processes, the CAN stack's versions
// and protocols, the identification texts, the ports' devices, the Modbus and
// service-protocol instances), in a fixed order, each step one call of the
// executive's port. Nothing it calls is checked: a failed process creation
// leaves 0 in the id word.
#pragma once
#include <cstdint>

// Executive words the list sets.
extern std::int32_t has_expansion, conf_enable, ServPort0Sel, debug_tunable_enable;
extern std::int32_t using_quick_serv, using_quick_conf, rtc_defined;
extern std::int32_t ll_expected, FieldBusUsed, HasEgdBlock, UseKeyPad;  // UseKeyPad: "_UseKeyPad"
extern std::int32_t num_of_act_corrs, TotalNumEGDConsumers, TotalNumEGDProducers, num_zkp_files;
extern std::int16_t FIRST_SERV_HDR_INDEX, FIRST_CONF_HDR_INDEX;  // "_FIRST_SERV_HDR_INDEX" ...

// The coder date of the build.
extern const char CdrDate[];  // "_CdrDate"

void init_blks();
void RTinit_blks();
