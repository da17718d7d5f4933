#include "storage/datalog_fast.h"

#include <array>
#include <string>
#include <utility>

#include "executive/appmain.h"
#include "executive/runtime_pins.h"
#include "platform/console.h"
#include "platform/ztiodprt.h"
#include "platform/ztosfile.h"
#include "platform/ztosleep.h"
#include "storage/datalog_cfg.h"
#include "storage/datalog_file.h"
#include "storage/storage_hooks.h"

std::int32_t DATALOG_FAST_DLOG_17894_Line = 0;

namespace {

// Progress codes of a print.
constexpr std::uint32_t kPrintStarted = 0x11111111;
constexpr std::uint32_t kFileCreated = 0x22222200;
constexpr std::uint32_t kFailSpace = 0x12341111;
constexpr std::uint32_t kFailHeader = 0x12342222;
constexpr std::uint32_t kFailAnalog = 0x12343333;
constexpr std::uint32_t kFailBoolean = 0x12344444;
constexpr std::uint32_t kCompleted = 0x66660000;

constexpr const char* kWho = "fast data log";

// The pins of the fast data-log block that the fast log reads and writes,
// resolved by the link.
const AppReader<VarType::Bool> b_enable{"DATALOG_FAST.DLOG.B_ENABLE", kWho};
const AppWriter<VarType::Bool> collecting{"DATALOG_FAST.DLOG.COLLECTING", kWho};
const AppWriter<VarType::Bool> buf_full{"DATALOG_FAST.DLOG.BUF_FULL", kWho};
const AppWriter<VarType::Bool> printing{"DATALOG_FAST.DLOG.PRINTING", kWho};
const AppWriter<VarType::Bool> p_error{"DATALOG_FAST.DLOG.P_ERROR", kWho};
const AppWriter<VarType::Int> max_sec{"DATALOG_FAST.DLOG.MAX_SEC", kWho};
const AppReader<VarType::Bool> event_strt{"DATALOG_FAST.EVENT_STRT.OR", kWho};
const AppReader<VarType::Bool> event_stp{"DATALOG_FAST.EVENT_STP.OR", kWho};
const AppReader<VarType::Bool> print_req{"DATALOG_FAST.PRINT.OR", kWho};
const AppReader<VarType::Bool> stop_prt{"DATALOG_FAST.STOP_PRT.OR", kWho};
const AppReader<VarType::Int> cntatoi{"DATALOG_FAST.CNTATOI.OUT_1", kWho};
const AppReader<VarType::Timer> tod{"VANTAT92_IO.RTC.TOD", kWho};

// The sampled columns: analog columns are reals, the rest booleans.
struct ColumnPin : RuntimePinBase {
  ColumnPin(int column, SrcLoc loc = SrcLoc::current())
      : RuntimePinBase(fastDlogColumns[column].source,
                       column < FAST_DLOG_FIRST_BOOLEAN ? VarType::Real : VarType::Bool, false, kWho,
                       Where::of(loc)) {}
  const void* address() const { return raw_; }
};
template <std::size_t... I> std::array<ColumnPin, FAST_DLOG_COLUMNS> column_pins(std::index_sequence<I...>) {
  return {{ColumnPin(static_cast<int>(I))...}};
}
const std::array<ColumnPin, FAST_DLOG_COLUMNS> columns = column_pins(std::make_index_sequence<FAST_DLOG_COLUMNS>{});

FastDlogPins linked_pins() {
  return {b_enable.get(),   collecting.get(), buf_full.get(), printing.get(), p_error.get(),  max_sec.get(),
          event_strt.get(), event_stp.get(),  print_req.get(), stop_prt.get(), cntatoi.get(), tod.get()};
}

// A column whose pin the application does not build reads the zero word.
void bind_sources() {
  for (int column = 0; column < FAST_DLOG_COLUMNS; ++column) {
    const ColumnPin& c = columns[static_cast<std::size_t>(column)];
    fast_dlog_sources[column] = c.stubbed() || c.address() == nullptr
                                    ? reinterpret_cast<const std::uint32_t*>(&datalog_zero_word)
                                    : static_cast<const std::uint32_t*>(c.address());
  }
}

// The file number, 1 while the application does not build the pin.
std::int32_t file_number() { return cntatoi.stubbed() ? 1 : *fast_dlog_pins.CNTATOI; }

std::uint32_t* ring() { return static_cast<std::uint32_t*>(DATALOG_FAST_DLOG_17894_SAptr); }

std::int32_t stop_line() { return DATALOG_FAST_DLOG_17894_LineOn ? *DATALOG_FAST_DLOG_17894_LineOn : 0; }

void fail_print(std::int32_t file, const std::string& tmp, const char* message, std::uint32_t code) {
  storage_send_event(3, message);
  DLogLocationVal1 = code;
  *fast_dlog_pins.PRINTING = 0;
  *fast_dlog_pins.P_ERROR = 1;
  if (file != 0) ZTOS_CloseFile(file);
  ZTOS_DeleteFile(tmp.c_str());
}

void print() {
  FastDlogPins& p = fast_dlog_pins;
  DLogLocationVal1 = kPrintStarted;
  DATALOG_FAST_DLOG.PRINT_LATCH = 1;
  *p.P_ERROR = 0;
  std::int32_t n = file_number();
  n = n < 1 ? 1 : n > 5 ? 5 : n;
  char base[32];
  ZTIO_sprintf(base, sizeof base, "DATALOG_FAST_DLOG%d", n);
  const std::string tmp = std::string(base) + ".tmp";
  const std::string final_name = std::string(base) + ".log";
  if (const std::int32_t old = ZTOS_OpenFileRead(tmp.c_str()); old != 0) {
    ZTOS_SetFileAttributes(old, 44);
    ZTOS_CloseFile(old);
  }
  const std::int32_t file = ZTOS_CreateFileWrite(tmp.c_str());
  if (file == 0) {
    platform::console_printf("Error opening DataLog File %s\n", tmp.c_str());
    *p.PRINTING = 0;
    return;
  }
  DLogLocationVal1 = kFileCreated;

  // Without a ring every record is empty.
  std::int32_t start = 0, end = ring() ? stop_line() : 0;
  if (ring() && *p.BUF_FULL == 1) {
    start = stop_line();
    end = DATALOG_FAST_DLOG_17894_NumLines;
  }
  const std::int32_t line_div = DATALOG_FAST_DLOG.LINE_DIV > 0 ? DATALOG_FAST_DLOG.LINE_DIV : 1;
  const auto required = static_cast<std::uint32_t>(static_cast<double>(end) * 3876645.0 / 17700.0 / line_div) + 34464u;
  if (ZTOS_DriveSpaceAvailable(required, 0) == 0) {
    fail_print(file, tmp, "ERROR:  Insufficient memory space for DATA_LOG print file", kFailSpace);
    return;
  }
  const bool header = WriteCDFFileHeader(file, FAST_DLOG_BLOCK_NAME, DATALOG_FAST_DLOG.STOP_TIME, FAST_DLOG_COLUMNS,
                                         DATA_LOG_M_STATIC_ONLY, -1) != 0;
  if (!header || *p.STOP_PRT == 1) {
    fail_print(file, tmp, "ERROR:  Error writing DATA_LOG print header", kFailHeader);
    return;
  }
  ZTOS_SleepMillisec(5);
  BooleanWordBatch batch{};
  const auto words_per_line = static_cast<std::uint32_t>(DATALOG_FAST_DLOG_17894_LineLength);
  for (int column = 0; column < FAST_DLOG_COLUMNS; ++column) {
    if (column > 0 && column % 10 == 0) ZTOS_SleepMillisec(5);
    const FastDlogColumn& c = fastDlogColumns[column];
    const auto step = static_cast<std::int32_t>(c.interval_ms / 10);
    const std::uint32_t count = fast_dlog_count(end, step);
    const bool analog = column < FAST_DLOG_FIRST_BOOLEAN;
    std::int32_t ok = WriteCDFVarHeader(file, c.label, c.name, c.type,
                                        10u * static_cast<std::uint32_t>(line_div) * static_cast<std::uint32_t>(step),
                                        count, 0);
    ok &= analog ? WriteCDFAnalogData(file, ring(), words_per_line, column, start, end, count, step)
                 : WriteCDFBooleanData(file, &batch, ring(), words_per_line, column, start, end, count, step);
    if (ok == 0 || *p.STOP_PRT == 1) {
      fail_print(file, tmp, analog ? "ERROR:  Error writing Analog data" : "ERROR:  Error writing Boolean data",
                 analog ? kFailAnalog : kFailBoolean);
      return;
    }
  }
  // The close writes out the cached bytes; the file replaces the old one only
  // when nothing was lost.
  if (ZTOS_CloseFile(file) == 0) {
    fail_print(0, tmp, "ERROR:  Error completing DATA_LOG print file", DLogLocationVal1);
    return;
  }
  if (ZTOS_RenameFile(tmp.c_str(), final_name.c_str()) == 0) {
    fail_print(0, tmp, "ERROR:  Error completing DATA_LOG print file", DLogLocationVal1);
    return;
  }
  *p.PRINTING = 0;
  DLogLocationVal1 = kCompleted;
}

}  // namespace

FastDlogPins fast_dlog_pins{};
FastDlogHidden DATALOG_FAST_DLOG{0, 1, 0, {0, 0}, 0};
const std::uint32_t* fast_dlog_sources[FAST_DLOG_COLUMNS] = {};

void reset_fast_dlog_block() {
  bind_fast_dlog_pins();
  DATALOG_FAST_DLOG = FastDlogHidden{0, 1, 0, {0, 0}, 0};
}

void bind_fast_dlog_pins() {
  fast_dlog_pins = linked_pins();
  bind_sources();
}

void DATALOG_FAST_DLOG_17894_Collect() {
  FastDlogPins& p = fast_dlog_pins;
  FastDlogHidden& h = DATALOG_FAST_DLOG;
  // B_ENABLE is 1 while the application does not build the pin.
  if (!b_enable.stubbed() && *p.B_ENABLE != 1) return;
  if (*p.EVENT_STP == 1) {
    if (h.ARMED == 1) {
      if (DATALOG_FAST_DLOG_17894_LineOn) *DATALOG_FAST_DLOG_17894_LineOn = DATALOG_FAST_DLOG_17894_Line;
      h.ARMED = 0;
      *p.COLLECTING = 0;
      h.STOP_TIME = *p.TOD;
    }
    return;
  }
  // No ring, no collection.
  if (ring() == nullptr) return;
  if (*p.COLLECTING != 1 && !(*p.EVENT_STRT == 1 && *p.PRINTING == 0)) return;
  if (h.ARMED == 0) {
    DATALOG_FAST_DLOG_17894_Line = 0;
    DATALOG_FAST_DLOG_17894_Aptr = ring();
    *p.BUF_FULL = 0;
    h.ARMED = 1;
    *p.COLLECTING = 1;
    h.LINE_DIV = 1;
    h.DIV_COUNT = 0;
    *p.MAX_SEC = 177;
  }
  if (++h.DIV_COUNT < h.LINE_DIV) return;
  h.DIV_COUNT = 0;
  std::uint32_t* line = DATALOG_FAST_DLOG_17894_Aptr;
  for (int column = 0; column < FAST_DLOG_COLUMNS; ++column) line[column] = *fast_dlog_sources[column];
  DATALOG_FAST_DLOG_17894_Aptr += FAST_DLOG_COLUMNS;
  if (++DATALOG_FAST_DLOG_17894_Line >= DATALOG_FAST_DLOG_17894_NumLines) {
    DATALOG_FAST_DLOG_17894_Line = 0;
    DATALOG_FAST_DLOG_17894_Aptr = ring();
    *p.BUF_FULL = 1;
  }
}

std::uint32_t fast_dlog_count(std::int32_t end_row, std::int32_t step) {
  if (end_row <= 0 || step < 1) return 0;
  const std::int32_t taken = (end_row + step - 1) / step;
  const std::int32_t most = DATALOG_FAST_DLOG_17894_NumLines / step;
  return static_cast<std::uint32_t>(taken < most ? taken : most);
}

void DataLogFastPoll() {
  FastDlogPins& p = fast_dlog_pins;
  if (*p.PRINT != 1) {
    DATALOG_FAST_DLOG.PRINT_LATCH = 0;
    return;
  }
  // PRINTING is raised before COLLECTING is read, so that the collecting step
  // cannot begin a collection between the test and the print.
  const std::int32_t was_printing = *p.PRINTING;
  *p.PRINTING = 1;
  if (*p.COLLECTING != 0 || DATALOG_FAST_DLOG.PRINT_LATCH != 0) {
    *p.PRINTING = was_printing;
    return;
  }
  print();
}

void DATALOG_FAST_DLOG_17894(std::intptr_t) {
  if (storage_wait_app_inited) storage_wait_app_inited();
  // The link has given the pins their cells by now; the start-up list binds
  // them again when it loads the data-log configuration, which may come later
  // than this process's first poll on a slow start.
  bind_fast_dlog_pins();
  ZTOS_SleepMillisec(1000);
  for (;;) {
    ZTOS_SleepMillisec(100);
    DataLogFastPoll();
  }
}
