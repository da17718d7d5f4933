// The discrete-input channel user block (BI_CHANNEL): one contact input given
// a configurable meaning. Its fast half (10 ms on the board, 20 ms on node 4)
// applies the invert latch to the raw contact state; its 160 ms half samples
// the function number while configuration is enabled, keeps the invert latch,
// and builds the function text, the used and time-stamp range flags and the
// tag and usage copies. The halves meet only through the transfer slots.
//
// The blocks are listed in the order the halves run them; any consecutive run
// of them can be declared on its own, so the sheet that holds an instance
// places each piece (and each cut of a piece) in the task function that runs
// it. Every piece must follow the pieces whose results it reads.
#pragma once
#include <array>
#include <string>

#include "executive/declare.h"

// The texts of the functions 1 ... 100 (function n at index n - 1) and the
// text of any number outside them.
extern const std::array<const char*, 100> kBiFunctionTexts;
inline constexpr const char* kBiFunctionElseText = "Not Used";
const char* bi_function_text(int n);

// What differs between the instances: the fast half's rate group and raw
// state, the configuration half's outside signals, the limit of the user's
// function parameter and the initial values.
struct BiChannelWiring {
  RateGroup fast = RateGroup::R10;
  std::string raw_input;        // the raw contact state, fast group
  std::string config_enable;    // configuration enabled (160 ms)
  std::string sample_pulse;     // configuration sample pulse (160 ms)
  std::string wizard_enable;    // the wizard supplies the function (160 ms)
  std::string wizard_function;  // the wizard's function for this input (160 ms)
  int function = 1;             // initial QT_BI_FUNCT
  int function_max = 100;       // highest QT_BI_FUNCT the service tool may write
  std::string tag;              // initial QT_BI_TAG
  std::string usage = "Not Used";  // initial QT_BI_USAGE
};

// The inner blocks in evaluation order: the fast half, the function selection
// and sampling, then the texts, flags and invert latch (the used flag BI_USED
// right after the function text; a board channel runs it apart).
enum class BiBlock : int {
  Signal,       // SIGNAL
  Activ,        // BI_ACTIV
  BiSignal,     // BI_SIGNAL
  EnaConfig,    // ENA_CONFIG
  WizEna,       // WIZ_ENA
  Funct,        // FUNCT (QT_BI_FUNCT)
  WizFunct,     // WIZ_FUNCT
  BiSw,         // BI_SW
  SamplePulse,  // SAMPLE_PULSE
  BiFunction,   // BI_FUNCTION (sampled tunable)
  FunctInt,     // FUNCT_INT
  FunStrg,      // BI_FUN_STRG
  Used,         // BI_USED
  GtFunc,       // GT_FUNC
  LrFunc,       // LR_FUNC
  TsRange,      // DI_TS_FUNC_RANGE
  EnaCnfgNot,   // ENA_CNFG_NOT
  Invrt,        // INVRT (QT_BI_INVRT)
  InvNot,       // INV_NOT
  EnblRst,      // ENBL_RST
  InvInh,       // INV_INH
  Inverted,     // INVERTED
  Tag,          // TAG (QT_BI_TAG)
  Usage,        // USAGE (QT_BI_USAGE)
  End,
};

// A block's position in that order, and whether block a comes before block b.
constexpr int index(BiBlock b) { return static_cast<int>(b); }
constexpr bool before(BiBlock a, BiBlock b) { return index(a) < index(b); }

// Declares the blocks `from` up to (not including) `to` of the instance at q;
// the fast half's blocks in w.fast, the others in the 160 ms group.
void bi_channel(SheetDecl& inst, const BiChannelWiring& w, BiBlock from, BiBlock to, PassSeq& q);
