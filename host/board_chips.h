// The platform's chip and board services that the board drivers call, as the
// host provides them: settable answers for the devices on the board's SPI
// buses, recorders for the LEDs, the port expander and the general-purpose
// outputs, the calibration store kept as a file under the root folder, and the
// CAN interrupt connection.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/platform_services.h"

// Supply-monitor converter: the word holds the control word on entry and the
// conversion result on return; 0 done.
int AD7927_Read(std::uint16_t* word);
// Speed-sensor supply and probe monitor of a channel: same word convention.
int ADT1018_Read(int channel, std::uint16_t* word);
// Port expander: one command word (port in the high byte, level in the low byte).
int MAX7317_Write(std::uint16_t* word);
// General-purpose output pin of the processor.
int sysGpioValSet(int pin, int value);
// Run (green) and fault (red) LED: 1 lights, 0 darkens.
int ZTRunLed(int state);
int ZTFaultLed(int state);
// Board temperature in degrees Celsius; 0 when it could be read.
int ZTGetTemperature(float* celsius);
// Backlight brightness the display reports, in percent.
float YVReadBacklightPercent();
// Calibration store: copies `bytes` bytes (a multiple of 4, at most the store's
// 356) into / out of memory as host-order 32-bit words. 0 done, -1 failed.
int ZTReadCalibrationData(void* data, std::uint32_t bytes);
int ZTWriteCalibrationData(const void* data, std::uint32_t bytes);
// Connects the interrupt routine of CAN controller A, B or C; 0 done.
int MSCANAConnect(ZTCanIsr routine);
int MSCANBConnect(ZTCanIsr routine);
int MSCANCConnect(ZTCanIsr routine);

namespace host {

// Size of the calibration store: 89 big-endian 32-bit words.
inline constexpr std::uint32_t kCalStoreBytes = 356;
inline constexpr int kCalStoreWords = 89;

// System path of the calibration store file (under the root folder).
inline constexpr const char* kCalStorePath = "/FLASH/VantaCal.dat";

// Writes the store file from host-order words (big-endian on disk); true done.
bool cal_store_put(const std::uint32_t (&words)[kCalStoreWords]);
// The board as it leaves the factory: when the root folder has no store file
// yet, writes a valid record (every pair gain 1.0, offset 0.0, checksum so
// that the 89 words sum to 0). A store that exists, even a corrupt one, is
// left alone. True when a record was written.
bool cal_store_provide_factory();
// Removes the store file (a board never calibrated); true when it is gone.
bool cal_store_remove();
// Reads the store file back into host-order words; false when it is missing or
// not exactly 356 bytes long.
bool cal_store_get(std::uint32_t (&words)[kCalStoreWords]);

// Settable answers of the chip stand-ins.
struct ChipSettings {
  int ad7927_answer = 0;
  std::uint16_t ad7927_result[8] = {};  // result by the channel the previous call named
  int adt1018_answer = 0;
  std::uint16_t adt1018_result[2] = {};  // result word by speed channel
  int max7317_answer = 0;
  int temperature_answer = 0;
  float temperature = 25.0f;
  float backlight_percent = 0.0f;
  int can_connect_answer = 0;
  int cal_write_answer = 0;  // a non-zero answer makes the store write fail
};
void set_chip_settings(const ChipSettings& settings);
ChipSettings chip_settings();

// The calls of the recording stand-ins in order, e.g. "ZTRunLed(1)",
// "MAX7317_Write(0x0801)", "sysGpioValSet(16,1)", "MSCANAConnect".
std::vector<std::string> chip_calls();
// Last routine connected per CAN controller (0 = A).
ZTCanIsr can_isr_connected(int controller);

// Default settings, empty recorder, no CAN routine.
void chips_reset();

}  // namespace host
