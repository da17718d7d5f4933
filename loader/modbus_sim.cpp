// The simulator's link is one port on the UDP device whose number the start-up
// writes to SIM.PORT5005_TO_SIM.UDP_P; its framing code is the block's
// ASC_RTU_1 (a UDP device answers in its own framing whatever the code).
#include "loader/modbus_sim.h"

#include "application/speed/xfer_to_sim.h"
#include "executive/runtime_pins.h"
#include "loader/modbus_link1.h"
#include "modbus/modbus_port.h"

namespace loader {
namespace {

constexpr std::int32_t kSimInstance = 5;
const AppReader<VarType::Int> sim_device{"SIM.PORT5005_TO_SIM.UDP_P", "simulator link port"};

void start_sim_slave() {
  XferToSim* b = xfer_to_sim_block();
  if (!b) return;
  modbus(sim_device.get(), b->ADDR.get(), b->ASC_RTU_1.get(), nullptr, b->bw.data(), 0,
         static_cast<std::int32_t>(b->bw.size()), b->br.data(), 0, static_cast<std::int32_t>(b->br.size()),
         b->ar.data(), 0, static_cast<std::int32_t>(b->ar.size()), b->aw.data(), 0,
         static_cast<std::int32_t>(b->aw.size()), b->ERRC.get(), b->MSGC.get(), b->ERR_NUM_1.get(), kSimInstance, 0,
         b->TIME_OUT_1.get(), b->COIL_WE.get(), b->REG_WE.get());
  *b->ERRC = 0;
  *b->MSGC = 0;
  *b->LNK_T = 0.0f;
  *b->ERR_NUM_1 = 0;
}

}  // namespace

void start_modbus_slave_or_sim(std::int32_t instance) {
  if (instance == kSimInstance)
    start_sim_slave();
  else
    start_modbus_slave(instance);
}

}  // namespace loader
