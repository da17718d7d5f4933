// Sheet CNFG_ENET1: Ethernet port 1, the gateway and the time synchronisation.
// - 160 ms: the configuration list of port 1's address, mask and gateway
//   octets and their names; the operator's confirmation (five channels: ports
//   1-3, gateway, time synchronisation), whose first four take effect only in
//   configuration mode.
// - 80 ms (_R80_TASK_19): the change requests for the chassis supervision
//   thread, each on the rising edge of its 1 s pulse: a confirmation, a write
//   of the port's request tunable, or once after power-up for the ports so
//   configured; the SNTP client's fault.
// - ENET_IPS: the SNTP settings the thread applies and the addresses and
//   client state it reports back. The block belongs to no rate group (every
//   group reads its pins directly); its request step runs in _R80_TASK_19.
#include <string>

#include "application/config/config_lists.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/chassis_requests.h"
#include "executive/registry.h"

namespace {

// The time-synchronisation settings and the network state of the three ports,
// and the 80 ms request step: a rising request input sets its change requests.
struct EnetIps {
  static constexpr const char* type_name = "ENET_IPS";
  static constexpr int kRequests = 5;  // port 1, 2, 3, gateway, SNTP
  std::array<PinI, 12> IP_ADDR, MASK_ADD, BCAST_IP;  // octet k of port p at 3 * k + p
  std::array<PinC, 3> MAC_ADDR;
  PinC GATEWAY_ADDR, SNTP_ADDR;
  PinI SNTP_RATE_RD, SNTP_TIMEOUT_RD;
  PinB SNTP_ENABLED;
  PinB SNTP_ENABLE;
  PinI SNTP_RATE, SNTP_TIMEOUT;
  PinB SNTP_FAULT;
  std::array<PinB, kRequests> REQUEST, PREV;

  void pins(PinList& p) {
    for (int i = 0; i < 12; ++i) p.in(IP_ADDR[i], name("IP", i / 3 + 1, "_ADDR_", i % 3 + 1));
    for (int i = 0; i < 12; ++i) p.in(MASK_ADD[i], name("MASK", i / 3 + 1, "_ADD_", i % 3 + 1));
    for (int i = 0; i < 12; ++i) p.in(BCAST_IP[i], name("BCAST_IP", i / 3 + 1, "_", i % 3 + 1));
    for (int n = 0; n < 3; ++n) p.in(MAC_ADDR[n], numbered("MAC_ADDR_", n + 1));
    p.in(TC_PINS(GATEWAY_ADDR, SNTP_ADDR, SNTP_RATE_RD, SNTP_TIMEOUT_RD, SNTP_ENABLED, SNTP_ENABLE, SNTP_RATE,
        SNTP_TIMEOUT));
    p.out(SNTP_FAULT, "SNTP_FAULT");
    for (int k = 0; k < kRequests; ++k) {
      p.in(REQUEST[k], numbered("REQUEST_", k + 1));
      p.hidden(PREV[k], numbered("PREV_", k + 1));
    }
  }
  static const char* name(const char* a, int k, const char* b, int n) {
    return numbered((std::string(a) + std::to_string(k) + b).c_str(), n);
  }

  void pass() {
    std::int32_t* const flags[kRequests][2] = {{&update_ip_flag_0, &update_mask_flag_0},
                                               {&update_ip_flag_1, &update_mask_flag_1},
                                               {&update_ip_flag_2, &update_mask_flag_2},
                                               {&update_gw_flag, nullptr},
                                               {&update_sntp_flag, nullptr}};
    for (int k = 0; k < kRequests; ++k) {
      if (on(*REQUEST[k]) && !on(*PREV[k]))
        for (std::int32_t* f : flags[k])
          if (f) *f = 1;
      *PREV[k] = *REQUEST[k];
    }
    *SNTP_FAULT = bit(chassis_sntp_error() != 0);
  }
};

constexpr int kL = 3;  // write level of the address settings
const cfg::Entry kConfigIp[12] = {
    {"QT_IP_ADDR1", 172, 0, 255, kL}, {"QT_IP_ADDR2", 16, 0, 255, kL}, {"QT_IP_ADDR3", 100, 0, 255, kL},
    {"QT_IP_ADDR4", 15, 0, 255, kL},  {"QT_IP_ADDR5", 255, 0, 255, kL}, {"QT_IP_ADDR6", 255, 0, 255, kL},
    {"QT_IP_ADDR7", 0, 0, 255, kL},   {"QT_IP_ADDR8", 0, 0, 255, kL},   {"QT_GW_IP_1", 10, 0, 255, kL},
    {"QT_GW_IP_2", 14, 0, 255, kL},   {"QT_GW_IP_3", 128, 0, 255, kL},  {"QT_GW_IP_4", 1, 0, 255, kL},
};

TC_SHEET(CNFG_ENET1, "links") {
  // _R160_TASK_66, keys 400 ...: the list and its names.
  PassSeq q{RateGroup::R160, 66, 400};
  cfg::list<VarType::Int>(s, "CONFIG_IP", q, kConfigIp);
  cfg::list_names<IName>(s, q, "CONFIG_IP",
                         {"IP_1", "IP_2", "IP_3", "IP_4", "IP_5", "IP_6", "IP_7", "IP_8", "GW_IP_1", "GW_IP_2",
                          "GW_IP_3", "GW_IP_4"});

  // _R160_TASK_67, keys 100 ...: the confirmation and its configuration-mode copy.
  q = {RateGroup::R160, 67, 100};
  auto& confirm = s.add<HmiVal<5, 1>>("QT_CONFIRM_IP", q);
  for (PinB& in : confirm.IN) s.named(in);
  auto& copy = s.add<ConfigList<VarType::Bool, 4>>("CONFIRM_IP", q, {});
  for (int k = 0; k < 4; ++k) s.wire(copy.IN[k], "QT_CONFIRM_IP.OUT_" + std::to_string(k + 1));
  s.wire(copy.LOCK, cfg::kConfigMode);

  // _R80_TASK_19, keys 1000 ...: the requests.
  q = {RateGroup::R80, 19, 1000};
  auto& gate = s.add<Or<2>>("GATE_OR", q, {0, "CONFIRM_IP.LIST_4"});
  s.tunable(gate.IN[0], false);
  s.add<OneShot>("SET_GATEWAY", q, {"GATE_OR.OR", 1.0, 0});
  auto& pwr = s.add<Delay>("PWR_UP_DLY", q, {1});
  s.tunable(pwr.DLY_TIME, 5.0, 0.0, 120.0);
  s.add<OneShot>("PWR_UP_DLY_OS", q, {"PWR_UP_DLY.DELAY", 1.0, 0});
  for (int k = 1; k <= 3; ++k) {
    auto& init = s.add<And<2>>("INIT_ENET" + std::to_string(k), q, {"PWR_UP_DLY_OS.ONE_SHOT", 0});
    s.tunable(init.IN[1], k != 1);
  }
  // Port 1's request; ports 2 and 3 have theirs on their own sheets.
  auto& or1 = s.add<Or<3>>("OR", q, {0, "CONFIRM_IP.LIST_1", "INIT_ENET1.AND"});
  s.tunable(or1.IN[0], false);
  q = {RateGroup::R80, 19, 1100};
  s.add<OneShot>("SET_IP_1", q, {"OR.OR", 1.0, 0});
  s.add<OneShot>("SET_IP_2", q, {"CNFG_ENET2.OR.OR", 1.0, 0});
  s.add<OneShot>("SET_IP_3", q, {"CNFG_ENET3.OR.OR", 1.0, 0});
  auto& ips = s.block<EnetIps>("ENET_IPS", RateGroup::None);
  s.code(q.group, q.task_fn, q.next(), [&ips] { ips.pass(); }, "ENET_IPS");
  for (PinI& p : ips.IP_ADDR) s.named(p);
  for (PinI& p : ips.MASK_ADD) s.named(p);
  for (PinI& p : ips.BCAST_IP) s.named(p);
  for (PinC& p : ips.MAC_ADDR) s.named(p);
  for (PinBase* p : std::initializer_list<PinBase*>{&ips.GATEWAY_ADDR, &ips.SNTP_ADDR, &ips.SNTP_RATE_RD,
                                                    &ips.SNTP_TIMEOUT_RD, &ips.SNTP_ENABLED})
    s.named(*p);
  s.tunable(ips.SNTP_ENABLE, false);
  s.tunable(ips.SNTP_RATE, 300, 1, 9999);
  s.tunable(ips.SNTP_TIMEOUT, 300, 1, 9999);
  const char* requests[EnetIps::kRequests] = {"SET_IP_1.ONE_SHOT", "SET_IP_2.ONE_SHOT", "SET_IP_3.ONE_SHOT",
                                              "SET_GATEWAY.ONE_SHOT", "QT_CONFIRM_IP.OUT_5"};
  for (int k = 0; k < EnetIps::kRequests; ++k) s.wire(ips.REQUEST[k], requests[k]);
}

}  // namespace
