// The request-serving core of a slave port: the transport and limits chosen
// for the port's device, and one received request turned into its reply or
// exception with the port's tables, counters and last-error code kept.
//
// The port process (device selection, reading, sleeps) drives this core: it
// reads one request with the transport's reader, hands the message to
// ModSlaveRequest and then does what the answered step says.
#pragma once
#include <cstdint>

#include "modbus/modbus_ports.h"
#include "modbus/modmsg.h"

enum class ModTransport : std::uint8_t { ascii, rtu, tcp_server, udp };

// Elements one read request may ask for, by transport.
inline constexpr std::int32_t kModBitLimit = 1888;      // RTU, TCP, UDP
inline constexpr std::int32_t kModRegLimit = 118;
inline constexpr std::int32_t kModAscBitLimit = 944;    // ASCII
inline constexpr std::int32_t kModAscRegLimit = 59;
// Elements one write request (functions 15 and 16) may carry.
inline constexpr std::int32_t kModWriteBitLimit = 1968;
inline constexpr std::int32_t kModWriteRegLimit = 123;

// Modbus exception codes.
inline constexpr std::int32_t kModIllegalFunction = 1;
inline constexpr std::int32_t kModIllegalAddress = 2;
inline constexpr std::int32_t kModIllegalValue = 3;

struct ModSlaveLink {
  ModTransport transport;
  std::int32_t time_out_ms;  // receive time-out given to the device (0 none)
  std::int32_t bit_limit;    // bits per read request
  std::int32_t reg_limit;    // registers per read request
};

// The link of a device with the given kind letter of the device table (bit
// 0x40 set: network device; masked with 0x65 equal to 0x64: TCP), protocol (2
// RTU, anything else ASCII; serial devices only) and time-out in seconds (TCP
// only).
ModSlaveLink ModSlaveChooseLink(std::uint8_t kind, std::int32_t protocol, float time_out_s);

// One device control call of the configuration of a link: wait wait_ms, then
// send code with value.
struct ModDevSetupStep {
  std::int32_t code;
  std::int32_t value;
  std::uint32_t wait_ms;
};
inline constexpr int kModDevSetupMax = 4;
// The control calls that configure the device for link, in order (the last
// one sets the receive time-out); answers their number.
int ModSlaveSetupSteps(const ModSlaveLink& link, ModDevSetupStep* steps);

// The working state of one slave port.
struct ModSlaveState {
  ModbusSlavePort port;                // working copy of the start block
  ModSlaveLink link;                   // transport and limits in use
  std::int32_t device;                 // device number the link was chosen for, -1 none
  std::int32_t in_use;                 // device driven: the number, or 0 when it is out of range
  std::int32_t protocol;               // protocol and time-out the link was chosen with;
  float time_out;                      //   a change of either reconfigures the device
  bool link_lost;                      // after a time-out or device error
  std::int32_t mismatches;             // consecutive frames for another slave
  std::uint32_t last_status;           // status of the last read
  std::uint32_t message_counter_index; // word index of the message counter in `mr_i`
  std::int32_t redundant_last;         // words of the redundant-CPU hook
  std::int32_t force;
  std::int32_t countdown;
};

// Takes a copy of the start block and sets the state a port starts with.
void ModSlaveInit(ModSlaveState* s, const ModbusSlavePort* port);

// Counts an error and files code as the last-error code, each change offered
// to the system-message hook first; answers the hook's last answer.
std::int32_t set_error_exception(std::int32_t* error_counter, std::int32_t* last_error, std::int32_t code,
                                 std::int32_t instance);

// Bytes (address, function and fields) a request of function fc needs before
// it can be served.
std::uint32_t ModMinRequestLength(std::uint8_t fc);

// What the port process does after one request.
struct ModSlaveStep {
  bool reply;              // the message holds a reply to send with the transport's writer
  bool close_tcp;          // close the device's TCP connection
  std::uint32_t pause_ms;  // sleep before the next request
};

// Handles one read whose status and frame are in msg: a receive error is
// counted (23 and 25 mark the link lost); a frame for another slave is
// ignored; a frame too short for its function is counted as status 10 and not
// answered; otherwise the message counter grows and the request is served.
ModSlaveStep ModSlaveRequest(ModSlaveState* s, ModbusMessage* msg);

// Serves the request in msg (addressed to this slave, long enough for its
// function) and rewrites msg into its reply or exception.
void ModSlaveServe(ModSlaveState* s, ModbusMessage* msg);
