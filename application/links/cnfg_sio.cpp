// Sheet CNFG_SIO: the serial port of Modbus link 1 and the service protocol.
// Its settings are tunables in the device layer's own values; the block
// initialisation applies them all (sio_control) and the housekeeping task
// re-applies a changed one per 400 ms call (CheckTTYControlPrams). No rate
// group runs the block.
#include "application/links/eth_serial.h"
#include "executive/registry.h"

namespace {

struct Setting {
  double init, min, max;
};
// In the order of SerialPortPins::kNames.
constexpr Setting kSettings[SerialPortPins::kSettings] = {
    {12, 1, 12},  // BAUD: index into 110 ... 115200 baud
    {2, 1, 2},    // BITS: 7 or 8 data bits
    {1, 1, 3},    // STOP: one, two
    {1, 1, 3},    // PARITY: none, odd, even
    {1, 1, 2},    // MODE
    {1, 1, 3},    // FLOW: 2 software handshake
    {1, 1, 2},    // ECHO: 2 on
    {3, 1, 3},    // ENDLINE
    {2, 1, 2},    // IGNCR
    {1, 1, 3},    // DRIVER: 1 RS-232, else RS-485
};

TC_SHEET(CNFG_SIO, "links") {
  auto& port = declare_serial_port(s, "COMM1_PORT");
  for (int k = 0; k < SerialPortPins::kSettings; ++k)
    s.tunable(port.SETTING[k], kSettings[k].init, kSettings[k].min, kSettings[k].max);
  s.tunable(port.P_FLUSH, false);
}

}  // namespace
