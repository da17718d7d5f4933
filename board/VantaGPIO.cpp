#include "board/VantaGPIO.h"

#include "board/VantaHwDepend.h"
#include "host/board_chips.h"
#include "host/console.h"
#include "platform/ztiobus.h"

std::int32_t SetVantaGPIOExpLeds(std::int32_t port, std::int32_t on) {
  // The port's output low lights its LED.
  std::uint16_t word = static_cast<std::uint16_t>(port * 256 + ((on & 1) == 0 ? 1 : 0));
  if (MAX7317_Write(&word) != 0) host::console_printf("Port expander SPI error\n");
  return 0;
}

std::int32_t ReadVantaEstop() { return ZTIO_fpgaRdUint16(VANTA_STATUS) & 1; }
