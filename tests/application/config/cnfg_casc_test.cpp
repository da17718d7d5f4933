// The configuration lists and plain tunables of the configuration sheets as
// the service tool sees them: every list entry and every plain tunable with
// its service name, type, default, limits and write level, checked against the
// settings tables the sheets are written to, and a second time against the
// tables of the controllers that read them. Also the stubs the sheets leave
// and the task functions their pieces run in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/link.h"
#include "tests/application/config/config.h"

namespace {

constexpr double kAny = 1e38;  // the unlimited range of the tunable table

// What the service tool sees of one input: "-" for an unwired entry (no
// tunable, written 0), "=" for an entry wired to a signal of the sheet.
struct Seen {
  std::string item;
  char type = '?';
  double init = 0, min = 0, max = 0;
  int level = 0;
};

char type_char(VarType t) {
  switch (t) {
    case VarType::Real: return 'A';
    case VarType::Bool: return 'B';
    case VarType::Int: return 'I';
    default: return '?';
  }
}

Seen seen(const std::string& pin) {
  const auto it = loaded_app()->pins.find(pin);
  if (it == loaded_app()->pins.end()) return {"missing"};
  const PinDecl& d = *it->second.second;
  Seen s;
  s.type = type_char(d.type);
  if (d.binding == Binding::Wired) {
    s.item = "=";
  } else if (!d.tunable) {
    s.item = "-";
    s.init = d.init;
  } else {
    s.item = d.extra && !d.extra->service.item.empty() ? d.extra->service.item : std::string(d.name);
    s.init = d.init;
    if (d.type != VarType::Bool) {
      s.min = d.extra->min;
      s.max = d.extra->max;
    }
    s.level = d.extra->service.write_level;
  }
  return s;
}

// A run of entries as the settings tables give them: list, first entry, the
// service names of consecutive entries, their defaults (one for all), limits
// and level.
struct EntryRun {
  const char* list;
  int first;
  std::vector<const char*> items;
  std::vector<double> inits;
  double min = 0, max = 0;
  int level = 0;
};

const std::vector<EntryRun>& entry_table() {
  static const std::vector<EntryRun> t = {
      // CNFG_START
      {"CNFG_START.CONFIG_A", 1, {"QT_IDLE_1_SP"}, {1000}, 0, 20000, 3},
      {"CNFG_START.CONFIG_A", 2, {"QT_IR_RATED_SP"}, {3600}, 0, 20000, 3},
      {"CNFG_START.CONFIG_A", 3, {"QT_COLD_START_HOURS", "QT_HOT_START_HOURS"}, {0}, 0, 200, 3},
      {"CNFG_START.CONFIG_A", 5, {"QT_IDLE1_DLY_COLD", "QT_IDLE1_DLY_WARM", "QT_IDLE1_DLY_HOT"}, {0}, 0, 500, 3},
      {"CNFG_START.CONFIG_A", 8, {"QT_RATE_IDLE2_COLD", "QT_RATE_IDLE2_WARM", "QT_RATE_IDLE2_HOT"}, {5}, 0.01, 500, 3},
      {"CNFG_START.CONFIG_A", 11, {"QT_IDLE_2_SP"}, {1500}, 0, 20000, 3},
      {"CNFG_START.CONFIG_A", 12, {"QT_IDLE2_DLY_COLD", "QT_IDLE2_DLY_WARM", "QT_IDLE2_DLY_HOT"}, {0}, 0, 500, 3},
      {"CNFG_START.CONFIG_A", 15, {"QT_RATE_IDLE3_COLD", "QT_RATE_IDLE3_WARM", "QT_RATE_IDLE3_HOT"}, {5}, 0.01, 500, 3},
      {"CNFG_START.CONFIG_A", 18, {"QT_IDLE_3_SP"}, {2000}, 0, 20000, 3},
      {"CNFG_START.CONFIG_A", 19, {"QT_IDLE3_DLY_COLD", "QT_IDLE3_DLY_WARM", "QT_IDLE3_DLY_HOT"}, {0}, 0, 500, 3},
      {"CNFG_START.CONFIG_A", 22, {"QT_RATE_RATED_COLD", "QT_RATE_RATED_WARM", "QT_RATE_RATED_HOT"}, {5}, 0.01, 500, 3},
      {"CNFG_START.CONFIG_A", 25, {"QT_AUTO_RATED_SP"}, {3600}, 0, 20000, 3},
      {"CNFG_START.CONFIG_A", 26, {"QT_HOT_RST_LEVEL"}, {1}, 1, 20000, 3},
      {"CNFG_START.CONFIG_A", 27, {"QT_TT1_HOT_SP", "QT_TT2_HOT_SP", "QT_TT_DIFF_HOT"}, {1400, 1400, 10}, 0, kAny, 3},
      {"CNFG_START.CONFIG_A", 30, {"QT_TT1_WARM_SP", "QT_TT2_WARM_SP", "QT_TT_DIFF_WRM"}, {1200, 1200, 10}, 0, kAny, 3},
      {"CNFG_START.CONFIG_A", 33, {"QT_IDLE1_TEMP1_SP", "QT_IDLE1_TEMP2_SP", "QT_IDLE1_TEMP_DIFF"}, {1500, 1500, 10}, 0, kAny, 3},
      {"CNFG_START.CONFIG_A", 36, {"QT_IDLE2_TEMP1_SP", "QT_IDLE2_TEMP2_SP", "QT_IDLE2_TEMP_DIFF"}, {1500, 1500, 10}, 0, kAny, 3},
      {"CNFG_START.CONFIG_A", 39, {"QT_IDLE3_TEMP1_SP", "QT_IDLE3_TEMP2_SP", "QT_IDLE3_TEMP_DIFF"}, {1500, 1500, 10}, 0, kAny, 3},
      {"CNFG_START.CONFIG_B", 1, {"QT_MAN_START", "QT_AUTO_START", "QT_SEMIAUTO_START"}, {0}, 0, 0, 3},
      {"CNFG_START.CONFIG_B", 4, {"QT_NO_START_SEQ"}, {1}, 0, 0, 3},
      {"CNFG_START.CONFIG_B", 5, {"QT_IDLE_RATED_SEQ", "QT_AUTO_SEQ", "QT_USE_IDLE_2", "QT_USE_IDLE_3",
                                  "QT_AUTO_HALT_AT_IDLE", "QT_USE_TURB_TEMP", "QT_USE_TT2", "QT_USE_TT_DIFF",
                                  "QT_USE_WARM", "QT_USE_START_TEMP", "QT_USE_ST2", "QT_USE_ST_DIFF",
                                  "QT_USE_IR_HOTCOLD"}, {0}, 0, 0, 3},
      // CNFG_OPERATE
      {"CNFG_OPERATE.CONFIG_A", 1, {"QT_KW_MAX_LOAD"}, {5000}, 0.01, 100000, 3},
      {"CNFG_OPERATE.CONFIG_A", 2, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}, {0}, 0, 0, 0},
      {"CNFG_OPERATE.CONFIG_B", 1, {"QT_USE_GEN", "QT_GEN_BRKR_OPN_TRIP", "QT_TIE_BRKR_OPN_TRIP", "QT_USE_KW_DROOP",
                                    "QT_USE_FREQ_ARM"}, {0}, 0, 0, 3},
      {"CNFG_OPERATE.CONFIG_B", 6, {"-"}, {0}, 0, 0, 0},
      {"CNFG_OPERATE.CONFIG_B", 7, {"QT_USE_ACCEL_DETECT"}, {0}, 0, 0, 3},
      {"CNFG_OPERATE.CONFIG_B", 8, {"-"}, {0}, 0, 0, 0},
      {"CNFG_OPERATE.CONFIG_B", 9, {"QT_USE_FEED_FORWARD", "QT_DIRECT_FEED_FWD"}, {0}, 0, 0, 3},
      {"CNFG_OPERATE.CONFIG_B", 11, {"QT_FF_CASCADE_ONLY"}, {1}, 0, 0, 3},
      {"CNFG_OPERATE.CONFIG_B", 12, {"QT_USE_EMERGENCY_FF", "QT_CSD_TRIP"}, {0}, 0, 0, 3},
      {"CNFG_OPERATE.CONFIG_B", 14, {"QT_EXT_TRIPS_RELAY"}, {1}, 0, 0, 3},
      {"CNFG_OPERATE.CONFIG_B", 15, {"QT_RST_CLRS_TRIP", "QT_USE_LCL_RMT", "QT_USE_PRESS_COMP"}, {0}, 0, 0, 3},
      {"CNFG_OPERATE.CONFIG_B", 18, {"QT_TRIP_ACTS"}, {1}, 0, 0, 3},
      {"CNFG_OPERATE.CONFIG_I", 1, {"QT_FREQ"}, {2}, 1, 2, 3},
      {"CNFG_OPERATE.CONFIG_I", 2, {"QT_KW_SRC1", "QT_KW_SRC2", "QT_SYNC_SRC1", "QT_SYNC_SRC2", "QT_SYNC_LS_SRC1",
                                    "QT_SYNC_LS_SRC2"}, {1}, 1, 7, 3},
      // CNFG_SETPT
      {"CNFG_SETPT.CONFIG_A", 1, {"QT_OST_LIMIT"}, {1100}, 500, 20000, 3},
      {"CNFG_SETPT.CONFIG_A", 2, {"QT_OSPD_TRIP"}, {1000}, 500, 20000, 3},
      {"CNFG_SETPT.CONFIG_A", 3, {"QT_MAX_GOV"}, {1}, 1, 20000, 3},
      {"CNFG_SETPT.CONFIG_A", 4, {"QT_RATED"}, {3600}, 1, 20000, 3},
      {"CNFG_SETPT.CONFIG_A", 5, {"QT_MIN_GOV"}, {1}, 1, 20000, 3},
      {"CNFG_SETPT.CONFIG_A", 6, {"QT_CRIT_SPD_RATE"}, {50}, 0.1, 2000, 3},
      {"CNFG_SETPT.CONFIG_A", 7, {"QT_CRIT_SPD_1_MAX", "QT_CRIT_SPD_1_MIN", "QT_CRIT_SPD_2_MAX", "QT_CRIT_SPD_2_MIN",
                                  "QT_CRIT_SPD_3_MAX", "QT_CRIT_SPD_3_MIN"}, {1}, 1, 20000, 0},
      {"CNFG_SETPT.CONFIG_B", 1, {"QT_USE_CRIT_SPD"}, {0}, 0, 0, 3},
      {"CNFG_SETPT.CONFIG_B", 2, {"QT_USE_CRIT_SPD_2", "QT_USE_CRIT_SPD_3"}, {0}, 0, 0, 0},
      {"CNFG_SETPT.CONFIG_I", 1, {"QT_RMT_SP_SEL"}, {1}, 1, 3, 3},
      // CNFG_EXT_DMD
      {"CNFG_EXT_DMD.CONFIG_A", 1, {"QT_MIN_SP", "QT_MAX_SP"}, {0, 100}, 0, 100, 3},
      {"CNFG_EXT_DMD.CONFIG_A", 3, {"QT_SP_INI"}, {0}, -kAny, kAny, 3},
      {"CNFG_EXT_DMD.CONFIG_B", 1, {"QT_ONLY_MAN_P", "QT_AI_FLT_SD", "QT_INV"}, {0}, 0, 0, 3},
      {"CNFG_EXT_DMD.CONFIG_B", 4, {"IN_4"}, {0}, 0, 0, 0},
      {"CNFG_EXT_DMD.CONFIG_B", 5, {"QT_TIE_OPEN_DIS", "QT_GEN_OPEN_DIS"}, {1}, 0, 0, 3},
      {"CNFG_EXT_DMD.CONFIG_B", 7, {"QT_USE_RMT_SP"}, {0}, 0, 0, 3},
      {"CNFG_EXT_DMD.CONFIG_I", 1, {"IN_1"}, {1}, 1, 4, 0},
      // CNFG_CASC
      {"CNFG_CASC.CONFIG_A", 1, {"QT_MIN_SP", "QT_MAX_SP", "QT_SP_INI"}, {0}, -kAny, kAny, 3},
      {"CNFG_CASC.CONFIG_A", 4, {"QT_SPD_SP_MIN", "QT_SPD_SP_MAX"}, {0}, 0, 20000, 3},
      {"CNFG_CASC.CONFIG_B", 1, {"QT_USE_CASC", "QT_INV", "QT_USE_SP_TRACK", "QT_USE_RMT_SP"}, {0}, 0, 0, 3},
      {"CNFG_CASC.CONFIG_I", 1, {"QT_INPUT"}, {1}, 1, 4, 3},
      // CNFG_DRIVER
      {"CNFG_DRIVER.CONFIG_A", 1, {"QT_HP2_OFFSET"}, {0}, 0, 100, 3},
      {"CNFG_DRIVER.CONFIG_B", 1, {"QT_INVERT", "QT_USE_HP1_FLT_SD", "=", "QT_USE_HP2_FLT_SD", "=", "=",
                                   "QT_USE_LP_FLT_SD", "QT_USE_AO01_HP2", "QT_USE_AO1_FLT_SD"},
       {0, 1, 0, 1, 0, 0, 1, 0, 1}, 0, 0, 3},
      {"CNFG_DRIVER.CONFIG_B", 10, {"QT_LP_INVERT"}, {0}, 0, 0, 0},
  };
  return t;
}

// The extraction, inlet, exhaust and auxiliary sheets: one pattern.
void controller_runs(std::vector<EntryRun>& t) {
  struct C {
    const char* sheet;
    const char* x;
    double inv, ctrl_en;
  };
  for (const C& c : {C{"CNFG_EXTRACT", "EXT", 0, 1}, C{"CNFG_INLET", "INL", 1, 0}, C{"CNFG_EXHAUST", "EXH", 0, 0},
                     C{"CNFG_AUX", "AUX", 0, 0}}) {
    static std::set<std::string> names;  // keeps the composed names alive
    const auto name = [](std::string n) { return names.insert(std::move(n)).first->c_str(); };
    const std::string s = c.sheet, x = c.x;
    t.push_back({name(s + ".CONFIG_A"), 1, {"QT_MIN_SP", "QT_MAX_SP", "QT_SP_INI"}, {0, 100, 0}, -kAny, kAny, 3});
    t.push_back({name(s + ".CONFIG_B"), 1, {name("QT_USE_" + x), "QT_AI_FLT_SD", "QT_INV", name("QT_" + x + "_CTRL_EN"),
                                            name("QT_TIE_OPEN_" + x + "_DIS"), name("QT_GEN_OPEN_" + x + "_DIS"),
                                            "QT_USE_RMT_SP"},
                 {0, 0, c.inv, c.ctrl_en, 1, 1, 0}, 0, 0, 3});
    if (x == "EXT") t.push_back({name(s + ".CONFIG_B"), 8, {"QT_USE_AUTO_ENA", "QT_USE_SP_TRACK"}, {1, 0}, 0, 0, 3});
    if (x == "AUX")
      t.push_back({name(s + ".CONFIG_I"), 1, {"QT_INPUT"}, {1}, 1, 2, 3});
    else
      t.push_back({name(s + ".CONFIG_I"), 1, {"IN_1"}, {1}, 1, 4, 0});
  }
}

// Plain tunables behind name connectors: pin, service name, type, default,
// limits, level.
struct Plain {
  const char* pin;
  const char* item;
  char type;
  double init, min, max;
  int level;
};

const std::vector<Plain>& plain_table() {
  static const std::vector<Plain> t = [] {
    std::vector<Plain> p = {
        {"CNFG_START.HOT_RST_TIMER.IN", "QT_HOT_RST_TIMER", 'A', 0, 0, 200, 2},
        {"CNFG_START.IR_RATE_COLD.IN", "QT_IR_RATE_COLD", 'A', 20, 0.1, 2000, 2},
        {"CNFG_START.IR_RATE_WARM.IN", "QT_IR_RATE_WARM", 'A', 20, 0.1, 2000, 2},
        {"CNFG_START.IR_RATE_HOT.IN", "QT_IR_RATE_HOT", 'A', 20, 0.1, 2000, 2},
        {"CNFG_START.RATE_MIN_SPD.IN", "QT_RATE_MIN_SPD", 'A', 10, 0.0099, 2000, 3},
        {"CNFG_START.VLV_LIM_RATE.IN", "QT_VLV_LIM_RATE", 'A', 5, 0.099, 25, 2},
        {"CNFG_OPERATE.EFF_DLY.IN", "QT_EFF_DLY", 'A', 10, 2, 100, 2},
        {"CNFG_OPERATE.EFF_MAX_RATE.IN", "QT_EFF_MAX_RATE", 'A', 100, 7, 100, 2},
        {"CNFG_OPERATE.EFF_MAX_SPD_RATE.IN", "QT_EFF_MAX_SPD_RATE", 'A', 500, 0, 2000, 2},
        {"CNFG_OPERATE.EFF_MX_SPD_OFFSET.IN", "QT_EFF_MX_SPD_OFFSET", 'A', 300, 0, 2000, 2},
        {"CNFG_OPERATE.EFF_RATE_TO_ACT.IN", "QT_EFF_RATE_TO_ACT", 'A', 10, 2, 100, 2},
        {"CNFG_OPERATE.FEED_FWD_DLY.IN", "QT_FEED_FWD_DLY", 'A', 180, 0, 1000, 2},
        {"CNFG_OPERATE.FEED_FWD_MAX_RATE.IN", "QT_FEED_FWD_MAX_RATE", 'A', 100, 1, 100, 2},
        {"CNFG_OPERATE.FEED_FWD_MIN_RATE.IN", "QT_FEED_FWD_MIN_RATE", 'A', -100, -100, -1, 2},
        {"CNFG_OPERATE.FF_CASC_DB.IN", "QT_FF_CASC_DB", 'A', 0.1, 0, 50, 2},
        {"CNFG_OPERATE.FF_OFFSET_AT_MAX.IN", "QT_FF_OFFSET_AT_MAX", 'A', 100, 0, 2000, 2},
        {"CNFG_OPERATE.FF_OFFSET_AT_MIN.IN", "QT_FF_OFFSET_AT_MIN", 'A', -100, -1000, 0, 2},
        {"CNFG_OPERATE.FF_SPD_DB.IN", "QT_FF_SPD_DB", 'A', 0.1, 0.1, 100, 2},
        {"CNFG_OPERATE.TIE_OPEN_ACCEL.IN", "QT_TIE_OPEN_ACCEL", 'B', 1, 0, 0, 2},
        {"CNFG_SETPT.REDUC_OSPD_SP.IN", "QT_REDUC_OSPD_SP", 'A', 1000, 100, 20000, 2},
        {"CNFG_SETPT.RMT_KW_SP_MAX_RT.IN", "QT_RMT_KW_SP_MAX_RT", 'A', 50, 0.0099, 1000, 2},
        {"CNFG_SETPT.RMT_SPD_SP_MAX_RT.IN", "QT_RMT_SPD_SP_MAX_RT", 'A', 50, 0.0099, 1000, 2},
        {"CNFG_SETPT.SLOW_RATE_OFFLINE.IN", "QT_SLOW_RATE_OFFLINE", 'A', 5, 0.0099, 100, 2},
        {"CNFG_SETPT.SLOW_RATE_ONLINE.IN", "QT_SLOW_RATE_ONLINE", 'A', 5, 0.0099, 1000, 2},
        {"CNFG_SETPT.USE_REDUC_OSPD.IN", "QT_USE_REDUC_OSPD", 'B', 0, 0, 0, 2},
        {"CNFG_SNTP.IP_1.IN", "QT_IP_ADDR1", 'I', 10, 0, 255, 2},
        {"CNFG_SNTP.IP_2.IN", "QT_IP_ADDR2", 'I', 14, 0, 255, 2},
        {"CNFG_SNTP.IP_3.IN", "QT_IP_ADDR3", 'I', 128, 0, 255, 2},
        {"CNFG_SNTP.IP_4.IN", "QT_IP_ADDR4", 'I', 1, 0, 255, 2},
        {"CNFG_EXT_DMD.DMD_CTRL_EN.IN", "IN", 'B', 1, 0, 0, 0},
        {"CNFG_EXT_DMD.SP_RATE.IN", "QT_SP_RATE", 'A', 0.5, 0.0099, 5, 2},
        {"CNFG_EXT_DMD.RMT_MAX_RATE.IN", "QT_RMT_MAX_RATE", 'A', 5, 0.01, 1000, 2},
        {"CNFG_CASC.DROOP.IN", "QT_DROOP", 'A', 0, 0, 100, 2},
        {"CNFG_CASC.P.IN", "QT_P", 'A', 1, 0, 100, 2},
        {"CNFG_CASC.I.IN", "QT_I", 'A', 0.3, 0.001, 50, 2},
        {"CNFG_CASC.SDR.IN", "QT_SDR", 'A', 100, 0.01, 100, 2},
        {"CNFG_CASC.SPD_MAX_RATE.IN", "QT_SPD_MAX_RATE", 'A', 20, 0.0099, 100, 2},
        {"CNFG_CASC.RMT_MAX_RATE.IN", "QT_RMT_MAX_RATE", 'A', 5, 0.01, 1000, 2},
        {"CNFG_CASC.SP_RATE.IN", "QT_SP_RATE", 'A', 5, 0.01, 1000, 2},
        {"CNFG_DRIVER.IHB_UNITS.IN", "IN", 'I', 5, 1, 5, 0},
    };
    for (const char* s : {"CNFG_EXTRACT", "CNFG_INLET", "CNFG_EXHAUST", "CNFG_AUX"}) {
      static std::set<std::string> names;
      const auto name = [](std::string n) { return names.insert(std::move(n)).first->c_str(); };
      p.push_back({name(std::string(s) + ".DROOP.IN"), "QT_DROOP", 'A', 0, 0, 100, 2});
      p.push_back({name(std::string(s) + ".RMT_MAX_RATE.IN"), "QT_RMT_MAX_RATE", 'A', 5, 0.01, 1000, 2});
      p.push_back({name(std::string(s) + ".SP_RATE.IN"), "QT_SP_RATE", 'A', 5, 0.01, 1000, 2});
    }
    p.push_back({"CNFG_EXTRACT.EXT_DB.IN", "QT_EXT_DB", 'A', 0, 0, 50, 2});
    p.push_back({"CNFG_INLET.INL_DB.IN", "QT_INL_DB", 'A', 0, 0, 50, 2});
    p.push_back({"CNFG_EXHAUST.EXH_DB.IN", "QT_EXH_DB", 'A', 0, 0, 50, 2});
    return p;
  }();
  return t;
}

const char* const kSheets[] = {"CNFG_START",   "CNFG_OPERATE", "CNFG_SETPT",   "CNFG_SNTP",
                               "CNFG_EXT_DMD", "CNFG_INLET",   "CNFG_EXTRACT", "CNFG_EXHAUST",
                               "CNFG_AUX",     "CNFG_CASC",    "CNFG_DRIVER"};

class CfgTables : public ::testing::Test {
 protected:
  CfgBench bench;
};

TEST_F(CfgTables, EveryListEntryHasTheServiceNameDefaultLimitsAndLevelOfItsTable) {
  std::vector<EntryRun> runs = entry_table();
  controller_runs(runs);
  std::map<std::string, const EntryRun*> expected;  // "SHEET.LIST.IN_n" -> run
  std::map<std::string, int> index;
  for (const EntryRun& r : runs)
    for (std::size_t k = 0; k < r.items.size(); ++k) {
      const std::string pin = std::string(r.list) + ".IN_" + std::to_string(r.first + static_cast<int>(k));
      ASSERT_TRUE(expected.emplace(pin, &r).second) << pin << " twice in the table";
      index[pin] = static_cast<int>(k);
    }

  // Every IN_n of every list block of the sheets, and nothing else.
  std::set<std::string> linked;
  for (const auto& c : loaded_app()->decl->categories())
    if (std::find(std::begin(kSheets), std::end(kSheets), c->path()) != std::end(kSheets))
      for (const auto& b : c->blocks())
        if (std::string(b->type_name) == "LIST")
          for (const PinDecl& p : b->pins)
            if (std::string(p.name).rfind("IN_", 0) == 0) linked.insert(c->path() + "." + b->name + "." + p.name);
  std::set<std::string> table;
  for (const auto& [pin, run] : expected) table.insert(pin);
  EXPECT_EQ(linked, table);
  EXPECT_EQ(linked.size(), 41u + 17 + 14 + 18 + 7 + 12 + 3 + 1 + 3 + 7 + 1 + (3 + 9 + 1) + 3 * (3 + 7 + 1) + 5 + 4 + 1 +
                               1 + 10);

  for (const auto& [pin, run] : expected) {
    SCOPED_TRACE(pin);
    const int k = index[pin];
    const std::string list = run->list;
    const char type = list.back() == 'A' ? 'A' : list.back() == 'B' ? 'B' : 'I';
    const Seen s = seen(pin);
    EXPECT_EQ(s.item, run->items[k]);
    EXPECT_EQ(s.type, type);
    if (s.item == "=") continue;
    EXPECT_DOUBLE_EQ(s.init, run->inits.size() == 1 ? run->inits[0] : run->inits[k]);
    if (s.item == "-") continue;
    if (type != 'B') {
      EXPECT_FLOAT_EQ(s.min, run->min);
      EXPECT_FLOAT_EQ(s.max, run->max);
    }
    EXPECT_EQ(s.level, run->level);
  }
}

TEST_F(CfgTables, EveryPlainTunableHasTheServiceNameDefaultLimitsAndLevelOfItsTable) {
  for (const Plain& p : plain_table()) {
    SCOPED_TRACE(p.pin);
    const Seen s = seen(p.pin);
    EXPECT_EQ(s.item, p.item);
    EXPECT_EQ(s.type, p.type);
    EXPECT_DOUBLE_EQ(s.init, p.init);
    if (p.type != 'B') {
      EXPECT_FLOAT_EQ(s.min, p.min);
      EXPECT_FLOAT_EQ(s.max, p.max);
    }
    EXPECT_EQ(s.level, p.level);
  }
  // No other tunable on the sheets.
  std::size_t tunables = 0;
  for (const auto& c : loaded_app()->decl->categories())
    if (std::find(std::begin(kSheets), std::end(kSheets), c->path()) != std::end(kSheets))
      for (const auto& b : c->blocks())
        if (std::string(b->type_name) != "LIST")
          for (const PinDecl& p : b->pins) tunables += p.tunable ? 1 : 0;
  EXPECT_EQ(tunables, plain_table().size());
}

// The same settings as the controllers that read them list them: the
// auxiliary controller's list, the cascade controller's values and the driver
// settings.
TEST_F(CfgTables, TheControllersTablesAgree) {
  struct Row {
    const char* pin;
    double init, min, max;
  };
  const Row rows[] = {
      // auxiliary controller
      {"CNFG_AUX.CONFIG_B.IN_1", 0, 0, 0}, {"CNFG_AUX.CONFIG_B.IN_2", 0, 0, 0}, {"CNFG_AUX.CONFIG_B.IN_3", 0, 0, 0},
      {"CNFG_AUX.CONFIG_B.IN_4", 0, 0, 0}, {"CNFG_AUX.CONFIG_B.IN_5", 1, 0, 0}, {"CNFG_AUX.CONFIG_B.IN_6", 1, 0, 0},
      {"CNFG_AUX.CONFIG_B.IN_7", 0, 0, 0}, {"CNFG_AUX.CONFIG_A.IN_1", 0, -1e38, 1e38},
      {"CNFG_AUX.CONFIG_A.IN_2", 100, -1e38, 1e38}, {"CNFG_AUX.CONFIG_A.IN_3", 0, -1e38, 1e38},
      {"CNFG_AUX.CONFIG_I.IN_1", 1, 1, 2}, {"CNFG_AUX.DROOP.IN", 0, 0, 100}, {"CNFG_AUX.SP_RATE.IN", 5, 0.01, 1000},
      {"CNFG_AUX.RMT_MAX_RATE.IN", 5, 0.01, 1000},
      // cascade controller
      {"CNFG_CASC.CONFIG_B.IN_1", 0, 0, 0}, {"CNFG_CASC.CONFIG_B.IN_2", 0, 0, 0}, {"CNFG_CASC.CONFIG_B.IN_3", 0, 0, 0},
      {"CNFG_CASC.CONFIG_B.IN_4", 0, 0, 0}, {"CNFG_CASC.CONFIG_A.IN_1", 0, -1e38, 1e38},
      {"CNFG_CASC.CONFIG_A.IN_2", 0, -1e38, 1e38}, {"CNFG_CASC.CONFIG_A.IN_3", 0, -1e38, 1e38},
      {"CNFG_CASC.CONFIG_A.IN_4", 0, 0, 20000}, {"CNFG_CASC.CONFIG_A.IN_5", 0, 0, 20000},
      {"CNFG_CASC.CONFIG_I.IN_1", 1, 1, 4}, {"CNFG_CASC.P.IN", 1, 0, 100}, {"CNFG_CASC.I.IN", 0.3, 0.001, 50},
      {"CNFG_CASC.SDR.IN", 100, 0.01, 100}, {"CNFG_CASC.DROOP.IN", 0, 0, 100}, {"CNFG_CASC.SP_RATE.IN", 5, 0.01, 1000},
      {"CNFG_CASC.SPD_MAX_RATE.IN", 20, 0.0099, 100}, {"CNFG_CASC.RMT_MAX_RATE.IN", 5, 0.01, 1000},
      // driver settings
      {"CNFG_DRIVER.CONFIG_A.IN_1", 0, 0, 100}, {"CNFG_DRIVER.CONFIG_B.IN_1", 0, 0, 0},
      {"CNFG_DRIVER.CONFIG_B.IN_2", 1, 0, 0}, {"CNFG_DRIVER.CONFIG_B.IN_4", 1, 0, 0},
      {"CNFG_DRIVER.CONFIG_B.IN_7", 1, 0, 0}, {"CNFG_DRIVER.CONFIG_B.IN_8", 0, 0, 0},
      {"CNFG_DRIVER.CONFIG_B.IN_9", 1, 0, 0}, {"CNFG_DRIVER.CONFIG_B.IN_10", 0, 0, 0},
      {"CNFG_DRIVER.IHB_UNITS.IN", 5, 1, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pin);
    const Seen s = seen(r.pin);
    ASSERT_NE(s.item, "missing");
    EXPECT_DOUBLE_EQ(s.init, r.init);
    if (s.type != 'B') {
      EXPECT_FLOAT_EQ(s.min, r.min);
      EXPECT_FLOAT_EQ(s.max, r.max);
    }
  }
}

// The pins of sheets not built yet that the configuration sheets read: each
// must be a real neighbour, so a misspelt source shows here.
TEST_F(CfgTables, TheSheetsLeaveExactlyTheseStubs) {
  const std::set<std::string> expected = {
      "CNFG_ACT.ACT_01.FUNCT_INT.I_NAME",
      "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME",
      "CNFG_AO.AO_01.FUNCT_INT.I_NAME",
      "CNFG_CAN1.QKT1_FUNCT_INT.I_NAME",
      "CNFG_CAN1.QKT2_FUNCT_INT.I_NAME",
      "CNFG_CHECK.AUTO_SEQX.AND",
      "CNFG_CHECK.N_GEN_SET.NOT",
      "CNFG_CHECK_ACT.USE_AO1_HP.AND",
      "IFACE_OUT_RATIO.ADM_EA_TURB.OR",
      "IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME",
      "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME",
      "MASTER.IO_LOCK_OR_PWR.B_NAME",
  };
  EXPECT_EQ(std::set<std::string>(bench.stubs().begin(), bench.stubs().end()), expected);
}

// Lists of the same block type that stand in other subsystems' sheets follow
// the same settings table; each is checked once its sheet declares it (an
// init or level of -1 is left to the implementer or not given).
TEST(CfgOtherLists, ListsInOtherSheetsFollowTheTable) {
  constexpr double kFree = -1;
  const std::vector<EntryRun> runs = {
      {"CNFG_SPEED.CONFIG_B", 1, {"="}, {0}, 0, 0, 0},
      {"IFACE_IN_ISOL.CONFIG_A", 1, {"QT_SP_INIT"}, {100}, -100000, 100000, 3},
      {"IFACE_IN_ISOL.CONFIG_A", 2, {"QT_SP_MIN"}, {0}, -10000, 100000, 3},
      {"IFACE_IN_ISOL.CONFIG_A", 3, {"QT_SP_MAX"}, {100}, -100000, 100000, 3},
      {"IFACE_IN_ISOL.CONFIG_B", 1, {"QT_USE_ISO", "QT_PVFLT_ACT1", "QT_PVFLT_ACT2", "QT_PVFLT_ACT3", "QT_USE_MANUL",
                                     "QT_USE_RMT_ISO", "QT_PID_REV"}, {0, 1, 0, 0, 1, 0, 0}, 0, 0, 3},
      {"IFACE_IN_RATIO.CONFIG_A", 1, {"QT_SA", "QT_HA"}, {15062, 36000}, 0, kAny, 3},
      {"IFACE_IN_RATIO.CONFIG_A", 3, {"QT_SB"}, {3623}, -kAny, kAny, 3},
      {"IFACE_IN_RATIO.CONFIG_A", 4, {"QT_HB"}, {86000}, 0, kAny, 3},
      {"IFACE_IN_RATIO.CONFIG_A", 5, {"QT_SC", "QT_HC"}, {-3000, 6000}, -kAny, kAny, 3},
      {"IFACE_IN_RATIO.CONFIG_A", 7, {"QT_S_MAX", "QT_HP_MAX_FLOW", "QT_P_MAX", "QT_R_MAX", "QT_PA_MAX_ADM"},
       {20000, 108000, 79999.99, 40413, 20000}, 0, kAny, 3},
      {"IFACE_IN_RATIO.CONFIG_B", 1, {"QT_ENABLE_MINFLOW", "QT_USE_DIRECT_MAP", "LPMAX_EXT_PRIO"}, {0}, 0, 0, 3},
      {"IFACE_IN_RATIO.CONFIG_I", 1, {"QT_TURBINE_TYPE"}, {0}, 0, 3, 3},
      {"CNFG_CAN1.CAN1_USED", 1, {"QT_CAN1"}, {0}, 0, 0, -1},
      {"CNFG_CAN1.CNFG_B_QKT1", 1, {"QT_QKT1", "QT_QKT1_A_BKUP", "QT_QKT1_A_PRIM"}, {0}, 0, 0, -1},
      {"CNFG_CAN1.CNFG_B_QKT2", 1, {"QT_QKT2", "QT_QKT2_A_BKUP", "QT_QKT2_A_PRIM"}, {0, 1, 1}, 0, 0, -1},
      {"CNFG_CAN1.CNFG_I_QKT1", 1, {"QT_QKT1_ID"}, {1}, 1, 31, 2},
      {"CNFG_CAN1.CNFG_I_QKT1", 2, {"QT_FUNCT_QKT1"}, {1}, 1, 4, -1},
      {"CNFG_CAN1.CNFG_I_QKT2", 1, {"QT_QKT2_ID"}, {2}, 1, 31, -1},
      {"CNFG_CAN1.CNFG_I_QKT2", 2, {"QT_FUNCT_QKT2"}, {1}, 1, 4, -1},
      {"CNFG_CAN3.CNFG_B_TOLM", 1, {"QT_TOLM", "QT_TOLM_WRT_ENBL"}, {0}, 0, 0, -1},
      {"CNFG_CAN3.CNFG_B_TOLM", 3, {"QT_TOLM_USE_SYNC", "QT_TOLM_USE_LDS"}, {0}, 0, 0, 2},
      {"CNFG_CAN3.CNFG_B_TOLM", 5, {"-"}, {0}, 0, 0, 0},
      {"CNFG_CAN3.CNFG_I_TOLM", 1, {"QT_TOLM_ID", "-"}, {0}, 0, 127, 2},
      {"CNFG_CAN3.CNFG_B_KB7", 1, {"QT_KB7", "QT_KB7_WRT_ENBL", "IN_3"}, {0}, 0, 0, -1},
      {"CNFG_CAN3.CNFG_I_KB7", 1, {"QT_KB7_ID", "-"}, {1}, 0, 127, 2},
      {"CNFG_CAN3.CNFG_B_VQR", 1, {"QT_VQR", "QT_VQR_WRT_ENBL", "IN_3"}, {0}, 0, 0, -1},
      {"CNFG_CAN3.CNFG_I_VQR", 1, {"QT_VQR_ID", "-"}, {1}, 0, 127, 2},
      {"CNFG_COM_TRAX.CONFIG_B", 1, {"QT_TRAX2", "QT_WRT_ENBL"}, {0}, 0, 0, -1},
      {"CNFG_COM_TRAX.CONFIG_B", 3, {"QT_USE_SYNC", "QT_USE_LDS"}, {0, 1}, 0, 0, 2},
      {"CNFG_COM_TRAX.CONFIG_B", 5, {"QT_USE_KW_ONLY"}, {0}, 0, 0, 3},
      {"CNFG_COM_TRAX.CONFIG_I", 1, {"QT_NET_ADDR"}, {247}, 1, 255, 2},
      {"CNFG_COM_TRAX.CONFIG_I", 2, {"QT_IP_ADDR1", "QT_IP_ADDR2", "QT_IP_ADDR3", "QT_IP_ADDR4"}, {kFree}, 0, 255, 2},
      {"CNFG_COM_VLMO.CNFG_B_VLMO", 1, {"QT_VLMO"}, {0}, 0, 0, -1},
      {"CNFG_ENET1.CONFIG_IP", 1, {"QT_IP_ADDR1", "QT_IP_ADDR2", "QT_IP_ADDR3", "QT_IP_ADDR4", "QT_IP_ADDR5",
                                   "QT_IP_ADDR6", "QT_IP_ADDR7", "QT_IP_ADDR8", "QT_GW_IP_1", "QT_GW_IP_2",
                                   "QT_GW_IP_3", "QT_GW_IP_4"}, {kFree}, 0, 255, 3},
      {"CNFG_ENET2.CONFIG_IP", 1, {"QT_IP_ADDR1", "QT_IP_ADDR2", "QT_IP_ADDR3", "QT_IP_ADDR4", "QT_IP_ADDR5",
                                   "QT_IP_ADDR6", "QT_IP_ADDR7", "QT_IP_ADDR8"}, {kFree}, 0, 255, 3},
      {"CNFG_ENET2.CONFIG_IP", 9, {"IN_9", "IN_10", "IN_11", "IN_12"}, {kFree}, 0, 255, -1},
      {"CNFG_ENET3.CONFIG_IP", 1, {"=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="}, {0}, 0, 0, 0},
  };
  ASSERT_TRUE(link_application(declare_sheets(all_sheets()), {.allow_stubs = true}).ok());
  for (const EntryRun& r : runs) {
    const std::string list = r.list;
    if (loaded_app()->pins.count(list + ".IN_1") == 0) continue;  // not built yet
    const auto dot = list.find('.');
    const std::string block = list.substr(dot + 1);
    const char type = block.find("_B") != std::string::npos || block == "CAN1_USED"  ? 'B'
                      : block.find("_I") != std::string::npos                         ? 'I'
                                                                                       : 'A';
    for (std::size_t k = 0; k < r.items.size(); ++k) {
      const std::string pin = list + ".IN_" + std::to_string(r.first + static_cast<int>(k));
      SCOPED_TRACE(pin);
      const Seen s = seen(pin);
      EXPECT_EQ(s.item, r.items[k]);
      EXPECT_EQ(s.type, type);
      if (s.item == "=" || s.item == "-") continue;
      const double init = r.inits.size() == 1 ? r.inits[0] : r.inits[k];
      if (init != kFree) {
        EXPECT_FLOAT_EQ(s.init, init);
      }
      if (type != 'B') {
        EXPECT_FLOAT_EQ(s.min, r.min);
        EXPECT_FLOAT_EQ(s.max, r.max);
      }
      if (r.level >= 0) {
        EXPECT_EQ(s.level, r.level);
      }
    }
  }
}

// Where each piece runs: the task function of a block, from the pass order.
std::map<std::string, std::string> task_of_blocks() {
  std::map<std::string, std::string> at;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    const std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1), t3 = line.find('\t', t2 + 1);
    if (t1 == std::string::npos || t3 == std::string::npos) continue;
    at[line.substr(t2 + 1, t3 - t2 - 1)] = line.substr(0, t1);
  }
  return at;
}

TEST_F(CfgTables, EachPieceRunsInItsTaskFunction) {
  const auto at = task_of_blocks();
  const std::pair<const char*, const char*> cases[] = {
      {"CNFG_DRIVER.ACT1_HP2", "_R160_TASK_2"},        {"CNFG_DRIVER.USE_AO1_HP2", "_R160_TASK_2"},
      {"CNFG_DRIVER.USE_AO1_LP", "_R160_TASK_2"},      {"CNFG_DRIVER.CONFIG_B", "_R160_TASK_25"},
      {"CNFG_START.CONFIG_A", "_R160_TASK_25"},        {"CNFG_CASC.CONFIG_B", "_R160_TASK_25"},
      {"CNFG_AUX.CONFIG_A", "_R160_TASK_25"},          {"CNFG_DRIVER.HP2_USED", "_R160_TASK_38"},
      {"CNFG_EXTRACT.RMT_SP_USED", "_R160_TASK_38"},   {"CNFG_EXT_DMD.CONFIG_B", "_R160_TASK_38"},
      {"CNFG_EXHAUST.RMT_SP_USED", "_R160_TASK_38"},   {"CNFG_INLET.RMT_SP_USED", "_R160_TASK_38"},
      {"CNFG_CASC.SPD_MAX_RATE", "_R160_TASK_64"},     {"CNFG_DRIVER.CONFIG_A", "_R160_TASK_66"},
      {"CNFG_DRIVER.HP_OUT_FLT", "_R160_TASK_66"},     {"CNFG_EXHAUST.CONFIG_A", "_R160_TASK_66"},
      {"CNFG_EXTRACT.CONFIG_A", "_R160_TASK_67"},      {"CNFG_EXTRACT.AUTO_ENBLX", "_R160_TASK_67"},
      {"CNFG_START.IDLE_1_SP", "_R160_TASK_68"},       {"CNFG_SETPT.RMT_SP_CMP", "_R160_TASK_69"},
      {"CNFG_EXTRACT.USE_AUTO_ENBL", "_R160_TASK_69"}, {"CNFG_AUX.RMT_SP_USED", "_R160_TASK_69"},
  };
  for (const auto& [block, task] : cases) {
    const auto it = at.find(block);
    ASSERT_NE(it, at.end()) << block;
    EXPECT_EQ(it->second, task) << block;
  }
  // The lists that no task function is given for start _R160_TASK_25 in the
  // order of the instance table (CNFG_OPERATE's real list runs in
  // _R160_TASK_43, before the maximum-load check).
  const std::string order = link_listing_pass_order();
  std::vector<std::string> lists;
  std::size_t pos = 0;
  while ((pos = order.find("_R160_TASK_25\t", pos)) != std::string::npos) {
    const std::size_t t2 = order.find('\t', order.find('\t', pos) + 1);
    const std::string block = order.substr(t2 + 1, order.find('\t', t2 + 1) - t2 - 1);
    if (block.find(".CONFIG_") != std::string::npos) lists.push_back(block);
    pos = t2;
  }
  const std::vector<std::string> table_order = {
      "CNFG_START.CONFIG_A",   "CNFG_START.CONFIG_B",   "CNFG_OPERATE.CONFIG_B", "CNFG_OPERATE.CONFIG_I",
      "CNFG_SETPT.CONFIG_A",   "CNFG_SETPT.CONFIG_B",   "CNFG_SETPT.CONFIG_I",
      "CNFG_EXT_DMD.CONFIG_A", "CNFG_EXT_DMD.CONFIG_I", "CNFG_EXTRACT.CONFIG_B", "CNFG_INLET.CONFIG_A",
      "CNFG_INLET.CONFIG_B",   "CNFG_INLET.CONFIG_I",   "CNFG_EXHAUST.CONFIG_B", "CNFG_AUX.CONFIG_A",
      "CNFG_AUX.CONFIG_B",     "CNFG_AUX.CONFIG_I",     "CNFG_CASC.CONFIG_A",    "CNFG_CASC.CONFIG_B",
      "CNFG_CASC.CONFIG_I",    "CNFG_DRIVER.CONFIG_B"};
  EXPECT_EQ(lists, table_order);
}

}  // namespace
