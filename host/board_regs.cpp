// The host's board register file.
#include "host/board_regs.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace host {
namespace {

struct RegisterFile {
  std::mutex mutex;
  std::array<std::uint8_t, kBoardRegWindowSize> bytes{};
  std::map<std::uint32_t, std::shared_ptr<const BoardRegReadHook>> read_hooks;
  std::map<std::uint32_t, std::shared_ptr<const BoardRegWriteHook>> write_hooks;
  std::deque<BoardRegAccess> log;
  std::uint64_t int_locks = 0;
};

RegisterFile& regs() {
  static RegisterFile file;
  return file;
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

// Callers hold the mutex and have checked the access.
std::uint32_t load(const RegisterFile& f, std::uint32_t offset, int width) {
  std::uint32_t v = 0;
  for (int i = 0; i < width / 8; ++i) v = (v << 8) | f.bytes[offset + i];
  return v;
}

void store(RegisterFile& f, std::uint32_t offset, int width, std::uint32_t value) {
  for (int i = width / 8 - 1; i >= 0; --i) {
    f.bytes[offset + i] = static_cast<std::uint8_t>(value);
    value >>= 8;
  }
}

void append(RegisterFile& f, const BoardRegAccess& a) {
  if (f.log.size() >= kBoardRegLogCapacity) f.log.pop_front();
  f.log.push_back(a);
}

std::uint32_t read(std::uint32_t offset, int width) {
  check_access(offset, width);
  RegisterFile& f = regs();
  std::unique_lock lock(f.mutex);
  std::uint32_t value = load(f, offset, width);
  const auto it = f.read_hooks.find(offset);
  if (it != f.read_hooks.end()) {
    const std::shared_ptr<const BoardRegReadHook> hook = it->second;
    lock.unlock();
    value = (*hook)(offset, width, value);
    if (width < 32) value &= (1u << width) - 1u;
    lock.lock();
  }
  append(f, {BoardRegAccessKind::read, offset, width, value});
  return value;
}

void write(std::uint32_t offset, int width, std::uint32_t value) {
  check_access(offset, width);
  RegisterFile& f = regs();
  std::shared_ptr<const BoardRegWriteHook> hook;
  {
    std::lock_guard lock(f.mutex);
    store(f, offset, width, value);
    append(f, {BoardRegAccessKind::write, offset, width, value});
    const auto it = f.write_hooks.find(offset);
    if (it != f.write_hooks.end()) hook = it->second;
  }
  if (hook) (*hook)(offset, width, value);
}

template <typename Hook>
void set_hook(std::map<std::uint32_t, std::shared_ptr<const Hook>>& hooks, std::uint32_t offset, Hook hook) {
  if (hook)
    hooks[offset] = std::make_shared<const Hook>(std::move(hook));
  else
    hooks.erase(offset);
}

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
  RegisterFile& f = regs();
  std::lock_guard lock(f.mutex);
  return load(f, offset, width);
}

void board_reg_poke(std::uint32_t offset, int width, std::uint32_t value) {
  check_access(offset, width);
  RegisterFile& f = regs();
  std::lock_guard lock(f.mutex);
  store(f, offset, width, value);
}

void board_reg_set_read_hook(std::uint32_t offset, BoardRegReadHook hook) {
  RegisterFile& f = regs();
  std::lock_guard lock(f.mutex);
  set_hook(f.read_hooks, offset, std::move(hook));
}

void board_reg_set_write_hook(std::uint32_t offset, BoardRegWriteHook hook) {
  RegisterFile& f = regs();
  std::lock_guard lock(f.mutex);
  set_hook(f.write_hooks, offset, std::move(hook));
}

std::vector<BoardRegAccess> board_reg_log() {
  RegisterFile& f = regs();
  std::lock_guard lock(f.mutex);
  return {f.log.begin(), f.log.end()};
}

void board_reg_clear_log() {
  RegisterFile& f = regs();
  std::lock_guard lock(f.mutex);
  f.log.clear();
}

void board_reg_note_int_lock() {
  RegisterFile& f = regs();
  std::lock_guard lock(f.mutex);
  ++f.int_locks;
  append(f, {BoardRegAccessKind::int_lock, 0, 0, 0});
}

std::uint64_t board_reg_int_lock_count() {
  RegisterFile& f = regs();
  std::lock_guard lock(f.mutex);
  return f.int_locks;
}

void board_regs_reset() {
  RegisterFile& f = regs();
  std::map<std::uint32_t, std::shared_ptr<const BoardRegReadHook>> read_hooks;
  std::map<std::uint32_t, std::shared_ptr<const BoardRegWriteHook>> write_hooks;
  {
    std::lock_guard lock(f.mutex);
    f.bytes.fill(0);
    read_hooks.swap(f.read_hooks);
    write_hooks.swap(f.write_hooks);
    f.log.clear();
    f.int_locks = 0;
  }
  // The old hooks are destroyed here, outside the mutex, in case their
  // captured state touches the register file when it goes away.
}

}  // namespace host
