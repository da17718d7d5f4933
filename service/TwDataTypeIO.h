// Value handles, the value dictionary and value access by handle.
//
// A value handle is a u32: access bits 31-29, type bits 28-24, class bits
// 23-20, index bits 19-0. Access (as writes test it): 11x read-only; 01x
// writable only while the I/O is locked; bit 29 re-derives dependants after the
// write; 101 a sampled tunable that may change by any step while its enter flag
// is set. Classes: 0xF the dictionary, 0xB its read-only view, 0xD dictionary
// read, 0x4 structured values, 0xC latched lists, 0x1 special values (index 0
// the control's clock), 0x0 the symbol table (index bound only).
//
// The dictionary `HmiDataVals` is derived from the loaded application at the
// protocol's start: one entry per variable of the symbol table (entries 1 to
// n-2 of _dbug_var, in that order), with the pin's read and write levels and the
// value's address, then an end entry {-1, -1, no address}.
#pragma once
#include <cstdint>
#include <string_view>

// Type codes of a value record.
enum TwTypeCode : std::uint32_t {
  TW_BOOLEAN = 1,
  TW_INT32 = 4,
  TW_REAL = 32,
  TW_DATETIME = 64,
  TW_WORD32 = 66,
  TW_STRUCT = 68,
  TW_STRING = 80,
  TW_STRING_HASH = 84,
  TW_LATCH_ITEM = 113,
  TW_NONE = 255,
};

// Type bits of a handle.
inline constexpr std::uint32_t TW_TYPE_BOOL = 0x01, TW_TYPE_FLOAT = 0x02, TW_TYPE_INT32 = 0x04,
                               TW_TYPE_WORD = 0x08, TW_TYPE_DATETIME = 0x09, TW_TYPE_STRUCT = 0x0A,
                               TW_TYPE_TEXT = 0x10, TW_TYPE_TEXT_HASH = 0x14;
// Classes.
inline constexpr std::uint32_t TW_CLASS_SYMBOL = 0x0, TW_CLASS_SPECIAL = 0x1, TW_CLASS_STRUCT = 0x4,
                               TW_CLASS_VIEW = 0xB, TW_CLASS_LATCH = 0xC, TW_CLASS_DICT_READ = 0xD,
                               TW_CLASS_DICT = 0xF;
// Access patterns.
inline constexpr std::uint32_t TW_ACCESS_READ_ONLY = 6, TW_ACCESS_TUNABLE = 4, TW_ACCESS_SAMPLED = 5,
                               TW_ACCESS_REDERIVE = 1;

inline constexpr std::uint32_t TwHandleAccess(std::uint32_t h) { return h >> 29; }
inline constexpr std::uint32_t TwHandleType(std::uint32_t h) { return (h >> 24) & 0x1F; }
inline constexpr std::uint32_t TwHandleClass(std::uint32_t h) { return (h >> 20) & 0xF; }
inline constexpr std::uint32_t TwHandleIndex(std::uint32_t h) { return h & 0xFFFFF; }
inline constexpr std::uint32_t TwMakeHandle(std::uint32_t access, std::uint32_t type, std::uint32_t cls,
                                            std::uint32_t index) {
  return (access << 29) | ((type & 0x1F) << 24) | ((cls & 0xF) << 20) | (index & 0xFFFFF);
}

// Structure buffer of a value record.
struct TWStructData {
  std::uint16_t byte_count;
  std::uint8_t read_level;
  std::uint8_t write_level;
  std::uint8_t* bytes;
};

// Latched-list item.
struct TWEventRecord {
  std::uint32_t seconds;
  std::uint32_t microseconds;
  std::uint16_t number;
};

// The form in which one value passes between the commands and the value
// operations: the type code, then the field its type uses.
struct ValueRecord {
  std::uint32_t type = TW_NONE;
  std::uint8_t b = 0;            // boolean
  std::uint32_t w = 0;           // integer, 32-bit word, text hash
  float r = 0.0f;                // real
  std::uint32_t sec = 0, usec = 0;  // date-time
  const char* text = nullptr;    // text (zero-terminated, at most 40 bytes read)
  TWStructData* st = nullptr;    // structure
  const TWEventRecord* ev = nullptr;  // latched-list item
};

// One dictionary entry.
struct HmiDataVal {
  std::int16_t read_level;
  std::int16_t write_level;
  void* address;
};

extern const HmiDataVal* HmiDataVals;
extern std::int32_t sizeofHMIValueArray;
// The handle the dictionary gives each entry (same index).
extern const std::uint32_t* HmiDataHandles;

// Structured values (none in this system).
extern const TWStructData* StructData;
extern std::int32_t StructDataCount;

// The boolean value whose writes take (1) and release (0) the change token;
// 0xFFFFFFFF until the application's start sets it.
extern std::uint32_t ChangeTokenHandle;

// The static item record the latest latched-list read filled.
extern TWEventRecord TWEvent;

// Derives the dictionary and the handles from the loaded application (nothing
// loaded: an empty dictionary). Run at the protocol's start, before serving.
void TwBuildValueDictionary();
// Handle of a variable by its full name ("CATEGORY.BLOCK.PIN", "_SYS_VARS.name");
// 0 when the dictionary has no such value.
std::uint32_t TwHandleOfName(std::string_view name);

std::uint32_t GetValueType(std::uint32_t handle);
std::uint32_t GetDataPacketBytes(std::uint32_t handle);
std::int32_t GetValueIndex(std::uint32_t handle);
std::uint8_t ReadValForHandle(std::uint32_t handle, ValueRecord* out);
std::uint8_t WriteValue(std::uint32_t handle, const ValueRecord* value);
std::int32_t ReadStringHash(std::int32_t index, std::uint32_t* hash);
std::uint32_t GetArraySize(std::uint32_t handle);
std::uint8_t ReadArrayItem(std::uint32_t handle, ValueRecord* out, std::uint32_t item);
std::uint8_t WriteValueRed(std::uint32_t handle, std::uint32_t type, std::uint32_t word);
void* SidGetTuneAddressReal(std::int32_t index);
std::int32_t SVP_LL_MW_I_READ(std::int32_t index, std::uint32_t* out);
std::int32_t SVP_LL_MW_R_READ(std::int32_t index, float* out);
