// The 10 ms task function of the data logs while the fast log collects: the
// trip and speed copies, the redundancy delay, the collection block writing
// one 118-word line of the 17,700-line ring, the print counters and pulses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/app_bench.h"
#include "executive/appmain.h"
#include "executive/exec_port.h"
#include "executive/registry.h"
#include "storage/datalog_fast.h"

namespace {

void BM_DataLog10msTask(benchmark::State& state) {
  std::vector<std::uint32_t> ring(static_cast<std::size_t>(FAST_DLOG_LINES) * FAST_DLOG_COLUMNS);
  DATALOG_FAST_DLOG_17894_SAptr = ring.data();
  DATALOG_FAST_DLOG_17894_NumLines = FAST_DLOG_LINES;
  DATALOG_FAST_DLOG_17894_LineLength = FAST_DLOG_COLUMNS;
  DATALOG_FAST_DLOG_17894_LineOn = &DATALOG_FAST_DLOG_17894_TLineOn;
  exec_port.storage.DATALOG_FAST_DLOG_17894_Collect = DATALOG_FAST_DLOG_17894_Collect;
  AppBench bench(sheets_named({"DATALOG_FAST", "DATALOG_SLOW", "DRVR_REDUN"}));
  bench.start();
  reset_fast_dlog_block();
  bench.set("DATALOG_FAST.EVENT_STRT.OR", 1);
  bench.run_task_function(RateGroup::R10, 27);
  if (bench.get("DATALOG_FAST.DLOG.COLLECTING") != 1) state.SkipWithError("the fast log does not collect");
  for (auto _ : state) bench.run_task_function(RateGroup::R10, 27);
  state.counters["lines"] = static_cast<double>(DATALOG_FAST_DLOG_17894_Line);
  DATALOG_FAST_DLOG_17894_SAptr = nullptr;
}
BENCHMARK(BM_DataLog10msTask);

}  // namespace

BENCHMARK_MAIN();
