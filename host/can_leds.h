// The board's CAN status LEDs and the fourth CAN controller's enable, as the host
// provides them: every call is recorded (host::recorded_calls). LED 1 shows network
// A, LED 2 networks B and C. The off calls are in platform_services.h.
#pragma once

void ZTCanLed1Red();
void ZTCanLed1Green();
void ZTCanLed2Red();
void ZTCanLed2Green();
void ZTCan4Enable();
