// The host's board register file.
//
// Only the emulated CPU touches the application's registers, so an access takes
// no lock: the bytes are relaxed atomics (a test thread that pokes a register
// while a task runs sees no torn byte and no undefined behaviour), the hooks sit
// in flat tables indexed by offset, and the access log, kept only while a test
// turns it on, is a fixed ring whose slots writers claim with one atomic
// increment. Hooks replaced or removed stay
// allocated until the next reset, so a reader that loaded a hook pointer may
// still call it. Reading and clearing the log take the interrupt lock, which
// orders them after the accesses of the task that last ran.
#include "host/board_regs.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "host/kernel.h"

namespace host {
namespace {

struct RegisterFile {
  std::array<std::atomic<std::uint8_t>, kBoardRegWindowSize> bytes{};
  std::array<std::atomic<const BoardRegReadHook*>, kBoardRegWindowSize> read_hooks{};
  std::array<std::atomic<const BoardRegWriteHook*>, kBoardRegWindowSize> write_hooks{};
  // Every hook installed since the last reset; guarded by `hooks_mutex`.
  std::mutex hooks_mutex;
  std::vector<std::unique_ptr<const BoardRegReadHook>> read_store;
  std::vector<std::unique_ptr<const BoardRegWriteHook>> write_store;

  std::atomic<bool> logging{false};
  std::array<BoardRegAccess, kBoardRegLogCapacity> log{};
  std::atomic<std::uint64_t> appended{0};  // entries ever appended
  std::atomic<std::uint64_t> cleared{0};   // value of `appended` at the last clear
  std::atomic<std::uint64_t> int_locks{0};
};

RegisterFile& regs() {
  static RegisterFile* file = new RegisterFile;  // 5 MiB: on the heap, never destroyed
  return *file;
}

std::string hex(std::uint32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s += digits[(v >> shift) & 0xFu];
  return s;
}

void check_access(std::uint32_t offset, int width) {
  if (width != 8 && width != 16 && width != 32)
    throw std::invalid_argument("board register access of " + std::to_string(width) + " bits");
  if (!board_reg_in_window(offset, width))
    throw std::out_of_range("board register access of " + std::to_string(width) + " bits at offset " +
                            hex(offset) + " is outside the register window");
}

// Callers have checked the access.
std::uint32_t load(const RegisterFile& f, std::uint32_t offset, int width) {
  std::uint32_t v = 0;
  for (int i = 0; i < width / 8; ++i) v = (v << 8) | f.bytes[offset + i].load(std::memory_order_relaxed);
  return v;
}

void store(RegisterFile& f, std::uint32_t offset, int width, std::uint32_t value) {
  for (int i = width / 8 - 1; i >= 0; --i) {
    f.bytes[offset + i].store(static_cast<std::uint8_t>(value), std::memory_order_relaxed);
    value >>= 8;
  }
}

void append(RegisterFile& f, const BoardRegAccess& a) {
  if (!f.logging.load(std::memory_order_relaxed)) return;
  const std::uint64_t n = f.appended.fetch_add(1, std::memory_order_acq_rel);
  f.log[n % kBoardRegLogCapacity] = a;
}

std::uint32_t read(std::uint32_t offset, int width) {
  check_access(offset, width);
  RegisterFile& f = regs();
  std::uint32_t value = load(f, offset, width);
  if (const BoardRegReadHook* hook = f.read_hooks[offset].load(std::memory_order_acquire)) {
    value = (*hook)(offset, width, value);
    if (width < 32) value &= (1u << width) - 1u;
  }
  append(f, {BoardRegAccessKind::read, offset, width, value});
  return value;
}

void write(std::uint32_t offset, int width, std::uint32_t value) {
  check_access(offset, width);
  RegisterFile& f = regs();
  store(f, offset, width, value);
  append(f, {BoardRegAccessKind::write, offset, width, value});
  if (const BoardRegWriteHook* hook = f.write_hooks[offset].load(std::memory_order_acquire))
    (*hook)(offset, width, value);
}

template <typename Hook>
void set_hook(std::array<std::atomic<const Hook*>, kBoardRegWindowSize>& table,
              std::vector<std::unique_ptr<const Hook>>& store, std::uint32_t offset, Hook hook) {
  if (offset >= kBoardRegWindowSize) return;
  const Hook* installed = nullptr;
  if (hook) {
    store.push_back(std::make_unique<const Hook>(std::move(hook)));
    installed = store.back().get();
  }
  table[offset].store(installed, std::memory_order_release);
}

// Interrupt lock around the log's readers: a non-task caller takes the CPU.
struct LogLock {
  int key = int_lock();
  ~LogLock() { int_unlock(key); }
};

}  // namespace

bool board_reg_in_window(std::uint32_t offset, int width) {
  return (width == 8 || width == 16 || width == 32) && offset < kBoardRegWindowSize &&
         kBoardRegWindowSize - offset >= static_cast<std::uint32_t>(width / 8);
}

std::uint8_t board_reg_read8(std::uint32_t offset) { return static_cast<std::uint8_t>(read(offset, 8)); }
std::uint16_t board_reg_read16(std::uint32_t offset) { return static_cast<std::uint16_t>(read(offset, 16)); }
std::uint32_t board_reg_read32(std::uint32_t offset) { return read(offset, 32); }
void board_reg_write8(std::uint32_t offset, std::uint8_t value) { write(offset, 8, value); }
void board_reg_write16(std::uint32_t offset, std::uint16_t value) { write(offset, 16, value); }
void board_reg_write32(std::uint32_t offset, std::uint32_t value) { write(offset, 32, value); }

std::uint32_t board_reg_peek(std::uint32_t offset, int width) {
  check_access(offset, width);
  return load(regs(), offset, width);
}

void board_reg_poke(std::uint32_t offset, int width, std::uint32_t value) {
  check_access(offset, width);
  store(regs(), offset, width, value);
}

void board_reg_set_read_hook(std::uint32_t offset, BoardRegReadHook hook) {
  RegisterFile& f = regs();
  std::lock_guard lock(f.hooks_mutex);
  set_hook(f.read_hooks, f.read_store, offset, std::move(hook));
}

void board_reg_set_write_hook(std::uint32_t offset, BoardRegWriteHook hook) {
  RegisterFile& f = regs();
  std::lock_guard lock(f.hooks_mutex);
  set_hook(f.write_hooks, f.write_store, offset, std::move(hook));
}

void board_reg_set_logging(bool on) { regs().logging.store(on, std::memory_order_relaxed); }

std::vector<BoardRegAccess> board_reg_log() {
  RegisterFile& f = regs();
  LogLock lock;
  const std::uint64_t end = f.appended.load(std::memory_order_acquire);
  std::uint64_t begin = f.cleared.load(std::memory_order_relaxed);
  if (end - begin > kBoardRegLogCapacity) begin = end - kBoardRegLogCapacity;
  std::vector<BoardRegAccess> out;
  out.reserve(end - begin);
  for (std::uint64_t n = begin; n < end; ++n) out.push_back(f.log[n % kBoardRegLogCapacity]);
  return out;
}

void board_reg_clear_log() {
  RegisterFile& f = regs();
  LogLock lock;
  f.cleared.store(f.appended.load(std::memory_order_acquire), std::memory_order_relaxed);
}

void board_reg_note_int_lock() {
  RegisterFile& f = regs();
  f.int_locks.fetch_add(1, std::memory_order_relaxed);
  append(f, {BoardRegAccessKind::int_lock, 0, 0, 0});
}

std::uint64_t board_reg_int_lock_count() { return regs().int_locks.load(std::memory_order_relaxed); }

void board_regs_reset() {
  RegisterFile& f = regs();
  std::vector<std::unique_ptr<const BoardRegReadHook>> read_store;
  std::vector<std::unique_ptr<const BoardRegWriteHook>> write_store;
  {
    std::lock_guard lock(f.hooks_mutex);
    for (auto& b : f.bytes) b.store(0, std::memory_order_relaxed);
    for (auto& h : f.read_hooks) h.store(nullptr, std::memory_order_relaxed);
    for (auto& h : f.write_hooks) h.store(nullptr, std::memory_order_relaxed);
    read_store.swap(f.read_store);
    write_store.swap(f.write_store);
    f.logging.store(false, std::memory_order_relaxed);
    f.cleared.store(f.appended.load(std::memory_order_relaxed), std::memory_order_relaxed);
    f.int_locks.store(0, std::memory_order_relaxed);
  }
  // The old hooks are destroyed here, outside the mutex, in case their
  // captured state touches the register file when it goes away.
}

}  // namespace host
