#include "executive/app_memory.h"

#include <memory>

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
std::int32_t AllRgExecutedwMMM = 0;
TimerValue SYS_INFO_TS_CLOCK, SYS_INFO_TS_CLOCK_3, SYS_INFO_TS_CLOCK_4, SYS_INFO_TS_CLOCK_5,
    SYS_INFO_TS_CLOCK_6, SYS_INFO_TS_CLOCK_7;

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

namespace {

// Owners of the arrays; the exported pointers alias them.
struct Arrays {
  std::unique_ptr<std::int32_t[]> mr_b, mr_i, dn_b, dn_i, up_b, up_i;
  std::unique_ptr<float[]> mr_r, dn_r, up_r;
  std::unique_ptr<TimerValue[]> mr_t, dn_t, up_t;
  std::unique_ptr<Text40[]> mr_c, dn_c, up_c;
};
Arrays arrays;

// Allocates n zeroed elements (at least one, so that no array pointer is null).
template <class T> T* alloc(std::unique_ptr<T[]>& owner, std::int32_t n) {
  owner = std::make_unique<T[]>(n > 0 ? static_cast<std::size_t>(n) : 1u);
  return owner.get();
}

}  // namespace

void layout_app_memory(const MemorySizes& s) {
  mr_b = alloc(arrays.mr_b, s.mr_b);
  mr_r = alloc(arrays.mr_r, s.mr_r);
  mr_i = alloc(arrays.mr_i, s.mr_i);
  mr_t = alloc(arrays.mr_t, s.mr_t);
  mr_c = alloc(arrays.mr_c, s.mr_c);
  dn_b = alloc(arrays.dn_b, s.dn_b);
  dn_r = alloc(arrays.dn_r, s.dn_r);
  dn_i = alloc(arrays.dn_i, s.dn_i);
  dn_t = alloc(arrays.dn_t, s.dn_t);
  dn_c = alloc(arrays.dn_c, s.dn_c);
  up_b = alloc(arrays.up_b, s.up_b);
  up_r = alloc(arrays.up_r, s.up_r);
  up_i = alloc(arrays.up_i, s.up_i);
  up_t = alloc(arrays.up_t, s.up_t);
  up_c = alloc(arrays.up_c, s.up_c);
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

void zero_mem(void* address, std::int32_t count) {
  auto* p = static_cast<unsigned char*>(address);
  for (std::int32_t k = 0; k < count; ++k) p[k] = 0;
}

void init_REAL_mem(float* address, std::int32_t count, double value) {
  const float v = static_cast<float>(value);
  for (std::int32_t k = 0; k < count; ++k) address[k] = v;
}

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
  init_REAL_mem(mw_r, 1, 0.0);
  zero_mem(mw_i, 4);
}
