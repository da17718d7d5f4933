// The analog-output channel user block: a function number picks one value of
// the output function list, the fast half scales it to a 4..20 mA loop current,
// clamps it and applies forcing; the 160 ms half samples the function number
// and range in configuration mode, publishes the channel's texts and flags and
// runs the forcing commands and the forced-current ramp.
//
// A sheet declares an instance's pieces where they run, each through its own
// PassSeq; the pieces only name pins of the instance, of the function list and
// of the sources given in AoChannelWiring.
#pragma once
#include <array>
#include <string>

#include "executive/declare.h"

// The 55 function texts, function number 1 first.
extern const std::array<const char*, 55> kAoFunctionTexts;

// What an instance's pieces are wired to.
struct AoChannelWiring {
  std::string cnfg_enable;   // configuration enable
  std::string sample_pulse;  // configuration sample pulse
  std::string force_inhibit; // forcing inhibit
  std::string wiz_enable;    // wizard switch ("" = own WIZ_ENA.IN tunable)
  std::string wiz_funct;     // wizard function ("" = own WIZ_FUNCT.IN tunable)
  std::string tag;           // initial tag
  bool readback_enabled;     // initial value of ENBL_RDBK_FLT.IN
};

// The forcing component's end positions and go-to bounds (mA on an analog
// output) and the source of its rate (units per second).
struct ForcingRange {
  double low_pos;
  double high_pos;
  double goto_lo;
  double goto_hi;
  std::string rate;
};

// Fast half, steps 1-4: the selected value, the scaled current, the clamp.
// `list_prefix` names the function list's entries ("...LIST_" + n).
void ao_fast_select(SheetDecl& ch, PassSeq& q, const std::string& list_prefix);
// Fast half, steps 5-6: the forcing override (release step per pass) and the
// channel output.
void ao_fast_force(SheetDecl& ch, PassSeq& q, double release_step);
// Fast half, step 7: the readback fault gated by enable and use.
void ao_fast_fault(SheetDecl& ch, PassSeq& q, Src hardware_fault);

// Fast half, step 8 (end of the pass): the function number offered for
// sampling and the value copy, each at its own sequence (they may differ).
void ao_fast_end(SheetDecl& ch, PassSeq& sw, PassSeq& val);

// The FUNCTION sampled tunable and, `with_copy`, its published copy FUNCT_INT
// right after it (board instances run both early in the 160 ms pass; node
// instances run FUNCTION inside their half and the copy later).
void ao_function(SheetDecl& ch, PassSeq& q, const AoChannelWiring& w, bool with_copy);

// The 160 ms half in its pass order, placed at `first` up to (not including)
// the block named `split`, and from that block on at `second`. Node instances
// (`node`) evaluate FUNCTION inside the half.
void ao_slow_half(SheetDecl& ch, PassSeq& first, PassSeq& second, const std::string& split,
                  const AoChannelWiring& w, bool node);

// The forcing component in its three places of the 160 ms pass: the momentary
// commands; the enable latch, go-to entry and go-to one-shot; the command
// conditioning, the three actions and the forced-position ramp.
// Places the blocks of a half split over two task functions: blocks before
// `split` at `first`, the block named `split` and all after it at `second`.
struct SplitPlace {
  PassSeq& first;
  PassSeq& second;
  std::string split;
  bool past = false;
  PassSeq& at(const std::string& block) {
    if (block == split) past = true;
    return past ? second : first;
  }
};
void forcing_commands(SheetDecl& ch, SplitPlace& at);
void forcing_enable(SheetDecl& ch, SplitPlace& at, const std::string& inhibit, const ForcingRange& r);
void forcing_ramp(SheetDecl& ch, SplitPlace& at, const ForcingRange& r);

// A channel of a CAN analog I/O node (node 1 or 2, output 1 or 2), instance
// CNFG_AO_<output> of sheet KO<node>_AIO: its 20 ms fast half with a constant
// readback fault of 0 and its 160 ms half, placed as the node sheets run them.
// The node sheet's file calls it.
void declare_node_ao_channel(AppDecl& app, int node, int output);
