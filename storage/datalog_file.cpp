/*
 * Turns a captured ring of 32-bit words into the binary log layout, with numbers made big-endian
 * before they go to ZTOS_WriteFile. A log is one WriteCDFFileHeader, then for each variable a
 * WriteCDFVarHeader followed by the analog or boolean data writer. Header and data writer must get
 * the same count, since a reader finds the next record by it. Both data writers take their row
 * order from walk_ring and differ in what they do with a value: analog words are staged in blocks,
 * booleans are packed into the caller's batch.
 */
#include "storage/datalog_file.h"

#include <cstring>

#include "executive/appmain.h"
#include "executive/program_files.h"
#include "platform/byte_order.h"
#include "platform/ztiodprt.h"
#include "platform/ztosfile.h"
#include "storage/storage_hooks.h"
#include "storage/tmp_ram.h"

std::uint32_t DLogLocationVal1 = 0;

namespace {

std::int32_t write_u32(std::int32_t file, std::uint32_t value) {
  std::uint8_t bytes[4];
  be_put32(bytes, value);
  return ZTOS_WriteFile(file, bytes, 4);
}

std::int32_t write_text(std::int32_t file, const char* text) {
  // The extra byte is the terminating zero that ends the string in the file: "A4" takes three
  // bytes.
  return ZTOS_WriteFile(file, text, static_cast<std::uint32_t>(std::strlen(text) + 1));
}

// Writes the batch (4 bytes per word) and empties it.
std::int32_t write_batch(std::int32_t file, BooleanWordBatch* batch) {
  std::uint8_t bytes[CDF_BOOLEAN_BATCH * 4];
  for (std::uint32_t i = 0; i < batch->numBooleanWordsToWrite; ++i) be_put32(bytes + 4 * i, batch->booleanWordArray[i]);
  const std::int32_t ok = ZTOS_WriteFile(file, bytes, batch->numBooleanWordsToWrite * 4);
  // Emptied even after a failed write, so that the next index into the array stays in range.
  batch->numBooleanWordsToWrite = 0;
  return ok;
}

// Walks the rows of the ring in the order of the writers and hands each value
// to `take`; answers the number of padding values still to be written (the
// value of the last row read) and that value.
template <typename Take>
std::uint32_t walk_ring(const std::uint32_t* ring, std::uint32_t words_per_row, std::uint32_t column,
                        std::int32_t start, std::int32_t end, std::uint32_t count, std::int32_t step,
                        std::uint32_t* last, Take take) {
  // A step of 0 would read one row over and over, and a negative one would walk off the front of
  // the ring.
  if (step < 1) step = 1;
  std::uint32_t left = count;
  *last = 0;
  auto read = [&](std::int32_t row) {
    *last = ring[static_cast<std::size_t>(row) * words_per_row + column];
    take(*last);
    --left;
  };
  // With start 4, end 10 and step 3 this reads rows 4 and 7, and the loop below reads row 0. A
  // count of 4 then leaves 1 value of padding, a repeat of row 0.
  if (start < end)
    for (std::int32_t row = start; row < end && left > 0; row += step) read(row);
  if (start - step >= 0)
    for (std::int32_t row = 0; row <= start - step && left > 0; row += step) read(row);
  return left;
}

}  // namespace

// An unset hook and a hook that answers null both give an empty name, so callers never build a
// string from a null pointer.
std::string datalog_target_name() {
  const char* name = storage_port.target_name ? storage_port.target_name() : nullptr;
  return name ? name : "";
}

std::int32_t WriteCDFVarHeader(std::int32_t file, const char* label, const char* name, const char* type_code,
                               std::uint32_t interval_ms, std::uint32_t count, std::uint32_t source) {
  // The 15 is three terminating zeros plus the three 4-byte numbers that follow the texts. The
  // length word itself and the samples are not counted.
  const auto length = static_cast<std::uint32_t>(std::strlen(label) + std::strlen(name) + std::strlen(type_code) + 15);
  std::int32_t ok = write_u32(file, length);
  ok &= write_text(file, label);
  ok &= write_text(file, name);
  ok &= write_text(file, type_code);
  ok &= write_u32(file, interval_ms);
  ok &= write_u32(file, count);
  ok &= write_u32(file, source);
  return ok;
}

std::int32_t AddBooleanBit(std::int32_t file, BooleanWordBatch* batch, std::uint32_t* word, std::uint32_t* bits,
                           std::uint32_t value) {
  // *bits is the number of samples already in the word and must be below 32 here. The third sample
  // has *bits at 2 and sets 0x20000000.
  if (value != 0) *word |= 0x80000000u >> *bits;
  if (++*bits < 32) return 1;
  return FinishBooleanWord(file, batch, word, bits, 0);
}

std::int32_t FinishBooleanWord(std::int32_t file, BooleanWordBatch* batch, std::uint32_t* word, std::uint32_t* bits,
                               std::int32_t force) {
  std::int32_t ok = 1;
  // A word with no samples is not stored, so a forced finish right after a full word adds no word
  // of zeros.
  if (*bits > 0) batch->booleanWordArray[batch->numBooleanWordsToWrite++] = *word;
  // Writing as soon as the batch is full keeps the store above inside the array on the next call.
  if (batch->numBooleanWordsToWrite >= CDF_BOOLEAN_BATCH || force == 1) ok = write_batch(file, batch);
  *word = 0;
  *bits = 0;
  return ok;
}

std::int32_t WriteCDFAnalogData(std::int32_t file, const std::uint32_t* ring, std::uint32_t words_per_row,
                                std::uint32_t column, std::int32_t start, std::int32_t end, std::uint32_t count,
                                std::int32_t step) {
  // Staging joins up to 128 values into one write: 300 values go out as 128, 128 and 44.
  std::uint8_t staging[CDF_STAGING_VALUES * 4];
  std::uint32_t held = 0;
  std::int32_t ok = 1;
  std::uint32_t last = 0;
  std::uint32_t padding = walk_ring(ring, words_per_row, column, start, end, count, step, &last, [&](std::uint32_t v) {
    be_put32(staging + 4 * held++, v);
    if (held == CDF_STAGING_VALUES) {
      ok &= ZTOS_WriteFile(file, staging, held * 4);
      held = 0;
    }
  });
  // The staged rest must go out before the padding, or the repeated last value would land ahead of
  // real samples.
  if (held > 0) ok &= ZTOS_WriteFile(file, staging, held * 4);
  for (; padding > 0; --padding) ok &= write_u32(file, last);
  return ok;
}

std::int32_t WriteCDFBooleanData(std::int32_t file, BooleanWordBatch* batch, const std::uint32_t* ring,
                                 std::uint32_t words_per_row, std::uint32_t column, std::int32_t start,
                                 std::int32_t end, std::uint32_t count, std::int32_t step) {
  std::uint32_t word = 0;
  std::uint32_t bits = 0;
  std::int32_t ok = 1;
  std::uint32_t last = 0;
  std::uint32_t padding = walk_ring(ring, words_per_row, column, start, end, count, step, &last, [&](std::uint32_t v) {
    ok &= AddBooleanBit(file, batch, &word, &bits, v);
  });
  for (; padding > 0; --padding) ok &= AddBooleanBit(file, batch, &word, &bits, last);
  // The forced finish sends the last partial word and leaves the batch empty for the next column.
  // 40 samples give two words, the second with its low 24 bits zero.
  ok &= FinishBooleanWord(file, batch, &word, &bits, 1);
  return ok;
}

std::string systemInfoText(const char* config_name, std::int32_t min_interval_ms) {
  // Kept in a local because the table below holds a pointer into it.
  const std::string target = datalog_target_name();
  char interval[16] = {};
  if (min_interval_ms >= 0) ZTIO_sprintf(interval, sizeof interval, "%d MS", min_interval_ms);
  // Keys and values in order; an entry without a value is left out.
  const struct {
    const char* key;
    const char* value;
  } entries[] = {
      {"Control Name:", target.c_str()},
      {"\rDynamic Configuration Name:", config_name},
      {"\rMIN_INTVL:", min_interval_ms >= 0 ? interval : nullptr},
      {"\rVersion OS:", OSVersionNumber},
      {"\rRelease Date OS:", OSReleaseDate},
      {"\rName App:", uvAppName},
      {"\rBuild Date App:", _uvMOEDATE},
      {"\rCDR Date:", CdrDate},
  };
  std::string text;
  for (const auto& e : entries) {
    if (e.value == nullptr) continue;
    text += e.key;
    text += e.value;
  }
  int n = 1;
  for (const ProgramFile& f : kProgramFiles) {
    char entry[128];
    ZTIO_sprintf(entry, sizeof entry, "\rZKP File %d:%s\rDate ZKP File %d:%s", n, f.name, n, f.date);
    text += entry;
    ++n;
  }
  text += '\r';
  // Added as a single character so that size() counts the zero; appending it as a string literal
  // would add nothing.
  text += '\0';
  return text;
}

std::uint32_t sizeofSystemInfoBlob(const char* config_name, std::int32_t min_interval_ms) {
  // Builds the whole text just to measure it, so the size matches the blob as long as the
  // arguments and the values read stay the same.
  return static_cast<std::uint32_t>(systemInfoText(config_name, min_interval_ms).size());
}

std::int32_t writeSystemInfoBlob(std::int32_t file, const char* config_name, std::int32_t min_interval_ms) {
  const std::string text = systemInfoText(config_name, min_interval_ms);
  ZTOS_WriteFile(file, text.data(), static_cast<std::uint32_t>(text.size()));
  return 0;
}

std::int32_t WriteCDFFileHeader(std::int32_t file, const char* block_name, const TimerValue& time,
                                std::uint32_t num_variables, const char* config_name,
                                std::int32_t min_interval_ms) {
  // Built once, so both lengths in the header and the bytes written describe the same text.
  const std::string text = systemInfoText(config_name, min_interval_ms);
  const auto size = static_cast<std::uint32_t>(text.size());
  char name[CDF_BLOCK_NAME_LEN] = {};
  // Copies at most 23 characters into a zeroed buffer: a longer name is cut, and a shorter one is
  // filled up with zeros.
  std::strncpy(name, block_name, CDF_BLOCK_NAME_LEN - 1);
  std::int32_t ok = ZTOS_WriteFile(file, CDF_MAGIC, CDF_MAGIC_LEN);
  ok &= write_u32(file, CDF_VERSION_BITS);
  // The 40 covers the 24-byte name and four 4-byte numbers. A text of 200 bytes gives 240, and the
  // first variable record starts at offset 288.
  ok &= write_u32(file, 40 + size);
  ok &= ZTOS_WriteFile(file, name, CDF_BLOCK_NAME_LEN);
  ok &= write_u32(file, static_cast<std::uint32_t>(time.sec));
  ok &= write_u32(file, time.usec);
  ok &= write_u32(file, num_variables);
  ok &= write_u32(file, size);
  ok &= ZTOS_WriteFile(file, text.data(), size);
  return ok;
}
