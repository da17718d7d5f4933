#include "storage/datalog_start.h"

#include "executive/appmain.h"
#include "executive/send_evt.h"
#include "platform/console.h"
#include "platform/kernel.h"
#include "platform/ztosmem.h"
#include "platform/ztosproc.h"
#include "storage/NVLOG.h"
#include "storage/datalog_cfg.h"
#include "storage/datalog_fast.h"
#include "storage/datalog_trend.h"
#include "storage/log_evt.h"

namespace {

constexpr std::int32_t kProcessStack = 8192;

void start_process(ZTOS_ProcessEntry entry, std::int32_t priority, const char* name, std::int32_t& id) {
  id = ZTOS_CreateProcess(entry, kProcessStack, priority, name, 0);
  ZTOS_ResumeProcess(id);
}

}  // namespace

void TakeFastDataLogMemory() {
  // A start in the same process (a reset) begins with an empty ring too: the
  // write position of the previous start's ring means nothing in the new one.
  DATALOG_FAST_DLOG_17894_Line = 0;
  DATALOG_FAST_DLOG_17894_Aptr = nullptr;
  DATALOG_FAST_DLOG_17894_SAptr = ZTOS_GetMem(kFastDataLogBytes);
  if (!DATALOG_FAST_DLOG_17894_SAptr) {
    platform::console_printf("ERROR:  Not enough RAM for DataLog.\n");
    SendAppEvent(6, "FATAL ERROR: Not Enough RAM available for DataLog DATALOG_FAST_DLOG_17894");
    return;
  }
  DATALOG_FAST_DLOG_17894_LineOn = &DATALOG_FAST_DLOG_17894_TLineOn;
  // The log's task starts later: the clearing gives the clock and the running
  // tasks the CPU now and then.
  auto* word = static_cast<std::uint32_t*>(DATALOG_FAST_DLOG_17894_SAptr);
  for (std::int32_t i = 0; i < kFastDataLogLines * kFastDataLogLineWords; ++i) {
    word[i] = 0;
    if ((i & 0xFFF) == 0xFFF) platform::preempt_point();
  }
  DATALOG_FAST_DLOG_17894_Aptr = static_cast<std::uint32_t*>(DATALOG_FAST_DLOG_17894_SAptr);
}

void StartEventLog() { start_process(LogEventMonitor, 40, "LogEventMonitor", LogEventMonitorPID); }

void StartFastDataLog() {
  // The collecting step's own words and the stop line start as at power-up,
  // as the block's pins do in the cleared application memory: a collection
  // that ran when the previous start was stopped is over, so the next start
  // request begins a new one.
  reset_fast_dlog_block();
  DATALOG_FAST_DLOG_17894_TLineOn = 0;
  DATALOG_FAST_DLOG_17894_NumLines = kFastDataLogLines;
  DATALOG_FAST_DLOG_17894_LineLength = kFastDataLogLineWords;
  using_data_log = 1;
  start_process(DATALOG_FAST_DLOG_17894, 42, "DATALOG_FAST_DLOG_17894", DATALOG_FAST_DLOG_17894pid);
}

void StartValueLog() {
  start_process(COND_MON_NV_MEM_LOG_17753, 40, "COND_MON_NV_MEM_LOG_17753", COND_MON_NV_MEM_LOG_17753pid);
}

void StartTrendDataLog() {
  LoadStaticDATA_LOG_M_Configuration();
  start_process(DATA_LOG_M, 42, "DATA_LOG_M", DATA_LOG_M_pid);
}
