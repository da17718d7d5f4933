#include "board/VantaSeams.h"

#include "platform/ztossem.h"

namespace {
VantaAppEventRoutine appEvent = nullptr;
const std::int32_t* startGate = nullptr;
}  // namespace

ZTCanIsr MSCANAInterruptRoutine = nullptr;
ZTCanIsr MSCANBInterruptRoutine = nullptr;
ZTCanIsr MSCANCInterruptRoutine = nullptr;

void VantaBindAppEvent(VantaAppEventRoutine routine) { appEvent = routine; }

std::int32_t VantaSendAppEvent(std::uint32_t level, const char* text) {
  return appEvent ? appEvent(level, text) : 0;
}

void VantaBindStartGate(const std::int32_t* gate) { startGate = gate; }

void VantaWaitStartGate() {
  if (startGate != nullptr) ZTOS_WaitSemaphore(*startGate, -1);
}
