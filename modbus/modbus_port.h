// The slave port process "do_modbus", its start function `modbus` and the stop
// of every slave port.
//
// A port owns one device of the device table and serves one Modbus block's
// exchange tables through it. Device number, protocol and time-out are
// application variables that the port reads again before every request, so a
// change takes effect without a restart.
#pragma once
#include <cstdint>

#include "modbus/modbus_ports.h"
#include "modbus/modmsg.h"

// Semaphore the slave ports wait on once before their start delay; 0 (the
// default) starts them without waiting.
extern std::int32_t ModSlaveStartGate;

// The TCP server transport of the network ports that carry TCP: its reader and
// writer, and the call that closes a device's TCP connection so that the master
// reconnects (the MBAP transport by default). While no reader is connected a
// TCP port reads a device error.
struct ModTcpServerCalls {
  ModReader read;
  ModWriter write;
  void (*shutdown)(std::int32_t device);
};
extern ModTcpServerCalls ModTcpServer;

// Process name, stack and priority of a slave port.
inline constexpr const char* kModSlaveProcessName = "do_modbus";
inline constexpr std::int32_t kModSlaveStack = 4096;
inline constexpr std::int32_t kModSlavePriority = 39;

// Sends text as an application event of level 6.
void ZTIO_SendAppSysError(const char* text);

// Starts the slave port of one Modbus block: fills a start block from the
// memory pool and creates "do_modbus" with it, keeping the process id in
// `_modSPid` at the instance number, then sleeps 20 ms. An instance number
// outside 0 to 199 is reported ("Modbus Slave exceeded 200 port instances")
// and starts nothing.
void modbus(std::int32_t* device, std::int32_t* slave_address, std::int32_t* protocol, const void* modbus_read,
            std::uint32_t* bw, std::int32_t bw_first, std::int32_t bw_count, std::uint32_t* br,
            std::int32_t br_first, std::int32_t br_count, std::uint16_t* ar, std::int32_t ar_first,
            std::int32_t ar_count, std::uint16_t* aw, std::int32_t aw_first, std::int32_t aw_count,
            std::int32_t* error_counter, std::int32_t* message_counter, std::int32_t* last_error,
            std::int32_t instance, std::int32_t reserved, float* time_out, std::uint32_t* coil_write_enable,
            std::uint32_t* register_write_enable);

// The port process; arg is the start block, which it copies and returns to the
// pool. It never returns.
void do_modbus(std::intptr_t arg);

// Deletes every recorded slave port process and marks its slot free (-1).
void modbus_stop();
