/*
 * Runs the periodic chassis status process and its start-up. StartVantaChassisStatus initialises
 * the supply monitors and the model text before it creates and resumes the process, which checks
 * VantaProcessStarted, fetches its pins once and then repeats VantaChassisStatusPass until
 * VantaProcessNextPass ends the loop. The LED record is a local of the process, carried from pass
 * to pass, so the CPU LEDs are written only on a change.
 */
#include "board/VantaChassis.h"

#include "board/VantaAnalogIns.h"
#include "board/VantaGPIO.h"
#include "board/VantaRegisters.h"
#include "board/VantaPins.h"
#include "executive/runtime_pin_array.h"
#include "platform/board_chips.h"
#include "platform/platform_services.h"
#include "platform/ztosproc.h"

float VANTAT92_IO_CHASS_STATUS_4460TemperatureValue = 0.0f;
std::int32_t VANTAT92_IO_CHASS_STATUS_4460PSMonInit = 0;
std::int32_t VANTAT92_IO_CHASS_STATUS_4460pidTemp = 0;

namespace {

constexpr const char* kWho = "chassis status process";
const AppReader<VarType::Bool> init_blink{"VANTAT92_IO.INIT_BLINK.B_SW", kWho};
const AppReader<VarType::Bool> tripped_led{"SHUTDOWNS.TRIPPED_LED.B_NAME", kWho};
const AppReader<VarType::Bool> cpu_red_led{"VANTAT92_IO.CHASS_STATUS.CPU_RED_LED", kWho};
const AppReader<VarType::Bool> cpu_green_led{"VANTAT92_IO.CHASS_STATUS.CPU_GREEN_LED", kWho};
const char* const kSupplies[8] = {"PS_1_2V", "PS_1_4V", "PS_1_8V", "PS_3_3V", "PS_5V", "PS_15V", "PS_N15V", "PS_24V"};
const RuntimePins<AppWriter<VarType::Real>, 8> supplies{
    [](int n) { return std::string("VANTAT92_IO.CHASS_STATUS.") + kSupplies[n]; }, kWho};
const AppWriter<VarType::Text> product_model{"VANTAT92_IO.CHASS_STATUS.PRODUCT_MODEL", "chassis status start-up"};

}  // namespace

VantaChassisPins VantaChassisPinsOfApp() {
  VantaChassisPins pins{};
  pins.INIT_BLINK = init_blink.get();
  pins.TRIPPED_LED = tripped_led.get();
  pins.CPU_RED_LED = cpu_red_led.get();
  pins.CPU_GREEN_LED = cpu_green_led.get();
  for (int n = 0; n < 8; ++n) pins.PS[n] = supplies[static_cast<std::size_t>(n)].get();
  return pins;
}

void VantaChassisStatusPass(const VantaChassisPins& pins, VantaChassisLeds& leds) {
  float celsius = 0.0f;
  // A failed read keeps the last good temperature, since the result goes through a local first.
  if (ZTGetTemperature(&celsius) == 0) VANTAT92_IO_CHASS_STATUS_4460TemperatureValue = celsius;

  SetVantaGPIOExpLeds(8, *pins.INIT_BLINK);
  SetVantaGPIOExpLeds(9, *pins.TRIPPED_LED);

  const std::int32_t red = *pins.CPU_RED_LED;
  const std::int32_t green = *pins.CPU_GREEN_LED;
  if (red != leds.red || green != leds.green) {
    // The first difference from the all-zero start drives both LEDs to 0, so that they match the
    // record. With red 0 and green 1 on the first pass, both go to 0 and then green to 1; while
    // both settings stay 0, neither is driven.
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
    // A channel that cannot be read leaves its pin at the previous value.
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

void StartVantaChassisStatus() {
  VANTAT92_IO_CHASS_STATUS_4460PSMonInit = InitVantaPSMon();
  Text40* model = product_model.get();
  model->c[0] = '\0';
  ZTGetModel(model->c);
  // Forces a terminator into the last place, in case the model fills the text.
  model->c[TEXT_LEN - 1] = '\0';
  VANTAT92_IO_CHASS_STATUS_4460pidTemp =
      ZTOS_CreateProcess(VANTAT92_IO_CHASS_STATUS_4460Temp, 8192, 40, "VANTAT92_IO_CHASS_STATUS_4460", 0);
  ZTOS_ResumeProcess(VANTAT92_IO_CHASS_STATUS_4460pidTemp);
}
