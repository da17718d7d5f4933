// Fuzz target: CAN frames from another node into a CANopen port (port 0,
// node 1): NMT commands, heartbeats, SYNC, receive PDOs, SDO requests and
// replies to the port's client SDOs, each routed by its identifier and served
// by the port's cycle, its replies sent on the bus. The port has its timer,
// PDO slot, COB-ID and monitored-node tables as a network reset gives them;
// the dictionary's objects are put back after every input.
//
// Input: records of 11 bits of identifier (two bytes, masked), a length byte
// (masked to 0-8) and up to eight data bytes.
#include <array>
#include <cstddef>
#include <cstdint>

#include "../canopen/canopen_stack_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CanOpenGlobalsGuard globals;
  std::array<CanOpenImage, 3> images{};
  FifoStorage rx, tx;
  CanOpenPortTables tables;
  const int node = canopen_test_port_open(images, rx, tx, 32, 300);
  tables.Attach(images[0], 6, 12, RxPdoBufferA.data(), 12, CallBackAHandler);
  tables.nodes[0].CobId = 0x702;  // a monitored node's heartbeat
  if (CanOpenOpen(0) == 0) {
    tables.BuildIdTable(images[0]);
    CanOpen(0, 10);
    host::can_bus_run();
    std::size_t at = 0;
    int frames = 0;
    while (at + 3 <= size && frames++ < 64) {
      const std::uint32_t id = (static_cast<std::uint32_t>(data[at]) << 8 | data[at + 1]) & 0x7FF;
      std::size_t n = data[at + 2] % 9;
      at += 3;
      if (n > size - at) n = size - at;
      canopen_test_node_send(node, id, data + at, n);
      at += n;
      CanOpen(0, 10);
      host::can_bus_run();
    }
  }
  canopen_test_port_close();
  return 0;
}
