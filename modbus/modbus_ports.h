// Modbus ports: the start blocks of slave and master ports, the exchange tables
// they are handed, the transaction records of a master, and the shared progress
// counters and process-id slots of the port instances.
//
// Every start block keeps the word order of the original 32-bit layout; words
// that hold an address are pointer-sized here.
#pragma once
#include <cstdint>

// Bit table (`_BW_`, `_BR_`): one 32-bit word per bit, on only when exactly 1.
// first is the Modbus data address of element 0, count the number of elements.
struct ModbusBitTable {
  std::uint32_t* table;
  std::int32_t first;
  std::int32_t count;
};

// Register table (`_AR_`, `_AW_`): one 16-bit word per register.
struct ModbusRegTable {
  std::uint16_t* table;
  std::int32_t first;
  std::int32_t count;
};

// Start block of a slave port, filled by `modbus` (words 1 to 25).
struct ModbusSlavePort {
  std::int32_t* device;                  // 1: device number
  std::int32_t* slave_address;           // 2
  std::int32_t* protocol;                // 3: 1 ASCII, 2 RTU (serial devices only)
  const void* modbus_read;               // 4: reserved, not used by the port
  ModbusBitTable bw;                     // 5-7: coils
  ModbusBitTable br;                     // 8-10: discrete inputs
  ModbusRegTable ar;                     // 11-13: input registers
  ModbusRegTable aw;                     // 14-16: holding registers
  std::int32_t* error_counter;           // 17
  std::int32_t* message_counter;         // 18
  std::int32_t* last_error;              // 19
  std::int32_t* device_copy;             // 20: the device-number pointer again
  std::int32_t instance;                 // 21
  std::int32_t reserved;                 // 22: 0 in every call
  float* time_out;                       // 23: receive time-out in s (network devices)
  std::uint32_t* coil_write_enable;      // 24: writes to `_BW_` only while 1
  std::uint32_t* register_write_enable;  // 25: writes to `_AW_` only while 1
};

// One record of a master's transaction table (13 words). The table ends with
// a record whose first word is all ones (ModTabEnd()).
struct ModbusTransaction {
  std::int32_t* slave_address;   // 1: also identifies the slave in the back-off queue
  std::uint32_t function;        // 2: function code in the top byte
  std::uint32_t* status_pair;    // 3: two words in the block's status table
  std::int32_t start;            // 4: Modbus start address in the device
  std::int32_t first_index;      // 5: first index in the block's table
  std::int32_t count;            // 6: element count
  std::int32_t* time_out_ms;     // 7: reply time-out
  std::int32_t** octet[4];       // 8-11: pointer words to the IPv4 octets, most significant first
  std::int32_t** udp_port;       // 12: pointer word to the device's UDP port (low 16 bits)
  std::int32_t index;            // 13: index of the transaction in the block
};

// The first word of the end record of a transaction table.
std::int32_t* ModTabEnd();
inline bool ModTabIsEnd(const ModbusTransaction& t) { return t.slave_address == ModTabEnd(); }

// Start block of a master port, filled by `modmstr` (words 1 to 14).
struct ModbusMasterPort {
  std::int32_t* device;                  // 1
  std::int32_t* protocol;                // 2: 1 ASCII, 2 RTU (serial devices only)
  const void* modbus_read;               // 3: reserved, not used
  std::uint32_t* bw;                     // 4: coils written to the device
  std::uint32_t* br;                     // 5: bits read from the device
  std::uint16_t* ar;                     // 6: registers read from the device
  std::uint16_t* aw;                     // 7: registers written to the device
  const ModbusTransaction* transactions; // 8
  std::uint32_t* status_table;           // 9: reached through the transaction records
  std::int32_t* cycle_clock_ms;          // 10: advanced by the application, zeroed per cycle
  std::int32_t* min_cycle_ms;            // 11
  std::int32_t status_slot;              // 12: 1 files in the first word of a pair, else the second
  std::int32_t instance;                 // 13
  std::int32_t reserved;                 // 14: 0
};

// Port instances are numbered 0 to 199; higher numbers start nothing.
inline constexpr std::int32_t kModPortInstances = 200;
// Master instances with a progress counter.
inline constexpr std::int32_t kModLooperCount = 7;

// Progress counter per master instance, watched by the application's master blocks.
extern std::int32_t ModbusLooper[kModLooperCount];
// Process ids of the slave and master ports by instance; a slot that holds no
// positive id is free.
extern std::int32_t _modSPid[kModPortInstances];
extern std::int32_t _modMPid[kModPortInstances];
