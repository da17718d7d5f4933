/*
 * Sets the duty of the numbered analog outputs in FPGA registers; WriteAnalogOut holds an output
 * at zero while the I/O lock is set.
 */
#include "board/VantaAnalogOuts.h"

#include "board/VantaActuator.h"
#include "board/VantaRegisters.h"
#include "platform/numeric.h"
#include "platform/ztiobus.h"

namespace {

std::uint32_t duty_register(std::int32_t output) {
  // The register groups of neighbouring outputs lie 0x10 apart: output 1 gives 0x8080F170, output
  // 6 gives 0x8080F1C0.
  return 0x8080F170u + 0x10u * static_cast<std::uint32_t>(output - 1);
}

}  // namespace

void WriteAnalogOut(std::int32_t output, float counts) {
  if (output < 1 || output > 6) return;
  std::int32_t duty;
  if (counts < 0.0f || IoLock == 1) {
    duty = 0;
  } else if (counts > VANTA_MAX_COUNTS) {
    duty = 13937;
  } else {
    duty = sat_f2i(counts);
  }
  ZTIO_fpgaWrUint16(duty_register(output), static_cast<std::uint32_t>(duty) & 0xFFFFu);
}

void InitAnalogOut(std::int32_t output) {
  if (output < 1 || output > 6) return;
  ZTIO_fpgaWrUint16(duty_register(output), 0);
  ZTIO_fpgaWrUint16(duty_register(output) + 2, VANTA_PWM_PERIOD);
}
