#include "host/loader/module_bindings.h"

#include "board/VantaHwDepend.h"
#include "board/VantaSeams.h"
#include "canopen/canopen.h"
#include "canopen/canopen_mscan.h"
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
#include "storage/eefile.h"
#include "storage/storage_hooks.h"

namespace loader {

void bind_module(const Settings& settings) {
  host::set_port_offset(settings.port_offset);
  host::set_address_map(settings.address_map);
  TwTcpPortOffset = settings.port_offset;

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
}

}  // namespace loader
