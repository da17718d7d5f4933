#include "canopen/canopen_nmt.h"

#include "canopen/canopen_handlers.h"
#include "platform/byte_order.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_pdo.h"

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

// A u32 or u16 variable of the dictionary; null when the index is absent or of
// another type.
template <typename T>
T* OdVariable(const CanOpenImage* image, std::uint16_t index, std::uint8_t type) {
  if (!image->Dictionary || !DoesOdEntryExist(image->Dictionary, index, image->DictionarySize)) return nullptr;
  if (GetOdEntryTypeByOdIndex(image->Dictionary, index, image->DictionarySize) != type) return nullptr;
  return static_cast<T*>(GetOdEntryObjectByOdIndex(image->Dictionary, index, image->DictionarySize));
}

constexpr std::uint16_t HEARTBEAT_TIME_INDEX = 0x1017;
constexpr std::uint16_t TIME_COB_ID_INDEX = 0x1012;

// The heartbeat goes out on the first pass at or after the producer time.
void ProduceHeartbeat(CanOpenImage* image) {
  const std::uint16_t* time = OdVariable<std::uint16_t>(image, HEARTBEAT_TIME_INDEX, OD_UNSIGNED16);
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

int CanOpenProcessTimers(int port) {
  CanOpenImage* image = OpenImage(port);
  if (!image) return -1;
  switch (image->NmtState) {
    case NMT_INITIALISING:
      CanOpenNmtStartUp(image);
      break;
    case NMT_STOPPED:
    case NMT_OPERATIONAL:
    case NMT_PRE_OPERATIONAL:
      ProduceHeartbeat(image);
      break;
    default:
      break;
  }
  return 0;
}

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

void ProcessSyncReceive(CanOpenImage* image) {
  if (image->NmtState != NMT_OPERATIONAL) return;
  UpdateReceivedSyncPdoData(image);
  DecrementSyncReceivePdoTimers(image);
  ProcessSyncTransmitPdos(image);
}

// TIME_OF_DAY on the wire: milliseconds after midnight in the low 28 bits of bytes
// 0-3, days in bytes 4-5, both lowest byte first.
void ProcessTimeReceive(CanOpenImage* image, const std::uint8_t* data) {
  const std::uint32_t* cob_id = OdVariable<std::uint32_t>(image, TIME_COB_ID_INDEX, OD_UNSIGNED32);
  if (!cob_id || (*cob_id & 0x80000000u) == 0 || !image->TimeOfDay) return;
  image->TimeOfDay->Milliseconds = le_get32(data) & 0x0FFFFFFFu;
  image->TimeOfDay->Days = le_get16(data + 4);
}

int CanOpenSendTime(int port) {
  CanOpenImage* image = OpenImage(port);
  if (!image) return -1;
  const std::uint32_t* cob_id = OdVariable<std::uint32_t>(image, TIME_COB_ID_INDEX, OD_UNSIGNED32);
  if (!cob_id || (*cob_id & 0x40000000u) == 0 || !image->TimeOfDay) return 0;
  CanFrame frame{};
  frame.Id = CanIdWord(0x100);
  le_put32(frame.Data, image->TimeOfDay->Milliseconds & 0x0FFFFFFFu);
  le_put16(frame.Data + 4, image->TimeOfDay->Days);
  frame.Length = 6;
  CanOpenDriverTxRequest(image->ControllerId, &frame);
  return 0;
}
