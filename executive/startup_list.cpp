#include "executive/startup_list.h"

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/dispatch.h"
#include "executive/exec_port.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/program_files.h"
#include "executive/task_times.h"

std::int32_t has_expansion = 0, conf_enable = 0, ServPort0Sel = 0, debug_tunable_enable = 0;
std::int32_t using_quick_serv = 0, using_quick_conf = 0, rtc_defined = 0;
std::int32_t ll_expected = 0, FieldBusUsed = 0, HasEgdBlock = 0, UseKeyPad = 0;
std::int32_t num_of_act_corrs = 0, TotalNumEGDConsumers = 0, TotalNumEGDProducers = 0, num_zkp_files = 0;
std::int16_t FIRST_SERV_HDR_INDEX = 0, FIRST_CONF_HDR_INDEX = 0;

// Service protocol thresholds: write control information, service user.
constexpr std::uint8_t kTwWriteControlLevel = 7;
constexpr std::uint8_t kTwServiceUserLevel = 11;

const char CdrDate[] = "2022-01-26 14.06.14";

void RTinit_blks() {
  InitTaskTimes(kTaskTimeRecords, CPUAffinity);
  exec_port.storage.take_fast_log_memory();
}

void init_blks() {
  RTinit_blks();

  has_expansion = 0;
  AllRgExecuted = 0;
  AllRgExecutedwMMM = 0;
  conf_enable = 1;
  ServPort0Sel = 1;
  debug_tunable_enable = 1;
  using_quick_serv = 0;
  using_quick_conf = 0;

  // Sampled tunables, then every block's initial values, group by group.
  init_block_values();
  // The rate-group tasks once every block has its initial values: the 10 ms
  // task starts the chassis supervision thread before it waits on the start
  // gate, and that thread reports the network state into block pins from
  // 100 ms on, which a start slower than that (a busy host) would otherwise
  // overwrite with their initial values.
  CreateAllRgTasks();

  // 10 ms group.
  exec_port.board.start_speed_channel(0);
  exec_port.board.start_speed_channel(1);
  rtc_defined = 1;
  exec_port.storage.start_event_log();
  exec_port.can.start_positioner_processes();
  exec_port.can.show_version(0);
  exec_port.can.show_version(2);
  exec_port.storage.start_fast_log();
  TaskCounter_R10Z = TaskCounter_R10;

  // 20 ms group.
  exec_port.can.show_version(1);
  exec_port.board.start_chassis_status();
  TaskCounter_R20Z = TaskCounter_R20;

  // 40 ms group.
  TaskCounter_R40Z = TaskCounter_R40;

  // 80 ms group.
  exec_port.service.identification_texts();
  exec_port.storage.copy_ControlID();
  exec_port.storage.start_value_log();
  TaskCounter_R80Z = TaskCounter_R80;

  // 160 ms group.
  TaskCounter_R160Z = TaskCounter_R160;

  exec_port.links.port_devices();
  exec_port.can.init_can_protocols();
  FIRST_SERV_HDR_INDEX = -1;
  FIRST_CONF_HDR_INDEX = -1;
  load_conf_values();
  exec_port.modbus.start_scan_tcp();
  for (std::int32_t instance = 5; instance <= 8; ++instance) exec_port.modbus.modbus_slave(instance);
  exec_port.modbus.modbus_master(3);
  exec_port.modbus.modbus_master(4);

  ll_expected = FieldBusUsed = HasEgdBlock = UseKeyPad = 0;
  num_of_act_corrs = TotalNumEGDConsumers = TotalNumEGDProducers = 0;
  num_zkp_files = static_cast<std::int32_t>(kProgramFiles.size());
  exec_port.service.set_ChangeTokenHandle();
  // Reading needs no level; writing the control's information and the
  // service-user commands need the levels the interface definition names.
  exec_port.service.InitializeTarnwick(1, 0, 0, kTwWriteControlLevel, kTwServiceUserLevel);

  exec_port.storage.start_trend_log();
}
