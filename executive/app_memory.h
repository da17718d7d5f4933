// Application memory: every pin and every hidden block word of the control
// application is one element of these arrays. The link step sizes them once at
// load (layout_app_memory), one after the other in the cell pool (the static
// area pin handles count from, executive/pin.h), and they never move
// afterwards, so a pointer to an element stays valid for the life of the load.
// init_blk_ram clears them at every start.
#pragma once
#include <cstdint>

#include "executive/app_types.h"

// Block memory, one array per value type, and its count words.
extern std::int32_t* mr_b;   // booleans (0/1 words)
extern float* mr_r;          // reals
extern std::int32_t* mr_i;   // integers (signed and unsigned)
extern TimerValue* mr_t;     // timer values
extern Text40* mr_c;         // texts
extern std::int32_t NUM_mr_b, NUM_mr_r, NUM_mr_i, NUM_mr_t, NUM_mr_c;

// Transfer slots: dn_ carry values from a faster group to a slower one, up_
// from a slower group to a faster one.
extern std::int32_t* dn_b;
extern float* dn_r;
extern std::int32_t* dn_i;
extern TimerValue* dn_t;
extern Text40* dn_c;
extern std::int32_t* up_b;
extern float* up_r;
extern std::int32_t* up_i;
extern TimerValue* up_t;
extern Text40* up_c;
extern std::int32_t NUM_dn_b, NUM_dn_r, NUM_dn_i, NUM_dn_t, NUM_dn_c;
extern std::int32_t NUM_up_b, NUM_up_r, NUM_up_i, NUM_up_t, NUM_up_c;

// Scratch words, one of each kind.
extern std::int32_t mw_b[1];
extern float mw_r[1];
extern std::int32_t mw_i[1];
extern const std::int32_t NUM_mw_bool, NUM_mw_real, NUM_mw_int;

// Class numbers of a reference to a value by array and index.
enum MemClass : std::int32_t { MEM_MR = 1, MEM_DN = 2, MEM_UP = 3, MEM_MW = 4 };

// Transfer requests, set by the scheduler at the start of the slower group's
// frame and cleared by the faster group's dispatcher after the copy.
extern std::int32_t sched_move_R10_R20, sched_move_R10_R40, sched_move_R10_R80, sched_move_R10_R160;
extern std::int32_t sched_move_R20_R40, sched_move_R20_R80, sched_move_R20_R160;
extern std::int32_t sched_move_R40_R80, sched_move_R40_R160, sched_move_R80_R160;

// Status words shared with the platform. Their registered names keep the
// leading underscore ("_SYS_INFO_S_PWD" ...); see sys_info_words.
extern std::int32_t SYS_INFO_S_PWD, SYS_INFO_C_PWD, SYS_INFO_FAULT, SYS_INFO_ALM_RST;
extern std::int32_t SYS_INFO_STOP_PER, SYS_INFO_LOCK_PER;
extern std::int32_t SYS_INFO_A_FAULT, SYS_INFO_B_FAULT, SYS_INFO_C_FAULT;
extern std::int32_t SYS_INFO_ALARM, SYS_INFO_UPDATE_EE;
extern std::int32_t SYS_INFO_EE_BUSY, SYS_INFO_RG_SLIP, SYS_INFO_LOCK_IO;

// 1 from the end of the 160 ms group's second pass on: every rate group has run
// a complete frame (sampled tunables are limited and the service protocol
// serves from then on). Written by the 160 ms dispatcher; cleared at start.
extern std::int32_t AllRgExecutedwMMM;
extern TimerValue SYS_INFO_TS_CLOCK, SYS_INFO_TS_CLOCK_3, SYS_INFO_TS_CLOCK_4, SYS_INFO_TS_CLOCK_5,
    SYS_INFO_TS_CLOCK_6, SYS_INFO_TS_CLOCK_7;

// Registered names of the status words, for the platform's symbol lookup.
struct SysInfoWord {
  const char* name;
  void* address;
  VarType type;
};
extern const SysInfoWord sys_info_words[];
extern const int num_sys_info_words;

// Element counts of the arrays, as the link computes them.
struct MemorySizes {
  std::int32_t mr_b = 0, mr_r = 0, mr_i = 0, mr_t = 0, mr_c = 0;
  std::int32_t dn_b = 0, dn_r = 0, dn_i = 0, dn_t = 0, dn_c = 0;
  std::int32_t up_b = 0, up_r = 0, up_i = 0, up_t = 0, up_c = 0;
};

// Lays out every array with the given counts in the cell pool, zeroed, and sets
// the count words. Called once per load by the link step; a new load takes the
// place of the one before, which invalidates everything bound to it. Throws
// std::length_error where the arrays do not fit the pool.
void layout_app_memory(const MemorySizes& sizes);

// Sets count bytes from address to 0, one byte at a time; 0 does nothing.
void zero_mem(void* address, std::int32_t count);
// Stores value, rounded to single precision, into count consecutive reals.
void init_REAL_mem(float* address, std::int32_t count, double value);
// Clears the transfer flags, the status words and every array; the stop and
// lock permissives become 1. Runs at every start, before the saved values load.
void init_blk_ram();
