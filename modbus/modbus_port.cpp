// The slave port process and its start and stop.
#include "modbus/modbus_port.h"

#include <bit>
#include <cstdio>

#include "executive/send_evt.h"
#include "modbus/modbus_slave.h"
#include "modbus/modbus_support.h"
#include "modbus/moddev.h"
#include "modbus/modread.h"
#include "modbus/modtcp.h"
#include "modbus/modwrite.h"
#include "platform/app_running.h"
#include "platform/ztiodev.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"

namespace {

void tcp_server_shutdown(std::int32_t device) { MOD_ShutdownTCPSocket(device, 0); }

}  // namespace

std::int32_t ModSlaveStartGate = 0;
ModTcpServerCalls ModTcpServer{tcp_server_modread, tcp_server_modwrite, tcp_server_shutdown};

namespace {

constexpr std::uint32_t kStartDelayMs = 2000;
constexpr std::uint32_t kIdleMs = 100;
constexpr std::uint32_t kLinkLostMs = 200;
constexpr std::uint32_t kNothingMs = 1000;
constexpr std::int32_t kCodeFraming = 15;
constexpr std::int32_t kCodeUnitAddress = 26;
constexpr std::intptr_t kLineMode = 1;

void tcp_read(std::int32_t device, ModbusMessage* msg) {
  if (ModTcpServer.read)
    ModTcpServer.read(device, msg);
  else
    msg->status = kModDeviceError;
}

void tcp_write(std::int32_t device, ModbusMessage* msg) {
  if (ModTcpServer.write) ModTcpServer.write(device, msg);
}

void tcp_shutdown(std::int32_t device) {
  if (ModTcpServer.shutdown) ModTcpServer.shutdown(device);
}

struct Transport {
  ModReader read;
  ModWriter write;
};

Transport transport_of(ModTransport t) {
  switch (t) {
    case ModTransport::ascii: return {asc_modread, asc_modwrite};
    case ModTransport::rtu: return {rtu_modread, rtu_modwrite};
    case ModTransport::tcp_server: return {tcp_read, tcp_write};
    case ModTransport::udp: return {udp_modread, udp_modwrite};
  }
  return {asc_modread, asc_modwrite};
}

// Chooses the link for the port's present device, protocol and time-out and
// configures the device for it. The device in use before is returned to line
// mode, and its TCP connection closed when the device changes.
void reconfigure(ModSlaveState* s, Transport* t, std::int32_t device, std::int32_t protocol, float time_out) {
  if (s->in_use >= 0) {
    ModDevControl(s->in_use, kCodeFraming, kLineMode);
    if (device != s->device) tcp_shutdown(s->in_use);
  }
  s->device = device;
  s->in_use = device >= 0 && device < ndevs ? device : 0;
  s->protocol = protocol;
  s->time_out = time_out;
  s->link = ModSlaveChooseLink(ModDevKind(s->in_use), protocol, time_out);
  *t = transport_of(s->link.transport);
  ModDevSetupStep steps[kModDevSetupMax];
  const int n = ModSlaveSetupSteps(s->link, steps);
  for (int i = 0; i < n; ++i) {
    if (steps[i].wait_ms) ZTOS_SleepMillisec(steps[i].wait_ms);
    ModDevControl(s->in_use, steps[i].code, steps[i].value);
  }
  // The serial device drops every frame that does not begin with the slave
  // address it keeps, so it learns the address before the first read; a read
  // without time-out would otherwise never end.
  ModDevControl(s->in_use, kCodeUnitAddress, *s->port.slave_address);
}

// The time-out compared bit for bit, so that a value that is not a number
// does not reconfigure the device on every request.
bool same_time_out(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

void ZTIO_SendAppSysError(const char* text) { SendAppEvent(6, text); }

void modbus(std::int32_t* device, std::int32_t* slave_address, std::int32_t* protocol, const void* modbus_read,
            std::uint32_t* bw, std::int32_t bw_first, std::int32_t bw_count, std::uint32_t* br,
            std::int32_t br_first, std::int32_t br_count, std::uint16_t* ar, std::int32_t ar_first,
            std::int32_t ar_count, std::uint16_t* aw, std::int32_t aw_first, std::int32_t aw_count,
            std::int32_t* error_counter, std::int32_t* message_counter, std::int32_t* last_error,
            std::int32_t instance, std::int32_t reserved, float* time_out, std::uint32_t* coil_write_enable,
            std::uint32_t* register_write_enable) {
  if (!ModPortInstanceInRange("Slave", instance)) return;
  auto* block = static_cast<ModbusSlavePort*>(ZTOS_GetMem(sizeof(ModbusSlavePort)));
  if (!block) return;
  *block = ModbusSlavePort{device,
                           slave_address,
                           protocol,
                           modbus_read,
                           {bw, bw_first, bw_count},
                           {br, br_first, br_count},
                           {ar, ar_first, ar_count},
                           {aw, aw_first, aw_count},
                           error_counter,
                           message_counter,
                           last_error,
                           device,
                           instance,
                           reserved,
                           time_out,
                           coil_write_enable,
                           register_write_enable};
  ModRunPortProcess(block, sizeof *block, do_modbus, kModSlaveStack, kModSlavePriority, kModSlaveProcessName,
                    _modSPid[instance]);
}

void do_modbus(std::intptr_t arg) {
  auto* block = reinterpret_cast<ModbusSlavePort*>(arg);
  ModSlaveState s{};
  ModSlaveInit(&s, block);
  ZTOS_FreeMem(block, sizeof *block);
  if (ModSlaveStartGate != 0) ZTOS_WaitSemaphore(ModSlaveStartGate, -1);
  ModTaskEnable();
  ZTOS_SleepMillisec(kStartDelayMs);
  *s.port.last_error = 0;

  ModbusMessage msg{};
  Transport t = transport_of(s.link.transport);
  // After an error or a frame for another slave the next request follows
  // without the redundant-CPU hook; the running flag is still checked, so a
  // port whose link is down stops touching its device with the application.
  bool again = false;
  for (;;) {
    while (ApplicationRunning == 0) ZTOS_SleepMillisec(kIdleMs);
    if (!again) {
      CheckRedundantCpusModbusSlave(&s.redundant_last, &s.force, &s.countdown, 1);
      s.last_status = kModReceived;
    }
    again = true;

    bool changed = false;
    if (s.link_lost) {
      const std::int32_t* fault = ModDevFault(s.in_use);
      if (!fault || *fault == 0) {
        s.link_lost = false;
        changed = true;
      }
    }
    const std::int32_t device = *s.port.device;
    const std::int32_t protocol = *s.port.protocol;
    const float time_out = *s.port.time_out;
    if (changed || device != s.device || protocol != s.protocol || !same_time_out(time_out, s.time_out))
      reconfigure(&s, &t, device, protocol, time_out);

    if (s.link_lost) {
      // The device still reports its fault: the last read's status is handled again.
      ZTOS_SleepMillisec(kLinkLostMs);
      msg.status = s.last_status;
    } else {
      t.read(s.in_use, &msg);
      if (msg.status == kModNothing) {
        ZTOS_SleepMillisec(kNothingMs);
        continue;
      }
    }

    ModDevControl(s.in_use, kCodeUnitAddress, *s.port.slave_address);
    const ModSlaveStep step = ModSlaveRequest(&s, &msg);
    if (step.pause_ms) ZTOS_SleepMillisec(step.pause_ms);
    if (step.close_tcp && s.link.transport == ModTransport::tcp_server) tcp_shutdown(s.in_use);
    if (step.reply) {
      t.write(s.in_use, &msg);
      again = false;
    }
  }
}

void modbus_stop() {
  for (std::int32_t& pid : _modSPid) {
    if (pid > 0) ZTOS_KillProcess(pid);
    pid = -1;
  }
}
