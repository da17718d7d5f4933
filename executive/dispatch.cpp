#include "executive/dispatch.h"

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/end_of_pass.h"
#include "executive/exec_seams.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/net_b_unpack.h"
#include "executive/task_times.h"
#include "executive/transfers.h"
#include "platform/kernel.h"
#include "platform/ztossem.h"

std::int32_t AllRgExecuted = 0;

namespace {

void run_task_functions(RateGroup g) {
  const LoadedApp* app = loaded_app();
  if (!app) return;
  bool first = true;
  for (const TaskFunction& f : app->tasks[static_cast<std::size_t>(g)]) {
    // A faster group released meanwhile runs between two task functions.
    if (!first) platform::preempt_point();
    first = false;
    // Inside a long task function a faster group gets in every 128 blocks, as
    // it would at any instruction on the controller's processor: a first pass
    // that touches the application's memory cold takes milliseconds.
    std::uint32_t n = 0;
    for (const StepCall& c : f.calls) {
      if ((++n & 127u) == 0) platform::preempt_point();
      c.fn(c.object);
    }
  }
  end_of_pass(g);
}

void can_processing(int index) {
  const std::int32_t* in_use = exec_can_io.COisused;
  if (index == 0) {
    if (in_use[0] != 0) exec_can_io.CanOpen(0, 10);
    if (in_use[2] != 0) exec_can_io.CanOpen(2, 10);
  } else if (index == 1) {
    if (in_use[1] != 0) exec_can_io.CanOpen(1, 20);
    net_b_unpack();
  }
}

[[noreturn]] void dispatcher(int index) {
  if (index == 0) RGStartsFreerunThread();
  ZTOS_WaitSemaphore(app_inited, -1);
  for (;;) {
    dispatcher_pass(index);
    ZTOS_SuspendProcess(ZTOS_GetCurrentProcessid());
    dispatcher_sample(index);
  }
}

}  // namespace

void dispatcher_pass(int index) {
  const RateGroupRow& row = rate_group_rows[index];
  const auto g = static_cast<RateGroup>(index);
  rate_group_transfers(g);
  can_processing(index);
  run_task_functions(g);
  if (index == kRateGroups - 1) {
    if (AllRgExecuted == 0)
      AllRgExecuted = 1;
    else
      AllRgExecutedwMMM = 1;
  }
  ++*row.pass_count;
  EndTaskTimeForRG(row.record);
}

void dispatcher_sample(int index) {
  switch (index) {
    case 0: exec_datalog.populate_R10Data_Log_Values(); break;
    case 1: exec_datalog.populate_R20Data_Log_Values(); break;
    case 2: exec_datalog.populate_R40Data_Log_Values(); break;
    case 3: exec_datalog.populate_R80Data_Log_Values(); break;
    default:
      exec_datalog.populate_R160Data_Log_Values();
      exec_datalog.UpdateDataLogOutputValues();
      break;
  }
}

void R10_TASK(std::intptr_t) { dispatcher(0); }
void R20_TASK(std::intptr_t) { dispatcher(1); }
void R40_TASK(std::intptr_t) { dispatcher(2); }
void R80_TASK(std::intptr_t) { dispatcher(3); }
void R160_TASK(std::intptr_t) { dispatcher(4); }
