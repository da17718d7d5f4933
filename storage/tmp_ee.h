// The saved-value table: one entry per value kept in the save file, in file
// order, derived from the linked application's saved values. The coder date
// comes first; the table ends with an entry whose kind word is all ones.
#pragma once
#include <cstdint>
#include <vector>

#include "executive/app_types.h"
#include "storage/tmp_ram.h"

// Kinds (bits 0-15 of the kind word). A structure carries its size in bytes in
// bits 16-23; kinds above EE_STRUCT are skipped by every pass.
enum EEKind : std::uint32_t {
  EE_REAL = 0,
  EE_INTEGER = 1,
  EE_ZTBOOLEAN = 2,
  EE_ZTTIMER = 3,
  EE_STRNG = 4,
  EE_MOEDATE = 5,
  EE_STRUCT = 6,
};
inline constexpr std::uint32_t EE_TABLE_END = 0xFFFFFFFFu;

struct EEInitEntry {
  std::uint32_t kind;  // kind word
  const void* init;    // initial value
  void* saved;         // saved copy: what the file holds
  void* live;          // live value in the application memory (none for the coder date)
};

extern std::vector<EEInitEntry> _eeinittab;

// Saved copies by kind.
extern std::vector<float> _eeREAL;
extern std::vector<std::int32_t> _eeINTEGER;
extern std::vector<std::int32_t> _eeZTBOOLEAN;
extern std::vector<std::int32_t> _eeZTTIMER;
extern std::vector<Text40> _eeSTRNG;
extern char _eeMOEDATE[EE_DATE_LEN];
extern std::int32_t NumEEREAL, NumEEINTEGER, NumEEZTBOOLEAN, NumEEZTTIMER, NumEESTRNG;

// The layout of the saved values: a CRC-32 over each value's full name and type
// in file order, and the number of values. Two builds whose values have the
// same counts by kind but stand in another order (or under other names) have
// files of the same length; only the layout tells their files apart.
struct EELayout {
  std::uint32_t digest = 0;
  std::uint32_t count = 0;
};
extern EELayout _eeLayout;

// Derives the table, the initial values, zeroed saved copies and the layout
// from the loaded application (only the coder date when none is loaded). Pointers into
// the previous table become invalid.
void build_eeinittab();

inline std::uint32_t ee_kind(std::uint32_t word) { return word & 0xFFFFu; }
// Bytes of an entry in the save file; 0 for a kind that is skipped.
std::uint32_t ee_entry_bytes(std::uint32_t word);
