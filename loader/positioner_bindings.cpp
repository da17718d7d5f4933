/*
 * Fills the device blocks' hooks with lambdas that take received PDOs from the stack's buffers,
 * expose transmit data and send a PDO.
 */
#include "loader/positioner_bindings.h"

#include "application/can_nodes/qkt_node.h"
#include "canopen/canopen.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/canopen_pdo.h"
#include "canopen/rx_take.h"

namespace loader {

QktNodeStack positioner_binding() {
  return {
      // Network A's received PDOs 1-16, the flag and both words under one lock.
      .TakeRxPdo =
          [](int slot, std::uint8_t* data) {
        // Slots count from 0; a negative one is refused before the cast could make it a huge
        // index.
        if (slot < 0 || static_cast<std::size_t>(slot) >= RxPdoBufferA.size()) return false;
        return canopen_rx::take_rx_pdo(RxPdoBufferA[static_cast<std::size_t>(slot)], data);
      },
      .TxData = [](int pdo) { return COAFifoTx[static_cast<std::size_t>(pdo - 1)].data(); },
      .SendPdoNow =
          [](int pdo, int length) {
        // The PDO number passes unchanged, whereas TxData subtracts 1: PDO 3 is element 2 there.
        return CanOpenSendPdoNow(0, static_cast<std::uint16_t>(pdo), static_cast<std::uint16_t>(length));
      },
  };
}

}  // namespace loader
