/*
 * Brings up the board I/O and reports progress on device 0. init_io enables input time stamping
 * and hands over to init_local, which settles the calibration record first, then initialises the
 * drivers and connects the three MSCAN interrupt routines last. Its return value, passed on by
 * init_io, is that of the last connect alone.
 */
#include "board/VantaHwDepend.h"

#include <cstdio>

#include "board/VantaActuator.h"
#include "board/VantaAnalogIns.h"
#include "board/VantaAnalogOuts.h"
#include "board/VantaCalibration.h"
#include "board/VantaDiscretes.h"
#include "board/VantaGPIO.h"
#include "board/VantaSeams.h"
#include "board/VantaTss.h"
#include "executive/runtime_pins.h"
#include "platform/board_chips.h"
#include "platform/console.h"
#include "platform/ztiodev.h"
#include "platform/ztiodput.h"

// Starts at -1 so that chassis 0 also counts as new on its first report.
std::int32_t chassisNumber = -1;

namespace {

constexpr const char* kCalFaultText = "Vanta Calibration Fault - Applying default calibration values.";

void write_char(char ch) { ZTIO_devWrite(0, &ch, 1); }

const AppWriter<VarType::Bool> cal_flt{"VANTAT92_IO.CHASS_STATUS.CAL_FLT", "board calibration check"};

// Raises the calibration fault pin of the chassis status block.
void set_cal_fault_pin() { *cal_flt = 1; }

}  // namespace

void Vanta_application_stop_tasks() { SetVantaGPIOExpLeds(8, 0); }

void putModInitedStatus(std::int32_t chassis) {
  // The event goes out once per change of chassis; the dot below is written on every call.
  if (chassis != chassisNumber) {
    chassisNumber = chassis;
    char text[64];
    std::snprintf(text, sizeof text, "Initializing Chassis %d Modules...", static_cast<int>(chassis));
    VantaSendAppEvent(3, text);
  }
  write_char('.');
}

std::int32_t init_io() {
  write_char(11);
  ZTIO_devPuts(0, "Initializing IO Modules ");
  write_char(12);
  VantaTimeStampEn = 1;
  return init_local();
}

std::int32_t init_local() {
  // The checksum is looked at only when the record could be read.
  if (ReadCalValues() != 0 || ValidateCalChecksum() != 0) {
    // The defaults go to RAM alone: the store is not written and WriteFlash is not raised.
    SetCalDefaults();
    set_cal_fault_pin();
    platform::console_printf("%s\n", kCalFaultText);
    VantaSendAppEvent(3, kCalFaultText);
  }
  InitVantaAnalogInsFpga(0);
  InitVantaReadbacksFpga();
  InitVantaBackLight();
  InitVantaActOut(6);
  InitVantaActOut(7);
  InitVantaProxVThresh(0);
  InitVantaProxVThresh(1);
  for (std::int32_t relay = 0; relay < 8; ++relay) InitBooleanOutput(relay);
  for (std::int32_t output = 1; output <= 6; ++output) InitAnalogOut(output);
  MSCANAConnect(MSCANAInterruptRoutine);
  MSCANBConnect(MSCANBInterruptRoutine);
  return MSCANCConnect(MSCANCInterruptRoutine);
}
