#include "executive/startup_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/dispatch.h"
#include "executive/exec_seams.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/runtime_pin_array.h"
#include "executive/send_evt.h"
#include "executive/task_times.h"
#include "platform/console.h"
#include "platform/kernel.h"
#include "platform/platform_services.h"
#include "platform/ztosmem.h"
#include "platform/ztosproc.h"

std::int32_t has_expansion = 0, conf_enable = 0, ServPort0Sel = 0, debug_tunable_enable = 0;
std::int32_t using_quick_serv = 0, using_quick_conf = 0, rtc_defined = 0;
std::int32_t ll_expected = 0, FieldBusUsed = 0, HasEgdBlock = 0, UseKeyPad = 0;
std::int32_t num_of_act_corrs = 0, TotalNumEGDConsumers = 0, TotalNumEGDProducers = 0, num_zkp_files = 0;
std::int16_t FIRST_SERV_HDR_INDEX = 0, FIRST_CONF_HDR_INDEX = 0;
std::int32_t VANTAT92_IO_CHASS_STATUS_4460PSMonInit = 0;
std::int32_t VANTAT92_IO_TSS_01_4517pidOpenWireTest = 0;
std::int32_t VANTAT92_IO_TSS_02_4520pidOpenWireTest = 0;
std::int32_t VANTAT92_IO_CHASS_STATUS_4460pidTemp = 0;

// Service protocol thresholds: write control information, service user.
constexpr std::uint8_t kTwWriteControlLevel = 7;
constexpr std::uint8_t kTwServiceUserLevel = 11;

const char CdrDate[] = "2022-01-26 14.06.14";
char sys_control_name[40] = "";

namespace {

constexpr std::int32_t kProcessStack = 8192;

void start_process(ZTOS_ProcessEntry entry, std::int32_t priority, const char* name, std::int32_t& id) {
  id = ZTOS_CreateProcess(entry, kProcessStack, priority, name, 0);
  ZTOS_ResumeProcess(id);
}

constexpr const char* kWho = "start-up list";

// Copies a text into a text pin with the 40-byte limit.
void set_text_pin(const AppWriter<VarType::Text>& pin, const char* text) {
  Text40& t = *pin;
  std::strncpy(t.c, text, TEXT_LEN - 1);
  t.c[TEXT_LEN - 1] = '\0';
}

void take_fast_data_log_memory() {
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

const AppWriter<VarType::Text> app_id_pin{"IFACE_MODE.TARNWICK.APP_ID", kWho};
const AppWriter<VarType::Text> product_id_pin{"IFACE_MODE.TARNWICK.PRODUCT_ID", kWho};
const AppWriter<VarType::Text> protocol_id_pin{"IFACE_MODE.TARNWICK.PROTOCOL_ID", kWho};
const AppWriter<VarType::Text> system_id_pin{"IFACE_MODE.TARNWICK.SYSTEM_ID", kWho};

void identification_texts() {
  char app_id[80];
  std::snprintf(app_id, sizeof app_id, "%s %s", kAppName, CdrDate);
  set_text_pin(app_id_pin, app_id);
  set_text_pin(product_id_pin, sys_control_name);
  set_text_pin(protocol_id_pin, kProtocolId);
  set_text_pin(system_id_pin, OSVersionNumber);
  exec_datalog.copy_ControlID();
}

const AppWriter<VarType::Text> product_model{"VANTAT92_IO.CHASS_STATUS.PRODUCT_MODEL", kWho};

void chassis_model() {
  Text40* model = product_model.get();
  model->c[0] = '\0';
  ZTGetModel(model->c);
  model->c[TEXT_LEN - 1] = '\0';
}

// The device-number variables of the Modbus ports, and the status words set
// to 1 with some of them.
struct PortPin {
  AppWriter<VarType::Int> pin;
  std::int32_t device;
  const AppWriter<VarType::Int>* status;  // set to 1 as well, or null
};

const AppWriter<VarType::Int> port_5001_status{"CNFG_ETHER.PORT_5001.P_STATUS", kWho};
const AppWriter<VarType::Int> port_5002_status{"CNFG_ETHER.PORT_5002.P_STATUS", kWho};
const AppWriter<VarType::Int> comm1_status{"CNFG_SIO.COMM1_PORT.P_STATUS", kWho};
const AppWriter<VarType::Int> sim_status{"SIM.PORT5005_TO_SIM.P_STATUS", kWho};

const PortPin kPortPins[] = {
    {{"CNFG_ETHER.NETADDR_1.TCP_P", kWho}, 2, nullptr},
    {{"CNFG_ETHER.NETADDR_2.TCP_P", kWho}, 5, nullptr},
    {{"CNFG_ETHER.PORT_5001.UDP_P", kWho}, 4, &port_5001_status},
    {{"CNFG_ETHER.PORT_5002.UDP_P", kWho}, 6, &port_5002_status},
    {{"CNFG_SIO.COMM1_PORT.SIO_PORT", kWho}, 1, &comm1_status},
    {{"IFACE_TRAX2.TCP_P.TCP_P", kWho}, 8, nullptr},
    {{"IFACE_VELMO.TCP_P.TCP_P", kWho}, 9, nullptr},
    {{"SIM.PORT5005_TO_SIM.UDP_P", kWho}, 7, &sim_status},
};

void port_pins() {
  for (const PortPin& p : kPortPins) {
    *p.pin = p.device;
    if (p.status) **p.status = 1;
    if (p.device == 1) exec_port.links.sio_control(1);
  }
}

// The CAN stack's version in the three port blocks.
const RuntimePins<AppWriter<VarType::Int>, 3> can_version{
    [](int n) { return "CNFG_CAN" + std::to_string(n + 1) + ".CAN" + std::to_string(n + 1) + "_PORT.VERSION"; }, kWho};

}  // namespace

void RTinit_blks() {
  CreateAllRgTasks();
  InitTaskTimes(kTaskTimeRecords, CPUAffinity);
  take_fast_data_log_memory();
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

  // 10 ms group.
  exec_board_io.InitVantaTss(0);
  start_process(exec_board_io.VANTAT92_IO_TSS_01_4517OpenWireTest, 40, "VANTAT92_IO_TSS_01_4517",
                VANTAT92_IO_TSS_01_4517pidOpenWireTest);
  exec_board_io.InitVantaTss(1);
  start_process(exec_board_io.VANTAT92_IO_TSS_02_4520OpenWireTest, 40, "VANTAT92_IO_TSS_02_4520",
                VANTAT92_IO_TSS_02_4520pidOpenWireTest);
  rtc_defined = 1;
  start_process(exec_datalog.LogEventMonitor, 40, "LogEventMonitor", LogEventMonitorPID);
  start_process(exec_can_io.CANOPEN_QKTSlowMsg0, 39, "_CANOPEN_QKTSlowMsg", CANOPEN_QKTSlowMsgPid0);
  start_process(exec_can_io.QKT_Tx_Rcv_Identity0, 39, "_QKT_Tx_Rcv_Identity", QKT_Tx_Rcv_IdentityPid0);
  *can_version[0] = exec_can_io.CanVersion();
  *can_version[2] = exec_can_io.CanVersion();
  DATALOG_FAST_DLOG_17894_NumLines = kFastDataLogLines;
  DATALOG_FAST_DLOG_17894_LineLength = kFastDataLogLineWords;
  using_data_log = 1;
  start_process(exec_datalog.DATALOG_FAST_DLOG_17894, 42, "DATALOG_FAST_DLOG_17894", DATALOG_FAST_DLOG_17894pid);
  TaskCounter_R10Z = TaskCounter_R10;

  // 20 ms group.
  *can_version[1] = exec_can_io.CanVersion();
  VANTAT92_IO_CHASS_STATUS_4460PSMonInit = exec_board_io.InitVantaPSMon();
  chassis_model();
  start_process(exec_board_io.VANTAT92_IO_CHASS_STATUS_4460Temp, 40, "VANTAT92_IO_CHASS_STATUS_4460",
                VANTAT92_IO_CHASS_STATUS_4460pidTemp);
  TaskCounter_R20Z = TaskCounter_R20;

  // 40 ms group.
  TaskCounter_R40Z = TaskCounter_R40;

  // 80 ms group.
  identification_texts();
  start_process(exec_datalog.COND_MON_NV_MEM_LOG_17753, 40, "COND_MON_NV_MEM_LOG_17753",
                COND_MON_NV_MEM_LOG_17753pid);
  TaskCounter_R80Z = TaskCounter_R80;

  // 160 ms group.
  TaskCounter_R160Z = TaskCounter_R160;

  port_pins();
  exec_can_io.init_can_protocols();
  FIRST_SERV_HDR_INDEX = -1;
  FIRST_CONF_HDR_INDEX = -1;
  load_conf_values();
  start_process(exec_port.modbus.scan_tcp, 40, "scan_tcp", _scan_tcpPid);
  for (std::int32_t instance = 5; instance <= 8; ++instance) exec_port.modbus.modbus_slave(instance);
  exec_port.modbus.modbus_master(3);
  exec_port.modbus.modbus_master(4);

  ll_expected = FieldBusUsed = HasEgdBlock = UseKeyPad = 0;
  num_of_act_corrs = TotalNumEGDConsumers = TotalNumEGDProducers = 0;
  num_zkp_files = 22;
  exec_port.service.set_ChangeTokenHandle();
  // Reading needs no level; writing the control's information and the
  // service-user commands need the levels the interface definition names.
  exec_port.service.InitializeTarnwick(1, 0, 0, kTwWriteControlLevel, kTwServiceUserLevel);

  exec_datalog.LoadStaticDATA_LOG_M_Configuration();
  start_process(exec_datalog.DATA_LOG_M, 42, "DATA_LOG_M", DATA_LOG_M_pid);
}
