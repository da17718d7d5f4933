// Sheet MOD: Modbus link 1. The settings of its three ports (serial port 1,
// network ports 2 and 3), which ports are in use and may write, the power-up
// hold of the write direction, the read-table multipliers, and the slave
// block MOD1 that supervises the ports, takes the master's writes and refreshes
// the read tables.
#include <string>

#include "application/links/mod_link1.h"
#include "application/links/mod_map_sources.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/link.h"
#include "executive/registry.h"

namespace {

// The link-status result of each port, returned into its write permission in
// the next pass.
constexpr const char* kLinkStatus[3] = {"MOD_LNK_STAT.LNK_ERR.AND", "MOD_LNK_STAT.LNK2_ERR.AND",
                                        "MOD_LNK_STAT.LNK3_ERR.AND"};
// Network devices of ports 2 and 3: TCP, UDP.
constexpr const char* kTcpDevice[2] = {"CNFG_ETHER.NETADDR_1.TCP_P", "CNFG_ETHER.NETADDR_2.TCP_P"};
constexpr const char* kUdpDevice[2] = {"CNFG_ETHER.PORT_5001.UDP_P", "CNFG_ETHER.PORT_5002.UDP_P"};
constexpr const char* kSlaveAddress[3] = {"C_COMM.C4.I_NAME", "CNFG_COMMS.PORT2_NET_ADDR.I_NAME",
                                          "CNFG_COMMS.PORT3_NET_ADDR.I_NAME"};

std::string port(int n, const char* rest) { return "PORT" + std::to_string(n) + rest; }

// A read-table entry's source: its pin, or its constant where it has none.
Src source(const ModMapSource& src) { return src.pin ? Src(src.pin) : Src(src.constant); }

TC_SHEET(MOD, "links") {
  for (int n = 1; n <= 3; ++n) {
    auto& z = s.block<ZMinus1B>("LNK" + std::to_string(n) + "_ERR_Z", RateGroup::R160);
    s.wire(z.IN, kLinkStatus[n - 1]);
  }

  // _R160_TASK_55, after C_COMM and CNFG_COMMS: ports in use and write
  // permissions. Port 1 is in use with the link; ports 2 and 3 also need a
  // network device kind other than "none" (1).
  PassSeq q{RateGroup::R160, 55, 200};
  for (int n = 1; n <= 3; ++n) {
    if (n == 1) {
      s.add<BName>("PORT1_USED", q, {"C_COMM.C1.B_NAME"});
    } else {
      const std::string typ = "CNFG_COMMS." + port(n, "_COMM_TYP.I_NAME");
      s.add<ICompare>(port(n, "_TYP"), q, {typ.c_str(), 1});
      const std::string net = port(n, "_TYP.GT");
      s.add<And<2>>(port(n, "_ON"), q, {"C_COMM.C1.B_NAME", net.c_str()});
      const std::string on = port(n, "_ON.AND");
      s.add<BName>(port(n, "_USED"), q, {on.c_str()});
    }
    const std::string used = port(n, "_USED.B_NAME");
    const std::string z = "LNK" + std::to_string(n) + "_ERR_Z.ZMINUS1_B";
    s.add<Not>("LNK" + std::to_string(n) + "_OK", q, {z.c_str()});
    const std::string ok = "LNK" + std::to_string(n) + "_OK.NOT";
    s.add<And<2>>(port(n, "_ENBL_WRT"), q, {used.c_str(), ok.c_str()});
    s.add<Not>("NO_PORT" + std::to_string(n), q, {used.c_str()});
  }

  // Devices of ports 2 and 3: none, TCP or UDP as configured, 0 while the port
  // is not in use.
  for (int n = 2; n <= 3; ++n) {
    const std::string typ = "CNFG_COMMS." + port(n, "_COMM_TYP.I_NAME");
    s.add<IMuxN1<3>>(port(n, "_COMM"), q, {typ.c_str(), 0, kTcpDevice[n - 2], kUdpDevice[n - 2]});
    const std::string used = port(n, "_USED.B_NAME");
    const std::string dev = port(n, "_COMM.I_MUX_N_1");
    s.add<ISw>(port(n, "_COMM_USED"), q, {used.c_str(), dev.c_str(), 0});
  }

  // Power-up hold: writes are held at 0 until power-up is complete, or while
  // the operator holds them.
  s.add<Not>("MODMNOT_OK", q, {"PWR_UP_MSG.N_ERR_DLY.DELAY"});
  auto& hold = s.add<Or<2>>("OR_INI", q);
  s.tunable(hold.IN[0], false);
  s.wire(hold.IN[1], "MODMNOT_OK.NOT");

  // Multipliers of the input registers, copied every pass.
  auto& mults = s.add<ConfigList<VarType::Real, kModInputRegisters>>("AR_MULTS", q);
  for (auto& in : mults.IN) s.tunable(in, 1, 0.001, 10000);
  s.wire(mults.LOCK, 1);

  // _R160_TASK_119, after the message conversion: link 1 permitted (some
  // port configured and the link in use), and the network ports' last error
  // and exception flags for the display.
  PassSeq perm{RateGroup::R160, 119, 2900};
  s.add<Or<3>>("C2_OR", perm, {"CNFG_COMMS.MOD_LINK1_USED.AND", "PORT2_USED.B_NAME", "PORT3_USED.B_NAME"});
  s.add<And<2>>("MOD1_PERM", perm, {"C2_OR.OR", "C_COMM.C1.B_NAME"});
  s.add<BName>("USE_MOD", perm, {"MOD1_PERM.AND"});
  for (const std::string d : {"2", "3"}) {
    s.add<IName>("PORT" + d + "_ERR_CODE", perm, {"MOD1.ERR_NUM_" + d});
    s.add<BName>("PORT" + d + "_EXCP_ERR", perm, {"MOD1.EX_ERR_" + d});
  }

  // _R160_TASK_56: the slave block.
  // _R160_TASK_14, ahead of the entered setpoints that read it: the delay
  // after which a changed analog-write value is taken without a go command.
  PassSeq aw{RateGroup::R160, 14, 9500};
  auto& aw_dly = s.add<AName>("AW_DLY", aw);
  s.tunable(aw_dly.IN, 2, 0, 25);

  PassSeq b{RateGroup::R160, 56, 100};
  auto& m = s.block<ModLink1Block>("MOD1", b);
  for (int n = 0; n < 3; ++n) {
    s.tunable(m.TIME_OUT[n], 10, 0, 100);
    s.wire(m.NET_ADDR[n], kSlaveAddress[n]);
    s.wire(m.ENBL_WRT[n], port(n + 1, "_ENBL_WRT.AND"));
  }
  for (auto& mult : m.AW_M) s.tunable(mult, 1, 0.01, 100);
  for (auto& br : m.BR_V) s.tunable(br, false);
  s.wire(m.HOLD, "OR_INI.OR");
  s.wire(m.RESET, "RESET.RST.ONE_SHOT");
  for (int k = 0; k < kModDiscreteInputs; ++k) s.wire(m.BR[k], source(kModDiscreteInputSources[k]));
  for (int k = 0; k < kModInputRegisters; ++k) {
    const ModMapSource& src = kModInputRegisterSources[k];
    s.wire(m.AR[k], source(src));
    if (src.multiplier)
      s.wire(m.AR_M[k], src.multiplier);
    else
      s.wire(m.AR_M[k], "AR_MULTS.LIST_" + std::to_string(k + 1));
  }
}

}  // namespace

ModLink1Block* mod_link1_block() {
  const LoadedApp* app = loaded_app();
  if (!app) return nullptr;
  const auto it = app->pins.find("MOD.MOD1.TIME_OUT_1");
  return it == app->pins.end() ? nullptr : block_object<ModLink1Block>(*it->second.first);
}
