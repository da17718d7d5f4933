/*
 * Provides a default positioner stack that receives nothing and keeps transmit data in local
 * records.
 */
#include "application/can_nodes/qkt_node.h"

namespace {

// Stand-in transmit records of network A's 16 positioner TPDOs.
std::uint8_t standin_records[16][8];

// Masking with 15 keeps the index in range: TPDO 17 wraps to record 0.
QktNodeStack standins() {
  return {
      [](int, std::uint8_t*) { return false; },
      [](int pdo) { return standin_records[(pdo - 1) & 15]; },
      [](int, int) { return 0; },
  };
}

}  // namespace

QktNodeStack qkt_node_stack = standins();

void qkt_node_stack_reset() {
  // Restoring the callbacks alone would leave old transmit bytes behind.
  std::memset(standin_records, 0, sizeof standin_records);
  qkt_node_stack = standins();
}
