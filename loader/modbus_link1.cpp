// The three ports of Modbus link 1 share the exchange tables of block MOD.MOD1;
// each has its own device, protocol, slave address, counters, time-out and
// write enables. Ports 2 and 3 may be TCP devices: the listener hands a
// connection to the one whose slave address equals the request's unit id.
#include "loader/modbus_link1.h"

#include "application/links/mod_link1.h"
#include "executive/app_memory.h"
#include "executive/runtime_pins.h"
#include "modbus/modbus_port.h"
#include "modbus/scan_tcp.h"

namespace loader {
namespace {

constexpr const char* kWho = "Modbus link 1 ports";
constexpr std::int32_t kFirstInstance = 6;

const AppReader<VarType::Int> device[3] = {{"CNFG_SIO.COMM1_PORT.SIO_PORT", kWho},
                                           {"MOD.PORT2_COMM_USED.I_SW", kWho},
                                           {"MOD.PORT3_COMM_USED.I_SW", kWho}};
const AppReader<VarType::Int> protocol[3] = {{"C_COMM.C3.I_NAME", kWho},
                                             {"CNFG_COMMS.PORT2_PROTO.I_NAME", kWho},
                                             {"CNFG_COMMS.PORT3_PROTO.I_NAME", kWho}};

// Routes of the network ports 2 and 3, and the end entry.
TCPModEntry g_routes[3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};

// Word index of an integer cell in the block memory, -1 outside it.
std::int32_t word_index(const std::int32_t* cell) {
  if (!mr_i || cell < mr_i || cell >= mr_i + NUM_mr_i) return -1;
  return static_cast<std::int32_t>(cell - mr_i);
}

void fill_routes(ModLink1Block& b) {
  int e = 0;
  for (int n = 1; n <= 2; ++n) {
    const std::int32_t dev = word_index(device[n].get());
    const std::int32_t addr = word_index(b.ADDR[n].get());
    if (dev >= 0 && addr >= 0) g_routes[e++] = {MEM_MR, dev, addr};
  }
  for (; e < 3; ++e) g_routes[e] = {-1, -1, -1};
  TCPMods = g_routes;
}

}  // namespace

void start_modbus_slave(std::int32_t instance) {
  const int n = instance - kFirstInstance;
  if (n < 0 || n > 2) return;
  ModLink1Block* b = mod_link1_block();
  if (!b) return;
  if (n == 0) fill_routes(*b);
  modbus(device[n].get(), b->ADDR[n].get(), protocol[n].get(), nullptr, b->bw.data(), 0,
         static_cast<std::int32_t>(b->bw.size()), b->br.data(), 0, static_cast<std::int32_t>(b->br.size()),
         b->ar.data(), 0, static_cast<std::int32_t>(b->ar.size()), b->aw.data(), 0,
         static_cast<std::int32_t>(b->aw.size()), b->ERRC[n].get(), b->MSGC[n].get(), b->ERR_NUM[n].get(),
         instance, 0, b->TIME_OUT[n].get(), b->COIL_WE[n].get(), b->REG_WE[n].get());
  *b->ERRC[n] = 0;
  *b->MSGC[n] = 0;
  *b->LNK_T[n] = 0.0f;
  *b->ERR_NUM[n] = 0;
}

}  // namespace loader
