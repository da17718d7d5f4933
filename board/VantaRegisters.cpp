#include "board/VantaRegisters.h"

#include "platform/board_chips.h"
#include "platform/ztiobus.h"
#include "platform/ztosproc.h"

volatile std::uint8_t IoLock = 1;

void VantaCtrlWordModify(std::uint16_t clear, std::uint16_t set) {
  // The interrupt lock keeps every other writer out between the read and the
  // write back.
  std::int32_t key = 0;
  disableTMR(&key);
  const std::uint16_t word = ZTIO_fpgaRdUint16(VANTA_CONTROL);
  ZTIO_fpgaWrUint16(VANTA_CONTROL, static_cast<std::uint16_t>((word & ~clear) | set));
  restoreTMR(key);
}

void io_lock(std::int32_t request) {
  if (request == ZTIO_IOLOCK_RELEASE) {
    IoLock = 0;
    VantaCtrlWordModify(0, VANTA_CTRL_RELEASED);
  } else {
    IoLock = 1;
    VantaCtrlWordModify(VANTA_CTRL_RELEASED, 0);
  }
}

void WatchdogDisable() {
  ZTIO_fpgaWrUint16(VANTA_WATCHDOG, ZTIO_fpgaRdUint16(VANTA_WATCHDOG) & ~1u);
}

void WatchdogEnable() {
  WatchdogDisable();
  ZTIO_fpgaWrUint16(VANTA_WATCHDOG, ZTIO_fpgaRdUint16(VANTA_WATCHDOG) | 1u);
}

void DriveVantaGreenLED(std::int32_t state) { ZTRunLed(state); }
void DriveVantaRedLED(std::int32_t state) { ZTFaultLed(state); }
