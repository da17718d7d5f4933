// SIM: what the external turbine simulator reads of the plant state (breakers,
// trip, start, generator application) and the Modbus slave link that serves
// it on the UDP port 5005: its port block, written by the start-up, and the
// exchange XFER_TO_SIM with its map of discrete inputs and input registers.
#include <string>

#include "application/links/eth_serial.h"
#include "application/speed/xfer_to_sim.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/link.h"
#include "executive/registry.h"

namespace {

// Sources of the input registers, offset by offset; the scales are the block's.
const char* const kRegisters[XferToSim::kInputRegs] = {
    "CNFG_SETPT.RATED.A_NAME",
    "IFACE_IN_SPEED.OST_LIMIT.A_NAME",
    "SPEED_SIM.LOAD_MW.A_SW",
    "CNFG_AI.AI_01.MIN.SAMP_TUNE",
    "CNFG_AI.AI_01.MAX.SAMP_TUNE",
    "CNFG_AI.AI_02.MIN.SAMP_TUNE",
    "CNFG_AI.AI_02.MAX.SAMP_TUNE",
    "CNFG_AI.AI_03.MIN.SAMP_TUNE",
    "SPEED_SIM.AI_LOAD_MW.A_SW",
    "CNFG_AI.AI_04.MIN.SAMP_TUNE",
    "CNFG_AI.AI_04.MAX.SAMP_TUNE",
    "CNFG_AI.AI_05.MIN.SAMP_TUNE",
    "CNFG_AI.AI_05.MAX.SAMP_TUNE",
    "CNFG_AI.AI_06.MIN.SAMP_TUNE",
    "CNFG_AI.AI_06.MAX.SAMP_TUNE",
    "MOD_IO_AI.ANIN_CNFIG.OUT_1",
    "MOD_IO_AI.ANIN_CNFIG.OUT_2",
    "MOD_IO_AI.ANIN_CNFIG.OUT_3",
    "MOD_IO_AI.ANIN_CNFIG.OUT_4",
    "MOD_IO_AI.ANIN_CNFIG.OUT_5",
    "MOD_IO_AI.ANIN_CNFIG.OUT_6",
    "IFACE_IN_ISOL.SP_MIN.A_NAME",
    "IFACE_IN_ISOL.SP_MAX.A_NAME",
    "MOD_IO_AO.RO_CONFIG.OUT_1",
    "MOD_IO_AO.RO_CONFIG.OUT_2",
    "MOD_IO_AO.RO_CONFIG.OUT_3",
    "MOD_IO_AO.RO_CONFIG.OUT_4",
    "MOD_IO_AO.RO_CONFIG.OUT_5",
    "MOD_IO_AO.RO_CONFIG.OUT_6",
    "MOD_IO_AI.ANIN_CNFIG.OUT_7",
    "MOD_IO_AI.ANIN_CNFIG.OUT_8",
    "CNFG_AI.AI_07.MIN.SAMP_TUNE",
    "CNFG_AI.AI_07.MAX.SAMP_TUNE",
    "CNFG_AI.AI_08.MIN.SAMP_TUNE",
    "CNFG_AI.AI_08.MAX.SAMP_TUNE",
    "SPEED_SIM.TURBINE_TYPE.OUT_1",
    "MAP.K1.A_NAME",
    "MAP.K2.A_NAME",
    "MAP.K3.A_NAME",
    "MAP.K4.A_NAME",
    "MAP.K5.A_NAME",
    "MAP.K6.A_NAME",
    "SPEED_SIM.MAX_POWER_MULT.A_MUX_N_1",
    "SPEED_SIM.MAX_FLOW_MULT.A_MUX_N_1",
    "SPEED_SIM.I_TO_AN.OUT_1",
    "SPEED_SIM.I_TO_AN.OUT_2",
};

const char* const kInputs[XferToSim::kInputs] = {
    "TRIP_ACT.B_NAME",   "SIM_START.B_NAME",           "CLOSE_GEN.B_NAME",
    "CLOSE_UTIL.B_NAME", "GEN_UNIT.B_NAME",            "CNFG_CHECK.USE_LD_SHR.B_NAME",
    "IFACE_OUT_LOAD.FREQ_ARMD.B_NAME",
};

TC_SHEET(SIM, "speed") {
  // 10 ms, with the simulator's lags (_R10_TASK_30): breakers and trip.
  PassSeq fast{RateGroup::R10, 30, 3000};
  auto& gen = s.add<Or<2>>("GEN", fast, {"BI_MUX.GEN_BRKR_CONT.B_NAME"});
  s.tunable(gen.IN[1], false);
  s.add<BName>("CLOSE_GEN", fast, {"GEN.OR"});
  auto& util = s.add<Or<2>>("UTIL", fast, {"BI_MUX.UTL_BRKR_CONT.B_NAME"});
  s.tunable(util.IN[1], false);
  s.add<BName>("CLOSE_UTIL", fast, {"UTIL.OR"});
  s.add<BName>("TRIP_ACT", fast, {"SHUTDOWNS.ANY_SD.B_NAME"});

  // 160 ms (_R160_TASK_133, after the simulator's scales): generator
  // application and run command.
  PassSeq slow{RateGroup::R160, 133, 3100};
  s.add<BName>("GEN_UNIT", slow, {"CNFG_CHECK.USE_GEN.B_NAME"});
  s.add<BName>("SIM_START", slow, {"START.RUN_CMD.LATCH_R"});

  // The port: device 7, its number and status written by the start-up.
  declare_udp_device(s, "PORT5005_TO_SIM", 7);

  // 40 ms (_R40_TASK_17): the exchange.
  PassSeq q{RateGroup::R40, 17, 1000};
  auto& x = s.add<XferToSim>("XFER_TO_SIM", q);
  s.tunable(x.NET_ADDR_1, 1, 1, 25);
  s.tunable(x.ASC_RTU_1, 1, 1, 2);
  s.tunable(x.TIME_OUT_1, 1, 0, 100);
  s.tunable(x.RST, false);
  s.tunable(x.INIT_MOD, false);
  s.wire(x.PORT, "PORT5005_TO_SIM.UDP_P");
  for (int k = 0; k < XferToSim::kInputs; ++k) s.wire(x.BR[k], kInputs[k]);
  for (int k = 0; k < XferToSim::kInputRegs; ++k) s.wire(x.AR[k], kRegisters[k]);
  s.wire(x.AR_M[0], "IFACE_IN_RATIO.S_MAX.A_NAME");
  s.wire(x.AR_M[1], "IFACE_IN_RATIO.HP_MAX_FLOW.A_NAME");
}

}  // namespace

XferToSim* xfer_to_sim_block() {
  const LoadedApp* app = loaded_app();
  if (!app) return nullptr;
  const auto it = app->pins.find("SIM.XFER_TO_SIM.TIME_OUT_1");
  return it == app->pins.end() ? nullptr : block_object<XferToSim>(*it->second.first);
}
