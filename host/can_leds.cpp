/*
 * Drives no hardware: each function passes its own name as text, so renaming one means changing
 * its string too.
 */
#include "host/can_leds.h"

#include "host/platform_services.h"

void ZTCanLed1Red() { host::record_call("ZTCanLed1Red"); }
void ZTCanLed1Green() { host::record_call("ZTCanLed1Green"); }
void ZTCanLed2Red() { host::record_call("ZTCanLed2Red"); }
void ZTCanLed2Green() { host::record_call("ZTCanLed2Green"); }
void ZTCan4Enable() { host::record_call("ZTCan4Enable"); }
