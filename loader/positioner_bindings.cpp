#include "loader/positioner_bindings.h"

#include "application/can_nodes/qkt_node.h"
#include "canopen/canopen.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/canopen_pdo.h"
#include "canopen/qkt_processes.h"
#include "canopen/rx_take.h"
#include "executive/exec_seams.h"

namespace loader {

void bind_positioners() {
  exec_can_io.CANOPEN_QKTSlowMsg0 = [](std::intptr_t) { CANOPEN_QKTSlowMsg0(); };
  exec_can_io.QKT_Tx_Rcv_Identity0 = [](std::intptr_t) { QKT_Tx_Rcv_Identity0(); };
  qkt_node_stack = {
      // Network A's received PDOs 1-16, the flag and both words under one lock.
      [](int slot, std::uint8_t* data) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= RxPdoBufferA.size()) return false;
        return canopen_rx::take_rx_pdo(RxPdoBufferA[static_cast<std::size_t>(slot)], data);
      },
      [](int pdo) { return COAFifoTx[static_cast<std::size_t>(pdo - 1)].data(); },
      [](int pdo, int length) {
        return CanOpenSendPdoNow(0, static_cast<std::uint16_t>(pdo), static_cast<std::uint16_t>(length));
      },
  };
}

}  // namespace loader
