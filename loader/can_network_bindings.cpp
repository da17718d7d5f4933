#include "loader/can_network_bindings.h"

#include "application/can_nodes/can_network.h"
#include "application/can_nodes/ko_node_status.h"
#include "board/VantaMasterChassis.h"
#include "canopen/can_networks.h"
#include "canopen/canopen.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/kplus_nodes_b.h"
#include "canopen/rx_take.h"
#include "executive/chassis_requests.h"
#include "platform/net_settings.h"

namespace loader {

namespace {

// The port's image: the first whose controller is the port, else the first.
CanOpenImage* port_image(int port) {
  if (CanOpenImage* image = GetCanOpenImage(port)) return image;
  return CanOpenImages && CanOpenNumImages > 0 ? &CanOpenImages[0] : nullptr;
}

}  // namespace

ChassisCalls chassis_binding() {
  return {
      .NetworkCheck =
          [](int network) {
            if (network == 0) COpenNtwCheckCNFG_CAN1_NETWORK1_11188();
            if (network == 1) COpenNtwCheckCNFG_CAN2_CAN2_NTW1_4827();
            if (network == 2) COpenNtwCheckCNFG_CAN3_NETWORK3_11339();
          },
      .ProcessNode =
          [](int k) {
            KPlusNodeRecord copy = CO_K_PLUS_NodeRecordB(k);
            return Process_CO_K_PLUS_Sdo(&copy, nullptr);
          },
      .NodeGoOperational = CanOpenNodeGoOperational,
      .NodeGoPreOperational = CanOpenNodeGoPreOperational,
      .SerialHook = [](int) {},  // serial parameters: nothing to check on this platform
  };
}

void bind_can_networks() {
  chassis_sntp_error = YVSntp_ClientError;
  ko_node_stack = {
      [](int port, int pdo, int length) {
        return CanOpenSendPdoNow(port, static_cast<std::uint16_t>(pdo), static_cast<std::uint16_t>(length));
      },
      [](int pdo) { return COBFifoTx[static_cast<std::size_t>(pdo - 1)].data(); },
      [](int node) { return &NmtErrCntrlStB[static_cast<std::size_t>(node)].BootUpCount; },
      [](int node) { return &cSdoB[static_cast<std::size_t>(node)].ResponseBuffer->Count; },
  };
  KPlusRtdSetupWords = ko3_rtd_setup_words;
}

CanNetworkStack can_network_binding() {
  return {
      .GoOperational = [](int port) { CanOpenGoOperational(port); },
      .NodeGoOperational = [](int port, std::uint8_t node) { CanOpenNodeGoOperational(port, node); },
      .ProcessTimers = [](int port) { CanOpenProcessTimers(port); },
      .ReadImage = [](int port, CanPortView* v) {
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
      .ReadTraffic = [](int port, std::uint16_t* frames, std::uint16_t* bytes) {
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
      .RxMsgCount = [](int port) {
        const CanOpenImage* im = port_image(port);
        return im ? im->RxMsgCount : std::uint16_t{0};
      },
      // Network C's received PDOs (the multifunction relay's messages).
      .TakeRxPdo = [](int port, int slot, std::uint8_t* data) {
        if (port != 2 || slot < 0 || static_cast<std::size_t>(slot) >= RxPdoBufferC.size()) return false;
        return canopen_rx::take_rx_pdo(RxPdoBufferC[static_cast<std::size_t>(slot)], data);
      },
  };
}

}  // namespace loader
