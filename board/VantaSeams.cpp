#include "board/VantaSeams.h"

namespace {
VantaAppEventRoutine appEvent = nullptr;
}

ZTCanIsr MSCANAInterruptRoutine = nullptr;
ZTCanIsr MSCANBInterruptRoutine = nullptr;
ZTCanIsr MSCANCInterruptRoutine = nullptr;

void VantaBindAppEvent(VantaAppEventRoutine routine) { appEvent = routine; }

std::int32_t VantaSendAppEvent(std::uint32_t level, const char* text) {
  return appEvent ? appEvent(level, text) : 0;
}
