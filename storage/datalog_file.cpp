#include "storage/datalog_file.h"

#include <cstring>

#include "executive/appmain.h"
#include "platform/byte_order.h"
#include "platform/ztiodprt.h"
#include "platform/ztosfile.h"
#include "storage/storage_hooks.h"
#include "storage/tmp_ram.h"

std::uint32_t DLogLocationVal1 = 0;

namespace {

// The application's source files of this build and their dates.
struct SourceFile {
  const char* name;
  const char* date;
};
constexpr SourceFile kSourceFiles[] = {
    {"7300-2210_f.101.ZKP4", "2022/01/26 20:49:12 UTC"},
    {"T92_HW.101.Module", "2021/12/13 22:02:18 UTC"},
    {"KORVANE_HT.101.Module", "2021/12/06 22:24:56 UTC"},
    {"CONFIG.101.Module", "2022/01/26 20:49:12 UTC"},
    {"START_SEQ.101.Module", "2020/07/30 20:43:52 UTC"},
    {"SPEED_CTRL.101.Module", "2021/12/06 18:58:54 UTC"},
    {"LOAD_CTRL.101.Module", "2016/05/09 13:37:21 UTC"},
    {"CASC_CTRL.101.Module", "2016/04/14 18:51:00 UTC"},
    {"AUX1_CTRL.101.Module", "2016/04/15 14:53:37 UTC"},
    {"ACCEL_CTRL.101.Module", "2016/04/14 19:38:27 UTC"},
    {"ISOL_CTRL.101.Module", "2016/04/14 19:38:27 UTC"},
    {"EVENTS.101.Module", "2021/12/17 15:42:43 UTC"},
    {"COMMS.101.Module", "2021/12/14 14:47:11 UTC"},
    {"POWER_GEN.101.Module", "2020/08/06 21:48:59 UTC"},
    {"INLET_CTRL.101.Module", "2016/06/30 18:28:12 UTC"},
    {"EXTRACT_CTRL.101.Module", "2021/12/06 18:36:18 UTC"},
    {"EXTRACT_DMD.101.Module", "2021/12/09 20:55:44 UTC"},
    {"EXHAUST_CTRL.101.Module", "2017/04/11 17:32:24 UTC"},
    {"RATIO_LIM.101.Module", "2021/12/17 15:42:43 UTC"},
    {"MANUAL_VLV.101.Module", "2016/01/06 16:05:11 UTC"},
    {"VALVE_DMD.101.Module", "2020/08/03 14:09:08 UTC"},
    {"SIM.101.Module", "2021/12/06 20:46:28 UTC"},
};

std::int32_t write_u32(std::int32_t file, std::uint32_t value) {
  std::uint8_t bytes[4];
  be_put32(bytes, value);
  return ZTOS_WriteFile(file, bytes, 4);
}

std::int32_t write_text(std::int32_t file, const char* text) {
  return ZTOS_WriteFile(file, text, static_cast<std::uint32_t>(std::strlen(text) + 1));
}

// Writes the batch (4 bytes per word) and empties it.
std::int32_t write_batch(std::int32_t file, BooleanWordBatch* batch) {
  std::uint8_t bytes[CDF_BOOLEAN_BATCH * 4];
  for (std::uint32_t i = 0; i < batch->numBooleanWordsToWrite; ++i) be_put32(bytes + 4 * i, batch->booleanWordArray[i]);
  const std::int32_t ok = ZTOS_WriteFile(file, bytes, batch->numBooleanWordsToWrite * 4);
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
  if (step < 1) step = 1;
  std::uint32_t left = count;
  *last = 0;
  auto read = [&](std::int32_t row) {
    *last = ring[static_cast<std::size_t>(row) * words_per_row + column];
    take(*last);
    --left;
  };
  if (start < end)
    for (std::int32_t row = start; row < end && left > 0; row += step) read(row);
  if (start - step >= 0)
    for (std::int32_t row = 0; row <= start - step && left > 0; row += step) read(row);
  return left;
}

}  // namespace

std::string datalog_target_name() {
  const char* name = storage_port.target_name ? storage_port.target_name() : nullptr;
  return name ? name : "";
}

std::int32_t WriteCDFVarHeader(std::int32_t file, const char* label, const char* name, const char* type_code,
                               std::uint32_t interval_ms, std::uint32_t count, std::uint32_t source) {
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
  if (value != 0) *word |= 0x80000000u >> *bits;
  if (++*bits < 32) return 1;
  return FinishBooleanWord(file, batch, word, bits, 0);
}

std::int32_t FinishBooleanWord(std::int32_t file, BooleanWordBatch* batch, std::uint32_t* word, std::uint32_t* bits,
                               std::int32_t force) {
  std::int32_t ok = 1;
  if (*bits > 0) batch->booleanWordArray[batch->numBooleanWordsToWrite++] = *word;
  if (batch->numBooleanWordsToWrite >= CDF_BOOLEAN_BATCH || force == 1) ok = write_batch(file, batch);
  *word = 0;
  *bits = 0;
  return ok;
}

std::int32_t WriteCDFAnalogData(std::int32_t file, const std::uint32_t* ring, std::uint32_t words_per_row,
                                std::uint32_t column, std::int32_t start, std::int32_t end, std::uint32_t count,
                                std::int32_t step) {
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
  ok &= FinishBooleanWord(file, batch, &word, &bits, 1);
  return ok;
}

std::string systemInfoText(const char* config_name, std::int32_t min_interval_ms) {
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
  for (const SourceFile& f : kSourceFiles) {
    char entry[128];
    ZTIO_sprintf(entry, sizeof entry, "\rZKP File %d:%s\rDate ZKP File %d:%s", n, f.name, n, f.date);
    text += entry;
    ++n;
  }
  text += '\r';
  text += '\0';
  return text;
}

std::uint32_t sizeofSystemInfoBlob(const char* config_name, std::int32_t min_interval_ms) {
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
  const std::string text = systemInfoText(config_name, min_interval_ms);
  const auto size = static_cast<std::uint32_t>(text.size());
  char name[CDF_BLOCK_NAME_LEN] = {};
  std::strncpy(name, block_name, CDF_BLOCK_NAME_LEN - 1);
  std::int32_t ok = ZTOS_WriteFile(file, CDF_MAGIC, CDF_MAGIC_LEN);
  ok &= write_u32(file, CDF_VERSION_BITS);
  ok &= write_u32(file, 40 + size);
  ok &= ZTOS_WriteFile(file, name, CDF_BLOCK_NAME_LEN);
  ok &= write_u32(file, static_cast<std::uint32_t>(time.sec));
  ok &= write_u32(file, time.usec);
  ok &= write_u32(file, num_variables);
  ok &= write_u32(file, size);
  ok &= ZTOS_WriteFile(file, text.data(), size);
  return ok;
}
