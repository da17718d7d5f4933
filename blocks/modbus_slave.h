// Slave block of a Modbus link served by three ports at once: the four
// exchange tables the ports answer from and write into, the supervision of
// each port, the intake of the master's coil and holding-register writes and
// the refresh of the read tables from the application.
//
// The port processes reach the block through its table addresses and its
// port words (slave address, counters, last-error code, time-out, write
// enables); they increment the counters and store into the write tables at
// any time, and the block reads and zeroes the counters once per pass.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "blocks/block_support.h"

// A real value as a 16-bit Modbus register: rounded half away from zero
// (the half added in double precision), truncated to a saturating 32-bit
// integer (a value that is not a number gives the lowest), low 16 bits kept.
inline std::uint16_t modbus_register(float x) {
  const double y = x >= 0.0f ? static_cast<double>(x) + 0.5 : static_cast<double>(x) - 0.5;
  std::int32_t k;
  if (std::isnan(y) || y < -2147483648.0)
    k = INT32_MIN;
  else if (y >= 2147483648.0)
    k = INT32_MAX;
  else
    k = static_cast<std::int32_t>(y);
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(k) & 0xFFFFu);
}

// Boolean tunables of the block that stand at given discrete inputs (their
// numbers, 1-based); the rest of the inputs are wired.
template <int N> struct ModTunableInputs {
  int at[N];
};

// NBW coils, NBR discrete inputs, NAR input registers, NAW holding registers,
// served by kPorts ports.
template <int NBW, int NBR, int NAR, int NAW, int NT, ModTunableInputs<NT> Tunables> struct ModSlaveBlock {
  static constexpr const char* type_name = "MODBUS_SLAVE";
  static constexpr int kPorts = 3;
  static constexpr int kHalveAbove = 1024;  // cumulative requests kept below this, halving both counts

  // Per port.
  std::array<PinR, kPorts> TIME_OUT;  // link time-out (s), also the port's receive time-out
  std::array<PinB, kPorts> LNK_ERR;   // no request addressed to the port for longer than TIME_OUT
  std::array<PinB, kPorts> EX_ERR;    // the port counted an error since the last reset pulse
  std::array<PinI, kPorts> ERR_NUM;   // last error code (written by the port)
  std::array<PinR, kPorts> ERR_PCT;   // errors in percent of the requests counted
  // Write direction.
  std::array<PinB, NBW> BW_V;  // coil values
  std::array<PinR, NAW> AW_V;  // holding registers as signed numbers times AW_M
  std::array<PinR, NAW> AW_M;
  // Boolean tunables read as discrete inputs.
  std::array<PinB, NT> BR_V;
  // Inputs.
  std::array<PinI, kPorts> NET_ADDR;  // slave address of each port
  std::array<PinB, kPorts> ENBL_WRT;  // master writes over the port permitted
  PinB HOLD;                          // write direction held at 0 (power-up, held by the operator)
  PinB RESET;                         // clears the error latches and last-error codes
  std::array<PinB, NBR> BR;           // discrete-input sources
  std::array<PinR, NAR> AR;           // input-register sources
  std::array<PinR, NAR> AR_M;         // their multipliers
  // Port words without a name.
  std::array<PinI, kPorts> ADDR;     // slave address handed to the port
  std::array<PinI, kPorts> ERRC;     // error counter (incremented by the port)
  std::array<PinI, kPorts> MSGC;     // message counter (incremented by the port)
  std::array<PinI, kPorts> CUM_ERR;  // cumulative errors
  std::array<PinI, kPorts> CUM_REQ;  // cumulative requests
  std::array<PinR, kPorts> LNK_T;    // seconds since the last pass with a request
  std::array<PinU, kPorts> COIL_WE;  // coil writes served while 1
  std::array<PinU, kPorts> REG_WE;   // holding-register writes served while 1

  // The exchange tables: one word per bit (1 = on), one 16-bit word per register.
  std::array<std::uint32_t, NBW> bw{};
  std::array<std::uint32_t, NBR> br{};
  std::array<std::uint16_t, NAR> ar{};
  std::array<std::uint16_t, NAW> aw{};
  float T = 0.0f;

  void pins(PinList& p) {
    for (int n = 0; n < kPorts; ++n) {
      p.in(TIME_OUT[n], numbered("TIME_OUT_", n + 1));
      p.out(LNK_ERR[n], numbered("LNK_ERR_", n + 1));
      p.out(EX_ERR[n], numbered("EX_ERR_", n + 1));
      p.out(ERR_NUM[n], numbered("ERR_NUM_", n + 1));
      p.out(ERR_PCT[n], numbered("ERR_PCT_", n + 1));
    }
    out_list(p, BW_V, "BW_V_");
    out_list(p, AW_V, "AW_V_");
    in_list(p, AW_M, "AW_M_");
    for (int k = 0; k < NT; ++k) p.in(BR_V[k], numbered("BR_V_", Tunables.at[k]));
    in_list(p, NET_ADDR, "NET_ADDR_");
    in_list(p, ENBL_WRT, "ENBL_WRT_");
    p.in(TC_PINS(HOLD, RESET));
    in_list(p, BR, "BR_");
    in_list(p, AR, "AR_");
    in_list(p, AR_M, "AR_M_");
    hidden_list(p, ADDR, "ADDR_");
    hidden_list(p, ERRC, "ERRC_");
    hidden_list(p, MSGC, "MSGC_");
    hidden_list(p, CUM_ERR, "CUM_ERR_");
    hidden_list(p, CUM_REQ, "CUM_REQ_");
    hidden_list(p, LNK_T, "LNK_T_");
    hidden_list(p, COIL_WE, "COIL_WE_");
    hidden_list(p, REG_WE, "REG_WE_");
  }

  void init() {
    T = block_period(this);
    bw.fill(0);
    br.fill(0);
    ar.fill(0);
    aw.fill(0);
  }

  void pass() {
    supervise();
    // Writes reach the application while some port is alive and nothing holds them.
    bool alive = false;
    for (int n = 0; n < kPorts; ++n) alive = alive || !on(*LNK_ERR[n]);
    const bool take = alive && !on(*HOLD);
    for (int k = 0; k < NBW; ++k) {
      if (take) {
        *BW_V[k] = bit(bw[k] == 1u);
      } else {
        *BW_V[k] = 0;
        bw[k] = 0;
      }
    }
    for (int k = 0; k < NBR; ++k) br[k] = static_cast<std::uint32_t>(*BR[k]);
    for (int k = 0; k < NAW; ++k) {
      if (take) {
        *AW_V[k] = *AW_M[k] * static_cast<float>(static_cast<std::int16_t>(aw[k]));
      } else {
        *AW_V[k] = 0.0f;
        aw[k] = modbus_register(*AW_V[k] / *AW_M[k]);
      }
    }
    for (int k = 0; k < NAR; ++k) ar[k] = modbus_register(*AR_M[k] * *AR[k]);
  }

 private:
  void supervise() {
    for (int n = 0; n < kPorts; ++n) {
      *ADDR[n] = *NET_ADDR[n];
      *COIL_WE[n] = *REG_WE[n] = on(*ENBL_WRT[n]) ? 1u : 0u;
      if (*MSGC[n] == 0)
        *LNK_T[n] = *LNK_T[n] + T;
      else
        *LNK_T[n] = 0.0f;
      *LNK_ERR[n] = bit(*LNK_T[n] > *TIME_OUT[n]);
      *CUM_ERR[n] = wrap_add(*CUM_ERR[n], *ERRC[n]);
      *CUM_REQ[n] = wrap_add(*CUM_REQ[n], wrap_add(*MSGC[n], *ERRC[n]));
    }
    if (on(*RESET)) {
      for (int n = 0; n < kPorts; ++n) {
        *ERRC[n] = 0;
        *EX_ERR[n] = 0;
        *ERR_NUM[n] = 0;
      }
    }
    for (int n = 0; n < kPorts; ++n) {
      if (*ERRC[n] > 0) *EX_ERR[n] = 1;
      *ERRC[n] = 0;
      *MSGC[n] = 0;
      *ERR_PCT[n] = *CUM_ERR[n] > 0 ? 100.0f * static_cast<float>(*CUM_ERR[n]) / static_cast<float>(*CUM_REQ[n])
                                    : 0.0f;
      if (*CUM_REQ[n] > kHalveAbove) {
        *CUM_REQ[n] /= 2;
        *CUM_ERR[n] /= 2;
      }
    }
  }
};
