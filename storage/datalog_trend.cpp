/*
 * Polls the trend log's pins and request words, and writes the sample segments out column by
 * column, although the samplers store them row by row. The poll and the print run in the same
 * process, one after the other, so no start or stop condition is handled while a file is being
 * written. The samplers keep running meanwhile and share the segment pointers, the TREND_DLOG
 * words and the half-switch counter. The print therefore takes its mode and switch count once at
 * the start and compares the counter again as it goes.
 */
#include "storage/datalog_trend.h"

#include <cstring>
#include <string>

#include "executive/appmain.h"
#include "platform/console.h"
#include "platform/byte_order.h"
#include "platform/ztiodprt.h"
#include "platform/ztosfile.h"
#include "platform/ztosleep.h"
#include "storage/datalog_block.h"
#include "storage/datalog_cfg.h"
#include "storage/datalog_file.h"
#include "storage/datalog_sample.h"
#include "storage/storage_hooks.h"

std::int32_t DataLogMPrintLatch = 0;

namespace {

// This table and the two below are indexed by segment type, so their order has to stay real,
// integer, boolean.
constexpr const char* kTypeCode[DL_NUM_TYPES] = {"A4", "I4", "b"};
constexpr std::uint32_t kValueWidth[DL_NUM_TYPES] = {4, 4, 1};
constexpr const char* kListFailure[DL_NUM_TYPES][2] = {
    {"ERROR:  Error writing DATA_LOG_M statically configured analog values",
     "ERROR:  Error writing DATA_LOG_M dynamically configured analog values"},
    {"ERROR:  Error writing DATA_LOG_M statically configured integer values",
     "ERROR:  Error writing DATA_LOG_M dynamically configured integer values"},
    {"ERROR:  Error writing DATA_LOG_M statically configured boolean values",
     "ERROR:  Error writing DATA_LOG_M dynamically configured boolean values"},
};

// Rows of one segment to print, oldest first: up to two runs of bytes.
struct Window {
  // A null start marks a run as unused; the column loops test for it before comparing pointers.
  const std::uint8_t* from[2];
  const std::uint8_t* to[2];
};

Window window_of(const DataLogSegment& s, bool continuous) {
  if (continuous) {
    if (ContinuousDatalogPrintSection == 2) return {{s.Middle, nullptr}, {s.End, nullptr}};
    return {{s.Begin, nullptr}, {s.Middle, nullptr}};
  }
  // Once the ring has wrapped, Cur stands at the oldest row. With ten rows and Cur at row 3, the
  // runs are rows 3 to 9, then 0 to 2.
  if (TREND_DLOG.WRAPPED) return {{s.Cur, s.Begin}, {s.End, s.Cur}};
  return {{s.Begin, nullptr}, {s.Cur, nullptr}};
}

// One print in progress.
struct Print {
  std::int32_t file;
  bool continuous;
  std::uint32_t switches;  // half switches seen when the print began
  bool ok;
  BooleanWordBatch batch;
};

// A continuous half is overtaken once the samplers have switched halves since
// the print began: they are writing into the half being printed.
bool overtaken(const Print& p) { return p.continuous && DataLogHalfSwitches != p.switches; }

// Writes the values of one column of the window rows.
void write_column(Print& p, const Window& w, std::uint32_t row_bytes, std::uint32_t column, int type) {
  if (type == DL_BOOL) {
    // The partly filled word carries over from the first run to the second, so a wrapped ring is
    // packed as one unbroken series of bits.
    std::uint32_t word = 0, bits = 0;
    for (int run = 0; run < 2; ++run)
      for (const std::uint8_t* row = w.from[run]; row && row < w.to[run]; row += row_bytes)
        p.ok &= AddBooleanBit(p.file, &p.batch, &word, &bits, row[column]) != 0;
    p.ok &= FinishBooleanWord(p.file, &p.batch, &word, &bits, 1) != 0;
    return;
  }
  std::uint8_t staging[CDF_STAGING_VALUES * 4];
  std::uint32_t held = 0;
  for (int run = 0; run < 2; ++run)
    for (const std::uint8_t* row = w.from[run]; row && row < w.to[run]; row += row_bytes) {
      std::uint32_t value;
      // Copied as a raw word, so reals and integers share this path; column 2 starts at byte 8 of
      // its row.
      std::memcpy(&value, row + 4 * column, 4);
      be_put32(staging + 4 * held++, value);
      if (held == CDF_STAGING_VALUES) {
        p.ok &= ZTOS_WriteFile(p.file, staging, held * 4) != 0;
        held = 0;
      }
    }
  // Writes the remainder; a row count that is an exact multiple of the staging size leaves nothing
  // held and needs no write.
  if (held > 0) p.ok &= ZTOS_WriteFile(p.file, staging, held * 4) != 0;
}

// Writes the records of one group and type; answers the failure message, or
// null when the lists were written.
const char* write_group(Print& p, int rate, int type, std::uint32_t* code) {
  const DataLogValueGroup& g = dataLogGroups[rate][type];
  const std::uint32_t values = static_cast<std::uint32_t>(g.staticCount + g.dynamicCount);
  // Leaving here also keeps a zero row size out of the divisions below.
  if (values == 0) return nullptr;
  const std::uint32_t row_bytes = values * kValueWidth[type];
  const DataLogSegment& s = dataLogSegments[rate][type];
  // Taken once per group, so that all its columns cover the same rows and agree with the count in
  // their headers.
  const Window w = window_of(s, p.continuous);
  std::uint32_t count = 0;
  // A wrapped ring is full, so the count comes from the whole segment: 200 bytes with five
  // integers per row (20 bytes) give 10 rows. Otherwise the first run is the only one.
  if (!p.continuous && TREND_DLOG.WRAPPED)
    count = static_cast<std::uint32_t>(s.End - s.Begin) / row_bytes;
  else
    count = static_cast<std::uint32_t>(w.to[0] - w.from[0]) / row_bytes;
  const std::uint32_t interval = static_cast<std::uint32_t>(ActualSampleRate(dataLogPeriodMs[rate]));
  const LogConfigRecord* lists[2] = {g.pStatic, g.pDynamic};
  const std::int32_t counts[2] = {g.staticCount, g.dynamicCount};
  std::uint32_t column = 0;
  for (int dynamic = 0; dynamic < 2; ++dynamic) {
    *code = dynamic ? DLOG_FAIL_DYNAMIC : DLOG_FAIL_STATIC;
    // The column number runs on from the static list into the dynamic one, as the values do within
    // a row: after three static values the first dynamic one is column 3.
    for (std::int32_t i = 0; i < counts[dynamic]; ++i, ++column) {
      const LogConfigRecord& r = lists[dynamic][i];
      p.ok &= WriteCDFVarHeader(p.file, r.label, r.name, kTypeCode[type], interval, count,
                                static_cast<std::uint32_t>(dynamic)) != 0;
      write_column(p, w, row_bytes, column, type);
      if (!p.ok) return kListFailure[type][dynamic];
    }
    // Tested after the list is written, so a half that was overtaken during any of its columns is
    // rejected. A stop or an overtaking is reported with the same message as a write error.
    if (counts[dynamic] > 0 && (*trend_dlog_pins.STOP_PRT == 1 || overtaken(p))) return kListFailure[type][dynamic];
  }
  return nullptr;
}

void end_print_failed(const char* message) {
  storage_send_event(3, message);
  TREND_DLOG.PRINT_BUSY = 0;
  TREND_DLOG.PRINT_FAIL = 1;
  // Set after a failure too; otherwise a PRINT pin held at 1 would start the print again at every
  // poll.
  DataLogMPrintLatch = 1;
}

void abort_print(Print& p, const char* message, std::uint32_t code, const std::string& tmp) {
  DLogLocationVal1 = code;
  ZTOS_CloseFile(p.file);
  ZTOS_DeleteFile(tmp.c_str());
  end_print_failed(message);
}

}  // namespace

void DataLogMPrint() {
  TrendDlogWords& w = TREND_DLOG;
  // Cleared before the work starts, so a request raised during this print survives until the next
  // poll.
  DatalogPrintRequested = 0;
  DATALOG_SLOW_TREND_DLOGPrintFlag = 1;
  w.PRINT_BUSY = 1;
  w.PRINT_FAIL = 0;

  Print p{};
  p.continuous = *trend_dlog_pins.CONTINUING == 1;
  // Read before the print section is looked at: a switch of halves in between then counts as
  // overtaking.
  p.switches = DataLogHalfSwitches;
  p.ok = true;
  char base[64];
  if (p.continuous) {
    ZTIO_sprintf(base, sizeof base, "RamLog/%s_%d", "TREND_DLOG", ContinuousDatalogPrintSection == 2 ? 2 : 1);
  } else {
    std::int32_t n = trend_dlog_file_number();
    // Numbers outside the range are clamped: 0 gives file 1 and 9 gives file 5.
    n = n < 1 ? 1 : n > 5 ? 5 : n;
    ZTIO_sprintf(base, sizeof base, "%s%d", "TREND_DLOG", n);
  }
  const std::string tmp = std::string(base) + ".tmp";
  const std::string final_name = std::string(base) + ".log";

  if (const std::int32_t old = ZTOS_OpenFileRead(tmp.c_str()); old != 0) {
    ZTOS_SetFileAttributes(old, 44);
    ZTOS_CloseFile(old);
  }
  p.file = ZTOS_CreateFileWrite(tmp.c_str());
  if (p.file == 0) {
    platform::console_printf("Error opening DataLog File %s\n", tmp.c_str());
    end_print_failed("Unable to open DATA_LOG_M file for writing");
    return;
  }
  // Multiplied before dividing, since 50 / 100 alone would be 0 in integers: 50 percent of
  // 1,000,000 bytes needs 500,000 plus the configuration space.
  const std::uint32_t needed =
      static_cast<std::uint32_t>(percentDatalogBufferToPrint()) * DataLogMDataSpace / 100u + DataLogMConfigureSpace;
  if (ZTOS_DriveSpaceAvailable(needed, p.continuous ? 1 : 0) == 0) {
    abort_print(p, "ERROR:  Insufficient disk space for DATA_LOG_M print file", DLOG_FAIL_SPACE, tmp);
    return;
  }
  p.ok = WriteCDFFileHeader(p.file, DATA_LOG_M_BLOCK_NAME, w.LOG_TIME, static_cast<std::uint32_t>(computeNumVariables()),
                            w.CFG_REV.c, w.SAMPLE_MS) != 0;
  if (!p.ok || *trend_dlog_pins.STOP_PRT == 1 || overtaken(p)) {
    abort_print(p, "ERROR:  Error writing DATA_LOG_M print header", DLOG_FAIL_HEADER, tmp);
    return;
  }
  ZTOS_SleepMillisec(5);
  // Type is the outer loop, so the file holds the reals of every rate group first, then the
  // integers, then the booleans.
  for (int type = 0; type < DL_NUM_TYPES; ++type) {
    for (int rate = 0; rate < DL_NUM_RATES; ++rate) {
      std::uint32_t code = 0;
      if (const char* failure = write_group(p, rate, type, &code)) {
        abort_print(p, failure, code, tmp);
        return;
      }
    }
    ZTOS_SleepMillisec(5);
  }
  // The close writes out the cached bytes: a print that lost any is not
  // completed, and the old file stays.
  if (ZTOS_CloseFile(p.file) == 0) {
    // The file has already been closed here, so abort_print, which closes it, is not used.
    ZTOS_DeleteFile(tmp.c_str());
    end_print_failed("ERROR:  Error completing DATA_LOG_M print file");
    return;
  }
  if (ZTOS_RenameFile(tmp.c_str(), final_name.c_str()) == 0) {
    ZTOS_DeleteFile(tmp.c_str());
    end_print_failed("ERROR:  Error completing DATA_LOG_M print file");
    return;
  }
  w.PRINT_BUSY = 0;
  DataLogMPrintLatch = 1;
}

void DataLogMPoll() {
  TrendDlogWords& w = TREND_DLOG;
  const TrendDlogPins& pins = trend_dlog_pins;
  if (trend_dlog_enable() != 1) return;
  // Stop wins when both pins are 1. It withdraws only a collection begun by the start event; with
  // EVENT_RUN at 0 the request words are left alone.
  if (*pins.EVENT_STP == 1) {
    if (w.EVENT_RUN == 1) w.EVENT_RUN = w.START_REQ = w.COLLECT_REQ = 0;
  } else if (*pins.EVENT_STRT == 1 && w.COLLECT_ACT == 0 && w.PRINT_BUSY == 0 && w.EVENT_RUN == 0) {
    w.EVENT_RUN = w.START_REQ = 1;
  }
  if (w.START_REQ == 1 && w.COLLECT_REQ == 0) {
    // The layout comes before COLLECT_REQ is raised, so the request never stands with the previous
    // layout. The raised word also keeps later polls from laying the buffers out again.
    configure_Log_Dataspace();
    w.COLLECT_REQ = 1;
  }
  if (*pins.PRINT == 0) DataLogMPrintLatch = 0;
  // The pin prints once per rise and only while no collection is active. DatalogPrintRequested
  // bypasses these tests, which lets a completed half be printed while collection goes on.
  if ((*pins.PRINT == 1 && w.COLLECT_ACT == 0 && DataLogMPrintLatch == 0 && w.PRINT_BUSY == 0) ||
      DatalogPrintRequested == 1)
    DataLogMPrint();
}

void DATA_LOG_M(std::intptr_t) {
  if (storage_wait_app_inited) storage_wait_app_inited();
  ZTOS_SleepMillisec(1000);
  DataLogMPrintLatch = 0;
  for (;;) {
    ZTOS_SleepMillisec(100);
    DataLogMPoll();
  }
}
