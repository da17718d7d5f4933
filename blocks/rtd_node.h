// Blocks of the RTD node of network B: the node block of one temperature
// channel, the sensor set-up words the node is configured with, and the
// constant-text choice of the channel settings.
#pragma once
#include <array>
#include <cstdint>

#include "blocks/block_support.h"

// Temperature of one channel word: bits 0-14 a two's-complement value in
// 1/16 degree Celsius, bit 15 the node's fault bit.
struct RtdWord {
  float celsius;
  bool fault;
};
RtdWord decode_rtd_word(std::int32_t word);

// Sensor set-up word of a channel from its settings' texts: 0x100, plus 1 when
// the curve text is neither "A" nor "a", plus 2 when the resistance text is not
// exactly "100".
std::uint32_t rtd_sensor_word(const Text40& curve, const Text40& ohms);

// Value a channel shows while the node delivers nothing: 850 degrees for a
// 100-ohm sensor word (0x100, 0x101), 550 for any other (also before the node
// was first configured, when the word is 0).
float rtd_substitute(std::uint32_t sensor_word);

// Node block of one RTD channel. The network-B unpack writes the channel word
// RAW_IN before the 80 ms pass that reads it; `sensor_word` points at the
// channel's set-up word. Each pass: decode, substitute while the node is lost
// or inactive, node fault, gain and offset, high and low range latches with
// millisecond timers on the calibrated value, then the first-order lag
// (bilinear, time constant at least 0.05095541 s) into KO_RTD.
struct KoRtd {
  static constexpr const char* type_name = "KO_RTD";
  PinR KO_RTD;
  PinB FAULT, HI_LATCH, LO_LATCH, LATCH_OR;
  PinR LATCH_DLY;
  PinB OVRD;
  PinI RAW_IN;
  PinR GAIN, OFFSET, RANGE_LO, RANGE_HI, CH_FILTR;
  PinB TIME_OUT, ACTIVE, NODE_FLT, RESET;
  PinR X_PREV, Y_PREV, HI_TMR, LO_TMR;
  const std::uint32_t* sensor_word = nullptr;
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(TC_PINS(KO_RTD, FAULT, HI_LATCH, LO_LATCH, LATCH_OR));
    p.in(TC_PINS(LATCH_DLY, OVRD, RAW_IN, GAIN, OFFSET, RANGE_LO, RANGE_HI, CH_FILTR, TIME_OUT, ACTIVE,
        NODE_FLT, RESET));
    p.hidden(TC_PINS(X_PREV, Y_PREV, HI_TMR, LO_TMR));
  }
  void init() { T = block_period(this); }
  [[gnu::hot]] void pass();
};

// Sensor set-up words of the eight channels, rebuilt whenever the node's
// status block starts a (re)initialisation of the node in this pass: the block
// runs right before the status block and takes the same decision from the same
// inputs (network used, initialisation permitted, a new initialisation pulse
// or the re-initialise request bit of the node's status word), keeping its own
// copy of the pulse memory. `words` holds the sensor and unit word of each
// channel, channel-major; only the sensor words are written.
struct RtdSetupWords {
  static constexpr const char* type_name = "RTD_SETUP";
  PinB NTW_USED, INIT_PERM, INIT_OS;
  PinU NODE_STATUS;
  std::array<PinC, 8> CURVE, OHMS;
  PinB INIT_SEEN;
  std::uint32_t* words = nullptr;
  void pins(PinList& p) {
    p.in(TC_PINS(NTW_USED, INIT_PERM, INIT_OS, NODE_STATUS));
    in_list(p, CURVE, "CURVE_");
    in_list(p, OHMS, "OHMS_");
    p.hidden(INIT_SEEN, "INIT_SEEN");
  }
  [[gnu::hot]] void pass();
};

// Constant-text choice: SEL = n in 1 ... N copies text n (at most 39
// characters, zero-filled); any other value leaves the text as it is.
template <int N> struct TextChoice {
  static constexpr const char* type_name = "S_MUX_N_1";
  PinC S_MUX_N_1;
  PinI SEL;
  std::array<const char*, N> text{};
  void pins(PinList& p) {
    p.out(S_MUX_N_1, "S_MUX_N_1");
    p.in(SEL, "SEL");
  }
  void pass() {
    if (*SEL >= 1 && *SEL <= N) copy_text_39(*S_MUX_N_1, text[*SEL - 1] != nullptr ? text[*SEL - 1] : "");
  }
};

// Constant-text switch: text `no` while CTRL is 1, else `nc`, copied with at
// most 39 characters and zero-filled.
struct TextSwitch {
  static constexpr const char* type_name = "S_SW";
  PinC S_SW;
  PinB CTRL;
  const char* no = "";
  const char* nc = "";
  void pins(PinList& p) {
    p.out(S_SW, "S_SW");
    p.in(CTRL, "CTRL");
  }
  void pass() { copy_text_39(*S_SW, on(*CTRL) ? no : nc); }
};
