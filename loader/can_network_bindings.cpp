#include "loader/can_network_bindings.h"

#include "application/can_nodes/can_network.h"
#include "canopen/can_networks.h"
#include "canopen/canopen.h"
#include "executive/exec_seams.h"

namespace loader {

namespace {

// The port's image: the first whose controller is the port, else the first.
CanOpenImage* port_image(int port) {
  if (CanOpenImage* image = GetCanOpenImage(port)) return image;
  return CanOpenImages && CanOpenNumImages > 0 ? &CanOpenImages[0] : nullptr;
}

}  // namespace

void bind_can_networks() {
  exec_can_io.init_can_protocols = init_can_protocols;
  exec_can_io.COisused = COisused;
  exec_links.MASTER_CHASS_T92_4821 = CanNetworksChassisLoop;
  can_network_stack = {
      [](int port) { CanOpenGoOperational(port); },
      [](int port, std::uint8_t node) { CanOpenNodeGoOperational(port, node); },
      [](int port) { CanOpenProcessTimers(port); },
      [](int port, CanPortView* v) {
        *v = CanPortView{};
        const CanOpenImage* im = port_image(port);
        if (!im) return;
        v->BaudRate = im->BaudRate;
        v->NmtState = im->NmtState;
        v->Errors = im->Errors;
        v->BusOff = im->BusOff;
        v->RxOverFlowCounter = im->RxOverFlowCounter;
        v->TxOverFlowCounter = im->TxOverFlowCounter;
        v->RxStatusFlags = im->RxStatusFlags;
        v->TxStatusFlags = im->TxStatusFlags;
      },
      [](int port, std::uint16_t* frames, std::uint16_t* bytes) {
        *frames = 0;
        *bytes = 0;
        const CanOpenImage* im = port_image(port);
        if (!im) return;
        int key;
        CanOpenDriverDisableInterrupts(&key);
        *frames = im->NumIrq;
        *bytes = im->NumBytes;
        CanOpenDriverRestoreInterrupts(key);
      },
      [](int port) {
        const CanOpenImage* im = port_image(port);
        return im ? im->RxMsgCount : std::uint16_t{0};
      },
  };
}

}  // namespace loader
