#include "board/VantaAnalogIns.h"

#include "board/VantaHwDepend.h"
#include "host/console.h"
#include "platform/ztiobus.h"

namespace {

constexpr int kSpiPolls = 10000;
constexpr std::uint16_t kSpiDone = 0x10;

// Starts a transfer and waits for the engine's done bit; false on time-out.
bool spi_transfer() {
  ZTIO_fpgaWrUint16(VANTA_SPI_CONTROL, 5);
  for (int i = 0; i < kSpiPolls; ++i) {
    if ((ZTIO_fpgaRdUint16(VANTA_SPI_CONTROL) & kSpiDone) != 0) return true;
  }
  return false;
}

}  // namespace

void InitVantaAnalogInsFpga(std::int32_t setting) {
  ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 0);

  ZTIO_fpgaWrUint16(0x8080F082u, 3);
  ZTIO_fpgaWrUint16(0x8080F084u, 1);
  ZTIO_fpgaWrUint16(0x8080F086u, 0x1800);
  ZTIO_fpgaWrUint16(0x8080F088u, 0x60);
  ZTIO_fpgaWrUint16(0x8080F08Au, 0x5848);
  if (!spi_transfer()) host::console_printf("Spif bit error1.\n");

  ZTIO_fpgaWrUint16(0x8080F088u, 0x50);
  ZTIO_fpgaWrUint16(0x8080F08Au, static_cast<std::uint32_t>(setting) & 0xFFFFu);
  if (!spi_transfer()) host::console_printf("Spif bit error1.\n");

  ZTIO_fpgaWrUint16(0x8080F086u, 0x1800);
  ZTIO_fpgaWrUint16(0x8080F088u, 0x60);
  ZTIO_fpgaWrUint16(0x8080F08Au, 0x1C0C);
  if (!spi_transfer()) host::console_printf("Spif bit error2.\n");

  ZTIO_fpgaWrUint16(VANTA_SPI_CONTROL, 0x104);
  ZTIO_fpgaWrUint16(VANTA_SCAN_CONTROL, 3);
}

void InitVantaBackLight() {
  ZTIO_fpgaWrUint16(0x8080F1F0u, 0);
  ZTIO_fpgaWrUint16(0x8080F1F2u, 6400);
}
