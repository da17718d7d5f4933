// The older names of the parts of the executive's port (executive/exec_port.h),
// kept while code still uses them: each names the part that now holds its
// hooks. New code uses the port's names.
#pragma once
#include <string>
#include <vector>

#include "executive/exec_port.h"
#include "platform/app_running.h"  // ApplicationRunning, for the code not yet on the port names

inline ExecutivePort::Board& exec_board = exec_port.board;
inline ExecutivePort::Board& exec_board_io = exec_port.board;
using BoardIoSeam = ExecutivePort::Board;
inline ExecutivePort::Storage& exec_saved = exec_port.storage;
inline ExecutivePort::Storage& exec_datalog = exec_port.storage;
inline ExecutivePort::Service& exec_service = exec_port.service;
inline ExecutivePort::Can& exec_can = exec_port.can;
inline ExecutivePort::Can& exec_can_io = exec_port.can;
inline ExecutivePort::Modbus& exec_modbus = exec_port.modbus;
inline ExecutivePort::Links& exec_devices = exec_port.links;
inline ExecutivePort::Links& exec_links = exec_port.links;
inline ExecutivePort::Application& exec_app = exec_port.app;

// The recording port of the test support (tests/support/recording_port.h),
// under its older names.
void exec_seams_reset();
std::vector<std::string> exec_seam_calls();
int exec_seam_count(const std::string& name);
SchedulerHooks exec_sched_standins();
