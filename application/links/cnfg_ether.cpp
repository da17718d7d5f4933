// Sheet CNFG_ETHER: the network devices of Modbus link 1's ports 2 and 3, a
// TCP device and a UDP device each. The start-up writes their device numbers
// and statuses, the device layer their faults; the saved octets of each UDP
// device are its peer's address, set once at start (InitEthPorts). No rate
// group runs these blocks: every group reads their pins directly.
#include "application/links/eth_serial.h"
#include "blocks/device_link.h"
#include "executive/registry.h"

TC_SHEET(CNFG_ETHER, "links") {
  for (const char* name : {"NETADDR_1", "NETADDR_2"}) declare_tcp_device(s, name);
  declare_udp_device(s, "PORT_5001", 4);
  declare_udp_device(s, "PORT_5002", 6);
}
