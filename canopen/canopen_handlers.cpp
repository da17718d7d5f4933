#include "canopen/canopen_handlers.h"

std::uint16_t GetIndexFromPdoIdTable(const PdoIdEntry* table, std::uint32_t cob_id, std::uint16_t kind,
                                     std::uint16_t entries) {
  if (!table) return 0xFFFF;
  for (std::uint16_t i = 0; i < entries; ++i) {
    if (table[i].CobId == cob_id && table[i].Kind == kind) return table[i].Position;
  }
  return 0xFFFF;
}
