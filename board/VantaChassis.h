// Chassis status process: every 250 ms the board temperature, the status LEDs
// on the port expander, the run and fault LEDs, and the eight supply monitors.
#pragma once
#include <cstdint>


// The last board temperature read (degrees Celsius).
extern float VANTAT92_IO_CHASS_STATUS_4460TemperatureValue;

// Pins the process reads and writes.
struct VantaChassisPins {
  std::int32_t* INIT_BLINK;     // port-expander LED 8
  std::int32_t* TRIPPED_LED;    // port-expander LED 9
  std::int32_t* CPU_RED_LED;    // fault LED setting
  std::int32_t* CPU_GREEN_LED;  // run LED setting
  float* PS[8];                 // supply monitors 0..7
};
// The runtime pins of the process (the linked application's, or stubs).
VantaChassisPins VantaChassisPinsOfApp();

// The LED states last sent and whether the LEDs were initialised (start: 0).
struct VantaChassisLeds {
  std::int32_t red;
  std::int32_t green;
  std::int32_t inited;
};

// One pass of the process, without the sleep.
void VantaChassisStatusPass(const VantaChassisPins& pins, VantaChassisLeds& leds);
// The start-up of the chassis status: the supply monitors (their result kept
// in VANTAT92_IO_CHASS_STATUS_4460PSMonInit), the board's product model into
// its text pin, and the process (priority 40), whose id it keeps in
// VANTAT92_IO_CHASS_STATUS_4460pidTemp.
void StartVantaChassisStatus();
extern std::int32_t VANTAT92_IO_CHASS_STATUS_4460PSMonInit;
extern std::int32_t VANTAT92_IO_CHASS_STATUS_4460pidTemp;

// Body of the process "VANTAT92_IO_CHASS_STATUS_4460".
void VANTAT92_IO_CHASS_STATUS_4460Temp(std::intptr_t arg);
