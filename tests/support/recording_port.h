// The recording port: the executive's port (executive/exec_port.h) for
// programs that run the executive without its subsystems. Every program that
// links it has it installed before its first test; a test that bound hooks of
// its own installs it again with record_exec_port().
//
// The recording hooks note every call by name, in order (recorded_calls()),
// except the ones made every tick or every housekeeping cycle, which are only
// counted (recorded_count()).
#pragma once
#include <string>
#include <vector>

#include "executive/exec_port.h"

// Every part of the port back to its recording hooks, the scheduler's table to the
// executive's own functions; recorded calls and counts cleared.
void record_exec_port();
// Calls recorded, in order ("init_io", "io_lock 0x8000", ...).
std::vector<std::string> recorded_calls();
// How often a counted hook ran ("MasterClockSched", "UpdateClockTime",
// "UpdateVantaDITimeStamp", "CheckTTYControlPrams", and the calls of the
// scheduler's pass, the gathers and the dispatchers: "ReadBooleanInput",
// "CanOpen 1", "populate_R20Data_Log_Values", ...).
int recorded_count(const std::string& name);
// The scheduler's table as recording hooks: for tests of the start and stop
// alone.
SchedulerHooks recording_scheduler();
