#include "board/VantaTss.h"

#include "board/VantaHwDepend.h"
#include "platform/ztiobus.h"

void InitVantaProxVThresh(std::int32_t channel) {
  if (channel < 0 || channel > 1) return;
  const std::uint32_t duty = 0x8080F200u + 0x10u * static_cast<std::uint32_t>(channel);
  ZTIO_fpgaWrUint16(duty, 0);
  ZTIO_fpgaWrUint16(duty + 2, VANTA_PWM_PERIOD);
}
