#include "storage/datalog_cfg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "executive/appmain.h"
#include "executive/runtime_pins.h"
#include "executive/symbol_table.h"
#include "platform/console.h"
#include "platform/kernel.h"
#include "platform/CLOCK.h"
#include "platform/ztiodprt.h"
#include "platform/ztosfile.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"
#include "storage/datalog_block.h"
#include "storage/datalog_fast.h"
#include "storage/datalog_sample.h"
#include "storage/storage_hooks.h"

DataLogValueGroup dataLogGroups[DL_NUM_RATES][DL_NUM_TYPES] = {};
void** datalog_value_address = nullptr;
const std::int32_t datalog_zero_word = 0;

std::int32_t maxItemsInConfiguration = 0;
std::uint8_t* pDynamicCfgStart = nullptr;
std::uint8_t* pDynamicCfgEnd = nullptr;
std::uint8_t* pToAddCfgStart = nullptr;
std::uint8_t* pToAddCfgEnd = nullptr;
std::uint32_t iLoadedConfigurationDate = 0;
std::int32_t cfgErrorReported = 0;
std::int32_t errorCount = 0;
char szReadBuffer[256] = {};
std::int32_t iReadBufferCur = 0;
std::int32_t iReadBufferEnd = 0;
char szDLMessage[256] = {};

namespace {

constexpr std::uint32_t kConfigRecord = sizeof(LogConfigRecord);
constexpr std::uint32_t kRequestRecord = sizeof(LogRequestRecord);
// A request record must leave this many bytes after it (its own 132 and 200).
constexpr std::uint32_t kRequestReserve = 332;

std::vector<void*> value_slots;
// Static rows entered so far (137 once the list is complete).
std::int32_t static_rows_entered = 0;
// A zero byte in the file ends it like its last byte.
bool file_ended = false;

std::uint8_t* memory_start() { return static_cast<std::uint8_t*>(DATA_LOG_M_MEMORY_START); }

LogConfigRecord* config_record(std::uint8_t* at) { return reinterpret_cast<LogConfigRecord*>(at); }

std::uint32_t slot_of(const std::uint8_t* record) {
  return static_cast<std::uint32_t>((record - memory_start()) / kConfigRecord);
}

// Copies at most max characters and always ends the copy with a zero.
void copy_text(char* out, const char* in, std::size_t max) {
  std::size_t n = 0;
  while (n < max && in[n] != 0) {
    out[n] = in[n];
    ++n;
  }
  out[n] = 0;
}

void set_text40(Text40& text, const char* value) {
  std::memset(text.c, 0, TEXT_LEN);
  copy_text(text.c, value, TEXT_LEN - 1);
}

DataLogType type_of_letter(char letter) {
  return letter == 'A' ? DL_REAL : letter == 'I' ? DL_INT : DL_BOOL;
}

// Rate code 7 (10 ms) ... 3 (160 ms) to the rate group.
DataLogRate rate_of_code(std::uint32_t code) { return static_cast<DataLogRate>(7 - static_cast<int>(code)); }

const char* finding_format(std::int32_t code) {
  switch (code) {
    case CFG_LOADED: return "%s Loaded new configuration '%s'\n";
    case CFG_NOT_FOUND: return "%s Configuration error:  Could not find '%s'\n";
    case CFG_BAD_TYPE: return "%s Configuration error:  Unsupported value type for '%s'\n";
    case CFG_BAD_RATE: return "%s Configuration error:  Unsupported rate group for '%s'\n";
    case CFG_BAD_FIRST_LINE: return "%s Configuration error:  First line of file unexpected '%s'\n";
    case CFG_TRUNCATED: return "%s Configuration error:  String truncated to '%s'\n";
    case CFG_DUP_REVISION: return "%s Configuration error:  Duplicate revision string ignored ('%s')\n";
    case CFG_DUP_STATIC: return "%s Configuration error:  Duplicate definition (static/dynamic) for '%s'\n";
    case CFG_DUP_DYNAMIC: return "%s Configuration error:  Duplicate definition (dynamic/dynamic) for '%s'\n";
    case CFG_OVERFLOW: return "%s Configuration error:  Configuration overflow truncated at ('%s')\n";
    default: return "%s Configuration error:  Improper line '%s'\n";
  }
}

void format_finding(std::int32_t code, const char* text) {
  char now[40];
  datalog_time_text(now, sizeof now);
  const std::int32_t n = ZTIO_sprintf(szDLMessage, sizeof szDLMessage, finding_format(code), now, text);
  // A message cut to the buffer still ends its line.
  if (n > 0 && szDLMessage[n - 1] != '\n') szDLMessage[n - 1] = '\n';
}

// Takes the data-log memory: at most 6 MiB, leaving 5 MiB of the system
// memory free. Answers whether a block was obtained.
bool take_memory() {
  DATA_LOG_M_MEMORY_START = nullptr;
  std::uint32_t size = ZTOS_FindMaxMemChunk();
  if (size > DATA_LOG_M_MAX_MEMORY) size = DATA_LOG_M_MAX_MEMORY;
  std::uint32_t free_bytes = 0;
  if (ZTOS_memAvail(&free_bytes) == 0 && (free_bytes < size || free_bytes - size < DATA_LOG_M_KEEP_FREE))
    size = free_bytes > DATA_LOG_M_KEEP_FREE ? free_bytes - DATA_LOG_M_KEEP_FREE : 0;
  DATA_LOG_M_MEMORY_SIZE = size;
  if (size != 0) {
    TREND_DLOG.MEM_MB = static_cast<std::int32_t>(size / 1048576u);
    DATA_LOG_M_MEMORY_START = ZTOS_GetMem(size);
  }
  if (DATA_LOG_M_MEMORY_START == nullptr) {
    storage_report(3, "Not Enough RAM available for DATA_LOG_M block.",
                   "Not Enough RAM available for DATA_LOG_M block");
    return false;
  }
  // Megabytes are cleared and laid out here while the clock and the running
  // tasks go on: a slice at a time, with a preemption point after each. Only
  // the data log's task, started after the load, and the rate groups, started
  // after the start gate, read them.
  constexpr std::size_t kSlice = 256 * 1024;
  auto* bytes = static_cast<std::uint8_t*>(DATA_LOG_M_MEMORY_START);
  for (std::size_t at = 0; at < size; at += kSlice) {
    std::memset(bytes + at, 0, std::min<std::size_t>(kSlice, size - at));
    platform::preempt_point();
  }
  maxItemsInConfiguration = static_cast<std::int32_t>(size / 256u);
  // One slot per configuration record of the lower half, then one per request
  // record the upper half can hold.
  const std::size_t slots = static_cast<std::size_t>(maxItemsInConfiguration) + (size - size / 2) / kRequestRecord + 2;
  value_slots.clear();
  value_slots.reserve(slots);
  while (value_slots.size() < slots) {
    value_slots.insert(value_slots.end(), std::min(kSlice / sizeof(void*), slots - value_slots.size()),
                       const_cast<std::int32_t*>(&datalog_zero_word));
    platform::preempt_point();
  }
  datalog_value_address = value_slots.data();
  return true;
}

// The static list's rows: pins the data log samples by name, resolved by the
// link. A row whose pin the application does not build reads the zero word.
struct StaticRowPin : RuntimePinBase {
  explicit StaticRowPin(const StaticDataLogRow& row, SrcLoc loc = SrcLoc::current())
      : RuntimePinBase(row.name, kRowTypes[row.type], false, "data log static list", Where::of(loc)) {}
  void* address() const { return stubbed() ? nullptr : raw_; }
  static constexpr VarType kRowTypes[DL_NUM_TYPES] = {VarType::Real, VarType::Int, VarType::Bool};
};
template <std::size_t... I>
std::array<StaticRowPin, NUM_STATIC_DATALOG_VALUES> static_row_pins(std::index_sequence<I...>) {
  return {{StaticRowPin(staticDataLogRows[I])...}};
}
const std::array<StaticRowPin, NUM_STATIC_DATALOG_VALUES> static_rows =
    static_row_pins(std::make_index_sequence<NUM_STATIC_DATALOG_VALUES>{});

void* resolve_static(std::int32_t i) {
  if (void* address = static_rows[static_cast<std::size_t>(i)].address()) return address;
  return const_cast<std::int32_t*>(&datalog_zero_word);
}

void clear_dynamic_groups() {
  for (auto& rate : dataLogGroups)
    for (DataLogValueGroup& g : rate) {
      g.pDynamic = nullptr;
      g.dynamicCount = 0;
    }
}

// The request records of the last load, handed to AddToConfiguration group by
// group in file order. Stops when the configuration area is full.
void copy_requests_to_configuration() {
  static constexpr char letters[DL_NUM_TYPES] = {'A', 'I', 'B'};
  for (std::uint32_t code = 7; code >= 3; --code)
    for (char letter : letters)
      for (std::uint8_t* at = pToAddCfgStart; at < pToAddCfgEnd; at += kRequestRecord) {
        const auto* request = reinterpret_cast<const LogRequestRecord*>(at);
        if (request->rate != code || request->type != static_cast<std::uint8_t>(letter)) continue;
        if (AddToConfiguration(request) == 0) return;
      }
}

// One entry line: the value it names is added to the request list. Answers
// false when the request list is full.
bool take_entry(char* line) {
  char tag[DL_LINE_MAX + 1];
  char detail[DL_LINE_MAX + 1];
  if (ExtractDetailAndTag(line, tag, detail) == 0) {
    ReportCfgFileError(CFG_IMPROPER_LINE, line);
    return true;
  }
  if (std::strlen(detail) > DL_LABEL_MAX) {
    detail[DL_LABEL_MAX] = 0;
    ReportCfgFileError(CFG_TRUNCATED, detail);
  }
  if (std::strcmp(tag, "[Revision]") == 0) {
    if (TREND_DLOG.CFG_REV.c[0] == 0)
      set_text40(TREND_DLOG.CFG_REV, detail);
    else
      ReportCfgFileError(CFG_DUP_REVISION, detail);
    return true;
  }
  char type = 0;
  void* address = nullptr;
  const char* rate_group = nullptr;
  if (get_dbug_address(tag, &type, 0, &address, &rate_group) < 1 || address == nullptr) {
    ReportCfgFileError(CFG_NOT_FOUND, tag);
    return true;
  }
  return AddValCfgToRequestList(detail, tag, type, address, rate_group) != CFG_OVERFLOW;
}

}  // namespace

void datalog_time_text(char* out, std::size_t size) {
  CalendarTime now{};
  get_time(&now);
  ZTIO_sprintf(out, size, "%04d/%02d/%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
               now.second);
}

void LoadStaticDATA_LOG_M_Configuration() {
  // Both data logs take the cells the start-up's link gave their pins, before
  // any rate group runs. The trend block's own words start as at power-up: a
  // collection or print that the previous start's stop cut off is over.
  reset_trend_dlog_block();
  bind_fast_dlog_pins();
  // A new memory: nothing of an earlier load is laid out or loaded in it.
  clear_datalog_layout();
  iLoadedConfigurationDate = 0;
  static_rows_entered = 0;
  pDynamicCfgStart = pDynamicCfgEnd = nullptr;
  for (auto& rate : dataLogGroups)
    for (DataLogValueGroup& g : rate) g = DataLogValueGroup{};
  if (!take_memory()) return;

  std::uint8_t* at = memory_start();
  std::int32_t in_group = 0;
  for (std::int32_t i = 0; i < NUM_STATIC_DATALOG_VALUES; ++i) {
    const StaticDataLogRow& row = staticDataLogRows[i];
    DataLogValueGroup& group = dataLogGroups[row.rate][row.type];
    LogConfigRecord* record = config_record(at);
    if (in_group == 0) group.pStatic = record;
    record->address = slot_of(at);
    datalog_value_address[record->address] = resolve_static(i);
    copy_text(record->name, row.name, DL_NAME_LEN - 1);
    copy_text(record->label, row.label, sizeof record->label - 1);
    at += kConfigRecord;
    ++in_group;
    static_rows_entered = i + 1;
    if (verifyItemsFit(i + 1) == 0) return;
    const bool last_of_group = i + 1 == NUM_STATIC_DATALOG_VALUES || staticDataLogRows[i + 1].rate != row.rate ||
                               staticDataLogRows[i + 1].type != row.type;
    if (last_of_group) {
      group.staticCount = in_group;
      in_group = 0;
    }
    // Each row is whole here; the data log's task starts after the load.
    platform::preempt_point();
  }
  pDynamicCfgStart = at;
  InitConfiguration();
  TREND_DLOG.COLLECT_REQ = 0;
  TREND_DLOG.COLLECT_ACT = 0;
}

void UpdateStaticDATA_LOG_M_Names() {
  if (memory_start() == nullptr) return;
  for (std::int32_t i = 0; i < static_rows_entered; ++i) {
    LogConfigRecord* record = config_record(memory_start() + i * kConfigRecord);
    copy_text(record->label, staticDataLogRows[i].label, sizeof record->label - 1);
  }
}

std::int32_t verifyItemsFit(std::int32_t count) {
  if (count <= maxItemsInConfiguration) return 1;
  storage_report(6, "FATAL ERROR: Not Enough RAM available for DataLogM block values.",
                 "FATAL ERROR: Not Enough RAM available for DataLogM block values");
  ApplicationInitedOK = 0;
  return 0;
}

std::int32_t InitConfiguration() {
  szReadBuffer[0] = 0;
  iReadBufferCur = iReadBufferEnd = 0;
  file_ended = false;
  cfgErrorReported = 0;
  TREND_DLOG.CFG_FAIL = 0;
  set_text40(TREND_DLOG.CFG_REV, "");
  pToAddCfgStart = pToAddCfgEnd = memory_start() ? memory_start() + DATA_LOG_M_MEMORY_SIZE / 2 : nullptr;
  pDynamicCfgEnd = pDynamicCfgStart;
  clear_dynamic_groups();
  return 0;
}

std::int32_t computeNumVariables() {
  std::int32_t n = 0;
  for (const auto& rate : dataLogGroups)
    for (const DataLogValueGroup& g : rate) n += g.staticCount + g.dynamicCount;
  return n;
}

std::int32_t readDynamicConfiguration() {
  // Without a data-log memory and a complete static list there is no room
  // for a dynamic configuration.
  if (memory_start() == nullptr || pDynamicCfgStart == nullptr) return 0;
  const std::int32_t file = ZTOS_OpenFileRead(DATA_LOG_M_CONFIG_FILE);
  if (file == 0) {
    if (iLoadedConfigurationDate != 0) InitConfiguration();
    iLoadedConfigurationDate = 0;
    set_text40(TREND_DLOG.CFG_REV, DATA_LOG_M_STATIC_ONLY);
    return 0;
  }
  std::uint32_t date = 0;
  ZTOS_GetFileDate(file, &date);
  if (date != 0 && date == iLoadedConfigurationDate) {
    ZTOS_CloseFile(file);
    return 0;
  }
  InitConfiguration();
  iLoadedConfigurationDate = date;
  ReportCfgFileError(CFG_LOADED, DATA_LOG_M_CONFIG_FILE);

  char line[DL_LINE_MAX + 1];
  bool too_long = false;
  if (ReadLine(file, line, &too_long) == 0) line[0] = 0;
  if (std::strcmp(line, DATA_LOG_M_FIRST_LINE) != 0 || too_long) {
    ZTOS_CloseFile(file);
    ReportCfgFileError(CFG_BAD_FIRST_LINE, line);
    return 0;
  }
  while (ReadLine(file, line, &too_long) != 0) {
    if (too_long) {
      ReportCfgFileError(CFG_IMPROPER_LINE, line);
      continue;
    }
    if (std::strlen(line) < 3 || isCommentLine(line)) continue;
    if (!take_entry(line)) break;
  }
  ZTOS_CloseFile(file);
  copy_requests_to_configuration();
  return 0;
}

std::int32_t GetNextFileChar(std::int32_t file) {
  if (file_ended) return 0;
  if (iReadBufferCur >= iReadBufferEnd) {
    iReadBufferEnd = ZTOS_ReadFileBytes(file, szReadBuffer, sizeof szReadBuffer);
    if (iReadBufferEnd < 1) {
      iReadBufferEnd = 0;
      return 0;
    }
    ZTOS_SleepMillisec(5);
    iReadBufferCur = 0;
  }
  const std::int32_t c = static_cast<unsigned char>(szReadBuffer[iReadBufferCur++]);
  if (c == 0) file_ended = true;
  return c;
}

std::int32_t ReadLine(std::int32_t file, char* buffer, bool* too_long) {
  std::int32_t n = 0;
  bool taken = false;
  *too_long = false;
  for (;;) {
    const std::int32_t c = GetNextFileChar(file);
    if (c == 0) break;
    taken = true;
    if (c == '\n' || c == '\r') break;
    if (n < DL_LINE_MAX)
      buffer[n++] = static_cast<char>(c);
    else
      *too_long = true;
  }
  buffer[n] = 0;
  return taken ? 1 : 0;
}

std::int32_t isWhiteSpace(char c) { return c == ' ' || c == '\t' ? 1 : 0; }

std::int32_t isCommentLine(const char* line) {
  for (; *line != 0; ++line) {
    if (isWhiteSpace(*line)) continue;
    return *line == '/' ? 1 : 0;
  }
  return 1;
}

std::int32_t ExtractDetailAndTag(const char* line, char* tag, char* detail) {
  tag[0] = detail[0] = 0;
  while (isWhiteSpace(*line)) ++line;
  std::size_t n = 0;
  while (*line != 0 && !isWhiteSpace(*line) && n < DL_LINE_MAX) tag[n++] = *line++;
  tag[n] = 0;
  while (isWhiteSpace(*line)) ++line;
  copy_text(detail, line, DL_LINE_MAX);
  return tag[0] != 0 && detail[0] != 0 ? 1 : 0;
}

std::int32_t AddValCfgToRequestList(const char* detail, const char* tag, char type, void* address,
                                    const char* rate_group) {
  if (type != 'A' && type != 'I' && type != 'B') {
    ReportCfgFileError(CFG_BAD_TYPE, tag);
    return CFG_BAD_TYPE;
  }
  static constexpr struct {
    const char* text;
    std::uint32_t code;
  } rates[] = {{"_RNone", 3}, {"_R10", 7}, {"_R20", 6}, {"_R40", 5}, {"_R80", 4}, {"_R160", 3}};
  std::uint32_t code = 0;
  for (const auto& r : rates)
    if (rate_group && std::strcmp(rate_group, r.text) == 0) code = r.code;
  if (code == 0) {
    ReportCfgFileError(CFG_BAD_RATE, tag);
    return CFG_BAD_RATE;
  }
  std::uint8_t* at = pToAddCfgEnd;
  auto* request = reinterpret_cast<LogRequestRecord*>(at);
  std::memset(request, 0, kRequestRecord);
  request->type = static_cast<std::uint8_t>(type);
  request->rate = code;
  request->address = static_cast<std::uint32_t>(maxItemsInConfiguration) +
                     static_cast<std::uint32_t>((at - pToAddCfgStart) / kRequestRecord);
  datalog_value_address[request->address] = address;
  copy_text(request->label, detail, DL_LABEL_MAX);
  copy_text(request->name, tag, DL_NAME_LEN - 1);
  pToAddCfgEnd += kRequestRecord;
  if (at + kRequestReserve > memory_start() + DATA_LOG_M_MEMORY_SIZE) {
    ReportCfgFileError(CFG_OVERFLOW, tag);
    return CFG_OVERFLOW;
  }
  return 0;
}

std::int32_t AddToConfiguration(const LogRequestRecord* request) {
  // The dynamic records grow toward the request records still to be copied:
  // they stop below the request list.
  if (pDynamicCfgEnd + kConfigRecord > pToAddCfgStart) {
    ReportCfgFileError(CFG_OVERFLOW, request->name);
    return 0;
  }
  LogConfigRecord* record = config_record(pDynamicCfgEnd);
  std::memset(record, 0, kConfigRecord);
  record->address = slot_of(pDynamicCfgEnd);
  datalog_value_address[record->address] = datalog_value_address[request->address];
  copy_text(record->name, request->name, DL_NAME_LEN - 1);
  copy_text(record->label, request->label, DL_LABEL_MAX);
  DataLogValueGroup& group = dataLogGroups[rate_of_code(request->rate)][type_of_letter(static_cast<char>(request->type))];
  if (group.pDynamic == nullptr) group.pDynamic = record;
  ++group.dynamicCount;
  if (ReportIfDuplicate(group.pDynamic, record, record->name, CFG_DUP_DYNAMIC) == 0 && group.pStatic)
    ReportIfDuplicate(group.pStatic, group.pStatic + group.staticCount, record->name, CFG_DUP_STATIC);
  pDynamicCfgEnd += kConfigRecord;
  return 1;
}

std::int32_t ReportIfDuplicate(const LogConfigRecord* first, const LogConfigRecord* end, const char* name,
                               std::int32_t code) {
  for (const LogConfigRecord* r = first; r && r < end; ++r)
    if (std::strcmp(r->name, name) == 0) {
      ReportCfgFileError(code, name);
      return 1;
    }
  return 0;
}

void ReportCfgFileError(std::int32_t code, const char* text) {
  if (code == CFG_LOADED) {
    errorCount = 0;
    format_finding(code, text);
    platform::log_msg("%s", szDLMessage);
    return;
  }
  ++errorCount;
  if (errorCount > 5) return;
  ZTOS_SleepMillisec(300);
  format_finding(code, text);
  if (cfgErrorReported == 0) {
    TREND_DLOG.CFG_FAIL = 1;
    storage_send_event(3, "DATA_LOG_M Configuration error:  See LogFile.txt for details");
    cfgErrorReported = 1;
  }
  platform::log_msg("%s", szDLMessage);
  if (errorCount > 4) platform::log_msg("%s", "Max error count reached.  Further errors from this file will not be logged...\n");
}
