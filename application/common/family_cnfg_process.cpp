#include "application/common/family_cnfg_process.h"

#include <string>

#include "blocks/names.h"
#include "blocks/select.h"

namespace family_cnfg_process {

namespace {

using cfg::Entry;
constexpr double kAny = cfg::kAny;

const Entry kListA[3] = {
    {"QT_MIN_SP", 0, -kAny, kAny, 3}, {"QT_MAX_SP", 100, -kAny, kAny, 3}, {"QT_SP_INI", 0, -kAny, kAny, 3}};

}  // namespace

void declare(AppDecl& app, const Instance& i) {
  SheetDecl& s = app.sheet(i.sheet);
  const std::string x = i.x, use = "USE_" + x;
  const std::string use_item = "QT_USE_" + x, ctrl_en_item = "QT_" + x + "_CTRL_EN";
  const std::string tie = "TIE_OPEN_" + x + "_DIS", gen = "GEN_OPEN_" + x + "_DIS";
  const std::string tie_item = "QT_" + tie, gen_item = "QT_" + gen;
  const Entry list_b[7] = {
      {use_item.c_str(), 0, 0, 0, 3},     {"QT_AI_FLT_SD", 0, 0, 0, 3},   {"QT_INV", i.inverse ? 1.0 : 0.0, 0, 0, 3},
      {ctrl_en_item.c_str(), 0, 0, 0, 3}, {tie_item.c_str(), 1, 0, 0, 3}, {gen_item.c_str(), 1, 0, 0, 3},
      {"QT_USE_RMT_SP", 0, 0, 0, 3},
  };
  const Entry list_i[1] = {i.input};
  auto real_and_integer_lists = [&](PassSeq& q) {
    cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
    if (!i.lists_with_values) cfg::list<VarType::Bool>(s, "CONFIG_B", q, list_b);
    cfg::list<VarType::Int>(s, "CONFIG_I", q, list_i);
  };

  // The list copies and the use flag.
  PassSeq q = i.lists;
  if (i.lists_with_values)
    cfg::list<VarType::Bool>(s, "CONFIG_B", q, list_b);
  else
    real_and_integer_lists(q);
  s.add<BName>(use, q, {"CONFIG_B.LIST_1"});

  // The remote setpoint in use.
  auto remote = [&] {
    PassSeq r = i.remote;
    s.add<BName>("USE_RMT_SP", r, {"CONFIG_B.LIST_7"});
    s.add<BSw>("RMT_SP_USED", r, {use + ".B_NAME", "USE_RMT_SP.B_NAME", 0});
  };
  if (i.remote_first) remote();

  // The named values.
  q = i.values;
  if (i.lists_with_values) real_and_integer_lists(q);
  for (Value v : i.order) {
    switch (v) {
      case Value::Range: cfg::list_names<AName>(s, q, "CONFIG_A", {"MIN_SP", "MAX_SP", "SP_INI"}); break;
      case Value::FaultSd: s.add<BName>("AI_FLT_SD", q, {"CONFIG_B.LIST_2"}); break;
      case Value::Inverse: s.add<BName>("INV", q, {"CONFIG_B.LIST_3"}); break;
      case Value::CtrlEn: s.add<BName>(x + "_CTRL_EN", q, {i.ctrl_en}); break;
      case Value::TieOpen: s.add<BName>(tie, q, {"CONFIG_B.LIST_5"}); break;
      case Value::GenOpen: s.add<BName>(gen, q, {"CONFIG_B.LIST_6"}); break;
      case Value::Input: s.add<IName>("INPUT", q, {"CONFIG_I.LIST_1"}); break;
      case Value::Droop: cfg::tuned<AName>(s, "DROOP", q, {"QT_DROOP", 0, 0, 100, 2}); break;
      case Value::Deadband: {
        const std::string db = x + "_DB", item = "QT_" + db;
        cfg::tuned<AName>(s, db.c_str(), q, {item.c_str(), 0, 0, 50, 2});
        break;
      }
      case Value::RmtRate: cfg::tuned<AName>(s, "RMT_MAX_RATE", q, {"QT_RMT_MAX_RATE", 5, 0.01, 1000, 2}); break;
      case Value::SpRate: cfg::tuned<AName>(s, "SP_RATE", q, {"QT_SP_RATE", 5, 0.01, 1000, 2}); break;
    }
  }
  if (!i.remote_first) remote();
}

}  // namespace family_cnfg_process
