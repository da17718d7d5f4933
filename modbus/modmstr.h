// The master port process "do_modmstr", its start function `modmstr`, and the
// pieces it is made of: the back-off queue of slaves that stopped answering,
// the device address of a transaction and the filing of a transaction status.
//
// A master walks its block's transaction table record by record, in a cycle
// that restarts at the first record: it sends each record's requests to the
// configured device, files read values into `_BR_` and `_AR_`, sends `_BW_`
// and `_AW_`, keeps one status word per transaction and advances the port's
// `ModbusLooper` entry. Plant addresses are reached only through the host's
// outgoing rule (the loader's address map).
#pragma once
#include <cstdint>

#include "modbus/modbus_ports.h"
#include "modbus/modmsg.h"

inline constexpr const char* kModMasterProcessName = "do_modmstr";
inline constexpr std::int32_t kModMasterStack = 8192;
inline constexpr std::int32_t kModMasterPriority = 39;

// Elements of one request by transport; a longer transaction is split.
inline constexpr std::int32_t kModMstrNetBits = 1888, kModMstrNetRegs = 118;  // TCP, UDP
inline constexpr std::int32_t kModMstrRtuBits = 1600, kModMstrRtuRegs = 100;
inline constexpr std::int32_t kModMstrAscBits = 800, kModMstrAscRegs = 50;

// Delay in cycle-clock milliseconds of a slave that failed twice on a shared line.
inline constexpr std::int32_t kModBackOffMs = 20000;

// Back-off queue: a ring of 16 entries, one always free. Each entry's delay is
// kept relative to the entries before it, so only the oldest counts down.
inline constexpr int kModQueueSize = 16;
struct ModQueueEntry {
  std::int32_t delay;
  const void* id;  // the slave-address pointer of the transaction
};
struct ModQueue {
  ModQueueEntry entry[kModQueueSize];
  int write;
  int read;
};
// Queues id with delay (less the delays of the pending entries): 1, or -1 when full.
int modqput(ModQueue* q, std::int32_t delay, const void* id);
// 1 when a pending entry carries id, else 0.
int modqon(const ModQueue* q, const void* id);
// Removes the oldest entry: 1, or -1 when the queue is empty.
int modqrmv(ModQueue* q);

// The IPv4 address of a transaction's device (octet 1 most significant), each
// octet reached through its pointer word; 0 where a pointer is missing.
std::uint32_t ModMstr_Address(const ModbusTransaction* record);
// Sets the message's peer to the transaction's address and UDP port.
void ModMstr_SetIp(const ModbusTransaction* record, ModbusMessage* msg);

// Files a transaction status (message kind 0x2221 first); nothing when the
// device belongs to another CPU slot and the status is not 0.
void MOD_SetErrorValue(std::uint32_t* status_word, const ModbusTransaction* record, std::int32_t device,
                       std::int32_t instance, std::uint32_t status);

// Starts the master port of one Modbus block: nothing for an empty table;
// "Modbus Master exceeded 200 port instances" for an instance outside 0 to 199;
// otherwise creates "do_modmstr" with a start block from the pool, keeps its id
// in `_modMPid` and sleeps 20 ms.
void modmstr(std::int32_t* device, std::int32_t* protocol, const void* modbus_read, std::uint32_t* bw,
             std::uint32_t* br, std::uint16_t* ar, std::uint16_t* aw, const ModbusTransaction* transactions,
             std::uint32_t* status_table, std::int32_t* cycle_clock_ms, std::int32_t* min_cycle_ms,
             std::int32_t status_slot, std::int32_t instance, std::int32_t reserved);

// The port process; arg is the start block, which it copies and returns to the
// pool. It never returns.
void do_modmstr(std::intptr_t arg);

// Deletes every recorded master port process and marks its slot free (-1).
void modmstr_stop();
