// Sheet CNFG_COMMS: the network device kind, protocol and slave address of
// ports 2 and 3 of Modbus link 1, and whether its serial port 1 is in use.
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(CNFG_COMMS, "links") {
  // _R160_TASK_55, with the settings of C_COMM, before the port blocks of MOD.
  PassSeq q{RateGroup::R160, 55, 110};
  for (const char* port : {"PORT2", "PORT3"}) {
    const std::string p = port;
    auto& typ = s.add<IName>(p + "_COMM_TYP", q);
    s.tunable(typ.IN, 2, 1, 3);  // 1 no device, 2 TCP, 3 UDP
    auto& proto = s.add<IName>(p + "_PROTO", q);
    s.tunable(proto.IN, 1, 1, 2);
    auto& addr = s.add<IName>(p + "_NET_ADDR", q);
    s.tunable(addr.IN, p == "PORT2" ? 2 : 3, 1, 247);
  }
  // The serial port of link 1 in use: with the link.
  s.add<And<2>>("MOD_LINK1_USED", q, {"C_COMM.C1.B_NAME", 1});
}
