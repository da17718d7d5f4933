#include "canopen/canopen.h"

#include "canopen/canopen_dispatch.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"

CanOpenImage* CanOpenImages = nullptr;
std::uint8_t CanOpenNumImages = 0;

std::array<CanOpenImage, 3> COImagesApp = [] {
  std::array<CanOpenImage, 3> images{};
  for (CanOpenImage& image : images) image.ControllerId = CANOPEN_NO_CONTROLLER;
  return images;
}();

// Receive records keep the identifier word lowest byte first.
void CanRxRecordPack(const CanFrame& frame, std::uint8_t* record) {
  for (int i = 0; i < 4; ++i) record[i] = static_cast<std::uint8_t>(frame.Id >> (8 * i));
  for (int i = 0; i < 8; ++i) record[4 + i] = frame.Data[i];
  record[12] = static_cast<std::uint8_t>(frame.Length);
  record[13] = 0;
}

CanFrame CanRxRecordUnpack(const std::uint8_t* record) {
  CanFrame frame{};
  for (int i = 0; i < 4; ++i) frame.Id |= std::uint32_t{record[i]} << (8 * i);
  for (int i = 0; i < 8; ++i) frame.Data[i] = record[4 + i];
  frame.Length = record[12];
  return frame;
}

void CanOpenInit(CanOpenImage* images, std::uint8_t count) {
  CanOpenImages = images;
  CanOpenNumImages = count;
}

CanOpenImage* GetCanOpenImage(int port) {
  if (!CanOpenImages) return nullptr;
  for (std::uint8_t i = 0; i < CanOpenNumImages; ++i) {
    if (CanOpenImages[i].ControllerId == port) return &CanOpenImages[i];
  }
  return nullptr;
}

namespace {

CanOpenImage* OpenImage(int port) {
  CanOpenImage* image = GetCanOpenImage(port);
  return image && image->Open == 1 ? image : nullptr;
}

}  // namespace

int CanOpenOpen(int port) {
  CanOpenImage* image = GetCanOpenImage(port);
  if (!image || static_cast<std::int8_t>(image->NodeId) < 1) return -1;

  const OdEntry* od = image->Dictionary;
  const std::uint16_t size = image->DictionarySize;
  image->PosSdoServer = GetIndex2OdEntry(od, 0x1200, size);
  image->PosSdoClient = GetIndex2OdEntry(od, 0x1280, size);
  image->PosRxPdoComm = GetIndex2OdEntry(od, 0x1400, size);
  image->PosRxPdoMap = GetIndex2OdEntry(od, 0x1600, size);
  image->PosTxPdoComm = GetIndex2OdEntry(od, 0x1800, size);
  image->PosTxPdoMap = GetIndex2OdEntry(od, 0x1A00, size);

  if (FifoInit(&image->FifoParamsRx) == -1 || FifoOpen(&image->FifoParamsRx) == -1 ||
      FifoInit(&image->FifoParamsTx) == -1 || FifoOpen(&image->FifoParamsTx) == -1) {
    return -1;
  }

  CanOpenDriverAttachGetCanOpenImageCallBack(GetCanOpenImage);
  if (CanOpenDriverOpen(image, 0) != image->ControllerId) return -1;

  image->Open = 1;
  CanOpenNmtStartUp(image);
  return 0;
}

int CanOpenClose(int port) {
  CanOpenImage* image = GetCanOpenImage(port);
  if (!image) return -1;
  image->Open = 0;
  return CanOpenDriverClose(image) == -1 ? -1 : 0;
}

int CanOpen(int port, int) {
  CanOpenImage* image = OpenImage(port);
  if (!image) return -1;
  CanOpenDriverUpdateFlags(image);

  std::uint16_t n = image->RxDrainCount;
  std::uint8_t record[CANOPEN_RX_RECORD_SIZE];
  int key;
  CanOpenDriverDisableInterrupts(&key);
  while (n > 0) {
    if (FifoRead(&image->FifoParamsRx, record) == -1) break;
    // Frames are processed with interrupts enabled; only each FIFO read is locked.
    CanOpenDriverRestoreInterrupts(key);
    const CanFrame frame = CanRxRecordUnpack(record);
    CanOpenGenRxProcessor(port, &frame);
    --n;
    CanOpenDriverDisableInterrupts(&key);
  }
  CanOpenDriverRestoreInterrupts(key);
  image->RxDrainCount = image->FifoParamsRx.SlotCount;
  return 0;
}

int CanOpenLatchRxMsgCount(int port) {
  CanOpenImage* image = OpenImage(port);
  if (!image) return -1;
  int key;
  CanOpenDriverDisableInterrupts(&key);
  image->RxDrainCount = FifoGetCount(&image->FifoParamsRx);
  CanOpenDriverRestoreInterrupts(key);
  return 0;
}

int CanVersion() { return 3; }
