#include "board/VantaPins.h"

#include "board/VantaSeams.h"
#include "platform/app_running.h"
#include "platform/ztosleep.h"

bool VantaProcessStarted() {
  VantaWaitStartGate();
  ZTOS_SleepSeconds(1);
  return ApplicationRunning == 1;
}

bool VantaProcessNextPass(std::uint32_t ms) {
  ZTOS_SleepMillisec(ms);
  return ApplicationRunning == 1;
}
