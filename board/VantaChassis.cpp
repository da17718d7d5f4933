#include "board/VantaChassis.h"

#include "board/VantaAnalogIns.h"
#include "board/VantaGPIO.h"
#include "board/VantaHwDepend.h"
#include "board/VantaPins.h"
#include "platform/board_chips.h"

float VANTAT92_IO_CHASS_STATUS_4460TemperatureValue = 0.0f;

VantaChassisPins VantaChassisPinsOfApp() {
  static const char* const kSupplies[8] = {
      "VANTAT92_IO.CHASS_STATUS.PS_1_2V", "VANTAT92_IO.CHASS_STATUS.PS_1_4V", "VANTAT92_IO.CHASS_STATUS.PS_1_8V",
      "VANTAT92_IO.CHASS_STATUS.PS_3_3V", "VANTAT92_IO.CHASS_STATUS.PS_5V",   "VANTAT92_IO.CHASS_STATUS.PS_15V",
      "VANTAT92_IO.CHASS_STATUS.PS_N15V", "VANTAT92_IO.CHASS_STATUS.PS_24V"};
  VantaChassisPins pins{};
  pins.INIT_BLINK = VantaBoolPin("VANTAT92_IO.INIT_BLINK.B_SW");
  pins.TRIPPED_LED = VantaBoolPin("SHUTDOWNS.TRIPPED_LED.B_NAME");
  pins.CPU_RED_LED = VantaBoolPin("VANTAT92_IO.CHASS_STATUS.CPU_RED_LED");
  pins.CPU_GREEN_LED = VantaBoolPin("VANTAT92_IO.CHASS_STATUS.CPU_GREEN_LED");
  for (int n = 0; n < 8; ++n) pins.PS[n] = VantaRealPin(kSupplies[n]);
  return pins;
}

void VantaChassisStatusPass(const VantaChassisPins& pins, VantaChassisLeds& leds) {
  float celsius = 0.0f;
  if (ZTGetTemperature(&celsius) == 0) VANTAT92_IO_CHASS_STATUS_4460TemperatureValue = celsius;

  SetVantaGPIOExpLeds(8, *pins.INIT_BLINK);
  SetVantaGPIOExpLeds(9, *pins.TRIPPED_LED);

  const std::int32_t red = *pins.CPU_RED_LED;
  const std::int32_t green = *pins.CPU_GREEN_LED;
  if (red != leds.red || green != leds.green) {
    if (leds.inited == 0) {
      DriveVantaRedLED(0);
      DriveVantaGreenLED(0);
      leds.inited = 1;
    }
    if (red != leds.red) {
      DriveVantaRedLED(red);
      leds.red = red;
    }
    if (green != leds.green) {
      DriveVantaGreenLED(green);
      leds.green = green;
    }
  }

  for (std::int32_t channel = 0; channel < 8; ++channel) {
    float volts = 0.0f;
    if (ReadVantaPSMon(channel, &volts) == 0) *pins.PS[channel] = volts;
  }
}

void VANTAT92_IO_CHASS_STATUS_4460Temp(std::intptr_t) {
  if (!VantaProcessStarted()) return;
  const VantaChassisPins pins = VantaChassisPinsOfApp();
  VantaChassisLeds leds{0, 0, 0};
  do {
    VantaChassisStatusPass(pins, leds);
  } while (VantaProcessNextPass(250));
}
