// Sheet CNFG_DUP_CHK_BI: duplicate-function check of the discrete inputs.
//
// Each used channel (function other than 1) contributes its function number
// to a total; each function in use is also written into its own slot of a
// zeroed table, so a function named twice counts once there. The total and the
// sum of the table differ exactly when a function is configured on more than
// one channel. Board inputs 2 to 20 and the 16 inputs of node 4 take part; the
// node inputs count only while node 4 is enabled.
//
// Function 100 (a spare the channel allows) has its own slot, so one input on
// it is valid and two are a duplicate.
#include <string>

#include "application/common/channel_number.h"
#include "application/config/config_lists.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/func_table.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr int kFunctions = 100;  // slots of the table: functions 1 to 100

using channel_number::two_digits;
std::string board_funct(int n) { return "CNFG_BI.BI_" + two_digits(n) + ".FUNCT_INT.I_NAME"; }
std::string node_funct(int n) { return "KO4_BI.BI_" + std::to_string(n) + ".FUNCT_INT.I_NAME"; }
std::string node_block(int n, const char* tail) { return "KO4_BI_" + std::to_string(n) + tail; }
// Inputs 9 to 16 name their OR block N_USED_OR.
std::string node_or(int n) { return node_block(n, n <= 8 ? "_NOT_USED_OR" : "_N_USED_OR"); }

// Node channel n's slice: compare with 1; left out when not used or node 4 is
// not enabled; its contribution, 0 when left out.
void node_compare(SheetDecl& s, PassSeq& q, int n) {
  s.add<ICompare>(node_block(n, "_NOT_USED"), q, {node_funct(n), 1});
}
void node_switch(SheetDecl& s, PassSeq& q, int n) {
  s.add<Or<2>>(node_or(n), q, {node_block(n, "_NOT_USED.EQ"), "CNFG_CAN2.KO4_NOT_ENBL.NOT"});
  s.add<ISw>(node_block(n, "_SW"), q, {node_or(n) + ".OR", 0, node_funct(n)});
}
void node_slice(SheetDecl& s, PassSeq q, int n) {
  node_compare(s, q, n);
  node_switch(s, q, n);
}

TC_SHEET(CNFG_DUP_CHK_BI, "config_checks") {
  // _R160_TASK_25, after the configuration lists: the board inputs'
  // contributions and their sum.
  PassSeq q{RateGroup::R160, 25, 2000};
  for (int n = 2; n <= 20; ++n) {
    s.add<ICompare>("BI_" + two_digits(n) + "_NOT_USED", q, {board_funct(n), 1});
    s.add<ISw>("BI_" + two_digits(n) + "_SW", q, {"BI_" + two_digits(n) + "_NOT_USED.EQ", 0, board_funct(n)});
  }
  auto& board_sum = s.block<IAdd<19>>("BI_ADD1", q);
  for (int n = 2; n <= 20; ++n) s.wire(board_sum.IN[n - 2], "BI_" + two_digits(n) + "_SW.I_SW");

  // Node 4's slices, each right after the function sampling of its channel in
  // the node channels' task functions. The sampling of channel n takes the
  // keys below 100 n + 90 of its task function; its slice follows at 100 n + 90.
  const auto at = [](int fn, int n) { return PassSeq{RateGroup::R160, fn, 100 * n + 90}; };
  node_slice(s, at(26, 1), 1);
  for (int n = 2; n <= 5; ++n) node_slice(s, at(27, n), n);
  {
    PassSeq c = at(27, 6);  // channel 6: the compare closes _R160_TASK_27 ...
    node_compare(s, c, 6);
    PassSeq w{RateGroup::R160, 28, 90};  // ... its OR and switch open _R160_TASK_28
    node_switch(s, w, 6);
  }
  for (int n = 7; n <= 10; ++n) node_slice(s, at(28, n), n);
  for (int n = 11; n <= 14; ++n) node_slice(s, at(29, n), n);
  for (int n = 15; n <= 16; ++n) node_slice(s, at(30, n), n);

  // _R160_TASK_30, after the last node slice: totals, table and comparison.
  q = {RateGroup::R160, 30, 2000};
  auto& node_sum = s.block<IAdd<16>>("CHNL_SUM", q);
  for (int n = 1; n <= 16; ++n) s.wire(node_sum.IN[n - 1], node_block(n, "_SW.I_SW"));
  s.add<ISw>("KO4_NOT_USED", q, {"CNFG_CAN2.KO4_ENA.B_NAME", "CHNL_SUM.I_ADD", 0});
  s.add<IAdd<2>>("BI_ADD1_I_ADD", q, {"KO4_NOT_USED.I_SW", "BI_ADD1.I_ADD"});

  // The distinct functions: board inputs by their function number, node
  // inputs by their contribution (0 marks nothing).
  auto& table = s.block<IFuncTable<kFunctions, 35>>("BI_FUNCT", q);
  for (int n = 2; n <= 20; ++n) s.wire(table.IN[n - 2], board_funct(n));
  for (int n = 1; n <= 16; ++n) s.wire(table.IN[19 + n - 1], node_block(n, "_SW.I_SW"));
  auto& low = s.block<IAdd<49>>("BI_ADD2", q);  // functions 2 to 50
  for (int f = 2; f <= 50; ++f) s.wire(low.IN[f - 2], "BI_FUNCT.OUT_" + std::to_string(f));
  auto& high = s.block<IAdd<kFunctions - 50>>("BI_ADD3", q);  // functions 51 to 100
  for (int f = 51; f <= kFunctions; ++f) s.wire(high.IN[f - 51], "BI_FUNCT.OUT_" + std::to_string(f));
  s.add<IAdd<2>>("BI_ADD4", q, {"BI_ADD2.I_ADD", "BI_ADD3.I_ADD"});
  s.add<ICompare>("BI_FUNCT_EQ", q, {"BI_ADD1_I_ADD.I_ADD", "BI_ADD4.I_ADD"});
  s.add<Not>("DUP_BI", q, {"BI_FUNCT_EQ.EQ"});
}

}  // namespace
