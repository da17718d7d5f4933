#include "loader/module_bindings.h"

#include <cstring>
#include <fstream>

#include "board/VantaCommPorts.h"
#include "board/VantaMasterChassis.h"
#include "application/local_io/vantat92_tss.h"
#include "application/sequencing/operator_password.h"
#include "application/sequencing/sim_environment.h"
#include "blocks/analog_in.h"
#include "blocks/ao_channel.h"
#include "blocks/block_port.h"
#include "blocks/keypad.h"
#include "blocks/latch_list.h"
#include "blocks/service_sessions.h"
#include "board/VantaActuator.h"
#include "board/VantaAnalogIns.h"
#include "board/VantaAnalogOuts.h"
#include "board/VantaCalibration.h"
#include "board/VantaChassis.h"
#include "board/VantaCpuIntr.h"
#include "board/VantaDiscretes.h"
#include "board/VantaGPIO.h"
#include "board/VantaHwDepend.h"
#include "board/VantaRbFaults.h"
#include "board/VantaSeams.h"
#include "board/VantaTss.h"
#include "board/VantaTssProcess.h"
#include "canopen/can_networks.h"
#include "canopen/canopen.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/qkt_processes.h"
#include "executive/app_info.h"
#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/exec_port.h"
#include "executive/master_clock.h"
#include "executive/port_check.h"
#include "executive/rederive.h"
#include "executive/send_evt.h"
#include "host/accounts.h"
#include "host/board_chips.h"
#include "host/board_model.h"
#include "host/net.h"
#include "host/platform_services.h"
#include "loader/app_info_binding.h"
#include "loader/app_link.h"
#include "loader/can_network_bindings.h"
#include "loader/device_links.h"
#include "loader/modbus_link1.h"
#include "loader/modbus_sim.h"
#include "loader/positioner_bindings.h"
#include "modbus/modbus_ports.h"
#include "modbus/modbus_support.h"
#include "modbus/scan_tcp.h"
#include "platform/ztiobus.h"
#include "platform/ztiodev.h"
#include "platform/ztiodput.h"
#include "platform/ztosfile.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwControl.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSessions.h"
#include "service/TwTcp.h"
#include "storage/NVLOG.h"
#include "storage/datalog_block.h"
#include "storage/datalog_cfg.h"
#include "storage/datalog_fast.h"
#include "storage/datalog_file.h"
#include "storage/datalog_sample.h"
#include "storage/datalog_start.h"
#include "storage/datalog_trend.h"
#include "storage/ee_saver.h"
#include "storage/eefile.h"
#include "storage/log_evt.h"
#include "storage/storage_hooks.h"

namespace loader {

namespace {

// The prepared SYNC frames of networks A, B and C.
CanFrame nmt_frames[3];

static_assert(sizeof(RxPdoSlot) == kRxPdoRecordBytes);
static_assert(CANOPEN_B_LAYOUT.RxPdos >= kRxPdoRecordsB);

// The executive's port, one function per part: every hook is named here, and
// a hook left out is a missing initializer, which fails the build.

ExecutivePort::Board board_part() {
  return {
      .CpuIntrHandler = CpuIntrHandler,
      .init_io = [] { init_io(); },
      .io_lock = [](std::uint32_t mask) { io_lock(static_cast<std::int32_t>(mask)); },
      .WatchdogEnable = WatchdogEnable,
      .Vanta_application_stop_tasks = Vanta_application_stop_tasks,
      .UpdateVantaDITimeStamp = UpdateVantaDITimeStamp,
      .Assert_IOLOCK = Assert_IOLOCK,
      .ReadBooleanInput = ReadBooleanInput,
      .GatherVantaSrcRetReadback = GatherVantaSrcRetReadback,
      .WriteVantaActOut = WriteVantaActOut,
      .VantaActDrive = [](std::int32_t channel) { return stVantaActData[channel].S_actout; },
      .WriteAnalogOut = WriteAnalogOut,
      .WriteBooleanOutput = WriteBooleanOutput,
      .ReadVantaAnalogIn = ReadVantaAnalogIn,
      .GetFpgaAdcFault = GetFpgaAdcFault,
      .ReadVantaEstop = ReadVantaEstop,
      .FilterVantaTss = FilterVantaTss,
      .VantaTssUsed = VantaTssUsed,
      .LoEventLatch = &LoEventLatch,
      .HiEventLatch = &HiEventLatch,
      .TimeStampClockVanta = &TimeStampClockVanta,
      .TimeStampMsCntrVanta = &TimeStampMsCntrVanta,
      .start_speed_channel = StartVantaTssChannel,
      .start_chassis_status = StartVantaChassisStatus,
  };
}

ExecutivePort::Storage storage_part() {
  return {
      .init_eeram = init_eeram,
      .update_ee = [] { update_ee(); },
      .populate_R10Data_Log_Values = populate_R10Data_Log_Values,
      .populate_R20Data_Log_Values = populate_R20Data_Log_Values,
      .populate_R40Data_Log_Values = populate_R40Data_Log_Values,
      .populate_R80Data_Log_Values = populate_R80Data_Log_Values,
      .populate_R160Data_Log_Values = populate_R160Data_Log_Values,
      .UpdateDataLogOutputValues = UpdateDataLogOutputValues,
      .start_event_log = StartEventLog,
      .copy_ControlID =
          [] {
            std::strncpy(ram_ControlID, ee_ControlID, TW_ID_BYTES - 1);
            ram_ControlID[TW_ID_BYTES - 1] = 0;
          },
      .DATALOG_FAST_DLOG_17894_Collect = DATALOG_FAST_DLOG_17894_Collect,
      .take_fast_log_memory = TakeFastDataLogMemory,
      .start_fast_log = StartFastDataLog,
      .start_value_log = StartValueLog,
      .start_trend_log = StartTrendDataLog,
  };
}

ExecutivePort::Service service_part() {
  return {
      .TarnwickClose = [] { TarnwickClose(); },
      .RestartControl = RestartControl,
      // The change token is the value handle of the application's lock-write
      // flag, as the value dictionary of this application numbers it.
      .set_ChangeTokenHandle =
          [] {
            TwBuildValueDictionary();
            if (const std::uint32_t handle = TwHandleOfName("IFACE_MODE.TARNWICK.LOCK_WRITE"))
              ChangeTokenHandle = handle;
          },
      .InitializeTarnwick = InitializeTarnwick,
      .identification_texts = TwSetIdentificationTexts,
  };
}

ExecutivePort::Can can_part() {
  return {
      .CanOpenClose = [](std::int32_t port) { CanOpenClose(port); },
      .VmeMasterController = &VmeMasterController,
      .CanOpen = [](std::int32_t port,
                    std::int32_t period) { return static_cast<std::int32_t>(CanOpen(port, period)); },
      .CanOpenSendNmtNow =
          [](std::int32_t port, std::uint32_t cob_id, void* frame, std::uint16_t length) {
            return static_cast<std::int32_t>(CanOpenSendNmtNow(port, cob_id, static_cast<CanFrame*>(frame), length));
          },
      .COisused = COisused,
      .RxPdoBufferB = reinterpret_cast<std::uint8_t*>(RxPdoBufferB.data()),
      .NmtCanMessageBufferA = &nmt_frames[0],
      .NmtCanMessageBufferB = &nmt_frames[1],
      .NmtCanMessageBufferC = &nmt_frames[2],
      .show_version = [](std::int32_t port) { ShowCanVersion(port); },
      .init_can_protocols = init_can_protocols,
      .start_positioner_processes = StartQktProcesses,
  };
}

ExecutivePort::Modbus modbus_part() {
  return {
      .modSPid = _modSPid,
      .modMPid = _modMPid,
      .start_scan_tcp = scan_tcp_start,
      .modbus_slave = start_modbus_slave_or_sim,
      .modbus_master = start_modbus_master,
  };
}

// The devices, and the network and serial settings: peer addresses at start,
// the serial port at block initialisation and on change.
ExecutivePort::Links links_part() {
  return {
      .init_devs = init_devs,
      .DeleteDevs = DeleteDevs,
      .ZTIO_devPuts = ZTIO_devPuts,
      .ZTIO_devPutc = ZTIO_devPutc,
      .InitEthPorts = InitEthPorts,
      .CheckTTYControlPrams = CheckTTYControlPrams,
      .port_devices = SetPortDevices,
      .MASTER_CHASS_T92_4821 = MASTER_CHASS_T92_4821,
  };
}

ExecutivePort::Application app_part() { return {.link = link_registered_sheets}; }

ExecutivePort executive_port_binding() {
  return {
      .board = board_part(),
      .storage = storage_part(),
      .service = service_part(),
      .can = can_part(),
      .modbus = modbus_part(),
      .links = links_part(),
      .app = app_part(),
  };
}

// The service protocol's calls into the executive and the storage side.
TwPort tw_port_binding() {
  return {
      .sys_message = [](std::uint32_t code, std::uint32_t a, std::uint32_t b,
                        std::uint32_t c) { return static_cast<std::uint32_t>(SendSysMessage(code, a, b, c)); },
      .special_case_tune = [](void* address, std::int32_t arg) { special_case_tune(address, arg); },
      .update_ee = [] { update_ee(); },
      // A TCP session's save runs beside the service task, which serves the
      // other sessions meanwhile.
      .start_save = ee_save_start,
      .save_done = ee_save_done,
      // The latched lists: the service tool's readers and the interface
      // definition's entries.
      .latch_size =
          [](std::uint32_t handle) {
            return static_cast<std::uint16_t>(latch_list_size(static_cast<std::int32_t>(handle)));
          },
      .latch_item = latch_list_item,
      .event_lists =
          [] {
            std::vector<TwEventList> lists;
            for (LatchListInfo& l : latch_list_infos())
              lists.push_back({l.number, std::move(l.path), std::move(l.entry_texts)});
            return lists;
          },
      .rate_groups_run = &AllRgExecutedwMMM,
  };
}

// The saved values' and logs' calls into the executive and the platform.
StoragePort storage_port_binding() {
  return {
      .event_sender = SendAppEvent,
      .set_service_pwds = set_service_pwds,
      .target_name =
          [] {
            static char name[64];
            ZTGetTargetName(name);
            return static_cast<const char*>(name);
          },
      .R160_frame_count = &R160_frame_count,
  };
}

// The board drivers' events and the start gate of their processes.
BoardPort board_port_binding() {
  return {.app_event = SendAppEvent, .start_gate = &app_inited, .chassis = chassis_binding()};
}

// Readbacks of a board output record (analog outputs 0..5, actuators 6 and 7).
void driver_readbacks(std::int32_t channel, BoardAoReadbacks* out) {
  const VantaActData& d = stVantaActData[channel];
  *out = {d.FiltSrcRbMa, d.FiltRtnRbMa, d.SourceRbErr, d.ReturnRbErr};
}

// The block port: what the blocks and sheets need from the runtime.
BlockPort block_port_binding() {
  // The speed-sensor blocks work on the driver's records (the same layout).
  static_assert(sizeof(TssRecord) == sizeof(VantaTssData) && sizeof(TssRecord) == 48);
  static constexpr int kIdBytes = TW_ID_BYTES;
  return {
      .analog_in = {.SetLoopPower = SetVantaAnalogInsLoopPower, .cal_data = VantaCalData},
      .analog_out =
          {
              .CalcVantaSrcRetReadback = CalcVantaSrcRetReadback,
              .CheckVantaSrcRetReadbackFaults = CheckVantaSrcRetReadbackFaults,
              .Readbacks = driver_readbacks,
              .SetDemand =
                  [](std::int32_t channel, float ma, std::uint32_t shutdown) {
                    VantaActData& d = stVantaActData[channel];
                    d.MaDemand = ma;
                    d.MaDemandwDither = ma;
                    d.Shutdown = shutdown;
                  },
              .CalPair =
                  [](std::int32_t pair, float* gain, float* offset) {
                    *gain = VantaCalGain(pair);
                    *offset = VantaCalOffset(pair);
                  },
          },
      .actuators =
          {
              .CalcVantaSrcRetReadback = CalcVantaSrcRetReadback,
              .CheckVantaSrcRetReadbackFaults = CheckVantaSrcRetReadbackFaults,
              .Readbacks = driver_readbacks,
              .SetCommand = [](std::int32_t channel, std::uint16_t stage) { stVantaActData[channel].Command = stage; },
              .SetDemand =
                  [](std::int32_t channel, float ma, float slope, float dither, std::uint32_t shutdown) {
                    VantaActData& d = stVantaActData[channel];
                    d.MaDemand = ma;
                    d.SlopeMaBits = slope;
                    d.Dither = dither;
                    d.Shutdown = shutdown;
                  },
              .CalcVantaActOutput = CalcVantaActOutput,
          },
      // The board input blocks re-arm the driver's latches and read its stamps.
      .edge_latches =
          {
              .lo_latch = &LoEventLatch,
              .hi_latch = &HiEventLatch,
              .lo_stamps = DinTimeStampLo,
              .hi_stamps = DinTimeStampHi,
          },
      // The front panel: brightness, backlight, keys and the emergency-stop reset.
      .keypad =
          {
              .SetVantaDisplayBrightness = SetVantaDisplayBrightness,
              .YVReadBacklightPercent = YVReadBacklightPercent,
              .GetBacklightFault = GetBacklightFault,
              .ReadKeypad = ReadKeypad,
              .ResetVantaEstop = ResetVantaEstop,
              .vantaKeypad = vantaKeypad,
          },
      // The latched lists' events go to the event log.
      .latch_events = SendEventlogEntry,
      // The display sheet mirrors the session records and the identifiers.
      .sessions =
          {
              .session =
                  [](int n, ServiceSessionView* out) {
                    const TwSessionRecord r = TwReadSession(n);
                    *out = {r.in_use, r.peer, r.token_state, r.level, r.error};
                  },
              .control_id = [] { return static_cast<const char*>(ram_ControlID); },
              .config_id = [] { return static_cast<const char*>(pee_ConfigID); },
              .id_bytes = &kIdBytes,
          },
      .speed_channels =
          {
              .records = reinterpret_cast<TssRecord*>(stVantaTssData),
              .ConfigVantaTss = ConfigVantaTss,
              .RunVantaTss = RunVantaTss,
              .ReadToothCount = ReadToothCount,
              .ReadVantaSpeedPhase = ReadVantaSpeedPhase,
              .SetOpenWireTest = SetOpenWireTest,
          },
      .can_network = can_network_binding(),
      .positioners = positioner_binding(),
      .device_sdo = device_sdo_binding(),
      // The condition monitor's log block hands its cells to the value-log process.
      .nv_mem_log = [](const NvMemLogCells& cells) { nv_mem_log_cells = cells; },
  };
}

// The names the data-log configuration finds.
void register_log_names() {
  host::sym_register("TriggerDataLogRefresh", reinterpret_cast<void*>(TriggerDataLogRefresh));
  host::sym_register("UpdateEventEE", reinterpret_cast<void*>(UpdateEventEE));
  host::sym_register("DLogLocationVal1", &DLogLocationVal1);
}

}  // namespace

bool bind_module(const Settings& settings) {
  host::set_port_offset(settings.port_offset);
  host::set_address_map(settings.address_map);
  TwTcpPortOffset = settings.port_offset;
  host::set_listen_address(settings.listen_address);
  // What the application reads of the loader's settings: the simulation
  // environment (the configuration sheet's simulation flag) and the initial
  // operator password of the display.
  set_simulation_environment(settings.simulation_environment);
  set_operator_password_initial(settings.operator_password);
  // The runtime's texts that the information values (_SYS_VARS, _APP_VARS) show.
  bind_app_info_texts();
  app_info_sources.product = TwProductName;

  // The board's registers behave like the board's.
  host::board_model_reset();

  ZTOS_SetAppEventSender(SendAppEvent);
  ZTIO_BindIoLock(&SYS_INFO_C_PWD, &SYS_INFO_LOCK_PER, io_lock);
  // The identifiers the service protocol shows are the saved ones.
  pee_ConfigID = ee_ConfigID;
  pee_ControlID = ee_ControlID;

  // Each subsystem's port: what it needs from its neighbours.
  exec_port = executive_port_binding();
  tw_port = tw_port_binding();
  storage_port = storage_port_binding();
  board_port = board_port_binding();
  mod_port = {.sys_message = SendSysMessage};
  block_port = block_port_binding();

  bind_can_networks();
  register_log_names();
  bind_device_links();

  // A hook bound to nothing would be called at the start or in a pass (or do
  // what its subsystem does alone): the start fails before, naming it.
  std::vector<std::string> unbound = exec_port_unbound();
  port_unbound("service protocol's port", tw_port, unbound);
  port_unbound("storage port", storage_port, unbound);
  port_unbound("board port", board_port, unbound);
  port_unbound("Modbus's port", mod_port, unbound);
  port_unbound("block port", block_port, unbound);
  for (const std::string& hook : unbound) std::fprintf(stderr, "controller: %s\n", hook.c_str());
  return unbound.empty();
}

}  // namespace loader
