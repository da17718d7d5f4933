#include "loader/module_bindings.h"

#include <cstring>
#include <fstream>

#include "board/VantaCommPorts.h"
#include "application/local_io/vantat92_tss.h"
#include "application/sequencing/nv_mem_log.h"
#include "application/sequencing/operator_password.h"
#include "application/sequencing/sim_environment.h"
#include "blocks/act_channel.h"
#include "blocks/analog_in.h"
#include "blocks/ao_channel.h"
#include "blocks/board_discrete.h"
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
#include "canopen/canopen.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen/canopen_obj_dctn.h"
#include "executive/app_info.h"
#include "loader/app_info_binding.h"
#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/exec_seams.h"
#include "executive/exec_seams_check.h"
#include "executive/master_clock.h"
#include "executive/rederive.h"
#include "executive/send_evt.h"
#include "host/board_model.h"
#include "host/net.h"
#include "loader/modbus_link1.h"
#include "loader/modbus_sim.h"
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
#include "loader/app_link.h"
#include "loader/can_network_bindings.h"
#include "loader/positioner_bindings.h"
#include "host/accounts.h"
#include "loader/device_links.h"
#include "host/board_chips.h"
#include "host/platform_services.h"
#include "storage/NVLOG.h"
#include "storage/datalog_block.h"
#include "storage/datalog_cfg.h"
#include "storage/datalog_fast.h"
#include "storage/datalog_file.h"
#include "storage/datalog_sample.h"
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

// The board and CAN calls of the scheduler, the dispatchers and the gathers,
// and the change token that the start-up list sets.
void bind_rate_group_io() {
  exec_board_io.GatherVantaSrcRetReadback = GatherVantaSrcRetReadback;
  exec_board_io.WriteVantaActOut = WriteVantaActOut;
  exec_board_io.VantaActDrive = [](std::int32_t channel) { return stVantaActData[channel].S_actout; };
  exec_board_io.WriteAnalogOut = WriteAnalogOut;
  exec_board_io.WriteBooleanOutput = WriteBooleanOutput;
  exec_board_io.ReadVantaEstop = ReadVantaEstop;
  // The board analog-output blocks' driver calls and record fields.
  board_ao_driver = {
      CalcVantaSrcRetReadback,
      CheckVantaSrcRetReadbackFaults,
      [](std::int32_t channel, BoardAoReadbacks* out) {
        const VantaActData& d = stVantaActData[channel];
        *out = {d.FiltSrcRbMa, d.FiltRtnRbMa, d.SourceRbErr, d.ReturnRbErr};
      },
      [](std::int32_t channel, float ma, std::uint32_t shutdown) {
        VantaActData& d = stVantaActData[channel];
        d.MaDemand = ma;
        d.MaDemandwDither = ma;
        d.Shutdown = shutdown;
      },
      [](std::int32_t pair, float* gain, float* offset) {
        *gain = VantaCalGain(pair);
        *offset = VantaCalOffset(pair);
      },
  };
  // The board actuator blocks' driver calls and record fields.
  board_act_driver = {
      CalcVantaSrcRetReadback,
      CheckVantaSrcRetReadbackFaults,
      [](std::int32_t channel, BoardAoReadbacks* out) {
        const VantaActData& d = stVantaActData[channel];
        *out = {d.FiltSrcRbMa, d.FiltRtnRbMa, d.SourceRbErr, d.ReturnRbErr};
      },
      [](std::int32_t channel, std::uint16_t stage) { stVantaActData[channel].Command = stage; },
      [](std::int32_t channel, float ma, float slope, float dither, std::uint32_t shutdown) {
        VantaActData& d = stVantaActData[channel];
        d.MaDemand = ma;
        d.SlopeMaBits = slope;
        d.Dither = dither;
        d.Shutdown = shutdown;
      },
      CalcVantaActOutput,
  };
  exec_can_io.CanOpen = [](std::int32_t port, std::int32_t period) {
    return static_cast<std::int32_t>(CanOpen(port, period));
  };
  exec_can_io.CanOpenSendNmtNow = [](std::int32_t port, std::uint32_t cob_id, void* frame, std::uint16_t length) {
    return static_cast<std::int32_t>(CanOpenSendNmtNow(port, cob_id, static_cast<CanFrame*>(frame), length));
  };
  exec_can_io.RxPdoBufferB = reinterpret_cast<std::uint8_t*>(RxPdoBufferB.data());
  exec_can_io.NmtCanMessageBufferA = &nmt_frames[0];
  exec_can_io.NmtCanMessageBufferB = &nmt_frames[1];
  exec_can_io.NmtCanMessageBufferC = &nmt_frames[2];
  exec_can_io.CanVersion = [] { return static_cast<std::int32_t>(CanVersion()); };
  // The change token is the value handle of the application's lock-write flag,
  // as the value dictionary of this application numbers it.
  exec_start_list.set_ChangeTokenHandle = [] {
    TwBuildValueDictionary();
    if (const std::uint32_t handle = TwHandleOfName("IFACE_MODE.TARNWICK.LOCK_WRITE")) ChangeTokenHandle = handle;
  };
  // The display sheet mirrors the session records and the identifiers.
  service_session_calls = {
      [](int n, ServiceSessionView* out) {
        const TwSessionRecord r = TwReadSession(n);
        *out = {r.in_use, r.peer, r.token_state, r.level, r.error};
      },
      [] { return static_cast<const char*>(ram_ControlID); }, [] { return static_cast<const char*>(pee_ConfigID); },
      TW_ID_BYTES};
}

// The board's input side, its time stamps, speed channels and monitor processes.
void bind_board_inputs() {
  exec_board.CpuIntrHandler = CpuIntrHandler;
  exec_board.UpdateVantaDITimeStamp = UpdateVantaDITimeStamp;
  VantaBindStartGate(&app_inited);
  exec_board_io.ReadBooleanInput = ReadBooleanInput;
  exec_board_io.ReadVantaAnalogIn = ReadVantaAnalogIn;
  ai_board_calls = {SetVantaAnalogInsLoopPower, VantaCalData};
  // The front panel: brightness, backlight, keys and the emergency-stop reset.
  keypad_calls = {SetVantaDisplayBrightness, YVReadBacklightPercent, GetBacklightFault,
                  ReadKeypad,                ResetVantaEstop,        vantaKeypad};
  exec_board_io.GetFpgaAdcFault = GetFpgaAdcFault;
  exec_board_io.FilterVantaTss = FilterVantaTss;
  exec_board_io.VantaTssUsed = VantaTssUsed;
  exec_board_io.LoEventLatch = &LoEventLatch;
  exec_board_io.HiEventLatch = &HiEventLatch;
  // The board input blocks re-arm the driver's latches and read its stamps.
  board_edge_latches = {&LoEventLatch, &HiEventLatch, DinTimeStampLo, DinTimeStampHi};
  exec_board_io.TimeStampClockVanta = &TimeStampClockVanta;
  exec_board_io.TimeStampMsCntrVanta = &TimeStampMsCntrVanta;
  // The start-up gives each speed channel its two filter time constants (10 ms)
  // right before the channel's initialisation turns them into coefficients.
  exec_board_io.InitVantaTss = [](std::int32_t channel) {
    if (channel >= 0 && channel < VANTA_TSS_CHANNELS) {
      stVantaTssData[channel].SpeedTauMs = 10;
      stVantaTssData[channel].DerivTauMs = 10;
    }
    InitVantaTss(channel);
  };
  exec_board_io.InitVantaPSMon = InitVantaPSMon;
  // The speed-sensor blocks work on the driver's records (the same layout).
  static_assert(sizeof(TssRecord) == sizeof(VantaTssData) && sizeof(TssRecord) == 48);
  tss_calls = {reinterpret_cast<TssRecord*>(stVantaTssData), ConfigVantaTss, RunVantaTss, ReadToothCount,
               ReadVantaSpeedPhase, SetOpenWireTest};
  exec_board_io.VANTAT92_IO_TSS_01_4517OpenWireTest = VANTAT92_IO_TSS_01_4517OpenWireTest;
  exec_board_io.VANTAT92_IO_TSS_02_4520OpenWireTest = VANTAT92_IO_TSS_02_4520OpenWireTest;
  exec_board_io.VANTAT92_IO_CHASS_STATUS_4460Temp = VANTAT92_IO_CHASS_STATUS_4460Temp;
}

// The event log, the condition-monitor log and both data logs.
void bind_logs() {
  exec_datalog.populate_R10Data_Log_Values = populate_R10Data_Log_Values;
  exec_datalog.populate_R20Data_Log_Values = populate_R20Data_Log_Values;
  exec_datalog.populate_R40Data_Log_Values = populate_R40Data_Log_Values;
  exec_datalog.populate_R80Data_Log_Values = populate_R80Data_Log_Values;
  exec_datalog.populate_R160Data_Log_Values = populate_R160Data_Log_Values;
  exec_datalog.UpdateDataLogOutputValues = UpdateDataLogOutputValues;
  exec_datalog.LoadStaticDATA_LOG_M_Configuration = LoadStaticDATA_LOG_M_Configuration;
  exec_datalog.DATA_LOG_M = DATA_LOG_M;
  exec_datalog.DATALOG_FAST_DLOG_17894 = DATALOG_FAST_DLOG_17894;
  exec_datalog.LogEventMonitor = LogEventMonitor;
  exec_datalog.COND_MON_NV_MEM_LOG_17753 = COND_MON_NV_MEM_LOG_17753;
  // The condition monitor's log block hands its cells to the value-log process.
  nv_mem_log_bind = [](const NvMemLogBlockCells& b) {
    for (int k = 0; k < NV_MEM_LOG_VALUES; ++k) {
      nv_mem_log_cells.out[k] = b.out[k];
      nv_mem_log_cells.logged[k] = b.logged[k];
    }
    nv_mem_log_cells.count = b.count;
    nv_mem_log_cells.write_request = b.write_request;
    nv_mem_log_cells.result = b.result;
  };
  exec_datalog.DATALOG_FAST_DLOG_17894_Collect = DATALOG_FAST_DLOG_17894_Collect;
  exec_datalog.copy_ControlID = [] {
    std::strncpy(ram_ControlID, ee_ControlID, TW_ID_BYTES - 1);
    ram_ControlID[TW_ID_BYTES - 1] = 0;
  };
  datalog_R160_frame_count = &R160_frame_count;
  storage_target_name = [] {
    static char name[64];
    ZTGetTargetName(name);
    return static_cast<const char*>(name);
  };
  host::sym_register("TriggerDataLogRefresh", reinterpret_cast<void*>(TriggerDataLogRefresh));
  host::sym_register("UpdateEventEE", reinterpret_cast<void*>(UpdateEventEE));
  host::sym_register("DLogLocationVal1", &DLogLocationVal1);
}

}  // namespace

void bind_module(const Settings& settings) {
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
  storage_event_sender = SendAppEvent;
  storage_set_service_pwds = set_service_pwds;
  VantaBindAppEvent(SendAppEvent);
  ZTIO_BindIoLock(&SYS_INFO_C_PWD, &SYS_INFO_LOCK_PER, io_lock);
  pAllRgExecutedwMMM = &AllRgExecutedwMMM;

  // The service protocol's and the Modbus ports' calls into the executive.
  pTwSysMessageHook = [](std::uint32_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return static_cast<std::uint32_t>(SendSysMessage(code, a, b, c));
  };
  pTwSpecialCaseTune = [](void* address, std::int32_t arg) { special_case_tune(address, arg); };
  pTwUpdateEE = [] { update_ee(); };
  // A TCP session's save runs beside the service task, which serves the
  // other sessions meanwhile.
  pTwStartSave = ee_save_start;
  pTwSaveDone = ee_save_done;
  // The latched lists: the service tool's readers, and their events to the event log.
  pGetLatchAESize = [](std::uint32_t handle) {
    return static_cast<std::uint16_t>(latch_list_size(static_cast<std::int32_t>(handle)));
  };
  pGetNextLatchAEInfo = latch_list_item;
  pTwEventLists = [] {
    std::vector<TwEventList> lists;
    for (LatchListInfo& l : latch_list_infos()) lists.push_back({l.number, std::move(l.path), std::move(l.entry_texts)});
    return lists;
  };
  latch_event_sink = SendEventlogEntry;
  ModSendSysMessage = SendSysMessage;

  exec_devices = {init_devs, DeleteDevs, ZTIO_devPuts, ZTIO_devPutc};
  exec_saved.init_eeram = init_eeram;
  exec_saved.update_ee = [] { update_ee(); };
  exec_board.init_io = [] { init_io(); };
  exec_board.io_lock = [](std::uint32_t mask) { io_lock(static_cast<std::int32_t>(mask)); };
  exec_board.WatchdogEnable = WatchdogEnable;
  exec_board.Vanta_application_stop_tasks = Vanta_application_stop_tasks;
  exec_board.Assert_IOLOCK = Assert_IOLOCK;
  exec_service.TarnwickClose = [] { TarnwickClose(); };
  exec_service.RestartControl = RestartControl;
  pee_ConfigID = ee_ConfigID;
  pee_ControlID = ee_ControlID;
  exec_can.CanOpenClose = [](std::int32_t port) { CanOpenClose(port); };
  exec_can.VmeMasterController = &VmeMasterController;
  exec_modbus = {_modSPid, _modMPid};
  // The network and serial settings: peer addresses at start, the serial
  // port at block initialisation and on change.
  exec_links.InitEthPorts = InitEthPorts;
  exec_links.CheckTTYControlPrams = CheckTTYControlPrams;
  exec_start_list.sio_control = sio_control;
  exec_start_list.InitializeTarnwick = InitializeTarnwick;
  exec_start_list.scan_tcp = scan_tcp;
  exec_start_list.modbus_slave = start_modbus_slave_or_sim;
  bind_rate_group_io();
  bind_can_networks();
  bind_positioners();
  bind_board_inputs();
  bind_logs();
  bind_device_links();
  bind_application_link();
  // The seams that still hold their stand-ins (those that need no owner on
  // this host), one a line, beside the link's stubs.
  std::ofstream seams(settings.root + "/seam_standins.txt", std::ios::trunc);
  for (const std::string& name : exec_seams_standins_left()) seams << name << "\n";
}

}  // namespace loader
