// The CAN network block: the application's handle on one CAN port of the
// CANopen stack, the port-status block that supervises the frames a port
// receives, and the block of the port's stack version. The first two reach
// the stack through the block port's part can_network, which the loader
// points at the stack (the application does not include the stack itself).
#pragma once
#include <cmath>
#include <cstdint>

#include "blocks/block_port.h"  // block_port.can_network: the stack calls
#include "blocks/block_support.h"
#include "executive/declare.h"

// A port's stack version number (VERSION), written at start.
struct CanPort {
  static constexpr const char* type_name = "CAN_PORT";
  PinI VERSION;
  void pins(PinList& p) { p.in(VERSION, "VERSION"); }
};

// One instance per network. Settings are inputs; STATE, NMT_STATUS and RCV_MASK
// are written by the network check and reset of the stack as well as by the
// block (closed branch); NTW_USED, NTW_OPEN, NTW_RST_DONE and the previous
// traffic counters are the check's working state (unnamed), SYNC_ACC the SYNC
// producer's accumulator (written by the I/O gather).
struct CanNetwork {
  static constexpr const char* type_name = "CAN_NETWORK";
  PinI CAN_BAUD, NODE_ID, HB_PDCR_RT, NMT_MSTR, SYNC_RATE;
  PinB CAN_NTW_EN, AUTOGO2OP, NODE_OP;
  PinI STATE, NMT_STATUS, RCV_MASK, SYNC_ACC;
  PinB NTW_USED, NTW_OPEN, NTW_RST_DONE;
  PinI PREV_IRQ, PREV_BYTES;
  PinI RXTXERRS, RXOVRFLOW, TXOVRFLOW;
  PinB BUS_OFF, TX_WARN, TX_ERR, RX_WARN, RX_ERR, GRN_LED, RED_LED;
  PinR CAN_LOAD;
  PinB NODE_OP_MEM;
  PinI GO_COUNT, LED_COUNT;

  // Per instance: the port and the go-operational interval in passes.
  int port = 0;
  int go_interval = 100;
  float period = 0.01f;   // s
  std::int32_t period_ms = 10;

  void pins(PinList& p) {
    p.in(TC_PINS(CAN_BAUD, NODE_ID, HB_PDCR_RT, NMT_MSTR, SYNC_RATE, CAN_NTW_EN, AUTOGO2OP, NODE_OP, STATE,
        NMT_STATUS, RCV_MASK, SYNC_ACC, NTW_USED, NTW_OPEN, NTW_RST_DONE, PREV_IRQ, PREV_BYTES));
    p.out(TC_PINS(RXTXERRS, RXOVRFLOW, TXOVRFLOW, BUS_OFF, TX_WARN, TX_ERR, RX_WARN, RX_ERR, GRN_LED, RED_LED,
        CAN_LOAD));
    p.preset(BUS_OFF, 1);
    p.hidden(TC_PINS(NODE_OP_MEM, GO_COUNT, LED_COUNT));
  }

  void init() {
    period = block_period(this);
    period_ms = static_cast<std::int32_t>(std::lround(period * 1000.0f));
  }

  void closed() {
    *RXTXERRS = 0;
    *RXOVRFLOW = 0;
    *TXOVRFLOW = 0;
    *BUS_OFF = 1;
    *TX_WARN = 0;
    *RX_WARN = 0;
    *TX_ERR = 0;
    *RX_ERR = 0;
    *STATE = -1;
    *NMT_STATUS = -1;
    *GRN_LED = 0;
    *RED_LED = 0;
  }

  // Two-bit controller state: bit 1 warning and error, bit 0 warning only.
  static void flags(std::uint8_t status, std::int32_t& warn, std::int32_t& err) {
    warn = bit((status & 3u) != 0);
    err = bit((status & 2u) != 0);
  }

  void pass() {
    const CanNetworkStack& stack = block_port.can_network;
    if (!on(*NTW_USED) || !on(*NTW_OPEN)) {
      closed();
      return;
    }
    if (on(*AUTOGO2OP)) {
      *GO_COUNT = wrap_add(*GO_COUNT, 1);
      if (*GO_COUNT > go_interval - 1) {
        stack.GoOperational(port);
        *GO_COUNT = 0;
      }
    }
    if (on(*NODE_OP)) {
      if (!on(*NODE_OP_MEM)) {
        stack.NodeGoOperational(port, static_cast<std::uint8_t>(*NODE_ID));
        *NODE_OP_MEM = 1;
      }
    } else {
      *NODE_OP_MEM = 0;
    }
    CanPortView v;
    stack.ReadImage(port, &v);
    *NMT_STATUS = v.NmtState;
    stack.ProcessTimers(port);

    std::uint16_t frames = 0, bytes = 0;
    stack.ReadTraffic(port, &frames, &bytes);
    const auto d_frames = static_cast<std::uint16_t>(frames - static_cast<std::uint16_t>(*PREV_IRQ));
    const auto d_bytes = static_cast<std::uint16_t>(bytes - static_cast<std::uint16_t>(*PREV_BYTES));
    *PREV_IRQ = frames;
    *PREV_BYTES = bytes;
    stack.ReadImage(port, &v);
    const float bits = 51.0f * static_cast<float>(d_frames) + 8.0f * static_cast<float>(d_bytes);
    const float load = bits / (static_cast<float>(v.BaudRate) * 1000.0f) / period * 100.0f;
    *CAN_LOAD = finite_or_zero(0.1f * load + 0.9f * *CAN_LOAD);

    *RXTXERRS = v.Errors;
    *RXOVRFLOW = v.RxOverFlowCounter;
    *TXOVRFLOW = v.TxOverFlowCounter;
    *BUS_OFF = bit(v.BusOff != 0);
    flags(v.TxStatusFlags, *TX_WARN, *TX_ERR);
    flags(v.RxStatusFlags, *RX_WARN, *RX_ERR);

    const std::int32_t t = *LED_COUNT * period_ms;
    if (on(*BUS_OFF)) {
      *RED_LED = 1;
      *GRN_LED = 0;
    } else if (v.NmtState == 4 || v.NmtState == 127 || v.NmtState == 5) {
      if (v.NmtState == 4) {
        if (*LED_COUNT == 0)
          *GRN_LED = 1;
        else if (t > 199)
          *GRN_LED = 0;
      } else if (v.NmtState == 127) {
        *GRN_LED = bit(((t / 100) & 2) == 0);
      } else {
        *GRN_LED = 1;
      }
      *RED_LED = bit((on(*TX_WARN) || on(*RX_WARN)) && t > 999);
    }
    *LED_COUNT = *LED_COUNT + 1;
    if (*LED_COUNT * period_ms > 1199) *LED_COUNT = 0;
  }
};

// Link supervision of a port: alarm and error latch when no frame has been
// received for A_TIMEOUT and E_TIMEOUT ms; RST clears them.
struct PortStatus {
  static constexpr const char* type_name = "P_STAT";
  PinB LNK_ERR, LNK_ALM, BKUP_ERR;
  PinB RST;
  PinI E_TIMEOUT, A_TIMEOUT;
  PinI PREV_COUNT, ALM_TIME, ERR_TIME;
  int port = 0;
  std::int32_t period_ms = 10;

  void pins(PinList& p) {
    p.out(TC_PINS(LNK_ERR, LNK_ALM, BKUP_ERR));
    p.in(TC_PINS(RST, E_TIMEOUT, A_TIMEOUT));
    p.hidden(TC_PINS(PREV_COUNT, ALM_TIME, ERR_TIME));
  }
  void init() { period_ms = static_cast<std::int32_t>(std::lround(block_period(this) * 1000.0f)); }
  void pass() {
    if (on(*RST)) {
      *LNK_ERR = 0;
      *LNK_ALM = 0;
      *BKUP_ERR = 0;
    }
    const std::int32_t count = block_port.can_network.RxMsgCount(port);
    if (count == *PREV_COUNT) {
      *ALM_TIME = wrap_add(*ALM_TIME, period_ms);
      *ERR_TIME = wrap_add(*ERR_TIME, period_ms);
      if (*ALM_TIME >= *A_TIMEOUT) *LNK_ALM = 1;
      if (*ERR_TIME >= *E_TIMEOUT) *LNK_ERR = 1;
    } else {
      *ALM_TIME = period_ms;
      *ERR_TIME = period_ms;
    }
    *BKUP_ERR = 1;
    *PREV_COUNT = count;
  }
};

// A port's supervision block `name`, reset by `reset`, with its error and alarm
// time-outs in ms (tunable from 10 to 3000).
inline PortStatus& port_status(SheetDecl& s, PassSeq& q, const char* name, int port, const char* reset,
                               double e_timeout, double a_timeout) {
  auto& stat = s.add<PortStatus>(name, q, {reset});
  stat.port = port;
  s.tunable(stat.E_TIMEOUT, e_timeout, 10, 3000);
  s.tunable(stat.A_TIMEOUT, a_timeout, 10, 3000);
  return stat;
}
