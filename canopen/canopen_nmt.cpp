#include "canopen/canopen_nmt.h"

#include "canopen/canopen_mscan.h"

namespace {

void SendNmtCommand(int port, std::uint8_t command, std::uint8_t node_id) {
  if (!GetOpenCanOpenImage(port)) return;
  CanFrame frame{};
  frame.Data[0] = command;
  frame.Data[1] = node_id;
  CanOpenSendNmtNow(port, 0, &frame, 2);
}

constexpr std::uint16_t HEARTBEAT_TIME_INDEX = 0x1017;

}  // namespace

void CanOpenNmtProduceHeartbeat(CanOpenImage* image) {
  const std::uint16_t* time = CanOpenOdVariable<std::uint16_t>(image, HEARTBEAT_TIME_INDEX, OD_UNSIGNED16);
  if (!time || *time == 0 || !image->Timers) return;
  std::uint16_t& elapsed = image->Timers->HeartbeatElapsed;
  elapsed = static_cast<std::uint16_t>(elapsed + image->TickPeriod / 1000);
  if (elapsed < *time) return;
  elapsed = 0;
  CanFrame heartbeat{};
  heartbeat.Id = CanIdWord(0x700u + image->NodeId);
  heartbeat.Data[0] = image->NmtState;
  heartbeat.Length = 1;
  CanOpenDriverTxRequest(image->ControllerId, &heartbeat);
}

void CanOpenNmtStartUp(CanOpenImage* image) {
  image->NmtState = NMT_INITIALISING;
  if (image->Open == 1) {
    CanFrame boot_up{};
    boot_up.Id = CanIdWord(0x700u + image->NodeId);
    boot_up.Length = 1;
    CanOpenDriverTxRequest(image->ControllerId, &boot_up);
  }
  image->NmtState = NMT_PRE_OPERATIONAL;
}

bool ProcessNmtCommand(CanOpenImage* image, const std::uint8_t* data) {
  const std::uint8_t node = data[1];
  if (node != 0 && node != image->NodeId) return false;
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
      if (state == NMT_PRE_OPERATIONAL) return true;
      image->NmtState = NMT_INITIALISING;
      break;
    case 0x82:  // reset communication
      return true;
    default:
      break;
  }
  return false;
}

int CanOpenSendNmtNow(int port, std::uint32_t cob_id, CanFrame* frame, std::uint16_t length) {
  CanOpenImage* image = GetOpenCanOpenImage(port);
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

void ProcessSlaveNmtErrorContrlMsg(CanOpenImage* image, std::uint16_t cob_id, const std::uint8_t* data) {
  NmtErrEntry* list = image->HeartbeatConsumers;
  if (!list) return;
  for (std::uint16_t i = 0; i < image->HeartbeatConsumerCount; ++i) {
    if (list[i].EntryNumber == 0xFFFF) break;
    NmtErrCntrlRecord* node = list[i].Record;
    if (!node || node->CobId != cob_id) continue;
    ++node->HeartbeatCount;
    if (data[0] == 0) ++node->BootUpCount;
  }
}
