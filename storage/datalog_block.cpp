#include "storage/datalog_block.h"

#include "executive/symbol_table.h"

namespace {

// The data logger's own cells, used for every pin the application lacks.
struct OwnPins {
  std::int32_t B_ENABLE = 1;
  std::int32_t REQ_SEC = 100000;
  std::int32_t CONTIN = 0;
  std::int32_t MININTVL = 1000;
  TimerValue TOD{};
  std::int32_t EVENT_STRT = 0, EVENT_STP = 0, PRINT = 0, STOP_PRT = 0, CNTATOI = 1;
  std::int32_t COLLECTING = 0, CONTINUING = 0, BUF_FULL = 0, ACTUAL_MEM = 0, MAX_SEC = 0, PRINTING = 0;
  std::int32_t P_ERROR = 0, CFG_ERROR = 0;
  Text40 CFG_ID{};
  std::int32_t BOOL_CNT = 0, ANALOG_CNT = 0, INT_CNT = 0;
};
OwnPins own;

TrendDlogPins own_pins() {
  return {&own.B_ENABLE,   &own.REQ_SEC,    &own.CONTIN,   &own.MININTVL, &own.TOD,
          &own.EVENT_STRT, &own.EVENT_STP,  &own.PRINT,    &own.STOP_PRT, &own.CNTATOI,
          &own.COLLECTING, &own.CONTINUING, &own.BUF_FULL, &own.ACTUAL_MEM, &own.MAX_SEC,
          &own.PRINTING,   &own.P_ERROR,    &own.CFG_ERROR, &own.CFG_ID,  &own.BOOL_CNT,
          &own.ANALOG_CNT, &own.INT_CNT};
}

template <typename T>
void bind(T*& pin, const char* name, char type) {
  char letter = type;
  void* address = nullptr;
  const char* rate_group = nullptr;
  if (get_dbug_address(name, &letter, 0, &address, &rate_group) == 1 && address) pin = static_cast<T*>(address);
}

}  // namespace

TrendDlogWords TREND_DLOG{};
TrendDlogPins trend_dlog_pins = own_pins();
const std::int32_t* datalog_R160_frame_count = nullptr;

void bind_trend_dlog_pins() {
  TrendDlogPins& p = trend_dlog_pins;
  bind(p.B_ENABLE, "DATALOG_SLOW.TREND_DLOG.B_ENABLE", 'B');
  bind(p.REQ_SEC, "DATALOG_SLOW.TREND_DLOG.REQ_SEC", 'I');
  bind(p.CONTIN, "DATALOG_SLOW.CONTIN.B_SW", 'B');
  bind(p.MININTVL, "DATALOG_SLOW.MININTVL.I_SW", 'I');
  bind(p.TOD, "VANTAT92_IO.RTC.TOD", 'T');
  bind(p.EVENT_STRT, "DATALOG_SLOW.EVENT_STRT.OR", 'B');
  bind(p.EVENT_STP, "DATALOG_SLOW.EVENT_STP.OR", 'B');
  bind(p.PRINT, "DATALOG_SLOW.PRINT.OR", 'B');
  bind(p.STOP_PRT, "DATALOG_SLOW.STOP_PRT.OR", 'B');
  bind(p.CNTATOI, "DATALOG_SLOW.CNTATOI.OUT_1", 'I');
  bind(p.COLLECTING, "DATALOG_SLOW.TREND_DLOG.COLLECTING", 'B');
  bind(p.CONTINUING, "DATALOG_SLOW.TREND_DLOG.CONTINUING", 'B');
  bind(p.BUF_FULL, "DATALOG_SLOW.TREND_DLOG.BUF_FULL", 'B');
  bind(p.ACTUAL_MEM, "DATALOG_SLOW.TREND_DLOG.ACTUAL_MEM", 'I');
  bind(p.MAX_SEC, "DATALOG_SLOW.TREND_DLOG.MAX_SEC", 'I');
  bind(p.PRINTING, "DATALOG_SLOW.TREND_DLOG.PRINTING", 'B');
  bind(p.P_ERROR, "DATALOG_SLOW.TREND_DLOG.P_ERROR", 'B');
  bind(p.CFG_ERROR, "DATALOG_SLOW.TREND_DLOG.CFG_ERROR", 'B');
  bind(p.CFG_ID, "DATALOG_SLOW.TREND_DLOG.CFG_ID", 'C');
  bind(p.BOOL_CNT, "DATALOG_SLOW.TREND_DLOG.BOOL_CNT", 'I');
  bind(p.ANALOG_CNT, "DATALOG_SLOW.TREND_DLOG.ANALOG_CNT", 'I');
  bind(p.INT_CNT, "DATALOG_SLOW.TREND_DLOG.INT_CNT", 'I');
}

void reset_trend_dlog_block() {
  own = OwnPins{};
  trend_dlog_pins = own_pins();
  TREND_DLOG = TrendDlogWords{};
}
