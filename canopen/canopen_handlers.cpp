#include "canopen/canopen_handlers.h"

std::uint16_t GetIndexFromPdoIdTable(const PdoIdEntry* table, std::uint32_t cob_id, std::uint16_t kind,
                                     std::uint16_t entries) {
  if (!table) return 0xFFFF;
  for (std::uint16_t i = 0; i < entries; ++i) {
    if (table[i].CobId == cob_id && table[i].Kind == kind) return table[i].Position;
  }
  return 0xFFFF;
}

// Entry points still to be filled in: each accepts its frame and drops it.
void InitializePdos(CanOpenImage*) {}
void ProcessReceivedPdo(CanOpenImage*, RxPdoBufferArray*, std::uint16_t, const std::uint8_t*) {}
void ProcessSyncReceive(CanOpenImage*) {}
void ProcessTimeReceive(CanOpenImage*, const std::uint8_t*) {}
void ProcessSlaveNmtErrorContrlMsg(CanOpenImage*, std::uint16_t, const std::uint8_t*) {}
void ProcessDefaultSdo(CanOpenImage*, const std::uint8_t*) {}
void ProcessServerResponseSdo(CanOpenImage*, const std::uint8_t*, std::uint16_t) {}
