// The genset-controller zeros, the board temperature copy, where the device
// links run, and the exact pins of other sheets that they still read as stubs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "blocks/device_link.h"
#include "tests/application/links2_bench.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20;

const char* const kTolm[] = {"BUS_FREQ",    "BUS_VOLTAGE", "CURRENT_1",   "CURRENT_2",  "CURRENT_3",
                             "GEN_FREQ",    "POWER_FACTR", "REACTIV_POWER", "VOLTS_L1_L2", "VOLTS_L1_N",
                             "VOLTS_L2_L3", "VOLTS_L2_N",  "VOLTS_L3_L1", "VOLTS_L3_N"};

TEST(Links2Pieces, GensetValuesAreZeroAndTheBoardTemperatureIsCopied) {
  Links2Bench b;
  float board = 41.5f;
  ChassisStatus::temperature = &board;
  for (const char* name : kTolm) b.set(std::string("IFACE_TOLM.") + name + ".A_NAME", 7);
  b.run_passes(R20);
  for (const char* name : kTolm) EXPECT_EQ(b.get(std::string("IFACE_TOLM.") + name + ".A_NAME"), 0) << name;
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.CHASS_STATUS.CELSIUS")), 41.5f);
  board = -3.0f;
  b.run_passes(R20);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.CHASS_STATUS.CELSIUS")), -3.0f);
  ChassisStatus::temperature = nullptr;
  b.run_passes(R20);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.CHASS_STATUS.CELSIUS")), -3.0f) << "unbound: kept";
}

// The task functions and the order the device links run in.
TEST(Links2Pieces, RunInTheirTaskFunctionsInStepOrder) {
  Links2Bench b;
  const std::string listing = link_listing_pass_order();
  const auto position = [&](const std::string& task, const std::string& step) {
    const std::size_t found = listing.find("\t" + step + "\t");
    EXPECT_NE(found, std::string::npos) << step;
    const std::size_t line = listing.rfind('\n', found) + 1;
    EXPECT_EQ(listing.compare(line, task.size() + 1, task + "\t"), 0) << step << " runs in " << task;
    return found;
  };
  const std::vector<std::pair<std::string, std::vector<std::string>>> order = {
      {"_R20_TASK_7",
       {"IFACE_VELMO.RSET_VELMO_LINK", "IFACE_VELMO.TCP_RSET", "IFACE_VELMO.ADDR_IP", "IFACE_VELMO.MBUS_M_TCP",
        "IFACE_VELMO.LINK_FLT", "IFACE_VELMO.COMM_FLT", "IFACE_VELMO.IL1_ADDRS", "IFACE_VELMO.IL1_VAL",
        "IFACE_VELMO.FLOAT_320128", "IFACE_VELMO.FREQ", "IFACE_VELMO.GEN_FREQ", "IFACE_VELMO.REACTIV_POWER",
        "IFACE_VELMO.BUS_VOLTAGE", "IFACE_VELMO.RANGE_CHK", "IFACE_VELMO.KW_FAULT"}},
      {"_R20_TASK_12", {"VANTAT92_IO.CHASS_STATUS", "IFACE_TOLM.BUS_FREQ", "IFACE_TOLM.VOLTS_L3_N"}},
      {"_R80_TASK_25",
       {"IFACE_TRAX2.ADD2A", "IFACE_TRAX2.AMP_SCAL", "IFACE_TRAX2.ADDR_IP", "IFACE_TRAX2.TCP_RSET",
        "IFACE_TRAX2.TCP_LINK", "IFACE_TRAX2.ALARM_MSGS", "IFACE_TRAX2.ALLOW_DI_CMDS", "IFACE_TRAX2.CHECK_DLY"}},
      {"_R80_TASK_26",
       {"IFACE_TRAX2.PERM_DLY", "IFACE_TRAX2.DI_CMDS", "IFACE_TRAX2.AW_TO_TRAX2", "IFACE_TRAX2.COND_FLAGS",
        "IFACE_TRAX2.COMM_FLT", "IFACE_TRAX2.COMMFLT_SEC", "IFACE_TRAX2.COMM_ERRS", "IFACE_TRAX2.FLAG_STATUS",
        "IFACE_TRAX2.LNKFLT_DLY", "IFACE_TRAX2.HOLD12", "IFACE_TRAX2.REAL_POWER", "IFACE_TRAX2.KW_FAULT",
        "IFACE_TRAX2.SYNC_STATUS", "IFACE_TRAX2.SYNC_STR"}},
  };
  for (const auto& [task, steps] : order) {
    std::size_t last = 0;
    for (const std::string& step : steps) {
      const std::size_t at = position(task, step);
      EXPECT_GT(at, last) << step << " follows the step before it in " << task;
      last = at;
    }
  }
  // No read of a pin written later in the same task function.
  for (const std::string& w : b.bench().report().warnings) EXPECT_EQ(w.find("IFACE_"), std::string::npos) << w;
}

// Pins of sheets not built yet that the device links read: exactly these, so a
// misspelt source never hides as a stub.
TEST(Links2Pieces, ReadExactlyTheseStubs) {
  Links2Bench b;
  std::set<std::string> stubs;
  for (const StubCell& s : b.bench().report().stubs) stubs.insert(s.source);
  const std::set<std::string> expected = {
      // Configuration of the two links.
      "CNFG_COM_VLMO.SLAV_ADDR.I_NAME", "CNFG_COM_VLMO.IP_1.I_NAME", "CNFG_COM_VLMO.IP_2.I_NAME",
      "CNFG_COM_VLMO.IP_3.I_NAME", "CNFG_COM_VLMO.IP_4.I_NAME", "CNFG_COM_VLMO.USE_VLMO.B_NAME",
      "CNFG_COM_TRAX.SLAV_ADDR.I_NAME", "CNFG_COM_TRAX.IP_1.I_NAME", "CNFG_COM_TRAX.IP_2.I_NAME",
      "CNFG_COM_TRAX.IP_3.I_NAME", "CNFG_COM_TRAX.IP_4.I_NAME", "CNFG_COM_TRAX.USE_TRAX2.B_NAME",
      "CNFG_COM_TRAX.TRAX2_WRT_ENBL.B_NAME",
      // Other sheets.
      "VLMOTEC.BW_22020.B_NAME", "IFACE_IN_SPEED.MAX_LOAD.A_NAME", "CNFG_OPERATE.KW_MAX_LOAD.A_NAME",
      "GENERAL_MESS.SEL_MW.B_NAME", "SYNC.SYNC_ENABLED.B_NAME",
      "ALARMS.ALARM_LED.B_NAME", "IFACE_MODE.BLINK_ALMLED.AND", "IFACE_MODE.BOOT_CMPLT.NOT",
      // The speed channels' settings.
      "CNFG_SPEED.SPD1_TEETH.I_NAME", "CNFG_SPEED.SPD1_GEAR.A_NAME", "CNFG_SPEED.SPD1_MAXSPD.A_NAME",
      "CNFG_SPEED.SPD1_TYPE.I_SW", "CNFG_SPEED.OW1_FLT_RST.OR", "CNFG_SPEED.SPD2_TEETH.I_NAME",
      "CNFG_SPEED.SPD2_GEAR.A_NAME", "CNFG_SPEED.SPD2_MAXSPD.A_NAME", "CNFG_SPEED.SPD2_TYPE.I_SW",
      "CNFG_SPEED.OW2_FLT_RST.OR",
      // The I/O power-up window of the board sheet, and its clock's sync contact.
      "MASTER.IO_LOCK.B_NAME", "BI_MUX.TIME_SYNC.B_NAME",
      // The display reboot command.
      "MASTER.COMMANDS.OUT_6"};
  EXPECT_EQ(stubs, expected);
}

}  // namespace
