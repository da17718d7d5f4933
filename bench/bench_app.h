// The module's scheduler started in a benchmark program: the executive's start
// without the loader (the other subsystems being the executive's stand-ins),
// over an empty application or over every registered sheet, on the manual or
// the real clock.
#pragma once
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/dispatch.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/registry.h"
#include "executive/startup_list.h"
#include "executive/task_times.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/app_running.h"
#include "platform/ztosmem.h"
#include "platform/ztossem.h"
#include "support/recording_port.h"

namespace bench_app {

enum class Sheets { none, all };

// Links the application, initialises it, creates the master clock task and
// opens the start gate with `hook` as the 5 ms clock hook (RgSchedDoRun, or a
// routine that calls it). The clock mode is set just before the gate opens, so
// the start itself runs on the manual clock. False when the link failed.
inline bool start(Sheets sheets, host::ClockMode mode, ZTIntRoutine hook = RgSchedDoRun) {
  host::reset_all();
  record_exec_port();
  const LinkReport r = sheets == Sheets::all
                           ? link_application(declare_sheets(all_sheets()), {.allow_stubs = true})
                           : link_application(std::make_unique<AppDecl>());
  if (!r.ok()) return false;
  init_blk_ram();
  app_inited = ZTOS_CreateSemaphore("app_inited", 0, 500);
  init_blks();
  RunMasterClockSched = ZTOS_CreateProcess(RunMasterClockProcess, 4096, 8, "MasterClockProcess", 0);
  host::run_until_idle();
  SlipSent = 0;
  host::set_clock_mode(mode);
  ApplicationRunning = 1;
  ZTClkConnect(hook, 0);
  ZTOS_FlushSemaphore(app_inited);
  host::run_until_idle();
  return true;
}

inline void stop() {
  host::reset_all();
  KillTaskTimes(kTaskTimeRecords);
  if (DATALOG_FAST_DLOG_17894_SAptr) ZTOS_FreeMem(DATALOG_FAST_DLOG_17894_SAptr, kFastDataLogBytes);
  DATALOG_FAST_DLOG_17894_SAptr = nullptr;
  ApplicationRunning = 0;
}

// The host's monotonic clock in nanoseconds: the benches' time stamps.
inline std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// A run's length in seconds from the environment variable `name`, or
// `fallback` when it is unset or not positive.
inline double seconds_from_env(const char* name, double fallback) {
  const char* s = std::getenv(name);
  const double v = s ? std::atof(s) : fallback;
  return v > 0 ? v : fallback;
}

}  // namespace bench_app
