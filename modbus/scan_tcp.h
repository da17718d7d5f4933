// The Modbus TCP listener "scan_tcp": accepts the connections of plant masters
// on port 502 (shifted by the host's port offset), reads the first request of
// each and hands the connection to the slave port whose slave address equals
// the request's unit identifier and whose device is a free TCP device.
#pragma once
#include <cstdint>

// One entry of the listener's routing table: where the device-number and the
// slave-address variables of a slave port live, as word indices into the
// integer array of the kind (MemClass: 1 `mr_i`, 2 `dn_i`, 3 `up_i`, 4 `mw_i`).
// The table ends at the first entry whose device-variable index is negative.
struct TCPModEntry {
  std::int32_t kind;
  std::int32_t device_index;
  std::int32_t address_index;
};

// The routing table in use (the application's); an empty table by default.
extern const TCPModEntry* TCPMods;

// Device numbers of the listener's own socket device: on this CPU slot, on
// slots 7 and 14, and on other slots.
extern std::int32_t TCPModPort;
extern std::int32_t TCPModPortB;
extern std::int32_t TCPModPortC;

// Time a new connection is given to deliver its first request.
extern std::int32_t TCP_scan_timeout;

// Connections waiting for their first request at one time; a further one
// takes the place of the one that has waited longest.
inline constexpr int kScanPending = 64;

inline constexpr const char* kScanTcpProcessName = "scan_tcp";
inline constexpr std::int32_t kScanTcpStack = 8192;
inline constexpr std::int32_t kScanTcpPriority = 40;

// The variable an entry names, nullptr for an unknown kind or an index outside
// its array.
std::int32_t* TCPModVariable(std::int32_t kind, std::int32_t index);

// The device that receives a connection whose first request carries unit
// identifier `unit`: the first entry whose slave address has that low byte and
// whose device is a TCP device (kind 'f') with status 12; -1 when none.
std::int32_t TCPModRoute(std::uint8_t unit);

// The listener process body; never returns.
void scan_tcp(std::intptr_t arg);

// Creates and resumes "scan_tcp", keeping its id in `_scan_tcpPid`.
void scan_tcp_start();
