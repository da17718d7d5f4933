#include "executive/dispatch.h"

#include <array>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/dispatch_plan.h"
#include "executive/end_of_pass.h"
#include "executive/exec_port.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/net_b_unpack.h"
#include "executive/task_times.h"
#include "executive/transfers.h"
#include "platform/kernel.h"
#include "platform/ztossem.h"

std::int32_t AllRgExecuted = 0;

namespace {

// Each group's pass laid out for running (executive/dispatch_plan.h), and the
// linked application it was made from. A dispatcher makes its group's plan
// when it starts (each start follows a link) and a pass remakes it when the
// loaded application has changed since (passes run without a dispatcher
// task, as the benches do).
struct GroupPlan {
  const LoadedApp* app = nullptr;
  const TaskFunction* tasks = nullptr;
  std::size_t task_count = 0;
  PassPlan plan;
};
std::array<GroupPlan, kRateGroups> plans;

void make_plan(int index) {
  GroupPlan& p = plans[static_cast<std::size_t>(index)];
  static const std::vector<TaskFunction> none;
  const LoadedApp* app = loaded_app();
  const std::vector<TaskFunction>& tasks = app ? app->tasks[static_cast<std::size_t>(index)] : none;
  p.plan = build_pass_plan(tasks);
  p.app = app;
  p.tasks = tasks.data();
  p.task_count = tasks.size();
}

// The group's task functions: a faster group released meanwhile gets in
// between two of them and, inside a long one, every 128 blocks, as it would
// at any instruction on the controller's processor (a first pass that touches
// the application's memory cold takes milliseconds).
void run_task_functions(int index) {
  const GroupPlan& p = plans[static_cast<std::size_t>(index)];
  const LoadedApp* app = loaded_app();
  if (!app) return;
  const auto& tasks = app->tasks[static_cast<std::size_t>(index)];
  if (p.app != app || p.tasks != tasks.data() || p.task_count != tasks.size()) make_plan(index);
  run_pass_plan(p.plan);
  end_of_pass(static_cast<RateGroup>(index));
}

void can_processing(int index) {
  const std::int32_t* in_use = exec_port.can.COisused;
  if (index == 0) {
    if (in_use[0] != 0) exec_port.can.CanOpen(0, 10);
    if (in_use[2] != 0) exec_port.can.CanOpen(2, 10);
  } else if (index == 1) {
    if (in_use[1] != 0) exec_port.can.CanOpen(1, 20);
    net_b_unpack();
  }
}

[[noreturn]] void dispatcher(int index) {
  if (index == 0) RGStartsFreerunThread();
  ZTOS_WaitSemaphore(app_inited, -1);
  make_plan(index);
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
  run_task_functions(index);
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
    case 0: exec_port.storage.populate_R10Data_Log_Values(); break;
    case 1: exec_port.storage.populate_R20Data_Log_Values(); break;
    case 2: exec_port.storage.populate_R40Data_Log_Values(); break;
    case 3: exec_port.storage.populate_R80Data_Log_Values(); break;
    default:
      exec_port.storage.populate_R160Data_Log_Values();
      exec_port.storage.UpdateDataLogOutputValues();
      break;
  }
}

void R10_TASK(std::intptr_t) { dispatcher(0); }
void R20_TASK(std::intptr_t) { dispatcher(1); }
void R40_TASK(std::intptr_t) { dispatcher(2); }
void R80_TASK(std::intptr_t) { dispatcher(3); }
void R160_TASK(std::intptr_t) { dispatcher(4); }
