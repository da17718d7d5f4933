#include "canopen/canopen_mscan.h"

#include <cstring>
#include <utility>

#include "platform/console.h"
#include "platform/kernel.h"
#include "platform/ztiobus.h"

std::array<MSCANControllerBlock, kMSCANControllers> CANControllerMemory{};

namespace {

// Per controller: the transmit-pop callback's frame feed.
struct TxFeed {
  std::uint8_t PriorityCounter;
  std::uint8_t MessageOnDeck;
  std::uint8_t Staging[kMSCANImageBytes];
  std::int16_t LastRead;  // FIFO read result of the staged message
};
std::array<TxFeed, kMSCANControllers> Feeds{};

CanOpenImageLookup GetCanOpenImageCallBack = nullptr;

// Byte of data byte j in a message-buffer image (two registers per 32-bit word).
constexpr std::size_t DataPos(int j) { return 8 + static_cast<std::size_t>(j / 2) * 4 + j % 2; }
constexpr std::size_t kLengthPos = 24;
constexpr std::size_t kPriorityPos = 25;

// CANRFLG and CANTFLG of a controller.
std::uint32_t RflgAddress(std::uint32_t base) { return base + 8; }
std::uint32_t TflgAddress(std::uint32_t base) { return base + 12; }

CanOpenImage* ImageOf(int controller) {
  return GetCanOpenImageCallBack ? GetCanOpenImageCallBack(controller) : nullptr;
}

void EnableInterrupts(int controller) {
  switch (controller) {
    case 0: MSCANAintEnable(); break;
    case 1: MSCANBintEnable(); break;
    case 2: MSCANCintEnable(); break;
    case 3: MSCANDintEnable(); break;
    default: break;
  }
}

bool DisableInterrupts(int controller) {
  switch (controller) {
    case 0: MSCANAintDisable(); return true;
    case 1: MSCANBintDisable(); return true;
    case 2: MSCANCintDisable(); return true;
    case 3: MSCANDintDisable(); return true;
    default: return false;
  }
}

}  // namespace

std::uint8_t CanOpenBitTiming(std::uint16_t baud_rate) {
  switch (baud_rate) {
    case 125: return 0x97;
    case 250: return 0x8B;
    case 500: return 0x85;
    default: return 0x82;
  }
}

void CanOpenDriverAttachGetCanOpenImageCallBack(CanOpenImageLookup lookup) { GetCanOpenImageCallBack = lookup; }

int CanOpenDriverOpen(CanOpenImage* image, int mode) {
  image->Errors = 0;
  image->BusOff = 0;
  image->NumIrq = 0;
  image->NumBytes = 0;
  image->RxOverFlowCounter = 0;
  image->TxOverFlowCounter = 0;
  image->RxMsgCount = 0;
  if (image->RemotePort != 0) return image->ControllerId;

  MSCANControllerBlock* block = image->DriverMemory;
  if (!block || block->State != 0) return -1;

  const int id = image->ControllerId;
  if (id >= kMSCANControllers) {
    platform::log_msg("CanOpenDriverOpen - ControllerId invalid\n");
    return -1;
  }
  block->RegisterBase = CAN_REGISTER_BASE[id];
  block->CANCTL0 = 0x08;  // time stamps on
  block->CANCTL1 = 0xC0;  // controller enabled, bus clock
  block->CANBTR1 = 0x4F;
  block->CANRIER = 0x69;  // receive; status change into or out of error passive or bus-off
  std::memset(block->CANIDAR, 0, sizeof block->CANIDAR);
  block->CANIDAC = 0;  // two 32-bit filters
  static constexpr std::uint8_t kMasks[8] = {0xFF, 0xE7, 0xFF, 0xFE, 0xFF, 0xE7, 0xFF, 0xFE};
  std::memcpy(block->CANIDMR, kMasks, sizeof kMasks);
  block->ErrorCallback = CanOpenHandlerError;
  block->RxCallback = CanOpenHandlerRx;
  block->TxPushCallback = CanOpenHandlerTxPush;
  block->TxPopCallback = CanOpenHandlerTxPop;
  Feeds[id].PriorityCounter = 0;
  Feeds[id].MessageOnDeck = 0;

  block->CANBTR0 = CanOpenBitTiming(image->BaudRate);
  if (MSCANOpenController(id, mode, block) != id) return -1;
  EnableInterrupts(id);
  return id;
}

int CanOpenDriverClose(CanOpenImage* image) {
  image->Errors = 0;
  image->BusOff = 0;
  if (image->RemotePort != 0) return 0;
  if (!image->DriverMemory || image->DriverMemory->State == 0) return -1;
  if (MSCANCloseController(image->ControllerId) == -1) return -1;
  if (!DisableInterrupts(image->ControllerId)) platform::console_printf("ControllerId not found in CanOpenDriverClose\n");
  return 0;
}

void CanOpenDriverTxRequest(int port, const CanFrame* frame) {
  if (VmeMasterController != 1 || !GetCanOpenImageCallBack) return;
  CanOpenImage* image = GetCanOpenImageCallBack(port);
  if (!image) return;

  std::uint8_t msg[kMSCANImageBytes] = {};
  msg[0] = static_cast<std::uint8_t>(frame->Id >> 24);
  msg[1] = static_cast<std::uint8_t>(frame->Id >> 16);
  msg[4] = static_cast<std::uint8_t>(frame->Id >> 8);
  msg[5] = static_cast<std::uint8_t>(frame->Id);
  for (int j = 0; j < 8; ++j) msg[DataPos(j)] = frame->Data[j];
  msg[kLengthPos] = static_cast<std::uint8_t>(frame->Length);
  msg[kPriorityPos] = frame->Priority;

  int key;
  CanOpenDriverDisableInterrupts(&key);
  if (image->RemotePort != 0) {
    image->RxDrainCount = image->FifoParamsRx.SlotCount;
    CanOpenHandlerTxPush(image->ControllerId, msg);
  } else {
    MSCANTxRequest(image->ControllerId, msg);
  }
  CanOpenDriverRestoreInterrupts(key);

  const std::uint16_t cob = CanCobId(frame->Id);
  if (cob == 0 || cob == 0x80) {
    // The port receives its own NMT commands and SYNC, but they do not count as
    // frames from the bus.
    CanOpenDriverDisableInterrupts(&key);
    CanOpenHandlerRx(image->ControllerId, msg);
    --image->RxMsgCount;
    CanOpenDriverRestoreInterrupts(key);
  } else if (image->RemotePort == 0) {
    ++image->NumIrq;
    image->NumBytes = static_cast<std::uint16_t>(image->NumBytes + (frame->Length & 0xFF));
  }
}

void CanOpenDriverUpdateFlags(CanOpenImage* image) {
  if (image->RemotePort != 0 || !image->DriverMemory) return;
  const std::uint8_t rflg = MSCANReadRegister(RflgAddress(image->DriverMemory->RegisterBase));
  image->RxStatusFlags = (rflg >> 4) & 3;
  image->TxStatusFlags = (rflg >> 2) & 3;
}

void CanOpenDriverDisableInterrupts(int* key) { *key = platform::int_lock(); }
void CanOpenDriverRestoreInterrupts(int key) { platform::int_unlock(key); }

int CanOpenDriverGetCanControllerStatus(CanOpenImage* image) {
  return image->DriverMemory && image->DriverMemory->State != 0 ? 0 : -1;
}

void CanOpenDriverRxRequest() {}

void CanOpenImageDump(int port) {
  if (!CanOpenImages) return;
  for (std::uint8_t i = 0; i < CanOpenNumImages; ++i) {
    CanOpenImage& im = CanOpenImages[i];
    if (im.ControllerId != port) continue;
    platform::console_printf("ImageIdx - %d\n", i);
    const std::pair<const char*, int> fields[] = {
        {"RemotePort", im.RemotePort},
        {"Open", im.Open},
        {"ControllerId", im.ControllerId},
        {"BaudRate", im.BaudRate},
        {"NmtState", im.NmtState},
        {"Errors", im.Errors},
        {"BusOff", im.BusOff},
        {"NumIrq", im.NumIrq},
        {"NumBytes", im.NumBytes},
        {"RxOverFlowCounter", im.RxOverFlowCounter},
        {"TxOverFlowCounter", im.TxOverFlowCounter},
        {"RxStatusFlags", im.RxStatusFlags},
        {"TxStatusFlags", im.TxStatusFlags},
        {"FifoParamsRx Count", static_cast<int>(FifoGetCount(&im.FifoParamsRx))},
        {"FifoParamsTx Count", static_cast<int>(FifoGetCount(&im.FifoParamsTx))},
    };
    for (const auto& [name, value] : fields) platform::console_printf("CanOpenImage->%s - %d\n", name, value);
    return;
  }
}

void CanOpenHandlerRx(int controller, std::uint8_t* msg) {
  CanOpenImage* image = ImageOf(controller);
  if (!image) return;
  CanFrame frame{};
  frame.Id = (std::uint32_t{msg[0]} << 24) | (std::uint32_t{msg[1]} << 16) | (std::uint32_t{msg[4]} << 8) | msg[5];
  for (int j = 0; j < 8; ++j) frame.Data[j] = msg[DataPos(j)];
  frame.Length = msg[kLengthPos];
  ++image->NumIrq;
  ++image->RxMsgCount;
  image->NumBytes = static_cast<std::uint16_t>(image->NumBytes + (msg[kLengthPos] & 0x0F));
  std::uint8_t record[CANOPEN_RX_RECORD_SIZE];
  CanRxRecordPack(frame, record);
  if (FifoWrite(&image->FifoParamsRx, record) == -1) ++image->RxOverFlowCounter;
}

void CanOpenHandlerTxPush(int controller, std::uint8_t* msg) {
  CanOpenImage* image = ImageOf(controller);
  if (!image) return;
  if (FifoWrite(&image->FifoParamsTx, msg) == -1) ++image->TxOverFlowCounter;
}

int CanOpenHandlerTxPop(int controller, std::uint8_t* out) {
  if (!GetCanOpenImageCallBack || controller < 0 || controller >= kMSCANControllers) return 0;
  CanOpenImage* image = GetCanOpenImageCallBack(controller);
  if (!image) return 0;
  TxFeed& feed = Feeds[static_cast<std::size_t>(controller)];

  // The rising priority keeps queued frames in order among the three buffers; the
  // count restarts once all of them are empty and stops the feed at 250 until then.
  const bool all_empty = MSCANReadRegister(TflgAddress(CAN_REGISTER_BASE[controller])) == 7;
  if (all_empty) {
    feed.PriorityCounter = 0;
  } else if (feed.PriorityCounter > 249) {
    return 0;
  }
  if (!feed.MessageOnDeck) {
    feed.LastRead = static_cast<std::int16_t>(FifoRead(&image->FifoParamsTx, feed.Staging));
    feed.MessageOnDeck = 1;
  }
  image->BusOff = 0;

  int key;
  CanOpenDriverDisableInterrupts(&key);
  if (feed.LastRead == -1) {
    feed.MessageOnDeck = 0;
    out[0] = 0;
    CanOpenDriverRestoreInterrupts(key);
    return 0;
  }
  std::uint8_t* s = feed.Staging;
  if (s[0] == 0x10 && s[1] == 0 && s[4] == 0 && s[5] == 0 && all_empty) {
    // A SYNC loaded into an idle controller: remember when.
    image->SyncTimeStamp = static_cast<std::uint16_t>(ZTIO_fpgaRdUint16(CAN_SYNC_TIMER_REGISTER) / 2);
  }
  if (s[0] == 0x40 && s[1] == 0 && s[4] == 0 && s[5] == 0) {
    // COB-ID 0x200 carries the SYNC time stamp advanced by 51 bit times.
    const unsigned bit_us = image->BaudRate != 0 ? 1000u / image->BaudRate : 0u;
    const auto stamp = static_cast<std::uint16_t>(bit_us * 51 + image->SyncTimeStamp);
    s[DataPos(4)] = static_cast<std::uint8_t>(stamp);
    s[DataPos(5)] = static_cast<std::uint8_t>(stamp >> 8);
    s[DataPos(6)] = 0;
    s[DataPos(7)] = 0;
  }
  ++feed.PriorityCounter;
  s[kPriorityPos] = feed.PriorityCounter;
  std::memcpy(out, s, CANOPEN_TX_RECORD_BYTES);
  out[28] = 0;
  out[29] = 0;
  feed.MessageOnDeck = 0;
  CanOpenDriverRestoreInterrupts(key);
  return 1;
}

void CanOpenHandlerError(int controller, std::uint8_t status_flags) {
  CanOpenImage* image = ImageOf(controller);
  if (!image) return;
  ++image->Errors;
  if (((status_flags >> 4) & 3) == 3 || ((status_flags >> 2) & 3) == 3) image->BusOff = 1;
}

int CanOpenLatchRxMsgCount(int port) {
  CanOpenImage* image = ImageOf(port);
  if (!image || image->Open != 1) return -1;
  int key;
  CanOpenDriverDisableInterrupts(&key);
  image->RxDrainCount = FifoGetCount(&image->FifoParamsRx);
  CanOpenDriverRestoreInterrupts(key);
  return 0;
}
