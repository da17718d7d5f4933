/*
 * Keeps fixed-size records in a ring, copying them in and out under the lock hook. FifoInit comes
 * first, since it sets the slot pointers and the hook that FifoOpen already calls; reads and
 * writes are refused until the open flag is 1.
 */
#include "canopen/fifo.h"

#include <cstring>

void DEFAULT_NO_LOCKING(int) {}

namespace {

std::uint16_t NextSlot(const Fifo* fifo, std::uint16_t index) {
  std::uint16_t next = static_cast<std::uint16_t>(index + 1);
  return next >= fifo->SlotCount ? 0 : next;
}

}  // namespace

int FifoInit(Fifo* fifo) {
  for (std::uint16_t i = 0; i < fifo->SlotCount; ++i) {
    fifo->SlotTable[i] = fifo->Buffer + static_cast<std::size_t>(i) * fifo->RecordSize;
  }
  fifo->Lock = DEFAULT_NO_LOCKING;
  return 0;
}

int FifoOpen(Fifo* fifo) {
  fifo->Lock(1);
  fifo->WriteIndex = 0;
  fifo->Open = 1;
  fifo->ReadIndex = 0;
  fifo->Lock(0);
  return 0;
}

int FifoWrite(Fifo* fifo, const void* record) {
  if (fifo->Open != 1) {
    return -1;
  }
  fifo->Lock(1);
  // Full when the write index is one slot behind the read index, cyclically.
  std::uint16_t next = NextSlot(fifo, fifo->WriteIndex);
  // Equal indices mean empty, so one slot is given up to tell full from empty. With 4 slots, read
  // index 0 and write index 3, the next slot is 0 and the write is refused.
  if (next == fifo->ReadIndex) {
    fifo->Lock(0);
    return -1;
  }
  std::memcpy(fifo->SlotTable[fifo->WriteIndex], record, fifo->RecordSize);
  fifo->WriteIndex = next;
  fifo->Lock(0);
  return 0;
}

int FifoRead(Fifo* fifo, void* record) {
  if (fifo->Open != 1) {
    return -1;
  }
  fifo->Lock(1);
  if (fifo->WriteIndex == fifo->ReadIndex) {
    fifo->Lock(0);
    return -1;
  }
  std::memcpy(record, fifo->SlotTable[fifo->ReadIndex], fifo->RecordSize);
  fifo->ReadIndex = NextSlot(fifo, fifo->ReadIndex);
  fifo->Lock(0);
  return 0;
}

std::uint16_t FifoGetCount(Fifo* fifo) {
  if (fifo->Open != 1) {
    return 0;
  }
  fifo->Lock(1);
  // After a wrap the slot count is added: 8 slots, write index 2 and read index 6 give 2 + 8 - 6 =
  // 4.
  std::uint16_t count = fifo->WriteIndex >= fifo->ReadIndex
                            ? static_cast<std::uint16_t>(fifo->WriteIndex - fifo->ReadIndex)
                            : static_cast<std::uint16_t>(fifo->WriteIndex + fifo->SlotCount - fifo->ReadIndex);
  fifo->Lock(0);
  return count;
}
