// Record FIFO: a ring of fixed-size records over storage that its owner provides.
// Each CAN port has one for received frames and one for frames waiting to be sent;
// the interrupt handlers and the port's task share them.
//
// The FIFO takes no lock of its own. It calls its lock hook with 1 before and with 0
// after every access; FifoInit installs a hook that does nothing, and an owner that
// wants the FIFO to protect itself installs another hook afterwards.
#pragma once
#include <cstdint>

// Lock hook: called with 1 before an access and with 0 after it.
using FifoLockHook = void (*)(int lock);

// The hook that FifoInit installs: does nothing (callers lock around each call).
void DEFAULT_NO_LOCKING(int lock);

struct Fifo {
  std::uint8_t* Buffer;      // record storage: SlotCount * RecordSize bytes
  std::uint8_t** SlotTable;  // one pointer per slot, filled by FifoInit
  std::uint16_t SlotCount;
  std::uint16_t RecordSize;
  std::uint16_t WriteIndex;  // next slot to write
  std::uint16_t ReadIndex;   // next slot to read
  std::uint32_t Open;        // 1 once FifoOpen has run
  FifoLockHook Lock;
};

// Points every slot of the slot table into the storage and installs DEFAULT_NO_LOCKING;
// leaves the indices and the open flag alone. Answers 0.
int FifoInit(Fifo* fifo);

// Empties the FIFO and marks it open. Answers 0.
int FifoOpen(Fifo* fifo);

// Appends a copy of RecordSize bytes from record. Answers 0, or -1 when the FIFO is
// not open or full (one slot always stays empty, so it holds SlotCount - 1 records).
int FifoWrite(Fifo* fifo, const void* record);

// Moves the oldest record into record (RecordSize bytes). Answers 0, or -1 when the
// FIFO is not open or empty.
int FifoRead(Fifo* fifo, void* record);

// Number of records held; 0 when the FIFO is not open.
std::uint16_t FifoGetCount(Fifo* fifo);
