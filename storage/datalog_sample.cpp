/*
 * Samples control values into a memory block divided into one ring segment per rate group and
 * value type. configure_Log_Dataspace must run first: it fixes the sample interval, works out how
 * many cycles fit and sets the segment pointers. The populate functions then copy a row whenever
 * their group is due. The 10 ms one also runs frame_boundary, where start and stop requests take
 * effect and continuous logging changes halves. TREND_DLOG and DataLogLayoutValid are the state
 * that ties these together.
 */
#include "storage/datalog_sample.h"

#include <cstring>

#include "executive/appmain.h"
#include "platform/console.h"
#include "platform/numeric.h"
#include "platform/ztosfile.h"
#include "storage/datalog_block.h"
#include "storage/storage_hooks.h"

DataLogSegment dataLogSegments[DL_NUM_RATES][DL_NUM_TYPES] = {};
std::uint32_t numBytesPerCycle = 0;
std::uint32_t DataLogMConfigureSpace = 0;
std::uint32_t DataLogMDataSpace = 0;
std::int32_t DataLogNumCycles = 0;
// Passes of each rate group since its last sample.
std::int32_t DataLogCycle[DL_NUM_RATES] = {};
std::int32_t DataLogLayoutValid = 0;

// Raised by a sampler when a half is full and taken back at the next frame boundary, where the
// halves change over.
std::int32_t RequestDatalogPrintOnMFT = 0;
std::int32_t ContinuousDatalogCollectSection = 1;
std::int32_t ContinuousDatalogPrintSection = 0;
std::int32_t DatalogPrintRequested = 0;
std::int32_t DATALOG_SLOW_TREND_DLOGPrintFlag = 0;
std::uint32_t DataLogHalfSwitches = 0;

namespace {

// Bytes per stored value by type; must agree with what copy_values writes.
constexpr std::int32_t kValueWidth[DL_NUM_TYPES] = {4, 4, 1};
constexpr std::int32_t kLargestSampleMs = 2147483520;  // largest multiple of 160 in an i32

// Frames counted by the 10 ms sampler while the scheduler's counter is not bound.
std::uint32_t own_frame_count = 0;

std::int32_t values_of(const DataLogValueGroup& g) { return g.staticCount + g.dynamicCount; }

// Samples each group takes in one cycle.
std::int32_t samples_per_cycle(int rate) {
  // With SAMPLE_MS at 40, a 10 ms group samples every 40 ms and so 4 times in a 160 ms cycle.
  // SAMPLE_MS must be set before this is called.
  return ActualSampleRate(dataLogPeriodMs[DL_R160]) / ActualSampleRate(dataLogPeriodMs[rate]);
}

void clear_layout() {
  for (auto& rate : dataLogSegments)
    for (DataLogSegment& s : rate) s = DataLogSegment{};
  numBytesPerCycle = DataLogMConfigureSpace = DataLogMDataSpace = 0;
  DataLogNumCycles = 0;
  TREND_DLOG.HOLD_SEC = 0;
  DataLogLayoutValid = 0;
}

// A collection that cannot be laid out is refused: a line on the platform log
// and an error event; the samplers write nothing until a layout succeeds.
void refuse_layout() {
  clear_layout();
  *trend_dlog_pins.CONTINUING = 0;
  char now[40];
  datalog_time_text(now, sizeof now);
  platform::log_msg("%s Configuration error:  Not enough data-log memory for two sample cycles\n", now);
  storage_send_event(6, "FATAL ERROR: Not Enough RAM available for DATA_LOG_M samples");
}

void set_totals() {
  TREND_DLOG.REAL_TOTAL = TREND_DLOG.INT_TOTAL = TREND_DLOG.BOOL_TOTAL = 0;
  for (const auto& rate : dataLogGroups) {
    TREND_DLOG.REAL_TOTAL += values_of(rate[DL_REAL]);
    TREND_DLOG.INT_TOTAL += values_of(rate[DL_INT]);
    TREND_DLOG.BOOL_TOTAL += values_of(rate[DL_BOOL]);
  }
}

// Copies the words of a run of records into the row at `out`: 4 bytes each,
// or the low byte of each boolean word.
std::uint8_t* copy_values(std::uint8_t* out, const LogConfigRecord* records, std::int32_t count, int type) {
  for (std::int32_t i = 0; i < count; ++i) {
    const void* value = datalog_value(records[i]);
    if (type == DL_BOOL) {
      std::int32_t word;
      // Reading the whole word and masking it finds the low byte whatever the machine's byte
      // order.
      std::memcpy(&word, value, 4);
      *out++ = static_cast<std::uint8_t>(word & 0xFF);
    } else {
      std::memcpy(out, value, 4);
      out += 4;
    }
  }
  return out;
}

void frame_boundary() {
  TrendDlogWords& w = TREND_DLOG;
  std::int32_t& continuing = *trend_dlog_pins.CONTINUING;
  // A collection starts only on a valid layout.
  const std::int32_t request = DataLogLayoutValid ? w.COLLECT_REQ : 0;
  // Compares with COLLECT_ACT before it is updated below, as the difference is what marks a start
  // or a stop. In continuous mode only the first start takes the clock; after that the time
  // advances by 160 ms per boundary.
  if (w.COLLECT_ACT != request && (continuing == 0 || w.LOG_TIME.sec == 0)) {
    w.LOG_TIME = *trend_dlog_pins.TOD;
    // Rounds down to 5 ms: 123456 microseconds become 120000.
    w.LOG_TIME.usec -= w.LOG_TIME.usec % 5000;
  } else if (continuing == 1 && w.COLLECT_ACT == 1) {
    IncRealTime(&w.LOG_TIME, 160);
  }
  if (RequestDatalogPrintOnMFT == 1) {
    // The print gets the half just filled, so this must come before the collecting half changes.
    ContinuousDatalogPrintSection = ContinuousDatalogCollectSection;
    ContinuousDatalogCollectSection = ContinuousDatalogCollectSection == 1 ? 2 : 1;
    DatalogPrintRequested = 1;
    RequestDatalogPrintOnMFT = 0;
    ++DataLogHalfSwitches;
  }
  if (w.COLLECT_ACT != request) {
    w.COLLECT_ACT = request;
    // A stop also ends continuous mode, which stays off until the next configuration reads CONTIN
    // again.
    if (w.COLLECT_ACT == 0) continuing = 0;
  }
}

bool at_frame_boundary() {
  if (storage_port.R160_frame_count) return *storage_port.R160_frame_count == 32;
  // Counts from 0, so the first call is a boundary and then each 16th: 16 passes of 10 ms match
  // the 160 ms added to LOG_TIME.
  return own_frame_count++ % 16 == 0;
}

void populate(int rate) {
  if (trend_dlog_enable() != 1) return;
  // Done before the test below so that a start takes effect in the same pass.
  if (rate == DL_R10 && at_frame_boundary()) frame_boundary();
  if (TREND_DLOG.COLLECT_ACT != 1 || DataLogLayoutValid != 1) return;
  ++DataLogCycle[rate];
  // With SAMPLE_MS at 40 and a 10 ms group, the fourth pass samples. The product is 64-bit because
  // the counters start at SAMPLE_MS, which can be close to the 32-bit limit.
  if (static_cast<std::int64_t>(DataLogCycle[rate]) * dataLogPeriodMs[rate] < TREND_DLOG.SAMPLE_MS) return;
  DataLogCycle[rate] = 0;

  bool wrap = false;
  bool middle = false;
  for (int type = 0; type < DL_NUM_TYPES; ++type) {
    DataLogSegment& s = dataLogSegments[rate][type];
    const DataLogValueGroup& g = dataLogGroups[rate][type];
    s.Cur = copy_values(s.Cur, g.pStatic, g.staticCount, type);
    s.Cur = copy_values(s.Cur, g.pDynamic, g.dynamicCount, type);
    // A group without values has Begin, Middle, Cur and End equal and would otherwise report a
    // wrap on each sample.
    if (s.Begin == s.End) continue;
    if (s.Cur >= s.End) wrap = true;
    if (s.Cur == s.Middle) middle = true;
  }
  const std::int32_t continuing = *trend_dlog_pins.CONTINUING;
  if (wrap) {
    // The types of one rate take the same number of rows, so they reach their ends together and go
    // back together.
    for (DataLogSegment& s : dataLogSegments[rate]) s.Cur = s.Begin;
    TREND_DLOG.WRAPPED = 1;
    // Testing the section keeps a group that gets here after the changeover from asking for a
    // second print of the same half.
    if (continuing == 1 && ContinuousDatalogCollectSection == 2) RequestDatalogPrintOnMFT = 1;
  } else if (continuing == 1 && ContinuousDatalogCollectSection == 1 && middle) {
    RequestDatalogPrintOnMFT = 1;
  }
}

}  // namespace

// Answers the first group period that covers the request, which relies on the table being in
// ascending order. Beyond the table it rounds up to a multiple of 160: 170 becomes 320.
std::int32_t datalog_sample_ms(std::int32_t requested_ms) {
  for (std::int32_t period : dataLogPeriodMs)
    if (requested_ms <= period) return period;
  const std::int64_t ms = (static_cast<std::int64_t>(requested_ms) + 159) / 160 * 160;
  return ms > kLargestSampleMs ? kLargestSampleMs : static_cast<std::int32_t>(ms);
}

// Rounds SAMPLE_MS up to whole passes of the group, the same interval that the pass counter in
// populate produces. A period of 0 is returned as it is, ahead of the division.
std::int32_t ActualSampleRate(std::int32_t period_ms) {
  const std::int32_t sample_ms = TREND_DLOG.SAMPLE_MS;
  if (period_ms <= 0 || period_ms >= sample_ms) return period_ms;
  return static_cast<std::int32_t>((static_cast<std::int64_t>(sample_ms) + period_ms - 1) / period_ms * period_ms);
}

void configure_Log_Dataspace() {
  TrendDlogWords& w = TREND_DLOG;
  // Set first, because the cycle arithmetic below reads it through ActualSampleRate.
  w.SAMPLE_MS = datalog_sample_ms(trend_dlog_min_interval());
  UpdateStaticDATA_LOG_M_Names();
  readDynamicConfiguration();
  *trend_dlog_pins.CONTINUING = *trend_dlog_pins.CONTIN;
  RequestDatalogPrintOnMFT = 0;
  DatalogPrintRequested = 0;
  ContinuousDatalogCollectSection = 1;
  ContinuousDatalogPrintSection = 0;
  w.LOG_TIME = TimerValue{0, 0};
  set_totals();

  auto* start = static_cast<std::uint8_t*>(DATA_LOG_M_MEMORY_START);
  if (start == nullptr || pDynamicCfgEnd == nullptr) {
    refuse_layout();
    return;
  }
  std::int64_t per_cycle = 0;
  for (int rate = 0; rate < DL_NUM_RATES; ++rate) {
    const auto& g = dataLogGroups[rate];
    // A group sampled 4 times per cycle with 10 reals, 2 integers and 3 booleans adds 4 * (40 + 8
    // + 3) = 204 bytes.
    per_cycle += static_cast<std::int64_t>(samples_per_cycle(rate)) *
                 (4 * values_of(g[DL_REAL]) + 4 * values_of(g[DL_INT]) + values_of(g[DL_BOOL]));
  }
  numBytesPerCycle = static_cast<std::uint32_t>(per_cycle);
  DataLogMConfigureSpace = static_cast<std::uint32_t>(pDynamicCfgEnd - start);
  const std::int64_t cycle_ms = ActualSampleRate(dataLogPeriodMs[DL_R160]);
  // One cycle is held back from those that fit: 10,000 free bytes at 204 per cycle fit 49, so n is
  // 48.
  std::int64_t n = numBytesPerCycle == 0
                       ? 0
                       : static_cast<std::int64_t>((DATA_LOG_M_MEMORY_SIZE - DataLogMConfigureSpace) / numBytesPerCycle) - 1;
  // Room for fewer than two cycles leaves no usable ring.
  if (n < 1) {
    refuse_layout();
    return;
  }
  const std::int32_t req_sec = trend_dlog_req_sec();
  // Works out to the requested time in cycles plus 2: 100 s at 160 ms gives 625 + 2 = 627.
  if (req_sec > 0 && req_sec < n * cycle_ms / 1000) n = (cycle_ms + 500 * static_cast<std::int64_t>(req_sec)) * 2 / cycle_ms;
  DataLogNumCycles = static_cast<std::int32_t>(n);
  DataLogMDataSpace = static_cast<std::uint32_t>((n + 1) * numBytesPerCycle);
  w.HOLD_SEC = sat_f2i(static_cast<float>(n + 1) * static_cast<float>(cycle_ms) / 1000.0f);
  if (*trend_dlog_pins.CONTINUING == 1) {
    // Continuous mode prints one half while the other fills, so only half the time is held.
    w.HOLD_SEC /= 2;
    ZTOS_CreateDirectory("RamLog");
  }
  w.WRAPPED = 0;

  std::uint8_t* at = pDynamicCfgEnd;
  // Types are the outer loop so that the one-byte booleans come last and the 4-byte values before
  // them keep the alignment of the start address.
  for (int type = 0; type < DL_NUM_TYPES; ++type)
    for (int rate = 0; rate < DL_NUM_RATES; ++rate) {
      const std::int64_t row = static_cast<std::int64_t>(values_of(dataLogGroups[rate][type])) * kValueWidth[type];
      const std::int64_t per_cycle_bytes = samples_per_cycle(rate) * row;
      DataLogSegment& s = dataLogSegments[rate][type];
      s.Begin = s.Cur = at;
      // Lies a whole number of rows from Begin, which is why populate can test Cur for equality.
      s.Middle = at + (n / 2) * per_cycle_bytes;
      s.End = at + n * per_cycle_bytes;
      at = s.End;
    }
  // Makes each group take a sample on its first collecting pass.
  for (std::int32_t& counter : DataLogCycle) counter = w.SAMPLE_MS;
  // Set last, once every segment has its pointers, since the samplers write through them when this
  // is 1.
  DataLogLayoutValid = 1;
}

// Of these five, only this one reaches frame_boundary; without its calls no collection starts.
void populate_R10Data_Log_Values() { populate(DL_R10); }
void populate_R20Data_Log_Values() { populate(DL_R20); }
void populate_R40Data_Log_Values() { populate(DL_R40); }
void populate_R80Data_Log_Values() { populate(DL_R80); }
void populate_R160Data_Log_Values() { populate(DL_R160); }

void UpdateDataLogOutputValues() {
  const TrendDlogWords& w = TREND_DLOG;
  TrendDlogPins& p = trend_dlog_pins;
  *p.COLLECTING = w.COLLECT_ACT;
  *p.BUF_FULL = w.WRAPPED;
  *p.ACTUAL_MEM = w.MEM_MB;
  *p.MAX_SEC = w.HOLD_SEC;
  *p.PRINTING = DATALOG_SLOW_TREND_DLOGPrintFlag == 1 || w.PRINT_BUSY == 1 ? 1 : 0;
  *p.P_ERROR = w.PRINT_FAIL;
  *p.CFG_ERROR = w.CFG_FAIL;
  *p.CFG_ID = w.CFG_REV;
  *p.ANALOG_CNT = w.REAL_TOTAL;
  *p.BOOL_CNT = w.BOOL_TOTAL;
  *p.INT_CNT = w.INT_TOTAL;
  // Cleared once shown, so the flag must be raised again before each call to keep PRINTING at 1,
  // unless PRINT_BUSY holds it.
  DATALOG_SLOW_TREND_DLOGPrintFlag = 0;
}

std::int32_t percentDatalogBufferToPrint() {
  if (*trend_dlog_pins.CONTINUING == 1) return 50;
  if (TREND_DLOG.WRAPPED == 1) return 100;
  for (int rate = 0; rate < DL_NUM_RATES; ++rate)
    for (int type = 0; type < DL_NUM_TYPES; ++type) {
      const DataLogSegment& s = dataLogSegments[rate][type];
      // The first segment with data speaks for all, and skipping empty ones also keeps held above
      // 0.
      if (s.Cur <= s.Begin) continue;
      const std::int64_t written = (s.Cur - s.Begin) / kValueWidth[type];
      const std::int64_t held = (s.End - s.Begin) / kValueWidth[type];
      return static_cast<std::int32_t>(100 * written / held);
    }
  return 0;
}

void IncRealTime(TimerValue* time, std::uint32_t ms) {
  // The product is 32-bit, so ms must stay below about 4.29 million. Adding 160 to 900000
  // microseconds carries one second and leaves 60000.
  time->usec += ms * 1000u;
  time->sec += static_cast<std::int32_t>(time->usec / 1000000u);
  time->usec %= 1000000u;
}

void clear_datalog_layout() {
  clear_layout();
  RequestDatalogPrintOnMFT = ContinuousDatalogPrintSection = DatalogPrintRequested = 0;
  ContinuousDatalogCollectSection = 1;
  TREND_DLOG.WRAPPED = 0;
}

void TriggerDataLogRefresh() {
  // With both words at 0, sampling stops at once and frame_boundary sees no change, so this stop
  // neither stamps LOG_TIME nor ends continuous mode.
  TREND_DLOG.COLLECT_REQ = 0;
  TREND_DLOG.COLLECT_ACT = 0;
}

void UpdateEventEE() {}
