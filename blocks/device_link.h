// Blocks of the device links: a 32-bit float from two 16-bit registers, the
// register-pair switch ahead of it, a status word split into flags, and flags
// weighted into a command word.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "blocks/block_support.h"
#include "blocks/timers.h"  // advance_elapsed
#include "blocks/value_list.h"

// IEEE single-precision value from two register values: each input truncated
// to an integer, IN_1 the high and IN_2 the low 16 bits. A result that is not
// finite gives 0 and sets ALM, which stays set until RST is 1.
struct Float32 {
  static constexpr const char* type_name = "FLOAT_32";
  PinR A_OUT_1;
  PinB ALM;
  PinR IN_1, IN_2;
  PinB RST;
  void pins(PinList& p) {
    p.out(TC_PINS(A_OUT_1, ALM));
    p.in(TC_PINS(IN_1, IN_2, RST));
  }
  void pass() {
    const auto hi = static_cast<std::uint32_t>(sat_f2i(*IN_1)) & 0xFFFFu;
    const auto lo = static_cast<std::uint32_t>(sat_f2i(*IN_2)) & 0xFFFFu;
    const std::uint32_t bits = hi << 16 | lo;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (is_finite_real(v)) {
      *A_OUT_1 = v;
    } else {
      *A_OUT_1 = 0.0f;
      *ALM = 1;
    }
    if (on(*RST)) *ALM = 0;
  }
};

// Register-pair switch: with CTRL 0 the high half OUT_1 = IN_2 and the low
// half OUT_2 = IN_1; with CTRL 1 OUT_1 = IN_1 and OUT_2 = IN_2.
struct PairSw {
  static constexpr const char* type_name = "A_SW_PAIR";
  PinR OUT_1, OUT_2;
  PinB CTRL;
  PinR IN_1, IN_2;
  void pins(PinList& p) {
    p.out(TC_PINS(OUT_1, OUT_2));
    p.in(TC_PINS(CTRL, IN_1, IN_2));
  }
  void pass() {
    const bool straight = on(*CTRL);
    const float a = *IN_1, b = *IN_2;
    *OUT_1 = straight ? a : b;
    *OUT_2 = straight ? b : a;
  }
};

// A status word (a real) split into 16 flags OUT_1_1 ... OUT_16_1: the value
// truncated to an integer, below -32768 taken as 0 and above 65534 as 65535.
// LowFirst: OUT_1_1 is bit 0; otherwise OUT_1_1 is bit 15.
template <bool LowFirst> struct WordFlags {
  static constexpr const char* type_name = "A_TO_B16";
  std::array<PinB, 16> OUT;
  PinR IN;
  void pins(PinList& p) {
    for (int k = 0; k < 16; ++k)
      p.out(OUT[static_cast<std::size_t>(k)], numbered(("OUT_" + std::to_string(k + 1) + "_").c_str(), 1));
    p.in(IN, "IN");
  }
  void pass() {
    std::int32_t w = sat_f2i(*IN);
    if (w < -32768) w = 0;
    if (w > 65534) w = 65535;
    const auto word = static_cast<std::uint32_t>(w);
    for (int k = 0; k < 16; ++k) {
      const int b = LowFirst ? k : 15 - k;
      *OUT[static_cast<std::size_t>(k)] = bit((word >> b) & 1u);
    }
  }
};

// Flags weighted into a word: OUT_1 = IN_1 + 2 IN_2 + 4 IN_3 ... (each flag 0 or 1).
template <int N> struct FlagsToWord {
  static constexpr const char* type_name = "B_TO_A";
  PinR OUT_1;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(OUT_1, "OUT_1");
    in_list(p, IN, "IN_");
  }
  void pass() {
    std::int32_t w = 0;
    for (int k = 0; k < N; ++k)
      if (on(*IN[static_cast<std::size_t>(k)])) w += 1 << k;
    *OUT_1 = static_cast<float>(w);
  }
};

// List with an enable: while B_ENABLE is 1, LIST_k = IN_k; otherwise every
// LIST_k keeps its value.
template <int N> struct EnabledList {
  static constexpr const char* type_name = "LIST";
  std::array<PinI, N> IN, LIST;
  PinB B_ENABLE;
  void pins(PinList& p) {
    in_list(p, IN, "IN_");
    out_list(p, LIST, "LIST_");
    p.in(B_ENABLE, "B_ENABLE");
  }
  void pass() {
    if (!on(*B_ENABLE)) return;
    for (std::size_t k = 0; k < N; ++k) *LIST[k] = *IN[k];
  }
};

// Pins of a socket device: its device number, status word and fault word,
// set by the start-up and the device layer, never by a pass.
struct SocketDevicePins {
  static constexpr const char* type_name = "TCP_P";
  PinI TCP_P, P_STATUS, FAULT;
  void pins(PinList& p) {
    p.in(TC_PINS(TCP_P, P_STATUS, FAULT));
  }
};

// Chassis status of the board: supply voltages, LED commands, converter and
// calibration faults and the product model, written by the board's processes
// and the start-up; each pass copies the board temperature into CELSIUS.
struct ChassisStatus {
  static constexpr const char* type_name = "CHASS_STATUS";
  // The temperature the chassis-status process keeps; bound by the loader.
  // While it is null CELSIUS keeps its value.
  static inline const float* temperature = nullptr;
  std::array<PinR, 8> PS;
  PinB CPU_GREEN_LED, CPU_RED_LED, FPGA_ADC_FLT, CAL_FLT;
  PinC PRODUCT_MODEL;
  PinR CELSIUS;
  static constexpr const char* kSupplies[8] = {"PS_1_2V", "PS_1_4V", "PS_1_8V", "PS_3_3V",
                                               "PS_5V",   "PS_15V",  "PS_N15V", "PS_24V"};
  void pins(PinList& p) {
    for (std::size_t k = 0; k < 8; ++k) p.in(PS[k], kSupplies[k]);
    p.in(TC_PINS(CPU_GREEN_LED, CPU_RED_LED, FPGA_ADC_FLT, CAL_FLT, PRODUCT_MODEL));
    p.out(CELSIUS, "CELSIUS");
  }
  void pass() {
    if (temperature) *CELSIUS = *temperature;
  }
};

// Real list: LIST_k = IN_k.
template <int N> using RealList = ValueList<VarType::Real, N>;

// Time of a condition: while RST is 1, OUT_1, ELAP_TIME and the hidden
// fraction are 0; otherwise, while IN is 1, OUT_1 grows by the period (a
// non-finite sum becomes 0) and ELAP_TIME advances: the fraction grows by the
// period and, above 1.0, the seconds grow by 1, the microseconds become 0 and
// the fraction loses 1.0; otherwise the microseconds grow by the period.
struct CondTime {
  static constexpr const char* type_name = "ELAP_TIME";
  PinT ELAP_TIME;
  PinR OUT_1;
  PinB IN, RST;
  PinR FRAC;
  float T = 0.0f;
  std::uint32_t step_us = 0;
  void pins(PinList& p) {
    p.out(TC_PINS(ELAP_TIME, OUT_1));
    p.in(TC_PINS(IN, RST));
    p.hidden(FRAC, "FRAC");
  }
  void init() {
    T = block_period(this);
    step_us = static_cast<std::uint32_t>(sat_f2i(static_cast<double>(T) * 1000000.0 + 0.5));
  }
  void pass() {
    if (on(*RST)) {
      *OUT_1 = 0.0f;
      *ELAP_TIME = {0, 0};
      *FRAC = 0.0f;
      return;
    }
    if (!on(*IN)) return;
    *OUT_1 = finite_or_zero(*OUT_1 + T);
    advance_elapsed(*ELAP_TIME, *FRAC, T, step_us);
  }
};
