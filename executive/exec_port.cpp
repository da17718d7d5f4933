/*
 * Defines the two tables the executive calls through: the port, which the loader fills, and the
 * scheduler's, which static initialisation already fills.
 */
#include "executive/exec_port.h"

#include "executive/app_memory.h"
#include "executive/master_clock.h"
#include "executive/port_check.h"
#include "executive/startup_list.h"
#include "executive/task_times.h"

// Zero-initialised, so a hook that nobody fills stays null and the check below can find it.
ExecutivePort exec_port{};

std::vector<std::string> exec_port_unbound() {
  // The parts are checked in declaration order into one list; an empty list means no hook was
  // reported.
  std::vector<std::string> out;
  port_unbound("executive port, board", exec_port.board, out);
  port_unbound("executive port, storage", exec_port.storage, out);
  port_unbound("executive port, service", exec_port.service, out);
  port_unbound("executive port, CAN", exec_port.can, out);
  port_unbound("executive port, Modbus", exec_port.modbus, out);
  port_unbound("executive port, links", exec_port.links, out);
  port_unbound("executive port, application", exec_port.app, out);
  return out;
}

SchedulerHooks scheduler_own_hooks() {
  return {
      .MasterClockSched = MasterClockSched,
      .UpdateClockTime = UpdateClockTime,
      .init_blks = init_blks,
      .DeleteRateGroups = [] { DeleteRateGroups(); },
      .DisconnectMsCanInt = DisconnectMsCanInt,
      .FRTimeTask = FRTimeTask,
      .KillTaskTimes = KillTaskTimes,
      .AllRgExecutedwMMM = &AllRgExecutedwMMM,
  };
}

SchedulerHooks exec_sched = scheduler_own_hooks();
