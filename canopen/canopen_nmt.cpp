#include "canopen/canopen_nmt.h"

#include "canopen/canopen_handlers.h"
#include "canopen/canopen_mscan.h"

namespace {

CanOpenImage* OpenImage(int port) {
  CanOpenImage* image = GetCanOpenImage(port);
  return image && image->Open == 1 ? image : nullptr;
}

void SendNmtCommand(int port, std::uint8_t command, std::uint8_t node_id) {
  if (!OpenImage(port)) return;
  CanFrame frame{};
  frame.Data[0] = command;
  frame.Data[1] = node_id;
  CanOpenSendNmtNow(port, 0, &frame, 2);
}

}  // namespace

void CanOpenNmtStartUp(CanOpenImage* image) {
  image->NmtState = NMT_INITIALISING;
  InitializePdos(image);
  if (image->Open == 1) {
    CanFrame boot_up{};
    boot_up.Id = CanIdWord(0x700u + image->NodeId);
    boot_up.Length = 1;
    CanOpenDriverTxRequest(image->ControllerId, &boot_up);
  }
  image->NmtState = NMT_PRE_OPERATIONAL;
}

void ProcessNmtCommand(CanOpenImage* image, const std::uint8_t* data) {
  const std::uint8_t node = data[1];
  if (node != 0 && node != image->NodeId) return;
  const std::uint8_t state = image->NmtState;
  switch (data[0]) {
    case 1:  // start remote node
      image->NmtState = NMT_OPERATIONAL;
      break;
    case 2:  // stop remote node
      image->NmtState = NMT_STOPPED;
      break;
    case 0x80:  // enter pre-operational
      if (state != NMT_PRE_OPERATIONAL) image->NmtState = NMT_PRE_OPERATIONAL;
      break;
    case 0x81:  // reset node: at once in pre-operational, else at the next pass or frame
      if (state == NMT_PRE_OPERATIONAL) {
        CanOpenNmtStartUp(image);
      } else {
        image->NmtState = NMT_INITIALISING;
      }
      break;
    case 0x82:  // reset communication
      CanOpenNmtStartUp(image);
      break;
    default:
      break;
  }
}

int CanOpenSendNmtNow(int port, std::uint32_t cob_id, CanFrame* frame, std::uint16_t length) {
  CanOpenImage* image = OpenImage(port);
  if (!image) return -1;
  frame->Id = CanIdWord(cob_id);
  frame->Length = length;
  if ((cob_id & 0x7FF) == 0x80) CanOpenLatchRxMsgCount(port);
  CanOpenDriverTxRequest(port, frame);
  return 0;
}

void CanOpenGoOperational(int port) { SendNmtCommand(port, 1, 0); }
void CanOpenNodeGoOperational(int port, std::uint8_t node_id) { SendNmtCommand(port, 1, node_id); }
void CanOpenNodeGoPreOperational(int port, std::uint8_t node_id) { SendNmtCommand(port, 0x80, node_id); }

void SendCanOpenRtSyncObject(int port) {
  if (!OpenImage(port)) return;
  CanFrame frame{};
  CanOpenSendNmtNow(port, 0x80, &frame, 0);
}
