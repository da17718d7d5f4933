/*
 * Holds the application's memory: one static pool for block and transfer cells, plus fixed status
 * and scratch words outside it. A load calls layout_app_memory, which carves the pool into typed
 * arrays and publishes their pointers and counts; init_blk_ram then uses these to set start
 * values. Pin handles reach their cells by a 32-bit offset from the pool's start, which
 * PinBase::bind computes. Laying out again moves the arrays, so handles bound before it no longer
 * match.
 */
#include "executive/app_memory.h"

#include "executive/pin.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

// Null with a count of 0 until layout_app_memory points them into the pool.
std::int32_t* mr_b = nullptr;
float* mr_r = nullptr;
std::int32_t* mr_i = nullptr;
TimerValue* mr_t = nullptr;
Text40* mr_c = nullptr;
std::int32_t NUM_mr_b = 0, NUM_mr_r = 0, NUM_mr_i = 0, NUM_mr_t = 0, NUM_mr_c = 0;

std::int32_t* dn_b = nullptr;
float* dn_r = nullptr;
std::int32_t* dn_i = nullptr;
TimerValue* dn_t = nullptr;
Text40* dn_c = nullptr;
std::int32_t* up_b = nullptr;
float* up_r = nullptr;
std::int32_t* up_i = nullptr;
TimerValue* up_t = nullptr;
Text40* up_c = nullptr;
std::int32_t NUM_dn_b = 0, NUM_dn_r = 0, NUM_dn_i = 0, NUM_dn_t = 0, NUM_dn_c = 0;
std::int32_t NUM_up_b = 0, NUM_up_r = 0, NUM_up_i = 0, NUM_up_t = 0, NUM_up_c = 0;

// One scratch word per type, of fixed size and outside the pool.
std::int32_t mw_b[1];
float mw_r[1];
std::int32_t mw_i[1];
const std::int32_t NUM_mw_bool = 1, NUM_mw_real = 1, NUM_mw_int = 1;

std::int32_t sched_move_R10_R20, sched_move_R10_R40, sched_move_R10_R80, sched_move_R10_R160;
std::int32_t sched_move_R20_R40, sched_move_R20_R80, sched_move_R20_R160;
std::int32_t sched_move_R40_R80, sched_move_R40_R160, sched_move_R80_R160;

std::int32_t SYS_INFO_S_PWD, SYS_INFO_C_PWD, SYS_INFO_FAULT, SYS_INFO_ALM_RST;
std::int32_t SYS_INFO_STOP_PER, SYS_INFO_LOCK_PER;
std::int32_t SYS_INFO_A_FAULT, SYS_INFO_B_FAULT, SYS_INFO_C_FAULT;
std::int32_t SYS_INFO_ALARM, SYS_INFO_UPDATE_EE;
std::int32_t SYS_INFO_EE_BUSY, SYS_INFO_RG_SLIP, SYS_INFO_LOCK_IO;
// Not among the words that init_blk_ram resets.
std::int32_t AllRgExecutedwMMM = 0;
TimerValue SYS_INFO_TS_CLOCK, SYS_INFO_TS_CLOCK_3, SYS_INFO_TS_CLOCK_4, SYS_INFO_TS_CLOCK_5,
    SYS_INFO_TS_CLOCK_6, SYS_INFO_TS_CLOCK_7;

// Pairs each word's name with its address and type. The type must match the variable, since the
// address is kept untyped or converted by it.
const SysInfoWord sys_info_words[] = {
    {"_SYS_INFO_S_PWD", &SYS_INFO_S_PWD, VarType::Int},
    {"_SYS_INFO_C_PWD", &SYS_INFO_C_PWD, VarType::Int},
    {"_SYS_INFO_FAULT", &SYS_INFO_FAULT, VarType::Int},
    {"_SYS_INFO_ALM_RST", &SYS_INFO_ALM_RST, VarType::Int},
    {"_SYS_INFO_STOP_PER", &SYS_INFO_STOP_PER, VarType::Int},
    {"_SYS_INFO_LOCK_PER", &SYS_INFO_LOCK_PER, VarType::Int},
    {"_SYS_INFO_A_FAULT", &SYS_INFO_A_FAULT, VarType::Int},
    {"_SYS_INFO_B_FAULT", &SYS_INFO_B_FAULT, VarType::Int},
    {"_SYS_INFO_C_FAULT", &SYS_INFO_C_FAULT, VarType::Int},
    {"_SYS_INFO_ALARM", &SYS_INFO_ALARM, VarType::Int},
    {"_SYS_INFO_UPDATE_EE", &SYS_INFO_UPDATE_EE, VarType::Int},
    {"_SYS_INFO_EE_BUSY", &SYS_INFO_EE_BUSY, VarType::Int},
    {"_SYS_INFO_RG_SLIP", &SYS_INFO_RG_SLIP, VarType::Int},
    {"_SYS_INFO_LOCK_IO", &SYS_INFO_LOCK_IO, VarType::Int},
    {"_SYS_INFO_TS_CLOCK", &SYS_INFO_TS_CLOCK, VarType::Timer},
    {"_SYS_INFO_TS_CLOCK_3", &SYS_INFO_TS_CLOCK_3, VarType::Timer},
    {"_SYS_INFO_TS_CLOCK_4", &SYS_INFO_TS_CLOCK_4, VarType::Timer},
    {"_SYS_INFO_TS_CLOCK_5", &SYS_INFO_TS_CLOCK_5, VarType::Timer},
    {"_SYS_INFO_TS_CLOCK_6", &SYS_INFO_TS_CLOCK_6, VarType::Timer},
    {"_SYS_INFO_TS_CLOCK_7", &SYS_INFO_TS_CLOCK_7, VarType::Timer},
};
const int num_sys_info_words = sizeof sys_info_words / sizeof sys_info_words[0];

// Aligned to 64 bytes so that offsets rounded to 64 really fall on cache-line boundaries.
alignas(64) std::byte cell_pool[kCellPoolBytes];

// Stores the distance from the pool's start, with 0 meaning unbound. Addresses outside the pool
// are accepted too, with a negative or large offset, as long as 32 bits hold it. When it throws,
// the former offset stays.
void PinBase::bind(const void* address) {
  if (address == nullptr) {
    offset = 0;
    return;
  }
  const std::ptrdiff_t d = static_cast<const std::byte*>(address) - cell_pool;
  if (d < INT32_MIN || d > INT32_MAX)
    throw std::out_of_range("pin handle: the element lies outside the reach of the cell pool");
  // The reserved bytes hold no cells, which keeps offset 0 free to mean unbound.
  if (d >= 0 && d < static_cast<std::ptrdiff_t>(kCellPoolReserved))
    throw std::out_of_range("pin handle: the element lies in the cell pool's reserved bytes");
  offset = static_cast<std::int32_t>(d);
}

namespace {

// Bytes of the pool the current load uses, from its start.
std::size_t pool_used = kCellPoolReserved;

// Places n elements (at least one, so that no array pointer is null) at
// `next`, on a cache line of their own.
template <class T> T* place(std::size_t& next, std::int32_t n) {
  // Rounds up to a multiple of 64: 148 becomes 192, while 128 stays 128.
  next = (next + 63) & ~std::size_t{63};
  T* p = reinterpret_cast<T*>(cell_pool + next);
  // Advances past the array: five 4-byte elements placed at 128 leave next at 148. A count of 0
  // still takes one element.
  next += sizeof(T) * (n > 0 ? static_cast<std::size_t>(n) : 1u);
  return p;
}

}  // namespace

// Works in two stages: place only computes addresses, and the pool and the globals change after
// the size check has passed. A load that is too big therefore throws with the former layout
// intact.
void layout_app_memory(const MemorySizes& s) {
  std::size_t next = kCellPoolReserved;
  auto* const mb = place<std::int32_t>(next, s.mr_b);
  auto* const mr = place<float>(next, s.mr_r);
  auto* const mi = place<std::int32_t>(next, s.mr_i);
  auto* const mt = place<TimerValue>(next, s.mr_t);
  auto* const mc = place<Text40>(next, s.mr_c);
  auto* const db = place<std::int32_t>(next, s.dn_b);
  auto* const dr = place<float>(next, s.dn_r);
  auto* const di = place<std::int32_t>(next, s.dn_i);
  auto* const dt = place<TimerValue>(next, s.dn_t);
  auto* const dc = place<Text40>(next, s.dn_c);
  auto* const ub = place<std::int32_t>(next, s.up_b);
  auto* const ur = place<float>(next, s.up_r);
  auto* const ui = place<std::int32_t>(next, s.up_i);
  auto* const ut = place<TimerValue>(next, s.up_t);
  auto* const uc = place<Text40>(next, s.up_c);
  if (next > kCellPoolBytes)
    throw std::length_error("application memory: " + std::to_string(next) + " bytes needed, the cell pool holds " +
                            std::to_string(kCellPoolBytes));
  // Every element starts at zero, whatever the load before left there.
  std::memset(cell_pool, 0, std::max(next, pool_used));
  // Updated after the clear, which needs the former extent: going from 5000 bytes to 3000 still
  // clears all 5000.
  pool_used = next;
  mr_b = mb, mr_r = mr, mr_i = mi, mr_t = mt, mr_c = mc;
  dn_b = db, dn_r = dr, dn_i = di, dn_t = dt, dn_c = dc;
  up_b = ub, up_r = ur, up_i = ui, up_t = ut, up_c = uc;
  // The counts are those asked for, so an empty array has a valid pointer but a count of 0.
  NUM_mr_b = s.mr_b;
  NUM_mr_r = s.mr_r;
  NUM_mr_i = s.mr_i;
  NUM_mr_t = s.mr_t;
  NUM_mr_c = s.mr_c;
  NUM_dn_b = s.dn_b;
  NUM_dn_r = s.dn_r;
  NUM_dn_i = s.dn_i;
  NUM_dn_t = s.dn_t;
  NUM_dn_c = s.dn_c;
  NUM_up_b = s.up_b;
  NUM_up_r = s.up_r;
  NUM_up_i = s.up_i;
  NUM_up_t = s.up_t;
  NUM_up_c = s.up_c;
}

// The count is in bytes, so callers multiply by the element size; 0 or less does nothing.
void zero_mem(void* address, std::int32_t count) {
  auto* p = static_cast<unsigned char*>(address);
  for (std::int32_t k = 0; k < count; ++k) p[k] = 0;
}

// Here the count is in elements, unlike zero_mem. The value is narrowed to float once, before the
// loop.
void init_REAL_mem(float* address, std::int32_t count, double value) {
  const float v = static_cast<float>(value);
  for (std::int32_t k = 0; k < count; ++k) address[k] = v;
}

// Resets the start-up state without changing the layout. Before any layout the counts are 0, so
// the pool loops touch nothing.
void init_blk_ram() {
  // 1. Transfer requests.
  sched_move_R10_R20 = 0;
  sched_move_R10_R40 = 0;
  sched_move_R10_R80 = 0;
  sched_move_R10_R160 = 0;
  sched_move_R20_R40 = 0;
  sched_move_R20_R80 = 0;
  sched_move_R20_R160 = 0;
  sched_move_R40_R80 = 0;
  sched_move_R40_R160 = 0;
  sched_move_R80_R160 = 0;

  // 2. Status words; the others (EE_BUSY, RG_SLIP, LOCK_IO) keep their values.
  SYS_INFO_S_PWD = 0;
  SYS_INFO_C_PWD = 0;
  SYS_INFO_FAULT = 0;
  SYS_INFO_ALM_RST = 0;
  // This word and the next start at 1, unlike the status words around them.
  SYS_INFO_STOP_PER = 1;
  SYS_INFO_LOCK_PER = 1;
  SYS_INFO_A_FAULT = 0;
  SYS_INFO_B_FAULT = 0;
  SYS_INFO_C_FAULT = 0;
  SYS_INFO_TS_CLOCK = {0, 0};
  SYS_INFO_ALARM = 0;
  SYS_INFO_UPDATE_EE = 0;
  SYS_INFO_TS_CLOCK_7 = {0, 0};
  SYS_INFO_TS_CLOCK_6 = {0, 0};
  SYS_INFO_TS_CLOCK_5 = {0, 0};
  SYS_INFO_TS_CLOCK_4 = {0, 0};
  SYS_INFO_TS_CLOCK_3 = {0, 0};

  // 3. Block memory.
  zero_mem(mr_b, NUM_mr_b * 4);
  init_REAL_mem(mr_r, NUM_mr_r, 0.0);
  zero_mem(mr_i, NUM_mr_i * 4);
  // The 8 is the size of a TimerValue in bytes and has to follow that type if it changes.
  zero_mem(mr_t, NUM_mr_t * 8);
  zero_mem(mr_c, NUM_mr_c * TEXT_LEN);

  // 4. Transfer slots.
  init_REAL_mem(up_r, NUM_up_r, 0.0);
  zero_mem(up_i, NUM_up_i * 4);
  zero_mem(up_b, NUM_up_b * 4);
  zero_mem(up_t, NUM_up_t * 8);
  zero_mem(up_c, NUM_up_c * TEXT_LEN);
  init_REAL_mem(dn_r, NUM_dn_r, 0.0);
  zero_mem(dn_i, NUM_dn_i * 4);
  zero_mem(dn_b, NUM_dn_b * 4);
  zero_mem(dn_t, NUM_dn_t * 8);
  zero_mem(dn_c, NUM_dn_c * TEXT_LEN);

  // 5. Scratch words.
  zero_mem(mw_b, 4);
  // One element, where the calls beside it pass 4 bytes.
  init_REAL_mem(mw_r, 1, 0.0);
  zero_mem(mw_i, 4);
}
