// The tunables save file: start without a file, round trip of every kind read
// back by an independent reader, the conditions that make a file foreign, the
// layout record that keeps a file out of the wrong values, the safe
// replacement under a full device, an interrupted save and a killed process,
// and saves from two tasks at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/app_bench.h"
#include "executive/app_memory.h"
#include "host/kernel.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"
#include "storage/ee_saver.h"
#include "storage/eefile.h"
#include "storage/tmp_ee.h"
#include "storage_fixture.h"

namespace {

struct RealIn {
  static constexpr const char* type_name = "R_IN";
  PinR IN;
  void pins(PinList& p) { p.in(IN, "IN"); }
};
struct IntIn {
  static constexpr const char* type_name = "I_IN";
  PinI IN;
  void pins(PinList& p) { p.in(IN, "IN"); }
};
struct UnsIn {
  static constexpr const char* type_name = "U_IN";
  PinU IN;
  void pins(PinList& p) { p.in(IN, "IN"); }
};
struct BoolIn {
  static constexpr const char* type_name = "B_IN";
  PinB IN;
  void pins(PinList& p) { p.in(IN, "IN"); }
};
struct TimerIn {
  static constexpr const char* type_name = "T_IN";
  PinT IN;
  void pins(PinList& p) { p.in(IN, "IN"); }
};
struct TextIn {
  static constexpr const char* type_name = "S_IN";
  PinC IN;
  void pins(PinList& p) { p.in(IN, "IN"); }
};

// One saved value of every kind, in this order in the file after the coder date.
void declare_EE_TEST(AppDecl& app) {
  SheetDecl& s = app.sheet("EE_TEST");
  s.tune(s.block<RealIn>("R1", RateGroup::R10).IN, {.init = 1.5, .min = -10, .max = 10, .saved = true});
  s.tune(s.block<IntIn>("I1", RateGroup::R10).IN, {.init = -7, .min = -100, .max = 100, .saved = true});
  s.tune(s.block<UnsIn>("U1", RateGroup::R10).IN, {.init = 4000000000.0, .max = 4294967295.0, .saved = true});
  s.tune(s.block<BoolIn>("B1", RateGroup::R10).IN, {.init = 1, .saved = true});
  auto& t = s.block<TimerIn>("T1", RateGroup::R10);
  s.saved(t.IN);
  s.preset(t.IN, 100);
  s.tune(s.block<TextIn>("S1", RateGroup::R10).IN, {.saved = true, .text = "Hello"});
  s.tune(s.block<RealIn>("NOT_SAVED", RateGroup::R10).IN, {.init = 9});
}
constexpr const char* kKinds = "5,0,1,1,2,3,4";

const std::string kFile = "7300-2210_f.ee";
const std::string kTmp = "7300-2210_f.ee.tmp";
const std::string kLine2 = "Application \"7300-2210_f\" CODER-generated Wed Jan 26 14:06:14 2022";

class EEFileTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    bench = std::make_unique<AppBench>(std::initializer_list<SheetFn>{declare_EE_TEST});
  }
  void TearDown() override {
    ee_save_stop_hook = nullptr;
    bench.reset();
    StorageTest::TearDown();
  }

  // A start of the module: cleared memory, the saved values, the blocks.
  void restart() {
    init_blk_ram();
    init_eeram();
    init_block_values();
  }

  void set_all_kinds() {
    bench->set("EE_TEST.R1.IN", -2.25);
    bench->set("EE_TEST.I1.IN", 123456);
    bench->set("EE_TEST.U1.IN", 7);
    bench->set("EE_TEST.B1.IN", 0);
    bench->set_timer("EE_TEST.T1.IN", {1700000000, 55});
    bench->set_text("EE_TEST.S1.IN", "Changed text");
    std::strcpy(ee_Custom2, "Unit 7");
  }

  std::vector<std::string> reader(const std::string& name, int* status = nullptr) {
    return python("ee_reader.py", app(name) + " " + kKinds, status);
  }

  std::unique_ptr<AppBench> bench;
};

std::vector<std::string> expected_dump(const std::vector<std::string>& values, const std::string& custom2,
                                       std::size_t size) {
  std::vector<std::string> out = {"line1 EE Tunables Save File (Binary Format)", "line2 " + kLine2,
                                  "MOEDATE Wed Jan 26 14:06:14 2022"};
  out.insert(out.end(), values.begin(), values.end());
  const std::vector<std::string> tail = {"pwd 8053 8054 8055 8056 8057 8058",
                                         "id Dflt Config ID",
                                         "id Dflt Control ID",
                                         "id NoVal",
                                         "id " + custom2,
                                         "id NoVal",
                                         "id NoVal",
                                         "size " + std::to_string(size)};
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

TEST_F(EEFileTest, StartWithoutFileWritesNewFileWithInitialValuesAndDefaults) {
  restart();
  EXPECT_EQ(events(), std::vector<std::string>{"3 Initializing EE: No existing save-file: 7300-2210_f.ee"});
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 1.5);
  EXPECT_EQ(bench->get_text("EE_TEST.S1.IN"), "Hello");
  EXPECT_EQ(bench->get_timer("EE_TEST.T1.IN").sec, 100);
  EXPECT_EQ(service_pwds[0], 8053);
  EXPECT_EQ(ee_dnld_pwds[0], 8058);
  EXPECT_STREQ(ee_ControlID, "Dflt Control ID");

  // 38 + 67 heading, 28 + 5 x 4 + 40 values, 12 passwords, 192 identifiers.
  const std::size_t size = 38 + 67 + 28 + 5 * 4 + 40 + 12 + 192;
  EXPECT_EQ(ee_file_length(), size);
  int status = -1;
  EXPECT_EQ(reader(kFile, &status),
            expected_dump({"REAL 1.5", "INTEGER -7", "INTEGER -294967296", "ZTBOOLEAN 1", "ZTTIMER 100", "STRNG Hello"},
                          "NoVal", size));
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(exists(kTmp));
  // The passwords are never printed.
  EXPECT_EQ(host::console_text().find("805"), std::string::npos);
}

TEST_F(EEFileTest, DefaultPasswordsComeFromTheSetting) {
  set_ee_default_passwords({1, 2, 3, 4, 5, 6});
  restart();
  set_ee_default_passwords({8053, 8054, 8055, 8056, 8057, 8058});
  EXPECT_EQ(reader(kFile)[9], "pwd 1 2 3 4 5 6");
  EXPECT_EQ(config_pwds[0], 3);
}

TEST_F(EEFileTest, RoundTripOfEveryKindThroughARestart) {
  restart();
  set_all_kinds();
  EXPECT_EQ(update_ee(), 1);
  EXPECT_EQ(SYS_INFO_EE_BUSY, 0);
  int status = -1;
  EXPECT_EQ(reader(kFile, &status),
            expected_dump({"REAL -2.25", "INTEGER 123456", "INTEGER 7", "ZTBOOLEAN 0", "ZTTIMER 1700000000",
                           "STRNG Changed text"},
                          "Unit 7", ee_file_length()));
  EXPECT_EQ(status, 0);

  storage_clear_events();
  std::strcpy(ee_Custom2, "");
  restart();
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), -2.25);
  EXPECT_EQ(bench->get("EE_TEST.I1.IN"), 123456);
  EXPECT_EQ(bench->get("EE_TEST.U1.IN"), 7);
  EXPECT_EQ(bench->get("EE_TEST.B1.IN"), 0);
  EXPECT_EQ(bench->get_timer("EE_TEST.T1.IN").sec, 1700000000);
  EXPECT_EQ(bench->get_text("EE_TEST.S1.IN"), "Changed text");
  EXPECT_EQ(bench->get("EE_TEST.NOT_SAVED.IN"), 9);
  EXPECT_STREQ(ee_Custom2, "Unit 7");
}

TEST_F(EEFileTest, SaveRewritesOnlyOnAChangeAndOnlyItsBytes) {
  restart();
  const std::string before = read_bytes(kFile);
  const ino_t first = inode(kFile);

  // Nothing changed; a text changed only after its zero is no change either.
  static_cast<Text40*>(bench->address("EE_TEST.S1.IN"))->c[30] = 'x';
  bench->set("EE_TEST.R1.IN", -0.0);
  bench->set("EE_TEST.R1.IN", 1.5);
  EXPECT_EQ(update_ee(), 1);
  EXPECT_EQ(inode(kFile), first);

  static_cast<Text40*>(bench->address("EE_TEST.S1.IN"))->c[30] = 0;
  bench->set("EE_TEST.I1.IN", 0x01020304);
  EXPECT_EQ(update_ee(), 1);
  EXPECT_NE(inode(kFile), first);
  const std::string after = read_bytes(kFile);
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::size_t> differ;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) differ.push_back(i);
  const std::size_t at = 38 + 67 + 28 + 4;  // the integer after the coder date and the real
  EXPECT_EQ(differ, (std::vector<std::size_t>{at, at + 1, at + 2, at + 3}));
  EXPECT_EQ(after.substr(at, 4), std::string("\x01\x02\x03\x04", 4));
}

TEST_F(EEFileTest, ForeignFilesGiveInitialValuesAndANewFile) {
  restart();
  set_all_kinds();
  ASSERT_EQ(update_ee(), 1);
  const std::string good = read_bytes(kFile);
  const std::size_t line2_at = 38;
  const std::size_t values_at = 38 + 67;

  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> events;
  };
  std::string other_date = good;
  other_date.replace(line2_at + kLine2.size() - 4, 4, "2021");
  std::string other_field = good;
  other_field.replace(values_at, 3, "Thu");
  std::string text_format = good;
  text_format.replace(0, 38, std::string("EE Tunables Save File (Text Format)\n"));
  const std::vector<Case> cases = {
      {"foreign heading",
       "Some other file\n" + good.substr(38),
       {"3 Error in ReadValidateEEFileHeading (Cannot read FileMode marker)",
        "3 Initializing EE: Creating new save-file: 7300-2210_f.ee"}},
      {"another build's heading",
       other_date,
       {"3 Error in ReadValidateEEFileHeading (Invalid ApplicationName or CoderDate)",
        "3 Initializing EE: Creating new save-file: 7300-2210_f.ee"}},
      {"another build's coder-date field", other_field, {}},
      {"text format", text_format, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(kFile, c.bytes);
    storage_clear_events();
    restart();
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 1.5);
    EXPECT_EQ(bench->get_text("EE_TEST.S1.IN"), "Hello");
    EXPECT_STREQ(ee_Custom2, "NoVal");
    const std::string now = read_bytes(kFile);
    EXPECT_EQ(now.size(), ee_file_length());
    EXPECT_EQ(now.substr(0, 38 + 67 + 28), good.substr(0, 38 + 67 + 28));
    EXPECT_EQ(now.substr(38 + 67 + 28, 4), std::string("\x3f\xc0\x00\x00", 4));  // 1.5
  }
}

TEST_F(EEFileTest, HeadingWithBlanksAndCarriageReturnsStillMatches) {
  restart();
  set_all_kinds();
  ASSERT_EQ(update_ee(), 1);
  std::string bytes = read_bytes(kFile);
  bytes.replace(0, 38, " \t EE Tunables Save File (Binary Format)\r\r\n");
  bytes.insert(bytes.find('\n', 45), "\r");
  write_bytes(kFile, bytes);
  storage_clear_events();
  restart();
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), -2.25);
  EXPECT_EQ(bench->get_text("EE_TEST.S1.IN"), "Changed text");
}

TEST_F(EEFileTest, TruncatedFileIsKeptAsideAndNeverLoadsZeros) {
  restart();
  set_all_kinds();
  ASSERT_EQ(update_ee(), 1);
  const std::string good = read_bytes(kFile);
  write_bytes(kFile, good.substr(0, good.size() - 100));
  storage_clear_events();
  restart();
  const std::string reason =
      "file length " + std::to_string(good.size() - 100) + ", expected " + std::to_string(good.size());
  EXPECT_EQ(events(), (std::vector<std::string>{"6 Error in ReadEETable (" + reason + ")",
                                                "6 Save file kept as 7300-2210_f.ee.bad1; the initial values are in use"}));
  EXPECT_NE(host::console_text().find("Error in ReadEETable (" + reason +
                                      "): kept as 7300-2210_f.ee.bad1; the initial values are in use\n"),
            std::string::npos);
  EXPECT_EQ(read_bytes("7300-2210_f.ee.bad1"), good.substr(0, good.size() - 100));
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 1.5);
  EXPECT_EQ(bench->get("EE_TEST.B1.IN"), 1);
  EXPECT_EQ(read_bytes(kFile).size(), good.size());
  EXPECT_EQ(reader(kFile)[3], "REAL 1.5");
}

TEST_F(EEFileTest, FullDeviceKeepsTheOldFileAndTheNextSaveWritesAgain) {
  restart();
  const std::string before = read_bytes(kFile);
  ASSERT_EQ(::symlink("/dev/full", app(kTmp).c_str()), 0);
  bench->set("EE_TEST.R1.IN", 3.0);
  storage_clear_events();
  EXPECT_EQ(update_ee(), 0);
  EXPECT_EQ(events(), std::vector<std::string>{"6 Error closing EE file 7300-2210_f.ee.tmp"});
  EXPECT_EQ(read_bytes(kFile), before);
  EXPECT_FALSE(std::filesystem::is_symlink(app(kTmp)));

  // The device has room again: the next save writes although nothing changed anew.
  storage_clear_events();
  EXPECT_EQ(update_ee(), 1);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(reader(kFile)[3], "REAL 3");
}

TEST_F(EEFileTest, NoRoomOnTheDriveKeepsTheOldFile) {
  restart();
  const std::string before = read_bytes(kFile);
  host::PlatformConfig config = host::platform_config();
  config.drive_free_bytes = 100;
  host::set_platform_config(config);
  bench->set("EE_TEST.R1.IN", 3.0);
  storage_clear_events();
  EXPECT_EQ(update_ee(), 0);
  EXPECT_EQ(events(), std::vector<std::string>{"6 Insufficient memory space for EE date file"});
  EXPECT_EQ(read_bytes(kFile), before);
  EXPECT_FALSE(exists(kTmp));
}

TEST_F(EEFileTest, AStartThatCannotWriteTheDefaultsKeepsNoIdentifierOrPasswordOfTheLastRun) {
  restart();
  std::strcpy(ee_ConfigID, "CFG-UNSAVED");  // set in the last run, never saved
  std::uint16_t* const sets[] = {service_pwds, debug_pwds, config_pwds, fault_pwds, act_corr_pwds, ee_dnld_pwds};
  for (std::uint16_t* set : sets) set[0] = 4321;  // the last run's level passwords
  std::filesystem::remove(app(kFile));
  host::PlatformConfig config = host::platform_config();
  config.drive_free_bytes = 100;
  host::set_platform_config(config);
  restart();
  EXPECT_FALSE(exists(kFile));
  EXPECT_STREQ(ee_ConfigID, "") << "as at power-up";
  std::printf("service password after a start that could not write: %u\n", service_pwds[0]);
  for (std::uint16_t* set : sets) EXPECT_EQ(set[0], 0) << "as at power-up";
}

TEST_F(EEFileTest, SaveCutOffBeforeTheRenameLeavesOneWholeFile) {
  restart();
  bench->set("EE_TEST.R1.IN", 4.0);
  ASSERT_EQ(update_ee(), 1);
  const std::string old_file = read_bytes(kFile);

  ee_save_stop_hook = [] { return true; };
  bench->set("EE_TEST.R1.IN", 5.0);
  EXPECT_EQ(update_ee(), 0);
  ee_save_stop_hook = nullptr;
  EXPECT_EQ(read_bytes(kFile), old_file);
  EXPECT_EQ(read_bytes(kTmp).size(), old_file.size());

  // With the old file there, the start takes it and ignores the leftover.
  restart();
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 4.0);
  EXPECT_EQ(reader(kTmp)[3], "REAL 5");

  // Without it (cut off during the very first save), the complete new file is taken.
  std::filesystem::remove(app(kFile));
  storage_clear_events();
  restart();
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 5.0);
  EXPECT_FALSE(exists(kTmp));

  // An incomplete temporary file is not taken.
  const std::string whole = read_bytes(kFile);
  std::filesystem::remove(app(kFile));
  write_bytes(kTmp, whole.substr(0, whole.size() - 1));
  storage_clear_events();
  restart();
  EXPECT_EQ(events(), std::vector<std::string>{"3 Initializing EE: No existing save-file: 7300-2210_f.ee"});
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 1.5);
  EXPECT_EQ(read_bytes(kFile).size(), whole.size());
}

const std::string kLayout = "7300-2210_f.ee.layout";
const std::string kGuard = "7300-2210_f.ee.guard";
const std::string kBad = "7300-2210_f.ee.bad1";

TEST_F(EEFileTest, FileWithoutLayoutRecordIsTakenOverOnceThenGuarded) {
  restart();
  EXPECT_TRUE(exists(kLayout));
  EXPECT_TRUE(exists(kGuard));
  set_all_kinds();
  ASSERT_EQ(update_ee(), 1);
  const std::string good = read_bytes(kFile);
  const std::string good_layout = read_bytes(kLayout);

  // A file written before layout records existed: the length matches.
  std::filesystem::remove(app(kLayout));
  std::filesystem::remove(app(kGuard));
  storage_clear_events();
  restart();
  EXPECT_EQ(events(), std::vector<std::string>{
                          "3 Initializing EE: save-file without layout record taken over: 7300-2210_f.ee"});
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), -2.25);
  EXPECT_EQ(bench->get_text("EE_TEST.S1.IN"), "Changed text");
  EXPECT_EQ(read_bytes(kLayout), good_layout);
  EXPECT_TRUE(exists(kGuard));

  // From then on the file loads only with its own layout record.
  struct Case {
    const char* what;
    const char* record;  // null: none
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"record missing", nullptr, "no layout record"},
      {"record unreadable", "EE layout ??\n", "layout record unreadable"},
      {"record empty", "", "layout record unreadable"},
      {"another layout", "EE layout 0123ABCD 6\n", "saved values of another layout"},
  };
  // Each refused file is kept under the next free number; none written over.
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.what);
    const std::string kept = "7300-2210_f.ee.bad" + std::to_string(k + 1);
    write_bytes(kFile, good);
    std::filesystem::remove(app(kLayout));
    if (c.record) write_bytes(kLayout, c.record);
    storage_clear_events();
    restart();
    EXPECT_EQ(events(), (std::vector<std::string>{std::string("6 Error in ReadEETable (") + c.reason + ")",
                                                  "6 Save file kept as " + kept + "; the initial values are in use"}));
    EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 1.5);
    EXPECT_EQ(bench->get_text("EE_TEST.S1.IN"), "Hello");
    for (std::size_t j = 0; j <= k; ++j) EXPECT_EQ(read_bytes("7300-2210_f.ee.bad" + std::to_string(j + 1)), good);
    EXPECT_EQ(exists(kept + ".layout"), c.record != nullptr);
    // A new file of this layout stands in its place and loads at the next start.
    EXPECT_EQ(read_bytes(kFile).size(), good.size());
    EXPECT_EQ(read_bytes(kLayout), good_layout);
    bench->set("EE_TEST.R1.IN", 7.0);
    ASSERT_EQ(update_ee(), 1);
    storage_clear_events();
    restart();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 7.0);
  }
}

// kill -9 at any moment of a save: the start after it finds a whole save file
// of this layout and loads one of the values saved. TC_EE_KILL_TRIALS sets the
// number of trials (the long-run script runs many).
TEST_F(EEFileTest, KillDuringASaveNeverLosesTheSaveFile) {
  const char* env = std::getenv("TC_EE_KILL_TRIALS");
  const int trials = env ? std::atoi(env) : 10;
  restart();
  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(0, 4000);
  for (int trial = 1; trial <= trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::int32_t base = trial * 1000000;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves a new value again and again until it is killed.
      ::close(ready[0]);
      for (std::int32_t i = 1;; ++i) {
        bench->set("EE_TEST.I1.IN", base + i);
        if (WriteEETable(2, 0) != 1) ::_exit(3);
        if (i == 1 && ::write(ready[1], "x", 1) != 1) ::_exit(4);
      }
    }
    ::close(ready[1]);
    char byte = 0;
    const bool saved_once = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (saved_once) ::usleep(static_cast<useconds_t>(delay_us(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(saved_once) << "the saving process ended with " << status;

    storage_clear_events();
    restart();
    EXPECT_EQ(events(), std::vector<std::string>{});
    EXPECT_EQ(read_bytes(kFile).size(), ee_file_length());
    const double value = bench->get("EE_TEST.I1.IN");
    EXPECT_GT(value, base);
    EXPECT_LT(value, base + 1000000);
    EXPECT_FALSE(exists(kBad));
  }
}

TEST_F(EEFileTest, StructureAndUnknownKindsInTheTable) {
  restart();
  build_eeinittab();
  unsigned char init[3] = {1, 2, 3}, saved[3] = {}, live[3] = {9, 8, 7};
  float ignored = 0;
  _eeinittab.insert(_eeinittab.end() - 1, {EE_STRUCT | (3u << 16), init, saved, live});
  _eeinittab.insert(_eeinittab.end() - 1, {7u, &ignored, &ignored, &ignored});
  EXPECT_EQ(WriteEETable(2, 0), 1);
  const std::string bytes = read_bytes(kFile);
  const std::size_t at = 38 + 67 + 28 + 5 * 4 + 40;
  EXPECT_EQ(bytes.size(), ee_file_length());
  EXPECT_EQ(bytes.substr(at, 3), std::string("\x09\x08\x07", 3));
  live[1] = 0;
  EXPECT_EQ(update_ee(), 1);
  EXPECT_EQ(saved[1], 0);
  std::memset(saved, 0, 3);
  ReadEETable();
  EXPECT_EQ(saved[0], 9);
  EXPECT_EQ(saved[1], 0);
}

// The saved values of the full application by kind: 2038 reals, 1154 integers,
// 1861 booleans and 340 texts give a 34149-byte file.
void declare_EE_FULL(AppDecl& app) {
  SheetDecl& s = app.sheet("EE_FULL");
  for (int i = 0; i < 2038; ++i) s.tune(s.block<RealIn>("R" + std::to_string(i), RateGroup::R10).IN, {.saved = true});
  for (int i = 0; i < 1154; ++i) s.tune(s.block<IntIn>("I" + std::to_string(i), RateGroup::R10).IN, {.saved = true});
  for (int i = 0; i < 1861; ++i) s.tune(s.block<BoolIn>("B" + std::to_string(i), RateGroup::R10).IN, {.saved = true});
  for (int i = 0; i < 340; ++i) s.tune(s.block<TextIn>("S" + std::to_string(i), RateGroup::R10).IN, {.saved = true});
}

TEST_F(StorageTest, FullApplicationFileHasTheWorkedSizeAndPausesInItsWalks) {
  AppBench full({declare_EE_FULL});
  init_blk_ram();
  init_eeram();
  EXPECT_EQ(NumEEREAL, 2038);
  EXPECT_EQ(NumEESTRNG, 340);
  EXPECT_EQ(_eeinittab.size(), 5395u);  // the coder date, 5393 values, the end
  EXPECT_EQ(_eeinittab.back().kind, EE_TABLE_END);
  EXPECT_EQ(read_bytes("7300-2210_f.ee").size(), 34149u);

  // A save from a task sleeps 10 ms before entries 202, 404, ... of the compare
  // walk and before every 201st entry of the write walk, then 200 ms.
  *static_cast<float*>(full.address("EE_FULL.R0.IN")) = 1.0f;
  host::record_delays(true);
  host::task_spawn("HOUSEKEEP", 40, 0, 8192, [] { update_ee(); });
  host::advance_ticks(200);
  const std::vector<std::uint32_t> delays = host::recorded_delays();
  EXPECT_EQ(std::count(delays.begin(), delays.end(), 2u), 5394 / 202 + 5394 / 201);
  EXPECT_EQ(delays.back(), 40u);
  EXPECT_EQ(read_bytes("7300-2210_f.ee").substr(38 + 67 + 28, 4), std::string("\x3f\x80\x00\x00", 4));
}

// A start of the module as the bench's build: cleared memory, the saved
// values, the blocks.
void start_module() {
  init_blk_ram();
  init_eeram();
  init_block_values();
}

// Two builds whose saved values have the same kinds but stand in another
// order: the files have the same length, and only the layout tells them apart.
void declare_ORDER_A(AppDecl& app) {
  SheetDecl& s = app.sheet("EE_ORDER");
  s.tune(s.block<RealIn>("FIRST", RateGroup::R10).IN, {.init = 1, .max = 100, .saved = true});
  s.tune(s.block<RealIn>("SECOND", RateGroup::R10).IN, {.init = 2, .max = 100, .saved = true});
}
void declare_ORDER_B(AppDecl& app) {
  SheetDecl& s = app.sheet("EE_ORDER");
  s.tune(s.block<RealIn>("SECOND", RateGroup::R10).IN, {.init = 2, .max = 100, .saved = true});
  s.tune(s.block<RealIn>("FIRST", RateGroup::R10).IN, {.init = 1, .max = 100, .saved = true});
}

TEST_F(StorageTest, AnotherBuildsOrderIsRefusedAndTheSameBuildKeepsItsValues) {
  std::string file_a;
  {
    AppBench a({declare_ORDER_A});
    start_module();
    a.set("EE_ORDER.FIRST.IN", 10);
    a.set("EE_ORDER.SECOND.IN", 20);
    ASSERT_EQ(update_ee(), 1);
    file_a = read_bytes("7300-2210_f.ee");
  }
  AppBench b({declare_ORDER_B});
  storage_clear_events();
  start_module();
  EXPECT_EQ(events(), (std::vector<std::string>{
                          "6 Error in ReadEETable (saved values of another layout)",
                          "6 Save file kept as 7300-2210_f.ee.bad1; the initial values are in use"}));
  EXPECT_EQ(b.get("EE_ORDER.FIRST.IN"), 1);
  EXPECT_EQ(b.get("EE_ORDER.SECOND.IN"), 2);
  EXPECT_EQ(read_bytes("7300-2210_f.ee.bad1"), file_a);
  EXPECT_EQ(read_bytes("7300-2210_f.ee").size(), file_a.size());

  b.set("EE_ORDER.FIRST.IN", 11);
  b.set("EE_ORDER.SECOND.IN", 22);
  ASSERT_EQ(update_ee(), 1);
  storage_clear_events();
  start_module();
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(b.get("EE_ORDER.FIRST.IN"), 11);
  EXPECT_EQ(b.get("EE_ORDER.SECOND.IN"), 22);
}

// An upgrade and a rollback on one folder: build A (one saved value more)
// saves the user's values; build B keeps that file aside and starts on its
// initial values; A, started again, keeps B's file aside in turn. The user's
// save is never written over: it stays where B kept it, and loads again in
// A once put back in place.
void declare_UPGRADE_A(AppDecl& app) {
  SheetDecl& s = app.sheet("EE_UPGRADE");
  s.tune(s.block<RealIn>("SETTING", RateGroup::R10).IN, {.init = 1, .max = 100, .saved = true});
  s.tune(s.block<BoolIn>("OPTION", RateGroup::R10).IN, {.init = 0, .saved = true});
}
void declare_UPGRADE_B(AppDecl& app) {
  SheetDecl& s = app.sheet("EE_UPGRADE");
  s.tune(s.block<RealIn>("SETTING", RateGroup::R10).IN, {.init = 1, .max = 100, .saved = true});
}

TEST_F(StorageTest, AnUpgradeAndARollbackNeverWriteOverTheUsersSave) {
  const std::string kept1 = "7300-2210_f.ee.bad1";
  const std::string kept2 = "7300-2210_f.ee.bad2";
  std::string users_save, users_layout;
  {
    AppBench a({declare_UPGRADE_A});
    start_module();
    a.set("EE_UPGRADE.SETTING.IN", 42);
    a.set("EE_UPGRADE.OPTION.IN", 1);
    ASSERT_EQ(update_ee(), 1);
    users_save = read_bytes(kFile);
    users_layout = read_bytes(kLayout);
  }
  std::string b_file;
  {
    AppBench b({declare_UPGRADE_B});
    storage_clear_events();
    start_module();
    const std::string reason = "file length " + std::to_string(users_save.size()) + ", expected " +
                               std::to_string(users_save.size() - 4);
    EXPECT_EQ(events(), (std::vector<std::string>{"6 Error in ReadEETable (" + reason + ")",
                                                  "6 Save file kept as " + kept1 + "; the initial values are in use"}));
    EXPECT_EQ(b.get("EE_UPGRADE.SETTING.IN"), 1);
    EXPECT_EQ(read_bytes(kept1), users_save);
    EXPECT_EQ(read_bytes(kept1 + ".layout"), users_layout);
    b_file = read_bytes(kFile);
    EXPECT_EQ(b_file.size(), users_save.size() - 4);
  }
  {
    AppBench a({declare_UPGRADE_A});
    storage_clear_events();
    start_module();
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(events().back(), "6 Save file kept as " + kept2 + "; the initial values are in use");
    EXPECT_EQ(a.get("EE_UPGRADE.SETTING.IN"), 1);
    EXPECT_EQ(read_bytes(kept1), users_save);  // the user's save, untouched
    EXPECT_EQ(read_bytes(kept2), b_file);
    EXPECT_EQ(read_bytes(kFile).size(), users_save.size());

    // Put back with its layout record, the user's save loads again.
    std::filesystem::rename(app(kept1), app(kFile));
    std::filesystem::rename(app(kept1 + ".layout"), app(kLayout));
    storage_clear_events();
    start_module();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(a.get("EE_UPGRADE.SETTING.IN"), 42);
    EXPECT_EQ(a.get("EE_UPGRADE.OPTION.IN"), 1);
  }
}

// When every kept name is taken, a file that cannot be loaded stays where it
// is: the start runs on the initial values and no save writes over it.
TEST_F(EEFileTest, AFileThatCannotBeKeptAsideIsNeverSavedOver) {
  restart();
  set_all_kinds();
  ASSERT_EQ(update_ee(), 1);
  const std::string good = read_bytes(kFile);
  write_bytes(kFile, good.substr(0, good.size() - 1));
  for (int n = 1; n <= kEEKeptFiles; ++n) write_bytes("7300-2210_f.ee.bad" + std::to_string(n), "kept");
  storage_clear_events();
  restart();
  const std::vector<std::string> seen = events();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], "6 Save file cannot be kept aside, not saved over; initial values in use");
  EXPECT_EQ(seen[2], "6 EE file not saved over: 7300-2210_f.ee");
  EXPECT_EQ(bench->get("EE_TEST.R1.IN"), 1.5);
  bench->set("EE_TEST.R1.IN", 3.0);
  EXPECT_EQ(update_ee(), 0);
  EXPECT_EQ(read_bytes(kFile), good.substr(0, good.size() - 1));
  EXPECT_EQ(read_bytes("7300-2210_f.ee.bad99"), "kept");

  // Once a name is free again, the next start keeps it aside and saves anew.
  std::filesystem::remove(app("7300-2210_f.ee.bad50"));
  storage_clear_events();
  restart();
  EXPECT_EQ(events().back(), "6 Save file kept as 7300-2210_f.ee.bad50; the initial values are in use");
  EXPECT_EQ(read_bytes("7300-2210_f.ee.bad50"), good.substr(0, good.size() - 1));
  EXPECT_EQ(update_ee(), 1);
}

// Two tasks save at once: the second waits until the first has finished; the
// busy flag is up during a save, and the save pauses 200 ms at its end.
TEST_F(EEFileTest, SavesFromTwoTasksDoNotOverlap) {
  restart();
  struct Trace {
    std::vector<std::string> steps;
  };
  static Trace trace;
  static std::string tmp_path;
  trace.steps.clear();
  tmp_path = app(kTmp);
  ee_save_stop_hook = [] {
    trace.steps.push_back("write " + host::task_name(host::task_self()) +
                          (std::filesystem::exists(tmp_path) ? " tmp" : " no tmp"));
    return false;
  };
  host::record_delays(true);
  auto save = [this](const char* value_pin, double value) {
    return [this, value_pin, value] {
      bench->set(value_pin, value);
      trace.steps.push_back(std::string("start ") + host::task_name(host::task_self()));
      update_ee();
      trace.steps.push_back(std::string("end ") + host::task_name(host::task_self()));
    };
  };
  host::task_spawn("HOUSEKEEP", 40, 0, 8192, save("EE_TEST.R1.IN", 6.0));
  host::task_spawn("TW_SLAVE", 41, 0, 8192, save("EE_TEST.I1.IN", 66));
  host::run_until_idle();
  EXPECT_EQ(SYS_INFO_EE_BUSY, 1);
  // While the first save waits for the disk's sync, the second task runs up to
  // the save's lock: its start comes before or after the first save's write.
  const auto saves = [] {
    std::vector<std::string> v;
    for (const std::string& step : trace.steps)
      if (step != "start TW_SLAVE") v.push_back(step);
    return v;
  };
  host::advance_ticks(39);
  EXPECT_EQ(trace.steps.size(), 3u);
  EXPECT_EQ(saves(), (std::vector<std::string>{"start HOUSEKEEP", "write HOUSEKEEP tmp"}));
  host::advance_ticks(1);
  EXPECT_EQ(trace.steps.size(), 5u);
  host::advance_ticks(40);
  EXPECT_EQ(saves(), (std::vector<std::string>{"start HOUSEKEEP", "write HOUSEKEEP tmp", "end HOUSEKEEP",
                                               "write TW_SLAVE tmp", "end TW_SLAVE"}));
  ASSERT_EQ(trace.steps.size(), 6u);
  const auto first_end = trace.steps.begin() + 3;
  EXPECT_NE(std::find(trace.steps.begin(), first_end, "start TW_SLAVE"), first_end)
      << "the second save starts while the first runs";
  EXPECT_EQ(SYS_INFO_EE_BUSY, 0);
  EXPECT_EQ(host::recorded_delays(), (std::vector<std::uint32_t>{40, 40}));
  const std::vector<std::string> dump = reader(kFile);
  EXPECT_EQ(dump[3], "REAL 6");
  EXPECT_EQ(dump[4], "INTEGER 66");
}

// A save asked for by a task that must not wait runs in "EE_SAVER", below the
// asker; its ticket is done once the save has ended, and a save asked for
// while one runs is carried out after it, with what was live when it was asked.
TEST_F(EEFileTest, SaveBesideTheAskerCoversEveryTicket) {
  restart();
  static std::vector<std::string> writers;
  writers.clear();
  ee_save_stop_hook = [] {
    writers.push_back(host::task_name(host::task_self()));
    return false;
  };
  static std::uint32_t first = 0, second = 0;
  static bool first_done_at_once = true;
  host::task_spawn("TW_SLAVE", 41, 0, 8192, [this] {
    bench->set("EE_TEST.R1.IN", 6.0);
    first = ee_save_start();
    first_done_at_once = ee_save_done(first);
    ZTOS_SleepMillisec(20);  // the save has begun
    bench->set("EE_TEST.I1.IN", 66);
    second = ee_save_start();
  });
  host::run_until_idle();
  ASSERT_NE(first, 0u);
  EXPECT_FALSE(first_done_at_once) << "the asker goes on while the save runs";
  for (int k = 0; k < 400 && (second == 0 || !ee_save_done(second)); ++k) host::advance_ticks(5);
  ASSERT_NE(second, 0u);
  EXPECT_TRUE(ee_save_done(first));
  EXPECT_TRUE(ee_save_done(second));
  EXPECT_EQ(writers, (std::vector<std::string>{"EE_SAVER", "EE_SAVER"}));
  const std::vector<std::string> dump = reader(kFile);
  EXPECT_EQ(dump[3], "REAL 6");
  EXPECT_EQ(dump[4], "INTEGER 66");
}

}  // namespace
