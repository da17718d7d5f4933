#include "canopen/canopen.h"

#include <string>

#include "executive/runtime_pin_array.h"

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
  CanOpenStartUp(image);
  return 0;
}

int CanOpenClose(int port) {
  CanOpenImage* image = GetCanOpenImage(port);
  if (!image) return -1;
  image->Open = 0;
  return CanOpenDriverClose(image) == -1 ? -1 : 0;
}

int CanOpen(int port, int) {
  CanOpenImage* image = GetOpenCanOpenImage(port);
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

int CanOpenProcessTimers(int port) {
  CanOpenImage* image = GetOpenCanOpenImage(port);
  if (!image) return -1;
  if (image->NmtState == NMT_INITIALISING) {
    CanOpenStartUp(image);
  } else {
    CanOpenNmtProduceHeartbeat(image);
  }
  return 0;
}

int CanVersion() { return 3; }

namespace {

const RuntimePins<AppWriter<VarType::Int>, 3> can_version{
    [](int n) { return "CNFG_CAN" + std::to_string(n + 1) + ".CAN" + std::to_string(n + 1) + "_PORT.VERSION"; },
    "CAN version start-up"};

}  // namespace

void ShowCanVersion(int port) {
  if (port >= 0 && port < 3) *can_version[static_cast<std::size_t>(port)] = CanVersion();
}
