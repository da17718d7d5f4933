#include "canopen/canopen_pdo.h"

#include <algorithm>

#include "canopen/canopen_mscan.h"
#include "platform/byte_order.h"

namespace {

constexpr std::uint32_t PDO_INVALID = 0x80000000u;
constexpr std::uint16_t RX_COMM = 0x1400, RX_MAP = 0x1600, TX_COMM = 0x1800, TX_MAP = 0x1A00;
constexpr std::uint8_t PDO_BYTES = 8;

// Receive PDOs of types 0-240 and 252 are stored at the next SYNC; 253-255 at once.
bool IsSynchronous(std::uint8_t t) { return t <= 240 || t == 252; }
bool IsAsynchronous(std::uint8_t t) { return t >= 253; }

// Bytes of a mapped variable on the wire; 0 for a type that is not mapped.
std::uint8_t MappedSize(std::uint8_t type) {
  switch (type) {
    case OD_UNSIGNED8:
      return 1;
    case OD_UNSIGNED16:
      return 2;
    case OD_UNSIGNED32:
      return 4;
    default:
      return 0;
  }
}

// The object at position start + k - 1 when that entry is index first + k - 1 of
// the expected type.
void* RecordAt(const CanOpenImage* image, std::uint16_t start, std::uint16_t first, std::uint8_t type,
               std::uint16_t pdo) {
  if (!image->Dictionary || pdo == 0 || pdo > 0x200) return nullptr;
  const std::uint32_t position = std::uint32_t{start} + pdo - 1;
  if (position >= image->DictionarySize) return nullptr;
  const OdEntry& e = image->Dictionary[position];
  if (e.Index != first + pdo - 1 || e.DataType != type) return nullptr;
  return e.Object;
}

PdoMappingRecord* RxPdoMap(const CanOpenImage* image, std::uint16_t pdo) {
  return static_cast<PdoMappingRecord*>(RecordAt(image, image->PosRxPdoMap, RX_MAP, OD_PDO_MAP, pdo));
}
PdoMappingRecord* TxPdoMap(const CanOpenImage* image, std::uint16_t pdo) {
  return static_cast<PdoMappingRecord*>(RecordAt(image, image->PosTxPdoMap, TX_MAP, OD_PDO_MAP, pdo));
}

// The dictionary entry of a mapped variable; null when its index is absent.
const OdEntry* MappedEntry(const CanOpenImage* image, const PdoMappingEntry& m) {
  if (!DoesOdEntryExist(image->Dictionary, m.Index, image->DictionarySize)) return nullptr;
  return &image->Dictionary[GetIndex2OdEntry(image->Dictionary, m.Index, image->DictionarySize)];
}

// Stores the mapped writable variables from eight PDO bytes in mapping order.
// Read-only variables and variables of unmapped types take no bytes; a variable
// that would reach past the eighth byte is left alone.
void StoreMappedVariables(const CanOpenImage* image, const PdoMappingRecord* map, const std::uint8_t* data) {
  if (!map || !map->Mapping) return;
  std::uint8_t o = 0;
  for (std::uint8_t i = 0; i < map->NumMapped; ++i) {
    const OdEntry* e = MappedEntry(image, map->Mapping[i]);
    if (!e || (e->Access != OD_READ_WRITE && e->Access != OD_WRITE_ONLY)) continue;
    const std::uint8_t size = MappedSize(e->DataType);
    if (size == 0) continue;
    if (o + size > PDO_BYTES) break;
    switch (e->DataType) {
      case OD_UNSIGNED8:
        *static_cast<std::uint8_t*>(e->Object) = data[o];
        break;
      case OD_UNSIGNED16:
        *static_cast<std::uint16_t*>(e->Object) = le_get16(data + o);
        break;
      default:
        *static_cast<std::uint32_t*>(e->Object) = le_get32(data + o);
        break;
    }
    o = static_cast<std::uint8_t>(o + size);
  }
}

// Frame of a transmit PDO: COB-ID from the record, data from the mapped variables;
// answers the number of bytes produced (at most 8).
std::uint16_t BuildTxPdo(const CanOpenImage* image, const PdoCommunicationRecord* comm,
                         const PdoMappingRecord* map, CanFrame* frame) {
  *frame = CanFrame{};
  frame->Id = CanIdWord(comm->CobId & 0x7FFu);
  std::uint8_t o = 0;
  if (map && map->Mapping) {
    for (std::uint8_t i = 0; i < map->NumMapped; ++i) {
      const OdEntry* e = MappedEntry(image, map->Mapping[i]);
      if (!e) continue;
      const std::uint8_t size = MappedSize(e->DataType);
      if (size == 0) continue;
      if (o + size > PDO_BYTES) break;
      switch (e->DataType) {
        case OD_UNSIGNED8:
          frame->Data[o] = *static_cast<const std::uint8_t*>(e->Object);
          break;
        case OD_UNSIGNED16:
          le_put16(frame->Data + o, *static_cast<const std::uint16_t*>(e->Object));
          break;
        default:
          le_put32(frame->Data + o, *static_cast<const std::uint32_t*>(e->Object));
          break;
      }
      o = static_cast<std::uint8_t>(o + size);
    }
  }
  frame->Length = o;
  return o;
}

RxPdoTimerArray* RxTimers(const CanOpenImage* image) { return image->Timers ? image->Timers->RxPdoTimers : nullptr; }
TxPdoTimerArray* TxTimers(const CanOpenImage* image) { return image->Timers ? image->Timers->TxPdoTimers : nullptr; }

void LoadRxCounter(const CanOpenImage* image, std::uint16_t pdo, std::uint8_t value) {
  RxPdoTimerArray* timers = RxTimers(image);
  if (timers && timers->Timers && pdo >= 1 && pdo <= timers->Count) timers->Timers[pdo - 1].Counter = value;
}

void LoadTxCountdown(const CanOpenImage* image, std::uint16_t pdo, std::uint16_t value) {
  TxPdoTimerArray* timers = TxTimers(image);
  if (timers && timers->Timers && pdo >= 1 && pdo <= timers->Count) timers->Timers[pdo - 1].Countdown = value;
}

template <std::size_t N>
void RaiseNewData(std::array<RxPdoSlot, N>& slots, const PdoNotice* notice) {
  if (!notice || notice->Kind != 3) return;
  if (notice->PdoNumber >= 1 && notice->PdoNumber <= N) slots[notice->PdoNumber - 1].NewData = 1;
}

// Calls f(k, t) for each receive PDO k of 1 ... count that has a
// communication record with a synchronous transmission type t.
template <class F>
void ForEachSyncRxPdo(CanOpenImage* image, std::uint16_t count, F f) {
  for (std::uint16_t k = 1; k <= count; ++k) {
    const PdoCommunicationRecord* comm = CanOpenRxPdoComm(image, k);
    if (!comm) continue;
    const std::uint8_t t = comm->TransmissionType;
    if (IsSynchronous(t)) f(k, t);
  }
}

}  // namespace

PdoCommunicationRecord* CanOpenRxPdoComm(const CanOpenImage* image, std::uint16_t pdo) {
  return static_cast<PdoCommunicationRecord*>(RecordAt(image, image->PosRxPdoComm, RX_COMM, OD_PDO_COMM, pdo));
}

PdoCommunicationRecord* CanOpenTxPdoComm(const CanOpenImage* image, std::uint16_t pdo) {
  return static_cast<PdoCommunicationRecord*>(RecordAt(image, image->PosTxPdoComm, TX_COMM, OD_PDO_COMM, pdo));
}

void InitializePdos(CanOpenImage* image) {
  if (!image->Dictionary) return;
  static constexpr std::uint16_t kRxBase[4] = {0x200, 0x300, 0x400, 0x500};
  static constexpr std::uint16_t kTxBase[4] = {0x180, 0x280, 0x380, 0x480};
  for (std::uint16_t p = 0; p < image->DictionarySize; ++p) {
    const OdEntry& e = image->Dictionary[p];
    if (e.DataType != OD_PDO_COMM) continue;
    auto* rec = static_cast<PdoCommunicationRecord*>(e.Object);
    if (e.Index >= 0x1400 && e.Index <= 0x15FF) {
      const std::uint16_t k = static_cast<std::uint16_t>(e.Index - 0x13FF);
      if (k <= 4 && rec->CobIdSet == 0) rec->CobId = image->NodeId + kRxBase[k - 1];
      // One slot per receive PDO of the dictionary.
      if (image->RxPdoBuffers && image->RxPdoBuffers->Slots) image->RxPdoBuffers->Slots[k - 1].NewData = 0;
      if (rec->TransmissionType != 0 && IsSynchronous(rec->TransmissionType)) LoadRxCounter(image, k, rec->TransmissionType);
    } else if (e.Index >= 0x1800 && e.Index <= 0x19FF) {
      const std::uint16_t k = static_cast<std::uint16_t>(e.Index - 0x17FF);
      if (k <= 4 && rec->CobIdSet == 0) rec->CobId = image->NodeId + kTxBase[k - 1];
      if (rec->TransmissionType <= 240) LoadTxCountdown(image, k, rec->TransmissionType);
    }
  }
}

void ProcessReceivedPdo(CanOpenImage* image, RxPdoBufferArray* slots, std::uint16_t pdo, const std::uint8_t* data) {
  const PdoCommunicationRecord* comm = CanOpenRxPdoComm(image, pdo);
  if (!comm) return;
  const std::uint8_t t = comm->TransmissionType;
  if (IsAsynchronous(t)) {
    StoreMappedVariables(image, RxPdoMap(image, pdo), data);
    if (image->PdoCallback) {
      const PdoNotice notice{3, pdo};
      image->PdoCallback(&notice);
    }
    return;
  }
  if (!IsSynchronous(t)) return;  // 241-251
  if (!slots || !slots->Slots || pdo > slots->NumSlots) return;
  RxPdoSlot& slot = slots->Slots[pdo - 1];
  std::copy(data, data + PDO_BYTES, slot.Data);
  slot.NewData = 1;
  LoadRxCounter(image, pdo, t);
}

void UpdateReceivedSyncPdoData(CanOpenImage* image) {
  RxPdoBufferArray* slots = image->RxPdoBuffers;
  if (!slots || !slots->Slots) return;
  ForEachSyncRxPdo(image, slots->NumSlots, [&](std::uint16_t k, std::uint8_t) {
    RxPdoSlot& slot = slots->Slots[k - 1];
    if (slot.NewData != 1) return;
    StoreMappedVariables(image, RxPdoMap(image, k), slot.Data);
    slot.NewData = 0;
  });
}

void DecrementSyncReceivePdoTimers(CanOpenImage* image) {
  RxPdoTimerArray* timers = RxTimers(image);
  if (!timers || !timers->Timers) return;
  ForEachSyncRxPdo(image, timers->Count, [&](std::uint16_t k, std::uint8_t t) {
    std::uint8_t& counter = timers->Timers[k - 1].Counter;
    counter = static_cast<std::uint8_t>(counter - 1);
    if (counter == 255) counter = static_cast<std::uint8_t>(t + 1);
  });
}

void ProcessSyncTransmitPdos(CanOpenImage* image) {
  TxPdoTimerArray* timers = TxTimers(image);
  if (!timers || !timers->Timers) return;
  for (std::uint16_t k = 1; k <= timers->Count; ++k) {
    const PdoCommunicationRecord* comm = CanOpenTxPdoComm(image, k);
    if (!comm || (comm->CobId & PDO_INVALID) != 0) continue;
    const std::uint8_t t = comm->TransmissionType;
    std::uint16_t& countdown = timers->Timers[k - 1].Countdown;
    if (countdown > t) countdown = t;
    if (t < 1 || t > 240) continue;
    countdown = static_cast<std::uint16_t>(countdown - 1);
    if (countdown == 0) {
      countdown = t;
      SendPdo(image, k);
    }
  }
}

void SendPdo(CanOpenImage* image, std::uint16_t pdo) {
  const PdoCommunicationRecord* comm = CanOpenTxPdoComm(image, pdo);
  if (!comm) return;
  CanFrame frame;
  BuildTxPdo(image, comm, TxPdoMap(image, pdo), &frame);
  CanOpenDriverTxRequest(image->ControllerId, &frame);
}

void ProcessReadPdo(CanOpenImage* image, std::uint16_t pdo) {
  const PdoCommunicationRecord* comm = CanOpenTxPdoComm(image, pdo);
  if (comm && (comm->TransmissionType == 252 || comm->TransmissionType == 253)) SendPdo(image, pdo);
}

int CanOpenSendPdoNow(int port, std::uint16_t pdo, std::uint16_t length) {
  CanOpenImage* image = GetOpenCanOpenImage(port);
  if (!image) return -1;
  const std::uint16_t comm_index = static_cast<std::uint16_t>(TX_COMM + pdo - 1);
  const std::uint16_t map_index = static_cast<std::uint16_t>(TX_MAP + pdo - 1);
  if (pdo == 0 || pdo > 0x200 ||
      GetOdEntryTypeByOdIndex(image->Dictionary, comm_index, image->DictionarySize) != OD_PDO_COMM) {
    return 0;
  }
  const auto* comm = static_cast<const PdoCommunicationRecord*>(
      GetOdEntryObjectByOdIndex(image->Dictionary, comm_index, image->DictionarySize));
  if ((comm->CobId & PDO_INVALID) != 0 || image->NmtState != NMT_OPERATIONAL) return 0;
  const PdoMappingRecord* map = nullptr;
  if (GetOdEntryTypeByOdIndex(image->Dictionary, map_index, image->DictionarySize) == OD_PDO_MAP) {
    map = static_cast<const PdoMappingRecord*>(
        GetOdEntryObjectByOdIndex(image->Dictionary, map_index, image->DictionarySize));
  }
  CanFrame frame;
  BuildTxPdo(image, comm, map, &frame);
  // A CAN frame carries at most eight bytes.
  if (length != 0) frame.Length = std::min<std::uint16_t>(length, PDO_BYTES);
  CanOpenDriverTxRequest(image->ControllerId, &frame);
  return 0;
}

std::uint16_t GetIndexFromPdoIdTable(const PdoIdEntry* table, std::uint32_t cob_id, std::uint16_t kind,
                                     std::uint16_t entries) {
  if (!table) return 0xFFFF;
  for (std::uint16_t i = 0; i < entries; ++i) {
    if (table[i].CobId == cob_id && table[i].Kind == kind) return table[i].Position;
  }
  return 0xFFFF;
}

void can_sort(std::uint16_t entries, PdoIdEntry* table) {
  if (!table) return;
  std::sort(table, table + entries, [](const PdoIdEntry& a, const PdoIdEntry& b) { return a.CobId < b.CobId; });
}

std::uint16_t GetSameIndexFromPdoIdTable(std::uint16_t* cursor, const PdoIdEntry* table, std::uint32_t cob_id,
                                         std::uint16_t kind, std::uint16_t entries) {
  if (!table || !cursor) return 0xFFFF;
  for (std::uint16_t i = *cursor; i < entries; ++i) {
    if (table[i].CobId == cob_id && table[i].Kind == kind) {
      *cursor = static_cast<std::uint16_t>(i + 1);
      return table[i].Position;
    }
  }
  *cursor = entries;
  return 0xFFFF;
}

void EnablePdos(CanOpenImage* image) {
  for (std::uint16_t k = 1; k <= 4; ++k) {
    if (PdoCommunicationRecord* r = CanOpenRxPdoComm(image, k)) r->CobId &= ~PDO_INVALID;
    if (PdoCommunicationRecord* r = CanOpenTxPdoComm(image, k)) r->CobId &= ~PDO_INVALID;
  }
}

void DisablePdos(CanOpenImage* image) {
  for (std::uint16_t k = 5; k <= 0x200; ++k) {
    PdoCommunicationRecord* rx = CanOpenRxPdoComm(image, k);
    PdoCommunicationRecord* tx = CanOpenTxPdoComm(image, k);
    if (!rx && !tx) break;
    if (rx) rx->CobId |= PDO_INVALID;
    if (tx) tx->CobId |= PDO_INVALID;
  }
}

void CallBackAHandler(const PdoNotice* notice) { RaiseNewData(RxPdoBufferA, notice); }
void CallBackBHandler(const PdoNotice* notice) { RaiseNewData(RxPdoBufferB, notice); }
void CallBackCHandler(const PdoNotice* notice) { RaiseNewData(RxPdoBufferC, notice); }
