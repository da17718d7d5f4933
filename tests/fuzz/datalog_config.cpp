// Fuzz target: the trend data log's configuration file "TREND_DLOG.logConfig",
// read as a collection is laid out, then sampled for a few seconds of frames.
// The application is linked once (the data log's pins take the link's cells)
// and a small symbol table of values of every kind and rate group stands in
// the application's.
//
// Input: a first byte, then the file's bytes. Bits 0-6 of the first byte
// choose the data-log memory (34,560 bytes and up in steps of 512 bytes: the
// first two too small for the static list, the third just holding it); with
// bit 7 set the file's proper first line is put
// before the bytes, so that every input reaches the entry lines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/link.h"
#include "executive/symbol_table.h"
#include "fuzz_root.h"
#include "host/console.h"
#include "host/mempart.h"
#include "platform/ztosmem.h"
#include "storage/datalog_block.h"
#include "storage/datalog_cfg.h"
#include "storage/datalog_fast.h"
#include "storage/datalog_sample.h"
#include "storage/storage_hooks.h"

namespace {

[[noreturn]] void fault() { __builtin_trap(); }

// The values the symbol table names, one per kind and rate group.
float real_r10 = 1.5f, real_r20 = 2.5f, real_r160 = 3.5f, real_odd = 4.5f;
std::int32_t int_r40 = 7, int_none = 8, bool_r10 = 1, bool_r80 = 0;
Text40 text_r10{};
TimerValue timer_r10{};

std::vector<DbugHdr> hdrs;
std::vector<DbugVar> vars;

// Categories as the generated table lays them out: an empty entry first and
// last, each category naming its first and last entry.
void build_symbols() {
  vars.push_back({0, ' ', 0, 0, nullptr, "", ""});
  hdrs.push_back({0, 3, ""});
  auto category = [](const char* name, std::vector<DbugVar> entries) {
    const auto first = static_cast<std::uint32_t>(vars.size());
    for (const DbugVar& v : entries) vars.push_back(v);
    hdrs.push_back({first, static_cast<std::uint32_t>(vars.size() - 1), name});
  };
  category("S", {
                    {'A', ' ', 0, 0, &real_r10, "A.R10", "_R10"},
                    {'A', ' ', 0, 0, &real_r20, "A.R20", "_R20"},
                    {'A', ' ', 0, 0, &real_r160, "A.R160", "_R160"},
                    {'A', ' ', 0, 0, &real_odd, "A.R5", "_R5"},
                    {'A', ' ', 0, 0, &real_odd, "A.NORATE", nullptr},
                    {'I', ' ', 0, 0, &int_r40, "I.R40", "_R40"},
                    {'I', ' ', 0, 0, &int_none, "I.NONE", "_RNone"},
                    {'B', ' ', 0, 0, &bool_r10, "B.R10", "_R10"},
                    {'B', ' ', 0, 0, &bool_r80, "B.R80", "_R80"},
                    {'C', ' ', 0, 0, &text_r10, "C.R10", "_R10"},
                    {'T', ' ', 0, 0, &timer_r10, "T.R10", "_R10"},
                    {'A', ' ', 0, 0, nullptr, "A.NULL", "_R10"},
                });
  category("SPD_CTRL", {{'A', ' ', 0, 0, &real_r10, "SPD_PID.PID_OPTI", "_R10"}});
  hdrs.push_back({0, 3, ""});
  vars.push_back({0, ' ', 0, 0, nullptr, "", ""});
  _dbug_hdr = hdrs.data();
  _dbug_var = vars.data();
  NUM_dbug_hdr = static_cast<std::int32_t>(hdrs.size());
  NUM_dbug_var = static_cast<std::int32_t>(vars.size());
}

// Set up at the first input, once every static of the program is constructed.
void set_up_once() {
  static const bool ready = [] {
    fuzzroot::app_dir();
    // No sheet is built: the data log's pins take stub cells of the link.
    const LinkReport r = link_application(std::make_unique<AppDecl>(), {.allow_stubs = true});
    if (!r.ok()) fault();
    init_blk_ram();
    init_saved_values();
    init_block_values();
    build_symbols();
    return true;
  }();
  (void)ready;
}

// The records of one run lie inside the data-log memory, each name ends in
// its field, and every value pointer reads a word.
void check_records(const LogConfigRecord* r, std::int32_t count) {
  const auto* begin = static_cast<const std::uint8_t*>(DATA_LOG_M_MEMORY_START);
  const std::uint8_t* end = begin + DATA_LOG_M_MEMORY_SIZE;
  if (count < 0 || (count > 0 && r == nullptr)) fault();
  for (std::int32_t i = 0; i < count; ++i) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(r + i);
    if (at < begin || at + sizeof *r > end) fault();
    if (std::memchr(r[i].name, 0, sizeof r[i].name) == nullptr) fault();
    if (std::memchr(r[i].label, 0, sizeof r[i].label) == nullptr) fault();
    const void* value = datalog_value(r[i]);
    if (value == nullptr) fault();
    volatile std::int32_t word;
    std::memcpy(const_cast<std::int32_t*>(&word), value, 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  set_up_once();
  host::console_reset();
  storage_clear_events();
  // A fresh memory of the chosen size and the static list in it.
  if (DATA_LOG_M_MEMORY_START) ZTOS_FreeMem(DATA_LOG_M_MEMORY_START, DATA_LOG_M_MEMORY_SIZE);
  DATA_LOG_M_MEMORY_START = nullptr;
  DATA_LOG_M_MEMORY_SIZE = 0;
  reset_trend_dlog_block();
  reset_fast_dlog_block();
  DataLogLayoutValid = 0;
  RequestDatalogPrintOnMFT = ContinuousDatalogPrintSection = DatalogPrintRequested = 0;
  ContinuousDatalogCollectSection = 1;
  host::set_mem_partition_size(5242880ull + 34560ull + 512ull * (data[0] & 0x7F));
  LoadStaticDATA_LOG_M_Configuration();

  std::string file;
  if (data[0] & 0x80) (file = DATA_LOG_M_FIRST_LINE) += '\n';
  file.append(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzzroot::put_file(DATA_LOG_M_CONFIG_FILE, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());

  configure_Log_Dataspace();
  if (pDynamicCfgStart != nullptr) {
    // The dynamic records lie below the request list, which lies in the memory.
    const auto* end = static_cast<const std::uint8_t*>(DATA_LOG_M_MEMORY_START) + DATA_LOG_M_MEMORY_SIZE;
    if (pDynamicCfgEnd < pDynamicCfgStart || pDynamicCfgEnd > pToAddCfgStart || pToAddCfgEnd > end) fault();
    std::int32_t dynamic = 0;
    for (const auto& rate : dataLogGroups)
      for (const DataLogValueGroup& g : rate) {
        check_records(g.pStatic, g.staticCount);
        check_records(g.pDynamic, g.dynamicCount);
        dynamic += g.dynamicCount;
      }
    if (static_cast<std::int64_t>(dynamic) * static_cast<std::int64_t>(sizeof(LogConfigRecord)) !=
        pDynamicCfgEnd - pDynamicCfgStart)
      fault();
    if (computeNumVariables() != NUM_STATIC_DATALOG_VALUES + dynamic) fault();
  }
  // A collection over the layout: a little more than two seconds of 10 ms
  // frames, so that each group samples (once a second) into its segments.
  TREND_DLOG.COLLECT_REQ = 1;
  for (int frame = 0; frame < 16 * 14; ++frame) {
    populate_R10Data_Log_Values();
    if (frame % 2 == 0) populate_R20Data_Log_Values();
    if (frame % 4 == 0) populate_R40Data_Log_Values();
    if (frame % 8 == 0) populate_R80Data_Log_Values();
    if (frame % 16 == 0) {
      populate_R160Data_Log_Values();
      UpdateDataLogOutputValues();
    }
  }
  return 0;
}
