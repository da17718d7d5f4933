/*
 * Carries port settings from runtime pins to the device layer. SetPortDevices publishes the device
 * numbers and, at the serial entry, has sio_control send the full set of serial settings;
 * CheckTTYControlPrams compares each setting with its applied copy and sends one difference per
 * call. InitEthPorts separately builds the peer addresses of the UDP devices. The serial functions
 * send nothing while the serial block is absent.
 */
#include "board/VantaCommPorts.h"

#include <string>

#include "executive/runtime_pin_array.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"
#include "platform/ztosleep.h"

namespace {

constexpr const char* kWho = "communication port settings";

// The UDP devices' blocks, in the order of kUdpDevices.
constexpr int kUdp = static_cast<int>(std::size(kUdpDevices));
constexpr const char* kUdpBlock[kUdp] = {"CNFG_ETHER.PORT_5001.", "CNFG_ETHER.PORT_5002.", "SIM.PORT5005_TO_SIM."};
// Octet k (0-3, most significant first) of UDP device u at 4 * u + k.
const RuntimePins<AppReader<VarType::Int>, 4 * kUdp> peer_octet{
    [](int i) { return kUdpBlock[i / 4] + ("OCTET_" + std::to_string(i % 4 + 1)); }, kWho};

// The serial port's settings in the order they are applied, their control
// codes, and the copies last applied.
constexpr int kSettings = 10;
constexpr const char* kSerialBlock = "CNFG_SIO.COMM1_PORT.";
constexpr const char* kSettingNames[kSettings] = {"BAUD", "BITS", "STOP",    "PARITY", "MODE",
                                                  "FLOW", "ECHO", "ENDLINE", "IGNCR",  "DRIVER"};
// Codes follow the order of kSettingNames; the last entry, DRIVER, breaks the sequence with code
// 14, so the index cannot stand in for the code.
constexpr std::int32_t kCodes[kSettings] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 14};
const RuntimePins<AppReader<VarType::Int>, kSettings> setting{
    [](int k) { return kSerialBlock + std::string(kSettingNames[k]); }, kWho};
const RuntimePins<AppWriter<VarType::Int>, kSettings> applied{
    [](int k) { return kSerialBlock + ("APPLIED_" + std::to_string(k + 1)); }, kWho};
const AppReader<VarType::Bool> flush{std::string(kSerialBlock) + "P_FLUSH", kWho};
const AppWriter<VarType::Bool> flush_prev{std::string(kSerialBlock) + "FLUSH_PREV", kWho};

// Whether the serial port's block is built (and the pins bound by a link).
bool serial_block() { return setting[0].bound() && !setting[0].stubbed(); }

}  // namespace

void InitEthPorts() {
  for (std::int32_t dev : kTcpDevices) PentEthPortIP[dev] = 0;
  for (int u = 0; u < kUdp; ++u) {
    const std::int32_t dev = kUdpDevices[u];
    std::uint32_t address = 0;
    for (int k = 0; k < 4; ++k) {
      const auto& octet = peer_octet[static_cast<std::size_t>(4 * u + k)];
      // Each octet pushes the earlier ones up by 8 bits: 1, 2, 3, 4 give 0x01020304. With no octet
      // bound the address stays 0.
      if (octet.bound()) address = (address << 8) + static_cast<std::uint32_t>(*octet);
    }
    PentEthPortIP[dev] = address;
    PentEthPortNum[dev] = 0;
  }
}

void sio_control(std::int32_t mode) {
  // The wait comes before the checks, so a call that sends nothing sleeps as well.
  ZTOS_SleepMillisec(100);
  if (mode != 1 || !serial_block()) return;
  for (int k = 0; k < kSettings; ++k) ZTIO_devControl(kSerialDevice, kCodes[k], *setting[k], 0);
  ZTIO_devControl(kSerialDevice, 15, 1, 0);
}

void CheckTTYControlPrams() {
  if (!serial_block()) return;
  // A flush change takes the whole call: a change to nonzero sends code 16, a change back to 0
  // only updates the copy, and changed settings wait for a later call.
  if (*flush != *flush_prev) {
    if (*flush != 0) ZTIO_devControl(kSerialDevice, 16, 0, 0);
    *flush_prev = *flush;
    return;
  }
  for (int k = 0; k < kSettings; ++k) {
    // The lowest changed index goes first: if BAUD and PARITY both differ, BAUD is sent in this
    // call and PARITY in the next.
    if (*setting[k] == *applied[k]) continue;
    *applied[k] = *setting[k];
    ZTIO_devControl(kSerialDevice, kCodes[k], *setting[k], 0);
    return;
  }
}

namespace {

constexpr const char* kStartWho = "communication port devices";

// The device-number pins of the ports, and the status pins set to 1 with some.
struct PortPin {
  AppWriter<VarType::Int> pin;
  std::int32_t device;
  // Points to a pin object, hence the two dereferences in SetPortDevices: the first reaches the
  // pin, the second its cell.
  const AppWriter<VarType::Int>* status;  // set to 1 as well, or null
};

const AppWriter<VarType::Int> port_5001_status{"CNFG_ETHER.PORT_5001.P_STATUS", kStartWho};
const AppWriter<VarType::Int> port_5002_status{"CNFG_ETHER.PORT_5002.P_STATUS", kStartWho};
const AppWriter<VarType::Int> comm1_status{"CNFG_SIO.COMM1_PORT.P_STATUS", kStartWho};
const AppWriter<VarType::Int> sim_status{"SIM.PORT5005_TO_SIM.P_STATUS", kStartWho};

const PortPin kPortPins[] = {
    {{"CNFG_ETHER.NETADDR_1.TCP_P", kStartWho}, 2, nullptr},
    {{"CNFG_ETHER.NETADDR_2.TCP_P", kStartWho}, 5, nullptr},
    {{"CNFG_ETHER.PORT_5001.UDP_P", kStartWho}, 4, &port_5001_status},
    {{"CNFG_ETHER.PORT_5002.UDP_P", kStartWho}, 6, &port_5002_status},
    {{"CNFG_SIO.COMM1_PORT.SIO_PORT", kStartWho}, kSerialDevice, &comm1_status},
    {{"IFACE_TRAX2.TCP_P.TCP_P", kStartWho}, 8, nullptr},
    {{"IFACE_VELMO.TCP_P.TCP_P", kStartWho}, 9, nullptr},
    {{"SIM.PORT5005_TO_SIM.UDP_P", kStartWho}, 7, &sim_status},
};

}  // namespace

void SetPortDevices() {
  for (const PortPin& p : kPortPins) {
    *p.pin = p.device;
    if (p.status) **p.status = 1;
    // kSerialDevice is 1, the mode value that sio_control acts on.
    if (p.device == kSerialDevice) sio_control(kSerialDevice);
  }
}
