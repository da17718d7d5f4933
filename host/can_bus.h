// The host's CAN controllers and buses: the platform's MSCAN driver calls that the
// CANopen glue uses, over an in-process simulation of up to four MSCAN controllers
// and the buses they sit on.
//
// Model
// -----
// * Controller i (0-3) sits on bus i. A controller transmits from three buffers; it
//   offers the loaded buffer with the lowest priority byte (lowest buffer number on a
//   tie) to the bus, and the bus lets the frame with the lowest identifier win.
// * The bit rate of a controller follows from its timing registers (66 MHz CAN
//   clock); each bus has a bit rate of its own (500 kbit/s unless a test sets
//   another). A controller or test node at another rate neither sends nor receives,
//   and neither does a controller in bus-off.
// * A frame that wins the bus reaches every other open controller of the bus whose
//   acceptance filter takes it (two 32-bit filters over the identifier registers),
//   every other test node of the bus, and the bus's capture file.
// * The driver calls the stack back through the four callbacks of the controller
//   block: receive (the 30-byte message-buffer image, with a 16-bit time stamp in
//   bytes 28-29), transmit push (all three buffers busy on a transmit request),
//   transmit pop (a buffer that was loaded has become free; the driver loads the
//   image the callback supplies when it answers 1, else leaves the buffer idle) and
//   error (status change into or out of error passive or bus-off, with CANRFLG).
//   Callbacks run as an interrupt of the host kernel, under the interrupt lock, and
//   only while the controller's interrupts are enabled; until then the controller
//   keeps up to five received frames (more are lost) and its pending events.
// * Two modes: stepped (the default), where nothing moves until a test thread calls
//   can_bus_step() or can_bus_run(); and free-running, where a bus thread moves
//   frames as soon as they are queued.
// * The controller registers are reached with MSCANReadRegister at their bus
//   addresses (two registers per 32-bit word from the register base).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- The driver's controller block and callbacks --------------------------------

using MSCANRxCallback = void (*)(int controller, std::uint8_t* image);
using MSCANTxPushCallback = void (*)(int controller, std::uint8_t* image);
using MSCANTxPopCallback = int (*)(int controller, std::uint8_t* image);
using MSCANErrorCallback = void (*)(int controller, std::uint8_t status_flags);

// One controller's settings and state, read by the driver when the controller is
// opened. The callback fields are pointer-sized here.
struct MSCANControllerBlock {
  std::int16_t State;  // the driver's: non-zero while the controller is open
  std::uint8_t Spare1[2];
  std::uint32_t RegisterBase;
  std::uint8_t CANCTL0;
  std::uint8_t CANCTL1;
  std::uint8_t CANBTR0;
  std::uint8_t CANBTR1;
  std::uint8_t CANRIER;
  std::uint8_t CANIDAR[8];
  std::uint8_t CANIDAC;
  std::uint8_t CANIDMR[8];
  std::uint8_t Spare2[2];
  MSCANErrorCallback ErrorCallback;
  MSCANRxCallback RxCallback;
  MSCANTxPushCallback TxPushCallback;
  MSCANTxPopCallback TxPopCallback;
};

// Bytes of a message-buffer image as the driver hands it over (30 used).
inline constexpr std::size_t kMSCANImageBytes = 32;
inline constexpr int kMSCANControllers = 4;

// Register numbers of the controller; register r lies at base + (r / 2) * 4 + r % 2.
inline constexpr int kCANCTL0 = 0;
inline constexpr int kCANCTL1 = 1;
inline constexpr int kCANBTR0 = 2;
inline constexpr int kCANBTR1 = 3;
inline constexpr int kCANRFLG = 4;
inline constexpr int kCANRIER = 5;
inline constexpr int kCANTFLG = 6;

// Registers the controller blocks (count of them); 0.
int MSCANInit(int count, MSCANControllerBlock* blocks);
// Recorded; 0.
int MSCANShutdown();
// Opens the controller with the block's settings and marks the block's state word;
// answers the controller number, or -1 for a bad number, a missing block or a
// controller that is open already.
int MSCANOpenController(int controller, int mode, MSCANControllerBlock* block);
// Closes the controller (buffers and pending events dropped, state word 0); 0, or
// -1 when it is not open.
int MSCANCloseController(int controller);
// Loads the image into a free transmit buffer, or passes it to the transmit-push
// callback when all three are busy; 0, or -1 when the controller is not open.
int MSCANTxRequest(int controller, std::uint8_t* image);
// One register of a controller by its bus address; 0 for an address of no controller.
std::uint8_t MSCANReadRegister(std::uint32_t address);

// Interrupts of controllers A-D (0-3).
void MSCANAintEnable();
void MSCANBintEnable();
void MSCANCintEnable();
void MSCANDintEnable();
void MSCANAintDisable();
void MSCANBintDisable();
void MSCANCintDisable();
void MSCANDintDisable();
// The driver's interrupt routines of controllers A-C; the host raises them
// itself. Their connection to the platform's interrupt lines (MSCANAConnect ...)
// is a chip call of the board (host/board_chips.h).
void MSCANAInterrupt();
void MSCANBInterrupt();
void MSCANCInterrupt();

namespace host {

// A frame on the bus. Identifier of 11 bits, or 29 with extended set.
struct CanBusFrame {
  std::uint32_t id = 0;
  bool extended = false;
  bool remote = false;
  std::uint8_t length = 0;  // 0-8
  std::uint8_t data[8] = {};
  bool operator==(const CanBusFrame&) const = default;
};

inline constexpr int kCanBuses = 4;
inline constexpr std::uint32_t kCanClockHz = 66'000'000;

enum class CanBusMode { stepped, free_running };

// Bit rate in bit/s given by the timing registers (66 MHz clock); 0 when they
// describe no whole bit rate.
std::uint32_t can_bit_rate(std::uint8_t btr0, std::uint8_t btr1);

// Back to the defaults: controllers closed, no test nodes, no capture, stepped mode,
// every bus at 500 kbit/s. Call from a non-task thread.
void can_bus_reset();
void can_bus_set_mode(CanBusMode mode);
void can_bus_set_bit_rate(int bus, std::uint32_t bits_per_second);
// Moves a controller onto another bus (controller i starts on bus i).
void can_controller_attach(int controller, int bus);

// Stepped mode, from a non-task thread: serve the pending interrupts, then move one
// frame on the bus (answers whether one moved) / on every bus until none is left
// (answers the number of frames moved, at most max_frames).
bool can_bus_step(int bus);
int can_bus_run(std::size_t max_frames = 100000);

// Receiver and transmitter status of a controller (0 ok, 1 warning, 2 error
// passive, 3 bus-off), as CANRFLG shows it; raises the status-change interrupt when
// CANRIER asks for this change.
void can_bus_set_error_state(int controller, std::uint8_t rx_status, std::uint8_t tx_status);

// Frames moved on a bus since the reset, and frames a controller lost because its
// receive buffers were full.
std::uint64_t can_bus_frame_count(int bus);
std::uint64_t can_controller_overruns(int controller);
// Bit rate the controller was opened with (0 while closed).
std::uint32_t can_controller_bit_rate(int controller);
// The priority bytes of the controller's loaded transmit buffers (-1 for an empty one).
std::vector<int> can_controller_tx_priorities(int controller);

// Test-side nodes: a node on a bus at a bit rate, sending its queue in order (its
// head frame takes part in arbitration) and keeping every frame it receives.
int can_test_node_add(int bus, std::uint32_t bits_per_second);
void can_test_node_send(int node, const CanBusFrame& frame);
std::vector<CanBusFrame> can_test_node_received(int node);
void can_test_node_clear(int node);

// Writes every frame of the bus to a capture file (pcap, link type 227, SocketCAN
// header) until can_bus_capture_stop or the reset. Answers false when the file
// cannot be created.
bool can_bus_capture_start(int bus, const std::string& path);
void can_bus_capture_stop(int bus);

}  // namespace host
