#include "storage/datalog_block.h"

#include "executive/runtime_pins.h"

namespace {

constexpr const char* kWho = "trend data log";

// The pins of the trend data-log block that the data logger reads and writes,
// resolved by the link.
const AppReader<VarType::Bool> b_enable{"DATALOG_SLOW.TREND_DLOG.B_ENABLE", kWho};
const AppReader<VarType::Int> req_sec{"DATALOG_SLOW.TREND_DLOG.REQ_SEC", kWho};
const AppReader<VarType::Bool> contin{"DATALOG_SLOW.CONTIN.B_SW", kWho};
const AppReader<VarType::Int> minintvl{"DATALOG_SLOW.MININTVL.I_SW", kWho};
const AppReader<VarType::Timer> tod{"VANTAT92_IO.RTC.TOD", kWho};
const AppReader<VarType::Bool> event_strt{"DATALOG_SLOW.EVENT_STRT.OR", kWho};
const AppReader<VarType::Bool> event_stp{"DATALOG_SLOW.EVENT_STP.OR", kWho};
const AppReader<VarType::Bool> print{"DATALOG_SLOW.PRINT.OR", kWho};
const AppReader<VarType::Bool> stop_prt{"DATALOG_SLOW.STOP_PRT.OR", kWho};
const AppReader<VarType::Int> cntatoi{"DATALOG_SLOW.CNTATOI.OUT_1", kWho};
const AppWriter<VarType::Bool> collecting{"DATALOG_SLOW.TREND_DLOG.COLLECTING", kWho};
const AppWriter<VarType::Bool> continuing{"DATALOG_SLOW.TREND_DLOG.CONTINUING", kWho};
const AppWriter<VarType::Bool> buf_full{"DATALOG_SLOW.TREND_DLOG.BUF_FULL", kWho};
const AppWriter<VarType::Int> actual_mem{"DATALOG_SLOW.TREND_DLOG.ACTUAL_MEM", kWho};
const AppWriter<VarType::Int> max_sec{"DATALOG_SLOW.TREND_DLOG.MAX_SEC", kWho};
const AppWriter<VarType::Bool> printing{"DATALOG_SLOW.TREND_DLOG.PRINTING", kWho};
const AppWriter<VarType::Bool> p_error{"DATALOG_SLOW.TREND_DLOG.P_ERROR", kWho};
const AppWriter<VarType::Bool> cfg_error{"DATALOG_SLOW.TREND_DLOG.CFG_ERROR", kWho};
const AppWriter<VarType::Text> cfg_id{"DATALOG_SLOW.TREND_DLOG.CFG_ID", kWho};
const AppWriter<VarType::Int> bool_cnt{"DATALOG_SLOW.TREND_DLOG.BOOL_CNT", kWho};
const AppWriter<VarType::Int> analog_cnt{"DATALOG_SLOW.TREND_DLOG.ANALOG_CNT", kWho};
const AppWriter<VarType::Int> int_cnt{"DATALOG_SLOW.TREND_DLOG.INT_CNT", kWho};

TrendDlogPins linked_pins() {
  return {b_enable.get(),   req_sec.get(),    contin.get(),   minintvl.get(),   tod.get(),
          event_strt.get(), event_stp.get(),  print.get(),    stop_prt.get(),   cntatoi.get(),
          collecting.get(), continuing.get(), buf_full.get(), actual_mem.get(), max_sec.get(),
          printing.get(),   p_error.get(),    cfg_error.get(), cfg_id.get(),    bool_cnt.get(),
          analog_cnt.get(), int_cnt.get()};
}

}  // namespace

TrendDlogWords TREND_DLOG{};
TrendDlogPins trend_dlog_pins{};

void bind_trend_dlog_pins() { trend_dlog_pins = linked_pins(); }

void reset_trend_dlog_block() {
  trend_dlog_pins = linked_pins();
  TREND_DLOG = TrendDlogWords{};
}

std::int32_t trend_dlog_enable() { return b_enable.stubbed() ? 1 : *trend_dlog_pins.B_ENABLE; }
std::int32_t trend_dlog_req_sec() { return req_sec.stubbed() ? 100000 : *trend_dlog_pins.REQ_SEC; }
std::int32_t trend_dlog_min_interval() { return minintvl.stubbed() ? 1000 : *trend_dlog_pins.MININTVL; }
std::int32_t trend_dlog_file_number() { return cntatoi.stubbed() ? 1 : *trend_dlog_pins.CNTATOI; }
