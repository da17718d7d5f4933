/*
 * Supervises the chassis in one endless thread. After a reset and a first status read,
 * MASTER_CHASS_T92_4821 runs ChassisCycle with a 5 ms sleep between cycles; each cycle serves
 * pending address, SNTP and gateway requests, checks the three CAN networks and their LEDs, and
 * steps the five nodes of network B. A change is requested by an update flag of 1: the cycle
 * applies the configured pins, clears the flag and reads the platform back into the status pins.
 * Stack calls go through hooks in board_port.chassis, which may be empty.
 */
#include "board/VantaMasterChassis.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/VantaSeams.h"
#include "executive/runtime_pin_array.h"
#include "platform/net_settings.h"
#include "platform/platform_services.h"
#include "platform/ztosleep.h"

// The board's CAN LEDs (the "off" calls come with the platform services).
void ZTCanLed1Red();
void ZTCanLed1Green();
void ZTCanLed2Red();
void ZTCanLed2Green();

std::int32_t PreviousLEDStateA = 0, PreviousLEDStateB = 0, PreviousLEDStateC = 0;

namespace {

constexpr const char* kWho = "chassis supervision thread";
constexpr int kPorts = 3;
constexpr int kNodes = 5;
constexpr int kNetworkB = 1;

// Makes one of the port's stack calls; an empty hook is skipped.
template <class Hook, class... Args> void stack_call(Hook hook, Args... args) {
  if (hook != nullptr) hook(args...);
}

using IntIn = AppReader<VarType::Int>;
using BoolIn = AppReader<VarType::Bool>;
using IntOut = AppWriter<VarType::Int>;
using BoolOut = AppWriter<VarType::Bool>;
using TextOut = AppWriter<VarType::Text>;


std::string n1(int i) { return std::to_string(i + 1); }

// Configured octets: per port the address (0-3) and the mask (4-7).
const RuntimePins<IntIn, 24> cfg_ip{[](int i) {
                                      // Eight entries per port: i = 13 is port 1, octet 5, hence
                                      // CNFG_ENET2.IP_6.I_NAME, while i = 16 is port 2 with its
                                      // own naming, CNFG_ENET3.CONFIG_IP.LIST_1.
                                      const int port = i / 8, octet = i % 8;
                                      if (port == 2) return "CNFG_ENET3.CONFIG_IP.LIST_" + n1(octet);
                                      return "CNFG_ENET" + n1(port) + ".IP_" + n1(octet) + ".I_NAME";
                                    },
                                    kWho};
const RuntimePins<IntIn, 4> cfg_gw{[](int i) { return "CNFG_ENET1.GW_IP_" + n1(i) + ".I_NAME"; }, kWho};
const RuntimePins<IntIn, 4> cfg_sntp{[](int i) { return "CNFG_SNTP.IP_" + n1(i) + ".I_NAME"; }, kWho};
const IntIn sntp_rate{"CNFG_ENET1.ENET_IPS.SNTP_RATE", kWho};
const IntIn sntp_timeout{"CNFG_ENET1.ENET_IPS.SNTP_TIMEOUT", kWho};
const BoolIn sntp_enable{"CNFG_ENET1.ENET_IPS.SNTP_ENABLE", kWho};

// Status values of CNFG_ENET1.ENET_IPS: octet k (0-3) of port p at 3 * k + p.
constexpr const char* kIps = "CNFG_ENET1.ENET_IPS.";
// For i = 7, k is 2 and p is 1, which names IP3_ADDR_2; set_octets relies on the same layout.
const RuntimePins<IntOut, 12> ip_addr{[](int i) { return kIps + ("IP" + n1(i / 3) + "_ADDR_" + n1(i % 3)); }, kWho};
const RuntimePins<IntOut, 12> mask_add{[](int i) { return kIps + ("MASK" + n1(i / 3) + "_ADD_" + n1(i % 3)); }, kWho};
const RuntimePins<IntOut, 12> bcast_ip{[](int i) { return kIps + ("BCAST_IP" + n1(i / 3) + "_" + n1(i % 3)); }, kWho};
const RuntimePins<TextOut, 3> mac_addr{[](int p) { return kIps + ("MAC_ADDR_" + n1(p)); }, kWho};
const TextOut gateway_addr{std::string(kIps) + "GATEWAY_ADDR", kWho};
const TextOut sntp_addr{std::string(kIps) + "SNTP_ADDR", kWho};
const IntOut sntp_rate_rd{std::string(kIps) + "SNTP_RATE_RD", kWho};
const IntOut sntp_timeout_rd{std::string(kIps) + "SNTP_TIMEOUT_RD", kWho};
const BoolOut sntp_enabled{std::string(kIps) + "SNTP_ENABLED", kWho};

// Network blocks' LEDs, A, B, C.
constexpr const char* kNetworkBlock[kPorts] = {"CNFG_CAN1.NETWORK1.", "CNFG_CAN2.CAN2_NTW1.", "CNFG_CAN3.NETWORK3."};
const RuntimePins<BoolIn, kPorts> grn_led{[](int n) { return std::string(kNetworkBlock[n]) + "GRN_LED"; }, kWho};
const RuntimePins<BoolIn, kPorts> red_led{[](int n) { return std::string(kNetworkBlock[n]) + "RED_LED"; }, kWho};
const BoolIn ntw_b_open{"CNFG_CAN2.CAN2_NTW1.NTW_OPEN", kWho};
const IntIn ntw_b_nmt{"CNFG_CAN2.CAN2_NTW1.NMT_STATUS", kWho};

// Nodes in the order the thread serves them (3, 1, 2, 4, 5); k is the node's
// index 0-4.
constexpr int kOrder[kNodes] = {2, 0, 1, 3, 4};
constexpr const char* kNode[kNodes] = {"CNFG_CAN2.KO_NODE1_AIO.", "CNFG_CAN2.KO_NODE2_AIO.",
                                       "CNFG_CAN2.KO_NODE3_RTD_8C.", "CNFG_CAN2.KO_NODE4_BI.",
                                       "CNFG_CAN2.KO_NODE5_BO."};
constexpr const char* kEnable[kNodes] = {"CNFG_CAN2.KO1_ENABLED.B_NAME", "CNFG_CAN2.KO2_ENA.B_NAME",
                                         "CNFG_CAN2.KO3_ENA.B_NAME", "CNFG_CAN2.KO4_ENA.B_NAME",
                                         "CNFG_CAN2.KO5_ENA.B_NAME"};
template <class Pin> struct NodePins : RuntimePins<Pin, kNodes> {
  NodePins(const char* pin, SrcLoc loc = SrcLoc::current())
      : RuntimePins<Pin, kNodes>([pin](int k) { return std::string(kNode[k]) + pin; }, kWho, loc) {}
};
const RuntimePins<BoolIn, kNodes> enable{[](int k) { return kEnable[k]; }, kWho};
const NodePins<AppReader<VarType::Unsigned>> node_status{"NODE_STATUS"};
const NodePins<IntIn> current_sdo{"CURRENT_SDO"};
const NodePins<IntIn> node_id{"REC_NODE_ID"};
const NodePins<BoolIn> cfg_fault{"CFG_FAULT"};
const NodePins<BoolIn> id_fault{"ID_FAULT"};
const NodePins<BoolIn> comm_flt_1{"COMM_FLT_1"};
const NodePins<BoolOut> comm_lost{"COMM_LOST"};
const NodePins<BoolOut> started{"STARTED"};
const NodePins<BoolOut> go_op_done{"GO_OP_DONE"};
const NodePins<BoolOut> ena_seen{"ENA_SEEN"};
const NodePins<IntOut> sdo_slip{"SDO_SLIP"};

constexpr std::uint32_t kFinished = 1u << 31;
constexpr std::uint32_t kFailed = 1u << 25;

std::int32_t* const ip_request[kPorts] = {&update_ip_flag_0, &update_ip_flag_1, &update_ip_flag_2};
std::int32_t* const mask_request[kPorts] = {&update_mask_flag_0, &update_mask_flag_1, &update_mask_flag_2};
std::int32_t* const led_state[kPorts] = {&PreviousLEDStateA, &PreviousLEDStateB, &PreviousLEDStateC};

int cycle_counter = 0;
bool first_cycle = true;

void put_text(Text40& t, const char* text) {
  std::memset(t.c, 0, sizeof t.c);
  // Copies at most one byte less than the array, so the cleared last byte always ends the text.
  std::memcpy(t.c, text, std::min(std::strlen(text), sizeof t.c - 1));
}

std::string dotted(const RuntimePins<IntIn, 24>& pins, int first) {
  // Holds the longest case: four values of 11 characters, three dots and the terminator make 48.
  char text[48];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", *pins[first], *pins[first + 1], *pins[first + 2], *pins[first + 3]);
  return text;
}
std::string dotted4(const RuntimePins<IntIn, 4>& pins) {
  char text[48];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", *pins[0], *pins[1], *pins[2], *pins[3]);
  return text;
}

// "%03d.%03d.%03d.%03d" of a dotted text the platform gave, or the dashes.
void address_text(Text40& into, const char* text) {
  std::uint32_t a = 0;
  // An answer of 0 means the text was read; the top byte is printed first, so 0x01020304 becomes
  // 001.002.003.004.
  if (ZTNetworkIPString2UINT(text, &a) != 0) {
    put_text(into, "---.---.---.---");
    return;
  }
  char out[40];
  std::snprintf(out, sizeof out, "%03u.%03u.%03u.%03u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
  put_text(into, out);
}

void read_gateway() {
  char text[64] = {};
  ZTGatewayGet(0, text);
  address_text(*gateway_addr, text);
}

void read_sntp() {
  char text[64] = {};
  YVSntp_GetServerAddress(text);
  address_text(*sntp_addr, text);
  *sntp_rate_rd = YVSntp_GetUpdateRate();
  *sntp_timeout_rd = YVSntp_GetServerTimeout();
  *sntp_enabled = YVSntp_ClientTaskActive() != 0 ? 1 : 0;
}

// Octet k = 1 of 0x01020304 is shifted down by 16 and gives 2. A failed read shows 256 in all four
// places, a value no octet can have.
void set_octets(const RuntimePins<IntOut, 12>& pins, int port, bool ok, std::uint32_t v) {
  for (int k = 0; k < 4; ++k)
    *pins[static_cast<std::size_t>(3 * k + port)] = ok ? static_cast<std::int32_t>((v >> (24 - 8 * k)) & 0xFF) : 256;
}

void port_status(int port) {
  std::uint32_t mask = 0, addr = 0;
  const bool mask_ok = ZTNetworkMaskGet(port, &mask) == 0;
  set_octets(mask_add, port, mask_ok, mask);
  const bool addr_ok = ZTNetworkAddrGet(port, &addr) == 0;
  set_octets(ip_addr, port, addr_ok, addr);
  // Needs both reads, as it sets all host bits: 0x01020304 with mask 0xFFFFFF00 gives 0x010203FF.
  set_octets(bcast_ip, port, mask_ok && addr_ok, addr | ~mask);
}

// Six pairs of upper-case digits; the dashes when the platform's text cannot
// be read or is too long; missing digits of a short text stay dashes.
void hardware_address(int port) {
  char text[64] = {};
  char mac[18] = "--:--:--:--:--:--";
  if (ZTGetEnetAddress(port, text) == 0 && std::strlen(text) <= 19) {
    const std::size_t len = std::strlen(text);
    if (len == 0) mac[0] = '\0';
    // Two digits and a separator take three places, so digit 5 lands at 3 x 2 + 1 = 7; characters
    // past the twelfth are not used.
    for (std::size_t i = 0; i < 12 && i < len; ++i)
      mac[3 * (i / 2) + i % 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  }
  put_text(*mac_addr[static_cast<std::size_t>(port)], mac);
}

void network_leds(int n) {
  // 0 is off, 1 red, 2 green and 3 both, where red wins below. The LEDs are called only when this
  // code changes; networks B and C share LED 2, so it shows the later change of the two.
  const std::int32_t code = 2 * (*grn_led[n] != 0) + (*red_led[n] != 0);
  if (code == *led_state[n]) return;
  const bool led1 = n == 0;
  if (*red_led[n] != 0)
    led1 ? ZTCanLed1Red() : ZTCanLed2Red();
  else if (*grn_led[n] != 0)
    led1 ? ZTCanLed1Green() : ZTCanLed2Green();
  else
    led1 ? ZTCanLed1Off() : ZTCanLed2Off();
  *led_state[n] = code;
}

// One pass for node k in three parts: start-up progress while the network is open, the slip count
// that turns repeated failures into COMM_LOST, and the start and stop commands. COMM_LOST is only
// raised here, not cleared.
void node(int k) {
  const auto i = static_cast<std::size_t>(k);
  // The start-up machine owns the status word; only its failure bit is
  // cleared here, once counted.
  std::uint32_t& status = *node_status[i];
  if (*ntw_b_open == 1) {
    stack_call(board_port.chassis.ProcessNode, k);
    // Must look at the failure bit before the slip count below clears it.
    if ((status & kFinished) == 0 && (status & kFailed) != 0) *comm_lost[i] = 1;
  }
  const std::int32_t step = *current_sdo[i];
  if (step == 2 || step == 6) {
    // A failure costs 32 and a pass without one gives back 1. Starting from 0, failures on five
    // passes in a row reach 32, 64, 96, 128 and 160, and only the fifth exceeds 128; rare failures
    // drain away.
    if ((status & kFailed) != 0) {
      status &= ~kFailed;
      *sdo_slip[i] = *sdo_slip[i] + 32;
    } else if (*sdo_slip[i] > 0) {
      *sdo_slip[i] = *sdo_slip[i] - 1;
    }
    if (*sdo_slip[i] > 128) *comm_lost[i] = 1;
  }
  // Progress and failures are tracked above in any NMT state; the commands below need NMT_STATUS
  // 5.
  if (*ntw_b_nmt != 5) return;
  const auto id = static_cast<std::uint8_t>(*node_id[i] & 0xFF);
  // GO_OP_DONE limits the start to one decision per enabling: once start-up has finished, it is
  // set even when a fault kept the node from starting, so a new attempt needs the enable to go to
  // 0 and back to 1.
  if (*enable[i] == 1 && *go_op_done[i] == 0) {
    *ena_seen[i] = 1;
    if ((status & kFinished) != 0) {
      if (*cfg_fault[i] == 0 && *id_fault[i] == 0 && *comm_flt_1[i] == 0) {
        stack_call(board_port.chassis.NodeGoOperational, kNetworkB, id);
        *started[i] = 1;
      }
      *go_op_done[i] = 1;
    }
  }
  if (*enable[i] == 0) *go_op_done[i] = 0;
  // Takes back a node whose enabling was seen. Clearing ENA_SEEN keeps a disabled node from
  // getting the command again on the next pass.
  if ((*enable[i] == 0 || *comm_flt_1[i] == 1) && *ena_seen[i] == 1) {
    stack_call(board_port.chassis.NodeGoPreOperational, kNetworkB, id);
    *started[i] = 0;
    *ena_seen[i] = 0;
  }
}

}  // namespace

// Requests raised before the reset are dropped, and an LED state of 0 stands for off.
void ChassisReset() {
  for (std::int32_t* w : {&update_ip_flag_0, &update_ip_flag_1, &update_ip_flag_2, &update_mask_flag_0,
                          &update_mask_flag_1, &update_mask_flag_2, &update_gw_flag, &update_sntp_flag,
                          &PreviousLEDStateA, &PreviousLEDStateB, &PreviousLEDStateC})
    *w = 0;
  cycle_counter = 0;
  first_cycle = true;
}

// Publishes the status in force before the first cycle. Address and mask requests raised up to
// here are dropped, while gateway and SNTP requests stay for the first cycle.
void ChassisStart() {
  read_gateway();
  read_sntp();
  for (int p = 0; p < kPorts; ++p) {
    port_status(p);
    hardware_address(p);
    *ip_request[p] = 0;
    *mask_request[p] = 0;
  }
}

void ChassisCycle() {
  // The counter climbs to 81 before the call, so SerialHook is due on one cycle in 82.
  if (cycle_counter > 80) {
    stack_call(board_port.chassis.SerialHook, 0);
    cycle_counter = 0;
  } else {
    ++cycle_counter;
  }

  for (int p = 0; p < kPorts; ++p) {
    const bool ip = *ip_request[p] == 1;
    const bool mask = *mask_request[p] == 1;
    if (ip) ZTIPSet(p, dotted(cfg_ip, 8 * p).c_str());
    if (mask) ZTMaskSet(p, dotted(cfg_ip, 8 * p + 4).c_str());
    // One read after both changes, since the broadcast address depends on address and mask
    // together.
    if (ip || mask) port_status(p);
    *ip_request[p] = 0;
    *mask_request[p] = 0;
  }

  if (update_sntp_flag == 1) {
    YVSntp_SetServerAddress(dotted4(cfg_sntp).c_str());
    YVSntp_SetUpdateRate(static_cast<std::int16_t>(*sntp_rate));
    YVSntp_SetServerTimeout(static_cast<std::int16_t>(*sntp_timeout));
    if (*sntp_enable == 1)
      YVSntp_ClientStart();
    else
      YVSntp_ClientStop();
    update_sntp_flag = 0;
    read_sntp();
  }

  // Comes after the port addresses, so a gateway requested together with a new address is set once
  // that address has been passed on.
  if (update_gw_flag == 1) {
    ZTGatewaySet(0, dotted4(cfg_gw).c_str());
    update_gw_flag = 0;
    read_gateway();
  }

  for (int n = 0; n < kPorts; ++n) {
    stack_call(board_port.chassis.NetworkCheck, n);
    network_leds(n);
  }

  for (int k : kOrder) node(k);
}

void MASTER_CHASS_T92_4821(std::intptr_t) {
  ChassisReset();
  // The thread never waits on the start gate: the start gives every block
  // its initial values before it creates the 10 ms task that starts this
  // thread, so nothing of the start overwrites what it reports.
  ZTOS_SleepMillisec(100);
  ChassisStart();
  ZTOS_SleepMillisec(5);
  for (;;) {
    // The first cycle skips this wait, as the thread has just slept after ChassisStart. The period
    // is 5 ms plus the time a cycle takes.
    if (!first_cycle) ZTOS_SleepMillisec(5);
    first_cycle = false;
    ChassisCycle();
  }
}
