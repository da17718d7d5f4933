// A storage host with a small symbol table of test values and the trend data
// log's state cleared, for the data-log tests.
#pragma once
#include <sys/time.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/link.h"
#include "executive/symbol_table.h"
#include "host/console.h"
#include "host/mempart.h"
#include "platform/ztosmem.h"
#include "storage/datalog_block.h"
#include "storage/datalog_cfg.h"
#include "storage/datalog_fast.h"
#include "storage/datalog_file.h"
#include "storage/datalog_sample.h"
#include "storage/datalog_trend.h"
#include "storage_fixture.h"

// A configuration file: the first line and the given lines.
inline std::string cfg_file(const std::string& lines) {
  std::string file = DATA_LOG_M_FIRST_LINE;
  file += '\n';
  // `lines` has to bring its own line ends; nothing is added after the last one.
  file += lines;
  return file;
}

// The application the data-log tests link: the pins of both logs' blocks that
// the tests drive, a sampled speed, the shutdowns' first out and a controller
// output. Every other pin of
// the data logs is a stub.
namespace datalog_app {

// The pins the data logger writes are inputs written from outside, named.
struct TrendBlock {
  static constexpr const char* type_name = "TREND_DLOG";
  PinB B_ENABLE, COLLECTING, CONTINUING, BUF_FULL, PRINTING, P_ERROR, CFG_ERROR;
  PinI REQ_SEC, ACTUAL_MEM, MAX_SEC, BOOL_CNT, ANALOG_CNT, INT_CNT;
  PinC CFG_ID;
  void pins(PinList& p) {
    p.in(B_ENABLE, "B_ENABLE");
    p.in(REQ_SEC, "REQ_SEC");
    p.in(COLLECTING, "COLLECTING");
    p.in(CONTINUING, "CONTINUING");
    p.in(BUF_FULL, "BUF_FULL");
    p.in(ACTUAL_MEM, "ACTUAL_MEM");
    p.in(MAX_SEC, "MAX_SEC");
    p.in(PRINTING, "PRINTING");
    p.in(P_ERROR, "P_ERROR");
    p.in(CFG_ERROR, "CFG_ERROR");
    p.in(CFG_ID, "CFG_ID");
    p.in(BOOL_CNT, "BOOL_CNT");
    p.in(ANALOG_CNT, "ANALOG_CNT");
    p.in(INT_CNT, "INT_CNT");
    p.preset(B_ENABLE, 1);
    // A span far beyond what the memory can hold, so memory limits the buffers unless a test asks
    // for fewer seconds.
    p.preset(REQ_SEC, 100000);
  }
  // The pointers aim at this block's own members, so they hold only as long as the block does.
  // B_ENABLE and REQ_SEC are left out, since link() names just the pins the logger writes.
  std::vector<PinBase*> written() {
    return {&COLLECTING, &CONTINUING, &BUF_FULL, &ACTUAL_MEM, &MAX_SEC, &PRINTING, &P_ERROR,
            &CFG_ERROR,  &CFG_ID,     &BOOL_CNT, &ANALOG_CNT, &INT_CNT};
  }
};
struct FastBlock {
  static constexpr const char* type_name = "DLOG";
  PinB B_ENABLE, COLLECTING, BUF_FULL, PRINTING, P_ERROR;
  PinI MAX_SEC;
  void pins(PinList& p) {
    p.in(B_ENABLE, "B_ENABLE");
    p.in(COLLECTING, "COLLECTING");
    p.in(BUF_FULL, "BUF_FULL");
    p.in(PRINTING, "PRINTING");
    p.in(P_ERROR, "P_ERROR");
    p.in(MAX_SEC, "MAX_SEC");
    p.preset(B_ENABLE, 1);
  }
  std::vector<PinBase*> written() { return {&COLLECTING, &BUF_FULL, &PRINTING, &P_ERROR, &MAX_SEC}; }
};
struct FileNumber {
  static constexpr const char* type_name = "CNTATOI";
  PinI OUT_1;
  void pins(PinList& p) {
    p.out(OUT_1, "OUT_1");
    p.preset(OUT_1, 1);
  }
};
struct IntSwitch {
  static constexpr const char* type_name = "I_SW";
  PinI I_SW;
  void pins(PinList& p) { p.out(I_SW, "I_SW"); }
};
// A pointer used as a template argument cannot point to a string literal, hence the named array
// `kAName` below. The same text serves as type name and pin name.
template <const char* Pin> struct RealOut {
  static constexpr const char* type_name = Pin;
  PinR OUT;
  void pins(PinList& p) { p.out(OUT, Pin); }
};
inline constexpr char kAName[] = "A_NAME";
// The controller's output and the words the static list logs with it.
struct Pid {
  static constexpr const char* type_name = "PID_OPTI";
  PinR PID_OPTI;
  PinI OPTI_STATUS, OPTI_FAULT, OPTI_ALARM;
  void pins(PinList& p) {
    p.out(PID_OPTI, "PID_OPTI");
    p.out(OPTI_STATUS, "OPTI_STATUS");
    p.out(OPTI_FAULT, "OPTI_FAULT");
    p.out(OPTI_ALARM, "OPTI_ALARM");
  }
};

inline bool link() {
  auto app = std::make_unique<AppDecl>();
  SheetDecl& slow = app->sheet("DATALOG_SLOW");
  auto& trend = slow.block<TrendBlock>("TREND_DLOG", RateGroup::None);
  for (PinBase* p : trend.written()) slow.named(*p);
  slow.block<FileNumber>("CNTATOI", RateGroup::None);
  slow.block<IntSwitch>("MININTVL", RateGroup::None);
  slow.block<RealOut<kAName>>("SPEED", RateGroup::None);
  SheetDecl& fast = app->sheet("DATALOG_FAST");
  auto& dlog = fast.block<FastBlock>("DLOG", RateGroup::None);
  for (PinBase* p : dlog.written()) fast.named(*p);
  fast.block<FileNumber>("CNTATOI", RateGroup::None);
  app->sheet("SPD_CTRL").block<Pid>("SPD_PID", RateGroup::None);
  app->sheet("SHUTDOWNS").block<RealOut<kAName>>("SD_FRSTOUT", RateGroup::None);
  // Stubs are allowed because just a few of the application's blocks are declared. Link errors are
  // reported one by one as test failures before the throw, and the throw keeps the fixture's
  // references from looking for cells that do not exist.
  const LinkReport r = link_application(std::move(app), {.allow_stubs = true});
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  if (!r.ok()) throw std::runtime_error("data-log test application does not link");
  init_blk_ram();
  init_saved_values();
  init_block_values();
  return true;
}

// The cast is unchecked, so T has to match the cell's storage: float for a real, std::int32_t for
// an integer and also for a boolean. A name that is not found throws, because a reference has no
// null to give back.
template <typename T> T& cell(const char* name) {
  CellRef c{};
  if (!find_cell(name, c) || c.address == nullptr) throw std::out_of_range(name);
  return *static_cast<T*>(c.address);
}

}  // namespace datalog_app

class DataLogTest : public StorageTest {
 protected:
  static constexpr int kMany = 200;

  void SetUp() override {
    StorageTest::SetUp();
    reset_datalog();
    build_symbols();
  }
  void TearDown() override {
    // reset_datalog() points R160_frame_count at this fixture's counter, so the hook is cleared
    // after it. The symbol table pointers go back as well, because the tables they point to belong
    // to this object and die with it.
    reset_datalog();
    storage_port.R160_frame_count = nullptr;
    storage_port.target_name = nullptr;
    _dbug_hdr = saved_hdr;
    _dbug_var = saved_var;
    NUM_dbug_hdr = saved_num_hdr;
    NUM_dbug_var = saved_num_var;
    StorageTest::TearDown();
  }

  // Runs 10 ms frames as the dispatchers do: every group's sampler when its
  // task is resumed, the 160 ms group followed by the output pins.
  void run_frames(int n) {
    // `frame` carries on between calls, so run_frames(3) and then run_frames(13) complete one 160
    // ms cycle. In frame 0 and every 16th after it all five groups run, fastest first, and the
    // output pins are updated after the samplers.
    for (int i = 0; i < n; ++i, ++frame) {
      // Counts down by 2 a frame: 32 at the 160 ms boundary, 30 in the next frame and 2 in the
      // last one before the following boundary.
      frame_count = frame % 16 == 0 ? 32 : 32 - 2 * (frame % 16);
      populate_R10Data_Log_Values();
      if (frame % 2 == 0) populate_R20Data_Log_Values();
      if (frame % 4 == 0) populate_R40Data_Log_Values();
      if (frame % 8 == 0) populate_R80Data_Log_Values();
      if (frame % 16 == 0) {
        populate_R160Data_Log_Values();
        UpdateDataLogOutputValues();
      }
    }
  }
  void reset_datalog() {
    // Freeing needs both the address and the size, so it comes before they are cleared.
    if (DATA_LOG_M_MEMORY_START) ZTOS_FreeMem(DATA_LOG_M_MEMORY_START, DATA_LOG_M_MEMORY_SIZE);
    DATA_LOG_M_MEMORY_START = nullptr;
    DATA_LOG_M_MEMORY_SIZE = 0;
    reset_trend_dlog_block();
    reset_fast_dlog_block();
    iLoadedConfigurationDate = 0;
    errorCount = cfgErrorReported = 0;
    RequestDatalogPrintOnMFT = ContinuousDatalogPrintSection = DatalogPrintRequested = 0;
    // The halves are numbered 1 and 2 and collecting starts in half 1; the print section stays 0
    // until the first switch.
    ContinuousDatalogCollectSection = 1;
    DATALOG_SLOW_TREND_DLOGPrintFlag = 0;
    DataLogLayoutValid = 0;
    storage_port.R160_frame_count = &frame_count;
    // Makes the next frame that runs a 160 ms boundary, whatever ran before.
    frame = 0;
    DataLogHalfSwitches = 0;
    DataLogMPrintLatch = 0;
    DLogLocationVal1 = 0;
    ApplicationInitedOK = 1;
  }

  // A data-log memory of exactly `bytes` (below 1 MiB): the memory keeps 5 MiB
  // of the partition free.
  static void data_log_memory(std::uint32_t bytes) { host::set_mem_partition_size(5242880ull + bytes); }

  // Replaces the global symbol table with one built from this object's vectors: a blank entry, the
  // categories and another blank entry, in both the headers and the variables. The old pointers
  // and counts are kept for TearDown().
  void build_symbols() {
    saved_hdr = _dbug_hdr;
    saved_var = _dbug_var;
    saved_num_hdr = NUM_dbug_hdr;
    saved_num_var = NUM_dbug_var;
    vars.clear();
    hdrs.clear();
    names.clear();
    // The table keeps c_str() pointers into these strings. Without the reserve a growing vector
    // would move the string objects, and the characters of a short string such as V.R_1000 can
    // move with them, leaving the pointers dangling.
    names.reserve(kMany + 16);
    vars.push_back({0, ' ', 0, 0, nullptr, "", ""});
    hdrs.push_back({0, 3, ""});
    auto category = [&](const char* name, std::vector<DbugVar> entries) {
      // A header gives the first and the last index of its category, both inclusive. After the
      // blank entry, DATALOG_SLOW's three values take 1 to 3 and MANY's 200 take 4 to 203.
      const auto first = static_cast<std::uint32_t>(vars.size());
      for (const DbugVar& v : entries) vars.push_back(v);
      hdrs.push_back({first, static_cast<std::uint32_t>(vars.size() - 1), name});
    };
    category("DATALOG_SLOW", {
                                 {'A', ' ', 0, 0, &slow_speed, "SPEED.A_NAME", "_R10"},
                                 {'I', ' ', 0, 0, &slow_minintvl, "MININTVL.I_SW", "_R160"},
                                 {'B', ' ', 0, 0, &slow_collecting, "TREND_DLOG.COLLECTING", "_R160"},
                             });
    category("MANY", many_vars());
    category("SPD_CTRL", {{'A', ' ', 0, 0, &pid_opti, "SPD_PID.PID_OPTI", "_R10"}});
    category("TEST", {
                         {'A', ' ', 0, 0, &r10_real, "R10.REAL", "_R10"},
                         {'B', ' ', 0, 0, &r10_bool, "R10.BOOL", "_R10"},
                         {'A', ' ', 0, 0, &r160_real, "R160.REAL", "_R160"},
                         {'I', ' ', 0, 0, &r40_int, "R40.INT", "_R40"},
                         {'I', ' ', 0, 0, &tune_int, "TUNE.INT", "_RNone"},
                         {'C', ' ', 0, 0, &text, "TEXT.C", "_R10"},
                         {'T', ' ', 0, 0, &timer, "TIMER.T", "_R10"},
                         {'A', ' ', 0, 0, &odd_real, "ODD.RATE", "_R5"},
                     });
    hdrs.push_back({0, 3, ""});
    vars.push_back({0, ' ', 0, 0, nullptr, "", ""});
    // The pointers are taken after the last push_back, since growth would move the arrays.
    _dbug_hdr = hdrs.data();
    _dbug_var = vars.data();
    NUM_dbug_hdr = static_cast<std::int32_t>(hdrs.size());
    NUM_dbug_var = static_cast<std::int32_t>(vars.size());
  }

  std::vector<DbugVar> many_vars() {
    std::vector<DbugVar> out;
    for (int i = 0; i < kMany; ++i) {
      names.push_back("V.R_" + std::to_string(1000 + i));
      out.push_back({'A', ' ', 0, 0, &many[i], names.back().c_str(), "_R20"});
    }
    return out;
  }

  // Writes the configuration file with the given lines (after the first line)
  // and gives it the modification time `mtime`.
  void config(const std::string& body, long mtime = 1000000) {
    // The body is written as it stands, so the caller has to put the first line in, for example
    // with cfg_file().
    write_bytes(DATA_LOG_M_CONFIG_FILE, body);
    // utimes() takes the access time first and the modification time second; a fixed value keeps
    // the test independent of the clock.
    struct timeval times[2] = {{mtime, 0}, {mtime, 0}};
    ::utimes(app(DATA_LOG_M_CONFIG_FILE).c_str(), times);
  }

  // The platform log lines without their time text.
  static std::vector<std::string> findings() {
    std::vector<std::string> out;
    for (const std::string& line : host::log_lines()) {
      // The time text is two fields, so the cut is after the second space. With no space at all
      // the inner search gives npos, npos + 1 wraps to 0, the outer search finds nothing again,
      // and the line is kept whole.
      const std::size_t at = line.find(' ', line.find(' ') + 1);
      out.push_back(line.rfind("Max error", 0) == 0 || at == std::string::npos ? line : line.substr(at + 1));
    }
    return out;
  }

  // The lines of a data-log file as dlog_reader.py reads it; the test fails
  // when the reader does.
  std::vector<std::string> read_file(const std::string& name) {
    int status = -1;
    std::vector<std::string> out = python("dlog_reader.py", app(name), &status);
    EXPECT_EQ(status, 0) << name << ": " << (out.empty() ? "" : out[0]);
    return out;
  }

  static std::vector<std::string> group_names(int rate, int type, bool dynamic) {
    const DataLogValueGroup& g = dataLogGroups[rate][type];
    std::vector<std::string> out;
    const LogConfigRecord* r = dynamic ? g.pDynamic : g.pStatic;
    for (int i = 0; i < (dynamic ? g.dynamicCount : g.staticCount); ++i) out.push_back(r[i].name);
    return out;
  }

  std::int32_t frame_count = 0;
  int frame = 0;
  // The linked application's cells (linked afresh for each test).
  bool linked = datalog_app::link();
  // Members are initialised in the order they are declared, so these lookups have to stay below
  // `linked`; above it they would run before this test's application exists.
  float& slow_speed = datalog_app::cell<float>("DATALOG_SLOW.SPEED.A_NAME");
  std::int32_t& slow_minintvl = datalog_app::cell<std::int32_t>("DATALOG_SLOW.MININTVL.I_SW");
  std::int32_t& slow_collecting = datalog_app::cell<std::int32_t>("DATALOG_SLOW.TREND_DLOG.COLLECTING");
  float& pid_opti = datalog_app::cell<float>("SPD_CTRL.SPD_PID.PID_OPTI");
  float r10_real = 0, r160_real = 0, odd_real = 0;
  std::int32_t r10_bool = 0, r40_int = 0, tune_int = 0;
  Text40 text{};
  TimerValue timer{};
  float many[kMany] = {};

 private:
  std::vector<DbugHdr> hdrs;
  std::vector<DbugVar> vars;
  std::vector<std::string> names;
  DbugHdr* saved_hdr = nullptr;
  DbugVar* saved_var = nullptr;
  std::int32_t saved_num_hdr = 0, saved_num_var = 0;
};
