#include "platform/ztiobus.h"

#include "host/board_regs.h"
#include "host/console.h"
#include "platform/ztosproc.h"

namespace {

// One interrupt-lock section around register accesses; the host counts it.
struct RegLock {
  std::int32_t key = 0;
  RegLock() {
    disableTMR(&key);
    host::board_reg_note_int_lock();
  }
  ~RegLock() { restoreTMR(key); }
  // Lets interrupts in between two words, then locks again.
  void release_and_retake() {
    restoreTMR(key);
    disableTMR(&key);
    host::board_reg_note_int_lock();
  }
};

std::uint32_t offset_of(std::uint32_t address) { return address - host::kBoardRegBase; }

// Words between two releases of the lock in a block copy: a read releases it
// before words 4, 9, 14, ..., a write before words 5, 11, 17, ...
constexpr std::int32_t kReadGroup = 5;
constexpr std::int32_t kWriteGroup = 6;

std::int32_t ownStatus = 0;
std::int32_t ownPermissive = 0;
std::int32_t* statusWord = &ownStatus;
const std::int32_t* permissiveWord = &ownPermissive;
ZTIO_IoLockRoutine ioLockRoutine = nullptr;

void io_lock(std::int32_t request) {
  if (ioLockRoutine) ioLockRoutine(request);
}

}  // namespace

std::uint16_t ZTIO_fpgaRdUint16(std::uint32_t address) {
  return host::board_reg_read16(offset_of(address));
}

void ZTIO_fpgaWrUint16(std::uint32_t address, std::uint32_t value) {
  host::board_reg_write16(offset_of(address), static_cast<std::uint16_t>(value));
}

std::uint32_t ZTIO_fpgaRdUint32(std::uint32_t address) {
  RegLock lock;
  return host::board_reg_read32(offset_of(address));
}

void ZTIO_fpgaWrUint32(std::uint32_t address, std::uint32_t value) {
  RegLock lock;
  host::board_reg_write32(offset_of(address), value);
}

std::int32_t ZTIO_fpgaRead(std::uint32_t source, std::uint32_t* destination, std::int32_t words) {
  RegLock lock;
  for (std::int32_t i = 0; i < words; ++i) {
    if ((i + 1) % kReadGroup == 0) lock.release_and_retake();
    destination[i] = host::board_reg_read32(offset_of(source + 4u * static_cast<std::uint32_t>(i)));
  }
  return 0;
}

std::int32_t ZTIO_fpgaWrite(std::uint32_t destination, const std::uint32_t* source,
                            std::int32_t words) {
  RegLock lock;
  for (std::int32_t i = 0; i < words; ++i) {
    if ((i + 1) % kWriteGroup == 0) lock.release_and_retake();
    host::board_reg_write32(offset_of(destination + 4u * static_cast<std::uint32_t>(i)), source[i]);
  }
  return 0;
}

void Assert_IOLOCK() {
  if (*permissiveWord == 1) {
    *statusWord = 1;
    ZTIO_AssertIOLock();
  }
}

void ZTIO_AssertIOLock() {
  *statusWord = 1;
  io_lock(ZTIO_IOLOCK_LOCK);
}

void UnAssert_IOLOCK() { ZTIO_UnAssertIOLock(); }

void ZTIO_UnAssertIOLock() {
  *statusWord = 0;
  io_lock(ZTIO_IOLOCK_RELEASE);
}

std::int32_t Query_IOLOCK() { return *statusWord; }

void ZTIO_BindIoLock(std::int32_t* status_word, const std::int32_t* permissive,
                     ZTIO_IoLockRoutine io_lock_routine) {
  ownStatus = 0;
  ownPermissive = 0;
  statusWord = status_word ? status_word : &ownStatus;
  permissiveWord = permissive ? permissive : &ownPermissive;
  ioLockRoutine = io_lock_routine;
}

std::int32_t ZTIO_vmeOpen(std::uint32_t, std::uint32_t) { return 0; }
void ZTIO_vmeClose() {}
std::uint32_t ZTIO_vmeRdUint32(std::uint32_t) { return 0; }
std::int32_t ZTIO_vmeRead(std::uint32_t, void*, std::int32_t) { return 0; }
std::int32_t ZTIO_vmeWrite(std::uint32_t, const void*, std::int32_t) { return 0; }
std::int32_t vmeReadCheck(std::uint32_t) { return 0; }
std::uint16_t ZTIO_vmeRdUint16(std::uint32_t) { return 1234; }
std::int32_t ZTIO_vmeRdReal1616(std::uint32_t) { return 1234; }
float ZTIO_vmeRdReal(std::uint32_t) { return 1234.0f; }
std::uint8_t ZTIO_vmeRdUint8(std::uint32_t) {
  host::console_printf("ZTIO_vmeRdUint8() not implemented for Undefined CPU\n");
  return 0;
}
void ZTIO_vmeWrReal(std::uint32_t, float) {}
void ZTIO_vmeWrUint16(std::uint32_t, std::uint32_t) {}
void ZTIO_vmeWrUint32(std::uint32_t, std::uint32_t) {}
void ZTIO_vmeWrReal1616(std::uint32_t, std::int32_t) {}
void ZTIO_vmeWrUint8(std::uint32_t, std::uint32_t) {}
void ZTIO_AssertIOReset() {}
void ZTIO_UnAssertIOReset() {}
