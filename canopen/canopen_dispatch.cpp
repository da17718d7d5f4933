#include "canopen/canopen_dispatch.h"

#include "canopen/canopen_nmt.h"
#include "canopen/canopen_pdo.h"
#include "canopen/canopen_sdo.h"
#include "canopen/canopen_sync.h"

namespace {

// Routes shared by pre-operational and operational; Ignore when none applies.
CanOpenRoute CommonRoute(std::uint8_t node_id, std::uint16_t c) {
  if (c == 0) return CanOpenRoute::Nmt;
  if (c == 0x80) return CanOpenRoute::Sync;
  if (c == 0x100) return CanOpenRoute::Time;
  if (c == 0x600 + node_id) return CanOpenRoute::SdoServer;
  if (c >= 0x580 && c <= 0x5FF) return CanOpenRoute::SdoReply;
  return CanOpenRoute::Ignore;
}

}  // namespace

void CanOpenStartUp(CanOpenImage* image) {
  image->NmtState = NMT_INITIALISING;
  InitializePdos(image);
  CanOpenNmtStartUp(image);
}

CanOpenRoute CanOpenRouteFrame(std::uint8_t nmt_state, std::uint8_t node_id, std::uint16_t c) {
  const unsigned own_heartbeat = 0x700u + node_id;
  switch (nmt_state) {
    case NMT_INITIALISING:
      return CanOpenRoute::StartUp;
    case NMT_PRE_OPERATIONAL: {
      const CanOpenRoute r = CommonRoute(node_id, c);
      if (r != CanOpenRoute::Ignore) return r;
      // No PDOs in pre-operational.
      return c >= 0x700 && c != own_heartbeat ? CanOpenRoute::Heartbeat : CanOpenRoute::Ignore;
    }
    case NMT_OPERATIONAL: {
      const CanOpenRoute r = CommonRoute(node_id, c);
      if (r != CanOpenRoute::Ignore) return r;
      if (c < 0x700 || c == own_heartbeat || c == 0x7E4) return CanOpenRoute::RxPdo;
      return CanOpenRoute::Heartbeat;
    }
    case NMT_STOPPED:
      if (c == 0) return CanOpenRoute::Nmt;
      return c >= 0x700 && c != own_heartbeat ? CanOpenRoute::Heartbeat : CanOpenRoute::Ignore;
    default:
      return CanOpenRoute::Ignore;
  }
}

std::uint16_t CanOpenRxPdoNumber(const CanOpenImage* image, std::uint16_t cob_id) {
  const std::uint16_t position = GetIndexFromPdoIdTable(image->IdTable, cob_id, 1, image->IdTableSize);
  if (position == 0xFFFF || position >= image->DictionarySize) return 0;
  const std::uint16_t index = image->Dictionary[position].Index;
  if (index < 0x1400 || index > 0x15FE) return 0;
  return static_cast<std::uint16_t>(index - 0x13FF);
}

void CanOpenGenRxProcessor(int port, const CanFrame* frame) {
  CanOpenImage* image = GetCanOpenImage(port);
  if (!image || image->Open != 1) return;
  const std::uint16_t c = CanCobId(frame->Id);
  switch (CanOpenRouteFrame(image->NmtState, image->NodeId, c)) {
    case CanOpenRoute::StartUp:
      CanOpenStartUp(image);
      break;
    case CanOpenRoute::Nmt:
      if (ProcessNmtCommand(image, frame->Data)) CanOpenStartUp(image);
      break;
    case CanOpenRoute::Sync:
      ProcessSyncReceive(image);
      break;
    case CanOpenRoute::Time:
      ProcessTimeReceive(image, frame->Data);
      break;
    case CanOpenRoute::SdoServer:
      ProcessDefaultSdo(image, frame->Data);
      break;
    case CanOpenRoute::SdoReply:
      ProcessServerResponseSdo(image, frame->Data, c);
      break;
    case CanOpenRoute::Heartbeat:
      ProcessSlaveNmtErrorContrlMsg(image, c, frame->Data);
      break;
    case CanOpenRoute::RxPdo:
      if (const std::uint16_t k = CanOpenRxPdoNumber(image, c); k != 0) {
        ProcessReceivedPdo(image, image->RxPdoBuffers, k, frame->Data);
      }
      break;
    case CanOpenRoute::Ignore:
      break;
  }
}

void CanOpenChangeCobId(int port, std::uint8_t node_id, std::uint16_t pdo, int direction, std::uint32_t cob_id) {
  if (!GetCanOpenImage(port)) return;
  const std::uint16_t index = static_cast<std::uint16_t>((direction == 0 ? 0x1400 : 0x1800) + pdo - 1);
  CanFrame request{};
  request.Id = CanIdWord(0x600u + node_id);
  request.Length = 8;
  request.Data[0] = 0x23;  // expedited download of four bytes
  request.Data[1] = static_cast<std::uint8_t>(index);
  request.Data[2] = static_cast<std::uint8_t>(index >> 8);
  request.Data[3] = 1;
  // First make the PDO invalid, then write the new COB-ID while it is.
  for (const std::uint32_t value : {cob_id | 0x80000000u, cob_id & 0x7FFFFFFFu}) {
    for (int i = 0; i < 4; ++i) request.Data[4 + i] = static_cast<std::uint8_t>(value >> (8 * i));
    CanOpenGenRxProcessor(port, &request);
  }
}
