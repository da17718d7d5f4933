// The front-panel keypad block of the board sheet: display brightness and
// backlight, the emergency-stop reset, and the 34 keys, each held on for at
// least its delay so that a short press is seen by the slower consumers.
//
// The block reaches the board drivers through the block port's part keypad,
// which the loader points at them (the application does not include the board
// folder); the stand-ins do nothing and read zeros.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "blocks/block_port.h"  // block_port.keypad: the board drivers
#include "blocks/block_support.h"

inline constexpr int kPanelKeys = 34;

struct KeypadT92 {
  static constexpr const char* type_name = "KEYPAD_T92";
  // Key outputs in the block's pin order.
  static constexpr const char* kKeys[kPanelKeys] = {
      "TRIP_VIEW", "MODE",   "ALARM_VIEW", "SOFT_KEY_1", "SOFT_KEY_2", "SOFT_KEY_3", "SOFT_KEY_4", "STOP",
      "ESC",       "SCRN_L", "SCRN_UP",    "SCRN_R",     "SCRN_DN",    "ENTER",      "HOME",       "START",
      "ADJ_UP",    "ADJ_DN", "RESET",      "ONE",        "TWO",        "THREE",      "FOUR",       "FIVE",
      "SIX",       "SEVEN",  "EIGHT",      "NINE",       "ZERO",       "DECIMAL_PT", "PLUS_MINUS", "BACK_SPACE",
      "SHIFT",     "BRIGHTNESS"};
  // The key each entry of the board's key table serves, in table order.
  static constexpr const char* kTableOrder[kPanelKeys] = {
      "ALARM_VIEW", "TRIP_VIEW", "MODE",  "SOFT_KEY_1", "SOFT_KEY_2", "SOFT_KEY_3", "SOFT_KEY_4", "SCRN_L",
      "SCRN_UP",    "SCRN_R",    "SCRN_DN", "ENTER",    "STOP",       "ESC",        "HOME",       "START",
      "ADJ_UP",     "ADJ_DN",    "RESET", "ZERO",       "ONE",        "TWO",        "THREE",      "FOUR",
      "FIVE",       "SIX",       "SEVEN", "EIGHT",      "NINE",       "DECIMAL_PT", "PLUS_MINUS", "BACK_SPACE",
      "SHIFT",      "BRIGHTNESS"};
  static constexpr float kStepMs = 80.0f;  // the 80 ms group's period in ms

  PinR BRIGHTNESS_OUT;
  PinB DISP_BKLT_FLT;
  PinB ESTOP;        // written by the 80 ms I/O gather
  PinR DELAY_TIME;   // ms a key is held at least
  PinI BRITENESS;    // brightness request, percent
  std::array<PinB, kPanelKeys> KEY, RAW;
  std::array<PinR, kPanelKeys> M;  // ms counted since the key rose
  PinR LAST_BRIGHT;                // the brightness last sent to the board
  std::array<std::int32_t*, kPanelKeys> own_table{};

  void pins(PinList& p) {
    p.out(TC_PINS(BRIGHTNESS_OUT, DISP_BKLT_FLT));
    p.in(TC_PINS(ESTOP, DELAY_TIME, BRITENESS));
    for (int k = 0; k < kPanelKeys; ++k) {
      p.out(KEY[k], kKeys[k]);
      p.hidden(RAW[k], numbered("RAW_", k + 1));
      p.hidden(M[k], numbered("M_", k + 1));
    }
    p.hidden(LAST_BRIGHT, "LAST_BRIGHT");
  }

  static int key_index(std::string_view name) {
    for (int k = 0; k < kPanelKeys; ++k)
      if (name == kKeys[k]) return k;
    return -1;
  }

  // Points the key table at the raw words and takes the request standing at
  // start as the brightness already applied.
  void init() {
    std::int32_t** table = block_port.keypad.vantaKeypad ? block_port.keypad.vantaKeypad : own_table.data();
    for (int n = 0; n < kPanelKeys; ++n) table[n] = RAW[key_index(kTableOrder[n])].get();
    *LAST_BRIGHT = static_cast<float>(*BRITENESS);
  }

  void pass() {
    const KeypadCalls& c = block_port.keypad;
    if (static_cast<float>(*BRITENESS) != *LAST_BRIGHT) {
      c.SetVantaDisplayBrightness(*BRITENESS);
      *LAST_BRIGHT = static_cast<float>(*BRITENESS);
    }
    *BRIGHTNESS_OUT = c.YVReadBacklightPercent();
    *DISP_BKLT_FLT = bit(on(c.GetBacklightFault()));
    c.ReadKeypad(block_port.keypad.vantaKeypad ? block_port.keypad.vantaKeypad : own_table.data());
    c.ResetVantaEstop(1);
    const float delay = *DELAY_TIME;
    for (int k = 0; k < kPanelKeys; ++k) {
      const bool raw = on(*RAW[k]);
      if (raw)
        *KEY[k] = 1;
      else if (!on(*KEY[k]))
        continue;
      if (*M[k] <= delay) {
        *M[k] = *M[k] + kStepMs;
      } else if (!raw) {
        *M[k] = 0.0f;
        *KEY[k] = 0;
      }
    }
  }
};
