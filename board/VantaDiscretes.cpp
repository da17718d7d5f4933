#include "board/VantaDiscretes.h"

#include "platform/ztiobus.h"

std::int32_t VantaTimeStampEn = 0;

void WriteBooleanOutput(std::int32_t relay, std::int32_t state) {
  if (relay < 0 || relay > 7) return;
  std::uint16_t word = ZTIO_fpgaRdUint16(VANTA_RELAYS);
  const auto bit = static_cast<std::uint16_t>(1u << relay);
  word = static_cast<std::uint16_t>(state == 1 ? (word | bit) : (word & ~bit));
  // Bit 14 goes with every write of the relay word.
  ZTIO_fpgaWrUint16(VANTA_RELAYS, word | 0x4000u);
}

void InitBooleanOutput(std::int32_t relay) { WriteBooleanOutput(relay, 0); }
