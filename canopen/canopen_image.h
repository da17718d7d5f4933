// The CANopen stack's port images: everything the stack knows about one CAN port
// lives in one CanOpenImage, found by port number in the registry (the first
// registered image whose ControllerId equals it). The bottom of the stack: the
// controller driver and every service build on it.
#pragma once
#include <array>
#include <cstdint>

#include "canopen/canopen_obj_dctn.h"
#include "canopen/fifo.h"
#include "platform/can_controller.h"

// A frame as the stack builds and dispatches it: the 11-bit COB-ID sits in bits
// 31-21 of the identifier word.
struct CanFrame {
  std::uint32_t Id;
  std::uint8_t Data[8];
  std::uint16_t Length;   // 0-8; only the low byte reaches the controller
  std::uint8_t Priority;  // transmit-buffer priority
};

inline std::uint32_t CanIdWord(std::uint32_t cob_id) { return (cob_id & 0x7FFu) << 21; }
inline std::uint16_t CanCobId(std::uint32_t id_word) { return static_cast<std::uint16_t>(id_word >> 21); }

// Receive FIFO record: identifier word, eight data bytes, data length code, spare.
inline constexpr std::uint16_t CANOPEN_RX_RECORD_SIZE = 14;
// Transmit FIFO record: the first 28 bytes of a controller message-buffer image.
inline constexpr std::uint16_t CANOPEN_TX_RECORD_BYTES = 28;

void CanRxRecordPack(const CanFrame& frame, std::uint8_t* record);
CanFrame CanRxRecordUnpack(const std::uint8_t* record);

// COB-ID table entry (kind 0 SYNC and SDO, 1 receive PDO, 2 transmit PDO).
struct PdoIdEntry {
  std::uint32_t CobId;
  std::uint16_t Position;  // dictionary position of the object
  std::uint16_t Kind;
};

// Received-PDO slot descriptor: slots that synchronous reception may use.
struct RxPdoBufferArray {
  std::uint16_t NumSlots;
  RxPdoSlot* Slots;
};

// Store of the TIME object.
struct TimeOfDayStore {
  std::uint32_t Milliseconds;  // after midnight
  std::uint8_t Spare;
  std::uint16_t Days;
};

// Notice to a port's PDO callback; kind 3: an asynchronous receive PDO was stored.
struct PdoNotice {
  std::uint32_t Kind;
  std::uint32_t PdoNumber;
};
using PdoCallbackFn = void (*)(const PdoNotice* notice);

// A monitored node's heartbeat counters and the COB-ID they watch.
struct NmtErrCntrlRecord {
  std::uint8_t HeartbeatCount;
  std::uint8_t BootUpCount;
  std::uint8_t Spare[2];
  std::uint32_t CobId;
};
// One entry of a port's monitored-node list; the end entry has number 0xFFFF.
struct NmtErrEntry {
  std::uint16_t EntryNumber;
  std::uint8_t Spare[2];
  NmtErrCntrlRecord* Record;
};

// One transmit PDO's SYNC countdown (bytes 2-3 of an 8-byte record).
struct TxPdoTimer {
  std::uint8_t Spare1[2];
  std::uint16_t Countdown;
  std::uint8_t Spare2[4];
};
// One receive PDO's SYNC counter (byte 0 of an 8-byte record).
struct RxPdoTimer {
  std::uint8_t Counter;
  std::uint8_t Spare[7];
};
// One consumer-heartbeat timer; the stack keeps no consumer timing.
struct ConsumerHeartbeatTimer {
  std::uint8_t Spare[4];
};
static_assert(sizeof(TxPdoTimer) == 8 && sizeof(RxPdoTimer) == 8 && sizeof(ConsumerHeartbeatTimer) == 4);

// Timer tables: the number of PDOs (or nodes) served, then the timers.
struct TxPdoTimerArray {
  std::uint8_t Count;
  TxPdoTimer* Timers;
};
struct RxPdoTimerArray {
  std::uint8_t Count;
  RxPdoTimer* Timers;
};
struct ConsumerHeartbeatTimerArray {
  std::uint8_t Count;
  ConsumerHeartbeatTimer* Timers;
};

// The port's timer record: the heartbeat elapsed time (ms) and the SYNC counter
// tables (words 5, 6 and 7).
struct CanOpenTimerRecord {
  std::uint16_t HeartbeatElapsed;
  std::uint8_t Spare1[2];
  std::uint32_t Spare2[4];
  ConsumerHeartbeatTimerArray* ConsumerHeartbeatTimers;
  TxPdoTimerArray* TxPdoTimers;
  RxPdoTimerArray* RxPdoTimers;
};

// Spare receive handler of the set-up; the stack never calls it.
using CanOpenAltRxHandler = int (*)(int port, const CanFrame* frame);

// NMT states.
inline constexpr std::uint8_t NMT_INITIALISING = 0;
inline constexpr std::uint8_t NMT_STOPPED = 4;
inline constexpr std::uint8_t NMT_OPERATIONAL = 5;
inline constexpr std::uint8_t NMT_PRE_OPERATIONAL = 127;

// ControllerId of an image that is not set up.
inline constexpr std::uint8_t CANOPEN_NO_CONTROLLER = 255;

struct CanOpenImage {
  std::uint8_t ControllerId;
  MSCANControllerBlock* DriverMemory;
  std::uint32_t TickPeriod;    // microseconds between timer passes
  std::uint16_t BaudRate;      // kbit/s
  std::uint16_t RxDrainCount;  // frames the next cycle may process
  std::uint8_t NmtState;
  std::uint8_t NodeId;
  CanOpenTimerRecord* Timers;
  RxPdoBufferArray* RxPdoBuffers;
  OdEntry* Dictionary;
  std::uint16_t PosSdoServer;
  std::uint16_t PosSdoClient;
  std::uint16_t PosRxPdoComm;
  std::uint16_t PosRxPdoMap;
  std::uint16_t PosTxPdoComm;
  std::uint16_t PosTxPdoMap;
  std::uint16_t DictionarySize;
  TimeOfDayStore* TimeOfDay;
  PdoIdEntry* IdTable;
  std::uint16_t IdTableSize;
  PdoCallbackFn PdoCallback;
  Fifo FifoParamsRx;
  Fifo FifoParamsTx;
  std::uint16_t Errors;
  std::uint8_t BusOff;
  std::uint16_t NumIrq;
  std::uint16_t NumBytes;
  std::uint8_t RxStatusFlags;
  std::uint8_t TxStatusFlags;
  std::uint16_t RxOverFlowCounter;
  std::uint16_t TxOverFlowCounter;
  std::uint16_t RxMsgCount;  // frames received from the bus (own NMT and SYNC excluded)
  std::uint8_t Open;
  std::uint8_t RemotePort;
  NmtErrEntry* HeartbeatConsumers;
  std::uint16_t HeartbeatConsumerCount;
  std::uint16_t SyncTimeStamp;
  CanOpenAltRxHandler AltRxHandler;
};

// The registry: the first image of a contiguous array and the number of images.
extern CanOpenImage* CanOpenImages;
extern std::uint8_t CanOpenNumImages;

// The application's three port images (network A, B, C).
extern std::array<CanOpenImage, 3> COImagesApp;

void CanOpenInit(CanOpenImage* images, std::uint8_t count);
// First image in array order whose ControllerId is the port; null when none.
CanOpenImage* GetCanOpenImage(int port);
// The port's image while the port is open; null otherwise.
CanOpenImage* GetOpenCanOpenImage(int port);

// A u32 or u16 variable of the port's dictionary; null when the index is absent
// or of another type.
template <typename T>
T* CanOpenOdVariable(const CanOpenImage* image, std::uint16_t index, std::uint8_t type) {
  if (!image->Dictionary || !DoesOdEntryExist(image->Dictionary, index, image->DictionarySize)) return nullptr;
  if (GetOdEntryTypeByOdIndex(image->Dictionary, index, image->DictionarySize) != type) return nullptr;
  return static_cast<T*>(GetOdEntryObjectByOdIndex(image->Dictionary, index, image->DictionarySize));
}
