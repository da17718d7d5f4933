// Sheet CNFG_DUP_CHK_AI: duplicate-function check of the analog inputs, the
// same test as the discrete inputs' (sheet CNFG_DUP_CHK_BI) over functions 1
// to 50: board inputs 1 to 8 and inputs 1 to 8 of nodes 1 and 2, a node input
// counting only while its node is enabled.
#include <string>

#include "application/config/config_lists.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/func_table.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr int kFunctions = 50;

std::string board(int n) { return "AI_0" + std::to_string(n); }
std::string board_funct(int n) { return "CNFG_AI.AI_0" + std::to_string(n) + ".FORCE_NOT_CONFIG.I_SW"; }
std::string node(int k, int n) { return "KO" + std::to_string(k) + "_AI_" + std::to_string(n); }
std::string node_funct(int k, int n) {
  return "KO" + std::to_string(k) + "_AIO.CNFG_AI_" + std::to_string(n) + ".FORCE_NOT_CONFIG.I_SW";
}

// Node k's channel n: compare with 1, left out when not used or its node is not
// enabled, and its contribution (0 when left out).
void node_flags(SheetDecl& s, PassSeq& q, int k, int n) {
  s.add<ICompare>(node(k, n) + "_NOT_USED", q, {node_funct(k, n), 1});
  s.add<Or<2>>(node(k, n) + "_NOT_USED_OR", q,
               {node(k, n) + "_NOT_USED.EQ", "CNFG_CAN2.KO" + std::to_string(k) + "_NOT_ENBL.NOT"});
}
void node_switch(SheetDecl& s, PassSeq& q, int k, int n) {
  s.add<ISw>(node(k, n) + "_SW", q, {node(k, n) + "_NOT_USED_OR.OR", 0, node_funct(k, n)});
}
// Each slice right after the function number of its channel: the channel's
// function chain takes the keys below 100 n + 90 (node 1) or 1000 + 100 n + 90
// (node 2) of its task function.
PassSeq slice_at(int fn, int k, int n) { return {RateGroup::R160, fn, (k == 2 ? 1000 : 0) + 100 * n + 90}; }
void node_slice(SheetDecl& s, int fn, int k, int n) {
  PassSeq q = slice_at(fn, k, n);
  node_flags(s, q, k, n);
  node_switch(s, q, k, n);
}

TC_SHEET(CNFG_DUP_CHK_AI, "config_checks") {
  // _R160_TASK_33: the board inputs' not-used compares and the contributions
  // of inputs 1 to 7.
  PassSeq q{RateGroup::R160, 33, 100};
  for (int n = 1; n <= 8; ++n) s.add<ICompare>(board(n) + "_NOT_USED", q, {board_funct(n), 1});
  for (int n = 1; n <= 7; ++n) s.add<ISw>(board(n) + "_SW", q, {board(n) + "_NOT_USED.EQ", 0, board_funct(n)});

  // _R160_TASK_34 opens with input 8's contribution.
  q = {RateGroup::R160, 34, 10};
  s.add<ISw>("AI_08_SW", q, {"AI_08_NOT_USED.EQ", 0, board_funct(8)});

  // The node slices in the node channels' task functions.
  for (int n = 1; n <= 3; ++n) node_slice(s, 34, 1, n);
  for (int n = 4; n <= 7; ++n) node_slice(s, 35, 1, n);
  node_slice(s, 36, 1, 8);
  for (int n = 1; n <= 3; ++n) node_slice(s, 36, 2, n);
  {
    PassSeq f = slice_at(36, 2, 4);  // node 2 channel 4: flags close _R160_TASK_36 ...
    node_flags(s, f, 2, 4);
    PassSeq w{RateGroup::R160, 37, 1000 + 90};  // ... its contribution opens _R160_TASK_37
    node_switch(s, w, 2, 4);
  }
  for (int n = 5; n <= 8; ++n) node_slice(s, 37, 2, n);

  // _R160_TASK_37 closes with the total of the 24 contributions.
  q = {RateGroup::R160, 37, 5000};
  auto& total = s.block<IAdd<24>>("AI_ADD1", q);
  for (int n = 1; n <= 8; ++n) s.wire(total.IN[n - 1], board(n) + "_SW.I_SW");
  for (int k = 1; k <= 2; ++k)
    for (int n = 1; n <= 8; ++n) s.wire(total.IN[8 * k + n - 1], node(k, n) + "_SW.I_SW");

  // _R160_TASK_38, first of the analog-input checks: table, sums, comparison.
  q = {RateGroup::R160, 38, 20};
  auto& table = s.block<IFuncTable<kFunctions, 24>>("AI_FUNCT", q);
  for (int n = 1; n <= 8; ++n) s.wire(table.IN[n - 1], board_funct(n));
  for (int k = 1; k <= 2; ++k)
    for (int n = 1; n <= 8; ++n) s.wire(table.IN[8 * k + n - 1], node(k, n) + "_SW.I_SW");
  auto& low = s.block<IAdd<48>>("AI_ADD2", q);  // functions 2 to 49
  for (int f = 2; f <= 49; ++f) s.wire(low.IN[f - 2], "AI_FUNCT.OUT_" + std::to_string(f));
  s.add<IAdd<1>>("AI_EXPANSION1", q, {"AI_FUNCT.OUT_50"});
  s.add<IAdd<2>>("AI_ADD4", q, {"AI_ADD2.I_ADD", "AI_EXPANSION1.I_ADD"});
  s.add<ICompare>("AI_FUNCT_EQ", q, {"AI_ADD1.I_ADD", "AI_ADD4.I_ADD"});
  s.add<Not>("DUP_AI", q, {"AI_FUNCT_EQ.EQ"});
}

}  // namespace
