// Application symbol table and name lookup.
//
// The link step (executive/link.h) derives these tables from the declared
// sheets at load; afterwards they are constant and any task may read them
// without a lock. Layouts, orders and sentinels are the ones the platform, the
// service tool and the data-log reader expect:
//
//  _dbug_hdr  entry 0 and the last entry are sentinels {0, number of categories,
//             ""}; entries 1..n are the categories in byte order of their names
//             (user-block instances `_ub<N>` sorted as text among the sheets),
//             with `_SYS_VARS` and `_APP_VARS` last. first/last are inclusive
//             indices into _dbug_var.
//  _dbug_var  entry 0 and the last entry are end markers (type 0, null address,
//             "" name and rate group). Within a category the blocks follow in byte
//             order of their names, and the pins of a block in its type's order.
//             Modes: ' ' direct, '*' tunable, 'S' tunable re-derived after a write.
//             A real, integer or timer tunable's address is its descriptor; every
//             other entry's address is the value itself.
//  _an_tune, _int_tune, _tmr_tune   tunable descriptors in variable order;
//             _tmr_tune holds one {null, -1, -1} entry when there is no timer tunable.
//  _samp_tunes  '[' marker, one 'D' entry per real sampled tunable (in variable
//             order of its TUNE pin), ']' marker; num_samp_tunes counts the 'D's.
//  UserBlockNames  instance paths in byte order; position N (from 1) is `_ub<N>`.
//  UserBlockOutputMappings  "<path>.<pin> _ub<N>.<BLOCK>.<PIN>", grouped by
//             instance in the order of UserBlockNames.
#pragma once
#include <cstdint>

#include "executive/app_types.h"

struct DbugHdr {
  std::uint32_t first;
  std::uint32_t last;
  const char* name;
};

struct DbugVar {
  std::uint8_t type;  // type letter, 0 in the end markers
  std::uint8_t mode;  // ' ', '*', 'S'
  std::uint8_t flags;  // bit 0: tunable mark for tunable-only lookups (never set here)
  std::uint8_t reserved;
  void* address;
  const char* name;
  const char* rate_group;
};

struct AnTune {
  float* value;
  float min;
  float max;
};

struct IntTune {
  std::int32_t* value;
  std::int32_t min;
  std::int32_t max;
};

struct TmrTune {
  TimerValue* value;
  std::int32_t min;
  std::int32_t max;
};

struct SampTune {
  std::uint8_t kind;  // '[', 'D', ']'
  std::uint8_t pad[3];
  AnTune* tunable;
  std::int32_t* enter_flag;
};

// The tables, set by the link step (null before the first link).
extern DbugHdr* _dbug_hdr;
extern DbugVar* _dbug_var;
extern AnTune* _an_tune;
extern IntTune* _int_tune;
extern TmrTune* _tmr_tune;
extern SampTune* _samp_tunes;
extern std::int32_t num_samp_tunes;
extern const char** UserBlockNames;
extern std::int32_t numUserBlockNames;
extern const char** UserBlockOutputMappings;
extern std::int32_t numUserBlockOutputMappings;
// Sizes of the tables (entries, sentinels included).
extern std::int32_t NUM_dbug_hdr, NUM_dbug_var, NUM_an_tune, NUM_int_tune, NUM_tmr_tune;
// Index of the first category entry; set at start. Registered as "_FIRST_DBUG_HDR_INDEX".
extern std::uint16_t FIRST_DBUG_HDR_INDEX;

// Buffer sizes of the two parts of a name.
inline constexpr int CATEGORY_BUF = 64;
inline constexpr int REST_BUF = 148;

// Splits a full name into category (CATEGORY_BUF bytes) and variable name
// (REST_BUF bytes), resolving user-block aliases and instance paths. Answers 1
// when both parts were found, 0 otherwise (also when a part does not fit).
std::int32_t parseCatBlkFld(const char* name, char* category, char* rest);

// Looks a full name up. type: in, the expected letter or 0; out, the variable's
// letter when it came in as 0. Answers 1 (address and rate group written), -2
// (not found), -3 (wrong type, or not to be given by name), -4 (tunable-only
// lookup of an entry without the tunable mark).
std::int32_t get_dbug_address(const char* name, char* type, std::int32_t tunable_only, void** address,
                              const char** rate_group);
