/*
 * Connects the application's parts at run time: bind_module() hands over the settings, resets the
 * board model, then fills the hooks and function tables through which the executive, storage,
 * service protocol and Modbus code reach each other. Functions whose types fit are assigned
 * directly, while small lambdas adapt the others. The assignments take no lock, so they must be
 * finished before another thread calls through the tables.
 */
#include "host/loader/module_bindings.h"

#include "board/VantaActuator.h"
#include "board/VantaAnalogOuts.h"
#include "board/VantaDiscretes.h"
#include "board/VantaGPIO.h"
#include "board/VantaHwDepend.h"
#include "board/VantaSeams.h"
#include "canopen/canopen.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen/canopen_obj_dctn.h"
#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/exec_seams.h"
#include "executive/rederive.h"
#include "executive/send_evt.h"
#include "host/board_model.h"
#include "host/net.h"
#include "modbus/modbus_ports.h"
#include "modbus/modbus_support.h"
#include "platform/ztiobus.h"
#include "platform/ztiodev.h"
#include "platform/ztiodput.h"
#include "platform/ztosfile.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwControl.h"
#include "service/TwDataTypeIO.h"
#include "storage/eefile.h"
#include "storage/storage_hooks.h"

namespace loader {

namespace {

// The prepared SYNC frames of networks A, B and C.
CanFrame nmt_frames[3];

// RxPdoBufferB is handed over below as plain bytes, which loses its record type. These checks stop
// the build if the record size differs from the shared constant or network B has fewer records
// than it states.
static_assert(sizeof(RxPdoSlot) == kRxPdoRecordBytes);
static_assert(CANOPEN_B_LAYOUT.RxPdos >= kRxPdoRecordsB);

// The board and CAN calls of the scheduler, the dispatchers and the gathers,
// and the change token that the start-up list sets.
void bind_rate_group_io() {
  exec_board_io.GatherVantaSrcRetReadback = GatherVantaSrcRetReadback;
  exec_board_io.WriteVantaActOut = WriteVantaActOut;
  // Reads the drive value at each call, not at binding; `channel` indexes the array unchecked, so
  // it must be in range.
  exec_board_io.VantaActDrive = [](std::int32_t channel) { return stVantaActData[channel].S_actout; };
  exec_board_io.WriteAnalogOut = WriteAnalogOut;
  exec_board_io.WriteBooleanOutput = WriteBooleanOutput;
  exec_board_io.ReadVantaEstop = ReadVantaEstop;
  exec_can_io.CanOpen = [](std::int32_t port, std::int32_t period) {
    return static_cast<std::int32_t>(CanOpen(port, period));
  };
  // The table passes frames as void*, so `frame` must really point to a CanFrame, as the three
  // nmt_frames pointers bound below do.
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
    // Runs when the hook is called, not at binding. The dictionary is built before the name is
    // looked up in it; a handle of 0 leaves ChangeTokenHandle as it was.
    TwBuildValueDictionary();
    if (const std::uint32_t handle = TwHandleOfName("IFACE_MODE.TARNWICK.LOCK_WRITE")) ChangeTokenHandle = handle;
  };
}

}  // namespace

void bind_module(const Settings& settings) {
  host::set_port_offset(settings.port_offset);
  host::set_address_map(settings.address_map);
  // The service protocol keeps its own copy of the port offset, which has to match the one given
  // to the host above.
  TwTcpPortOffset = settings.port_offset;

  // The board's registers behave like the board's.
  host::board_model_reset();

  ZTOS_SetAppEventSender(SendAppEvent);
  storage_event_sender = SendAppEvent;
  storage_set_service_pwds = set_service_pwds;
  VantaBindAppEvent(SendAppEvent);
  // Passes the addresses of the two variables, not their values at this moment, together with the
  // function that does the locking.
  ZTIO_BindIoLock(&SYS_INFO_C_PWD, &SYS_INFO_LOCK_PER, io_lock);
  pAllRgExecutedwMMM = &AllRgExecutedwMMM;

  // The service protocol's and the Modbus ports' calls into the executive.
  pTwSysMessageHook = [](std::uint32_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return static_cast<std::uint32_t>(SendSysMessage(code, a, b, c));
  };
  pTwSpecialCaseTune = [](void* address, std::int32_t arg) { special_case_tune(address, arg); };
  pTwUpdateEE = [] { update_ee(); };
  ModSendSysMessage = SendSysMessage;

  // Filled by position, so the order here must follow the order of the struct's members; the
  // tables below are set member by member.
  exec_devices = {init_devs, DeleteDevs, ZTIO_devPuts, ZTIO_devPutc};
  exec_saved.init_eeram = init_eeram;
  exec_saved.update_ee = [] { update_ee(); };
  exec_board.init_io = [] { init_io(); };
  // The table's mask is unsigned and io_lock's is signed; the cast keeps the bit pattern.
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
  bind_rate_group_io();
}

}  // namespace loader
