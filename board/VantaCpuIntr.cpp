/*
 * Serves the CPU request interrupt. The handler reads the cause word once and tests its three bits
 * independently, so one interrupt can serve several causes, each acknowledged by writing its own
 * bit. CpuIntrCallbackConnect sets the routine that ticks call, and the init functions turn on the
 * enable bits.
 */
#include "board/VantaCpuIntr.h"

#include "board/VantaSeams.h"
#include "platform/ztiobus.h"
#include "platform/ztosproc.h"

std::uint32_t CpuIntrCount[6] = {};
CpuIntrCallback pCpuIntrCallbackRoutine = nullptr;
std::intptr_t CpuIntrCallbackArg = 0;

namespace {

void set_bits(std::uint32_t address, std::uint16_t bits) {
  // Reads first so that bits already set stay set.
  ZTIO_fpgaWrUint16(address, ZTIO_fpgaRdUint16(address) | bits);
}

}  // namespace

int CpuIntrHandler(std::intptr_t) {
  ++CpuIntrCount[0];
  const std::uint16_t cause = ZTIO_fpgaRdUint16(VANTA_CPU_RQST_CAUSE);
  if (cause & 0x1u) {
    ++CpuIntrCount[1];
    ZTIO_fpgaWrUint16(VANTA_CPU_RQST_ACK, 1);
    VantaSendAppEvent(3, "External Watchdog Timeout!");
  }
  if (cause & 0x2u) {
    ++CpuIntrCount[2];
    ZTIO_fpgaWrUint16(VANTA_CPU_RQST_ACK, 2);
    VantaSendAppEvent(3, "Power Failed!");
  }
  if (cause & 0x4u) {
    ++CpuIntrCount[3];
    // Without a callback the tick is still counted and acknowledged.
    if (pCpuIntrCallbackRoutine != nullptr) pCpuIntrCallbackRoutine(CpuIntrCallbackArg);
    ZTIO_fpgaWrUint16(VANTA_CPU_RQST_ACK, 4);
  }
  return 0;
}

void CpuIntrCallbackConnect(CpuIntrCallback routine, std::intptr_t arg) {
  std::int32_t key = 0;
  // Routine and argument change inside one lock, so that a tick does not pair a new routine with
  // the old argument.
  disableTMR(&key);
  pCpuIntrCallbackRoutine = routine;
  CpuIntrCallbackArg = arg;
  restoreTMR(key);
}

void CpuIntrCallbackDisconnect() { CpuIntrCallbackConnect(nullptr, 0); }

void EnableOneMsIntr() { set_bits(VANTA_CPU_RQST_ENABLE, 0x4); }

void InitDiscreteIns() { EnableOneMsIntr(); }

void CpuIntrHandlerInit() {
  set_bits(VANTA_CPU_RQST_ENABLE, 0x1);
  set_bits(VANTA_CPU_RQST_MASTER, 0x1);
}

void VantaCpuIntrReset() {
  for (std::uint32_t& count : CpuIntrCount) count = 0;
  pCpuIntrCallbackRoutine = nullptr;
  CpuIntrCallbackArg = 0;
}
