#include "board/VantaSeams.h"

#include "platform/ztossem.h"

BoardPort board_port{};

ZTCanIsr MSCANAInterruptRoutine = nullptr;
ZTCanIsr MSCANBInterruptRoutine = nullptr;
ZTCanIsr MSCANCInterruptRoutine = nullptr;

std::int32_t VantaSendAppEvent(std::uint32_t level, const char* text) {
  return board_port.app_event ? board_port.app_event(level, text) : 0;
}

void VantaWaitStartGate() {
  if (board_port.start_gate != nullptr) ZTOS_WaitSemaphore(*board_port.start_gate, -1);
}
