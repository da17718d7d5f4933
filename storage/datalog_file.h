// The binary data-log file (".log") that both data logs print, and its
// writers.
//
// Layout (every number big-endian):
//   0   40  "Quillane Binary Datalog File (MOTOROLA)" and a zero
//   40   4  f32 format version 1.1
//   44   4  u32 H = 40 + S, the bytes from offset 48 to the end of the text
//   48  24  name of the data-log block, 23 characters and a zero
//   72   4  i32 time stamp, seconds since 1970; 76 4 u32 microseconds
//   80   4  u32 N, the variable records that follow
//   84   4  u32 S, the length of the system-information text with its zero
//   88   S  system-information text: "key:value" entries, a carriage return
//           before every key but the first, a carriage return and a zero last
//   48 + H  N variable records: u32 L, label, name and type code ("A4", "I4",
//           "b") each with its zero, u32 interval (ms), u32 sample count, u32
//           source (0 static, 1 dynamic), then the samples: 4 bytes per real or
//           integer; booleans packed 32 to a u32 word, first sample in bit 31.
//
// Every writer answers 1 when all of its writes succeeded, else 0; it makes
// all of its writes even after one failed.
#pragma once
#include <cstdint>
#include <string>

#include "executive/app_types.h"
#include "executive/startup_list.h"  // CdrDate, the coder date of the build

inline constexpr char CDF_MAGIC[] = "Quillane Binary Datalog File (MOTOROLA)";
inline constexpr std::uint32_t CDF_MAGIC_LEN = 40;
inline constexpr std::uint32_t CDF_VERSION_BITS = 0x3F8CCCCD;  // 1.1f
inline constexpr std::uint32_t CDF_BLOCK_NAME_LEN = 24;
inline constexpr std::uint32_t CDF_STAGING_VALUES = 128;
inline constexpr std::uint32_t CDF_BOOLEAN_BATCH = 128;

// Progress word of the data-log prints (both processes write it).
extern std::uint32_t DLogLocationVal1;

// Words of packed booleans waiting to be written. Each print has its own.
struct BooleanWordBatch {
  std::uint32_t booleanWordArray[CDF_BOOLEAN_BATCH];
  std::uint32_t numBooleanWordsToWrite;
};

// One variable record header.
std::int32_t WriteCDFVarHeader(std::int32_t file, const char* label, const char* name, const char* type_code,
                               std::uint32_t interval_ms, std::uint32_t count, std::uint32_t source);

// Packs one boolean sample (non-zero is true) into *word; a full word goes to
// the batch.
std::int32_t AddBooleanBit(std::int32_t file, BooleanWordBatch* batch, std::uint32_t* word, std::uint32_t* bits,
                           std::uint32_t value);
// Puts a partly filled word into the batch and writes the batch when it is
// full or when force is 1; the word and its bit count start again at 0.
std::int32_t FinishBooleanWord(std::int32_t file, BooleanWordBatch* batch, std::uint32_t* word, std::uint32_t* bits,
                               std::int32_t force);

// Write count values of one column of a ring of rows (row 0 at `ring`, each row
// words_per_row 32-bit words), oldest first: rows start, start + step, ...
// below end, then rows 0, step, ... up to start - step, then the last row read
// again until count values are written.
std::int32_t WriteCDFAnalogData(std::int32_t file, const std::uint32_t* ring, std::uint32_t words_per_row,
                                std::uint32_t column, std::int32_t start, std::int32_t end, std::uint32_t count,
                                std::int32_t step);
std::int32_t WriteCDFBooleanData(std::int32_t file, BooleanWordBatch* batch, const std::uint32_t* ring,
                                 std::uint32_t words_per_row, std::uint32_t column, std::int32_t start,
                                 std::int32_t end, std::uint32_t count, std::int32_t step);

// The system-information text for a configuration name and a minimum interval
// (below 0: no "MIN_INTVL:" entry), its zero byte included.
std::string systemInfoText(const char* config_name, std::int32_t min_interval_ms);
// S, the number of bytes writeSystemInfoBlob writes.
std::uint32_t sizeofSystemInfoBlob(const char* config_name, std::int32_t min_interval_ms);
// Writes the system-information text; answers 0 whatever the writes did.
std::int32_t writeSystemInfoBlob(std::int32_t file, const char* config_name, std::int32_t min_interval_ms);

// The file header and the system-information text, in order: magic, version,
// H, block name, time stamp seconds and microseconds, N, S, text. 1 when every
// write succeeded, the text's included.
std::int32_t WriteCDFFileHeader(std::int32_t file, const char* block_name, const TimerValue& time,
                                std::uint32_t num_variables, const char* config_name,
                                std::int32_t min_interval_ms);

// The platform's target name, written as the "Control Name:" entry.
std::string datalog_target_name();
