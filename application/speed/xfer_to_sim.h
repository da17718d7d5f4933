// XFER_TO_SIM: the Modbus slave exchange of the external-simulator link, one
// port on the UDP device of port 5005. The port process answers the simulator
// from the block's four tables and counts the messages and the exception
// replies; once per 40 ms pass the block supervises the link, takes the
// simulator's writes (2 coils, 1 holding register) and refreshes the tables
// the simulator reads (7 discrete inputs, 46 input registers).
//
// The tables are shared with the port process without a lock: the host
// kernel runs one of the two at a time (the port process is a kernel task).
#pragma once
#include <array>
#include <cstdint>

#include "blocks/block_support.h"
#include "blocks/modbus_slave.h"

struct XferToSim {
  static constexpr const char* type_name = "MODBUS_SLAVE";
  static constexpr int kCoils = 2, kInputs = 7, kInputRegs = 46, kHoldingRegs = 1;
  static constexpr int kHalveAbove = 1024;  // message total kept at most this, halving both totals
  // Input registers whose source is a product of two pins (offsets 42, 43).
  static constexpr int kProducts[2] = {42, 43};

  // Scale of each input register.
  static constexpr std::array<float, kInputRegs> kScale = {
      1,  1,  100, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 1,   1,   1,   1,   1,   1, 1, 1,
      1,  1,  1,   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  100, 100, 100, 100, 100, 100, 1, 1, 1, 1};

  PinB LNK_ERR_1, EX_ERR_1;
  PinR ERR_PCT_1;
  PinI ERR_NUM_1;
  std::array<PinB, kCoils> BW_V;
  std::array<PinR, kHoldingRegs> AW_V;
  PinI NET_ADDR_1, ASC_RTU_1;
  PinR TIME_OUT_1;
  PinB RST, INIT_MOD;
  PinI PORT;  // device number of the link's port
  std::array<PinB, kInputs> BR;
  std::array<PinR, kInputRegs> AR;
  std::array<PinR, 2> AR_M;  // second factors of the product registers
  // Port words: the slave address handed to the port, its counters (the
  // port increments them), the totals, the silence time, the write enables
  // and the port's reconfiguration request.
  PinI ADDR, ERRC, MSGC, CUM_ERR, CUM_REQ;
  PinR LNK_T;
  PinU COIL_WE, REG_WE;
  PinB RECONF;

  std::array<std::uint32_t, kCoils> bw{};
  std::array<std::uint32_t, kInputs> br{};
  std::array<std::uint16_t, kInputRegs> ar{};
  std::array<std::uint16_t, kHoldingRegs> aw{};
  float T = 0.0f;

  void pins(PinList& p) {
    p.out(TC_PINS(LNK_ERR_1, EX_ERR_1, ERR_PCT_1, ERR_NUM_1));
    out_list(p, BW_V, "BW_V_");
    out_list(p, AW_V, "AW_V_");
    p.in(TC_PINS(NET_ADDR_1, ASC_RTU_1, TIME_OUT_1, RST, INIT_MOD, PORT));
    in_list(p, BR, "BR_");
    in_list(p, AR, "AR_");
    p.in(AR_M[0], "AR_M_43");
    p.in(AR_M[1], "AR_M_44");
    p.hidden(ADDR, "ADDR_1");
    p.hidden(ERRC, "ERRC_1");
    p.hidden(MSGC, "MSGC_1");
    p.hidden(CUM_ERR, "CUM_ERR_1");
    p.hidden(CUM_REQ, "CUM_REQ_1");
    p.hidden(LNK_T, "LNK_T_1");
    p.hidden(COIL_WE, "COIL_WE_1");
    p.hidden(REG_WE, "REG_WE_1");
    p.hidden(RECONF, "RECONF_1");
  }

  void init() {
    T = block_period(this);
    bw.fill(0);
    br.fill(0);
    ar.fill(0);
    aw.fill(0);
    *COIL_WE = *REG_WE = 1u;
  }

  void pass();
};

// The block of the loaded application, nullptr when none is loaded or it has
// no simulator link.
XferToSim* xfer_to_sim_block();
