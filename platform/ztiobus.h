// Board register access and the I/O lock.
//
// The board's registers are memory-mapped at 32-bit board addresses and are
// read and written in the processor's big-endian order without conversion.
// 16-bit accesses take no lock; every 32-bit access is made under the interrupt
// lock. Block copies bound the time interrupts stay locked by releasing and
// retaking the lock every few words.
//
// The I/O lock holds the board's outputs in their safe state while the unit is
// configured. Its status word and permissive are the application's
// `_SYS_INFO_C_PWD` and `_SYS_INFO_LOCK_PER`, and the output switch is the board
// driver's `io_lock`; the executive and the board driver bind them at start.
#pragma once
#include <cstdint>

// ---- Register access (every call succeeds) ---------------------------------

std::uint16_t ZTIO_fpgaRdUint16(std::uint32_t address);
// Writes the value's low half.
void ZTIO_fpgaWrUint16(std::uint32_t address, std::uint32_t value);
std::uint32_t ZTIO_fpgaRdUint32(std::uint32_t address);
void ZTIO_fpgaWrUint32(std::uint32_t address, std::uint32_t value);
// Copies `words` 32-bit words from the registers at `source` into `destination`
// in ascending order, releasing the interrupt lock before words 4, 9, 14, ...
// A count of 0 or less copies nothing (the lock is still taken once). 0.
std::int32_t ZTIO_fpgaRead(std::uint32_t source, std::uint32_t* destination, std::int32_t words);
// The other direction, releasing the lock before words 5, 11, 17, ... 0.
std::int32_t ZTIO_fpgaWrite(std::uint32_t destination, const std::uint32_t* source,
                            std::int32_t words);

// ---- I/O lock -----------------------------------------------------------------

// The request words of the board's output switch.
inline constexpr std::int32_t ZTIO_IOLOCK_LOCK = 0x7FFF;
inline constexpr std::int32_t ZTIO_IOLOCK_RELEASE = 0x8000;

// Locks the outputs only while the permissive is 1.
void Assert_IOLOCK();
// Status word = 1; the board's outputs locked.
void ZTIO_AssertIOLock();
void UnAssert_IOLOCK();
// Status word = 0; the board's outputs released.
void ZTIO_UnAssertIOLock();
// The status word: 1 while the outputs are locked.
std::int32_t Query_IOLOCK();

// Binds the status word and the permissive (nullptr: the layer's own words, both
// 0) and the board's output switch (nullptr: none, the board is not touched).
using ZTIO_IoLockRoutine = void (*)(std::int32_t request);
void ZTIO_BindIoLock(std::int32_t* status_word, const std::int32_t* permissive,
                     ZTIO_IoLockRoutine io_lock);

// ---- Rack-bus calls: this board has no rack bus; fixed answers ------------------

std::int32_t ZTIO_vmeOpen(std::uint32_t address, std::uint32_t size);
void ZTIO_vmeClose();
std::uint32_t ZTIO_vmeRdUint32(std::uint32_t address);
std::int32_t ZTIO_vmeRead(std::uint32_t source, void* destination, std::int32_t words);
std::int32_t ZTIO_vmeWrite(std::uint32_t destination, const void* source, std::int32_t words);
std::int32_t vmeReadCheck(std::uint32_t address);
std::uint16_t ZTIO_vmeRdUint16(std::uint32_t address);
std::int32_t ZTIO_vmeRdReal1616(std::uint32_t address);
float ZTIO_vmeRdReal(std::uint32_t address);
std::uint8_t ZTIO_vmeRdUint8(std::uint32_t address);
void ZTIO_vmeWrReal(std::uint32_t address, float value);
void ZTIO_vmeWrUint16(std::uint32_t address, std::uint32_t value);
void ZTIO_vmeWrUint32(std::uint32_t address, std::uint32_t value);
void ZTIO_vmeWrReal1616(std::uint32_t address, std::int32_t value);
void ZTIO_vmeWrUint8(std::uint32_t address, std::uint32_t value);
void ZTIO_AssertIOReset();
void ZTIO_UnAssertIOReset();
