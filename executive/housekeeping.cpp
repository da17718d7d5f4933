/*
 * Runs as one endless task that starts polling about four seconds after the app_inited semaphore
 * is given. Each 400 ms cycle compares shared request words with state held in locals and passes
 * the work to the hooks of exec_port. Some words are consumed by clearing them, others are only
 * watched for a change of level.
 */
#include "executive/housekeeping.h"

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/exec_port.h"
#include "platform/app_running.h"
#include "platform/console.h"
#include "platform/CLOCK.h"
#include "platform/TimeSupport.h"
#include "platform/ztosfile.h"
#include "platform/ztosleep.h"
#include "platform/ztossem.h"

std::int32_t* ApplicationSDPermissive = nullptr;
std::int32_t TWCommandUpdateEE = 0;
std::int32_t ttyStatus = 0;
std::int32_t SYS_INFO_PS1_FLT = 0;
std::int32_t SYS_INFO_FAN_FLT = 0;
std::int32_t SYS_INFO_PS2_FLT = 0;

namespace {

void publish(std::int32_t value) {
  // Does nothing while the pointer is null, so a failed symbol lookup leaves the rest of the loop
  // working.
  if (ApplicationSDPermissive) *ApplicationSDPermissive = value;
}

}  // namespace

void ttytask() {
  ZTOS_WaitSemaphore(app_inited, -1);
  ZTOS_SleepMillisec(4000);
  SYS_INFO_PS1_FLT = 0;
  SYS_INFO_FAN_FLT = 0;
  SYS_INFO_PS2_FLT = 0;
  ApplicationSDPermissive =
      static_cast<std::int32_t*>(ZTOS_FindSymbol("ApplicationShutdownPermissive"));
  if (!ApplicationSDPermissive)
    platform::console_printf("Error finding Task Entry point for ApplicationShutdownPermissive\n");

  std::int32_t published = 2;  // a value the permissive never has: the first cycle publishes
  std::int32_t save_edge = 0;
  std::int32_t lock_edge = 0;
  for (;;) {
    ZTOS_SleepMillisec(400);
    exec_port.links.CheckTTYControlPrams();

    if (SYS_INFO_STOP_PER != published) {
      publish(SYS_INFO_STOP_PER);
      published = SYS_INFO_STOP_PER;
    }
    // Set before the step it numbers: a cycle stuck in Assert_IOLOCK leaves 4 here.
    ttyStatus = 2;
    if (ApplicationRunning == 0) publish(1);

    // Request words shared with the platform are read and cleared with no
    // kernel call in between, so a request raised meanwhile is never lost.
    if (TWCommandUpdateEE == 1) {
      TWCommandUpdateEE = 0;
      exec_port.storage.update_ee();
    }
    ttyStatus = 3;
    // This word is not cleared here, so a level held at 1 saves once and must leave 1 before it
    // can save again.
    if (SYS_INFO_UPDATE_EE == 1) {
      if (save_edge == 0) exec_port.storage.update_ee();
      save_edge = 1;
    } else {
      save_edge = 0;
    }
    ttyStatus = 4;
    if (SYS_INFO_LOCK_IO == 1) {
      if (lock_edge == 0) {
        lock_edge = 1;
        exec_port.board.Assert_IOLOCK();
      }
    } else {
      // Restarts only after a lock seen by this loop; lock_edge starts at 0, so an idle command at
      // start-up restarts nothing.
      if (lock_edge == 1) exec_port.service.RestartControl();
      lock_edge = 0;
    }
    ttyStatus = 5;
    if (I2C_ClockNeedsUpdated > 0) {
      I2C_ClockNeedsUpdated = 0;
      SetI2C_Clock();
    }
    ttyStatus = 6;
  }
}
