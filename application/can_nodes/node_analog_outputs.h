// The two current outputs of an analog I/O node sheet (KO1_AIO, KO2_AIO):
// each output's channel block CNFG_AO_n, followed in the same 20 ms pass
// (_R20_TASK_14) by its node output block AO_n, which turns the channel
// current into the node's command word and supervises the node's readback;
// and the outputs' gain and offset settings (160 ms). Shared by the two node
// sheets' files; `node` is 1 or 2.
#pragma once
#include <string>

#include "application/analog_out/ao_channel.h"
#include "application/can_nodes/node_analog_inputs.h"
#include "blocks/act_channel.h"
#include "blocks/names.h"
#include "executive/declare.h"

inline void declare_node_analog_outputs(AppDecl& app, int node) {
  const std::string sheet = "KO" + std::to_string(node) + "_AIO";
  const std::string status = "CNFG_CAN2.KO_NODE" + std::to_string(node) + "_AIO.";
  SheetDecl& s = app.sheet(sheet);
  for (int n = 1; n <= 2; ++n) {
    declare_node_ao_channel(app, node, n);
    // Right after the channel's signal path (keys 3000 + 100 k of the channel).
    const int k = 2 * (node - 1) + (n - 1);
    PassSeq q{RateGroup::R20, 14, 3090 + 100 * k};
    const std::string ao = "AO_" + std::to_string(n);
    auto& b = s.add<KoNodeAo>(ao, q);
    s.tunable(b.SD, false);
    s.tunable(b.MIN_CUR, 2, 0, 20);
    s.tunable(b.MAX_CUR, 22, 0, 24);
    s.wire(b.MA, sheet + ".CNFG_AO_" + std::to_string(n) + ".MA_SIGNAL.A_NAME");
    s.wire(b.GAIN, ao + "_GAIN.A_NAME");
    s.wire(b.OFFSET, ao + "_OFFSET.A_NAME");
    // The node's state as its status block (later in the 20 ms pass) left it.
    s.wire(b.COMM_LOST, prev(status + "COMM_LOST"));
    s.wire(b.ACTIVE, prev(status + "ACTIVE"));
    s.wire(b.NODE_FLT, prev(status + "NODE_FLT"));
  }
  // 160 ms: the gain and offset settings. Node 1's first gain runs with the
  // other node-1 settings in _R160_TASK_112; the rest in _R160_TASK_113.
  const auto setting = [&](PassSeq& q, int n, bool gain) {
    const std::string ao = "AO_" + std::to_string(n);
    auto& b = s.add<AName>(ao + (gain ? "_GAIN" : "_OFFSET"), q);
    if (gain)
      s.tunable(b.IN, 1.0, 0.0, 2.0, {.item = "QT_" + ao + "_GAIN", .write_level = 2});
    else
      s.tunable(b.IN, 0.0, -20.0, 20.0, {.item = "QT_" + ao + "_OFFSET", .write_level = 2});
  };
  PassSeq q113{RateGroup::R160, 113, node == 1 ? 7000 : 7100};
  if (node == 1) {
    PassSeq q112{RateGroup::R160, 112, 7000};
    setting(q112, 1, true);
  } else {
    setting(q113, 1, true);
  }
  setting(q113, 1, false);
  setting(q113, 2, true);
  setting(q113, 2, false);
}

// The whole sheet KOn_AIO of analog I/O node `node`: its inputs, then its
// outputs.
inline void declare_node_analog_io(AppDecl& app, int node) {
  declare_node_analog_inputs(app, node);
  declare_node_analog_outputs(app, node);
}
