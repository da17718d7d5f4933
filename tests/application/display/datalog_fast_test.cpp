// The fast data log driven by its sheets: the ring the start-up list takes,
// written by the collection block every 10 ms; the typical trip cycle of both
// logs with the fast-log process printing the ring into a file that the
// independent reader reads back.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/storage_fixture.h"
#include "tests/application/display/display.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40;

class Disp4Ring : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    b = std::make_unique<Disp4Bench>(true);
  }
  void TearDown() override {
    b.reset();
    StorageTest::TearDown();
  }
  std::uint32_t word(std::int32_t line, int column) const {
    return static_cast<const std::uint32_t*>(DATALOG_FAST_DLOG_17894_SAptr)[line * FAST_DLOG_COLUMNS + column];
  }
  double get(const std::string& n) const { return b->get(n); }
  // Runs 10 ms steps until `pin` reads `value`; the seconds it took (-1 after `limit` s).
  double until(const std::string& pin, double value, double limit) {
    for (int k = 1; k <= static_cast<int>(limit * 100); ++k) {
      b->seconds(0.01);
      if (get(pin) == value) return k * 0.01;
    }
    return -1;
  }
  std::unique_ptr<Disp4Bench> b;
};

TEST_F(Disp4Ring, LinesWrapAt17700WithTheWrapFlagAndBooleansBitExact) {
  b->set("MPU.TURB_SPD.A_NAME", 3000.25);
  b->set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b->set("DATALOG_FAST.EVENT_STRT.OR", 1);  // the 40 ms group does not run here
  b->pass(R10);
  // The first line is written in the pass collection starts.
  EXPECT_EQ(get("DATALOG_FAST.DLOG.COLLECTING"), 1);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.MAX_SEC"), 177);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, 1);
  EXPECT_EQ(word(0, 0), std::bit_cast<std::uint32_t>(3000.25f));
  EXPECT_EQ(word(0, 70), 1u);  // the boolean word, not the real 1.0
  EXPECT_EQ(word(0, 71), 0u);
  b->set("DATALOG_FAST.EVENT_STRT.OR", 0);  // collecting goes on by itself
  b->pass(R10, FAST_DLOG_LINES - 2);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, FAST_DLOG_LINES - 1);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.BUF_FULL"), 0);
  b->pass(R10);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, 0);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Aptr, DATALOG_FAST_DLOG_17894_SAptr);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.BUF_FULL"), 1);
  // The 17,701st line overwrites line 0.
  b->set("MPU.TURB_SPD.A_NAME", 5);
  b->pass(R10);
  EXPECT_EQ(word(0, 0), std::bit_cast<std::uint32_t>(5.0f));
  EXPECT_EQ(word(1, 0), std::bit_cast<std::uint32_t>(3000.25f));

  // Stop and start in one pass: the stop wins and no line is written.
  b->set("DATALOG_FAST.EVENT_STP.OR", 1);
  b->set("DATALOG_FAST.EVENT_STRT.OR", 1);
  b->pass(R10, 3);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.COLLECTING"), 0);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_TLineOn, 1);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, 1);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.BUF_FULL"), 1);  // until the next start
  // No start while the process prints.
  b->set("DATALOG_FAST.EVENT_STP.OR", 0);
  b->set("DATALOG_FAST.DLOG.PRINTING", 1);
  b->pass(R10, 2);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.COLLECTING"), 0);
  // The next start begins again at line 0.
  b->set("DATALOG_FAST.DLOG.PRINTING", 0);
  b->pass(R10);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.COLLECTING"), 1);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.BUF_FULL"), 0);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, 1);
  // Disabled, the log is frozen: no line, and no stop recorded.
  b->set("DATALOG_FAST.DLOG.B_ENABLE", 0);
  b->pass(R10, 2);
  b->set("DATALOG_FAST.EVENT_STP.OR", 1);
  b->pass(R10);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, 1);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.COLLECTING"), 1);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_TLineOn, 1);
}

// A turbine start starts both logs; a trip stops them 20 s later (the trend
// log because it is not continuous), each log asks for a file 3 s after its
// stop, and 3.5 s after the print began both collect again. The file holds the
// 118 columns in the line's order.
TEST_F(Disp4Ring, TypicalTripCycleAndThePrintedFile) {
  b->seconds(2);  // the trend log's start-up stop is over
  b->set("MPU.TURB_SPD.A_NAME", 3000);
  b->set("START.STARTED.LATCH", 1);
  EXPECT_GT(until("DATALOG_FAST.DLOG.COLLECTING", 1, 0.5), 0);
  EXPECT_EQ(get("DATALOG_SLOW.EVENT_STRT.OR"), 1);
  b->seconds(5);

  // A trip shorter than the stop delay stops nothing.
  b->set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b->seconds(15);
  b->set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  EXPECT_LT(until("DATALOG_FAST.EVENT_STP.OR", 1, 30), 0);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.COLLECTING"), 1);

  // A lasting trip: 20 s, stop.
  b->set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  const double stop = until("DATALOG_FAST.DLOG.COLLECTING", 0, 25);
  // 127 passes of 160 ms, plus the frames the trip and the delay take to
  // reach the 160 ms and the 40 ms group.
  EXPECT_GE(stop, 20.0);
  EXPECT_LE(stop, 20.5);
  EXPECT_EQ(get("DATALOG_SLOW.EVENT_STP.OR"), 1);
  EXPECT_EQ(get("DATALOG_SLOW.AUTO_STOP.AND"), 1);
  // 3 s, print request.
  const double print = until("DATALOG_FAST.PRINT.OR", 1, 5);
  EXPECT_NEAR(print, 3.0, 0.1);
  EXPECT_EQ(get("DATALOG_SLOW.PRINT.OR"), 1);
  // The process writes the file numbered by the counter, 1 ...
  DataLogFastPoll();
  EXPECT_EQ(get("DATALOG_FAST.DLOG.PRINTING"), 0);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.P_ERROR"), 0);
  EXPECT_TRUE(exists("DATALOG_FAST_DLOG1.log"));
  // ... which takes it 0.5 s, PRINTING set meanwhile.
  b->set("DATALOG_FAST.DLOG.PRINTING", 1);
  b->seconds(0.5);
  b->set("DATALOG_FAST.DLOG.PRINTING", 0);
  // 3.5 s after the print began the fast log collects again.
  const double restart = until("DATALOG_FAST.DLOG.COLLECTING", 1, 5);
  EXPECT_NEAR(0.5 + restart, 3.5, 0.1);
  EXPECT_EQ(get("DATALOG_FAST.AUTO.AND"), 1);
  EXPECT_EQ(get("DATALOG_FAST.COUNTER.COUNTER"), 2);  // the next file's number
  EXPECT_EQ(get("DATALOG_FAST.PRT_DISPLY_FB.B_NAME"), 0);  // the 3 s feedback is over
  b->seconds(1);
  EXPECT_EQ(get("DATALOG_FAST.CNTATOI.OUT_1"), 2);

  // The file, read by the independent reader.
  int status = 0;
  const std::vector<std::string> out = python("dlog_reader.py", app("DATALOG_FAST_DLOG1.log"), &status);
  ASSERT_EQ(status, 0) << (out.empty() ? "" : out.back());
  std::vector<std::string> labels;
  std::string speed_values;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i].rfind("var ", 0) == 0) {
      labels.push_back(out[i].substr(4, out[i].find('|') - 4));
      if (labels.size() == 1 && i + 1 < out.size()) speed_values = out[i + 1];
    }
  ASSERT_EQ(labels.size(), 118u);
  for (int c = 0; c < FAST_DLOG_COLUMNS; ++c) EXPECT_EQ(labels[c], fastDlogColumns[c].label) << c;
  EXPECT_EQ(labels[0], "Speed");
  EXPECT_EQ(labels[1], "FirstOut TRIP");
  EXPECT_EQ(labels[62], "RATLIM_MODE");
  EXPECT_EQ(labels[70], "TRIP");
  EXPECT_EQ(labels[80], "Halt/Continue Auto Start Contac");
  EXPECT_EQ(labels[117], "Exhaust Control Enabled");
  EXPECT_EQ(speed_values.rfind("values 3000 ", 0), 0u) << speed_values.substr(0, 40);
}

// With the trend log continuous (commissioning mode) the trip trigger still
// stops the fast log but not the trend log.
TEST_F(Disp4Ring, ContinuousTrendLogIsNotStoppedByTheTrip) {
  b->seconds(2);
  b->write("DATALOG_SLOW.DLOG_CMDS.IN_5", 1);
  b->seconds(2);  // the mode change's own 1 s stop is over
  EXPECT_EQ(get("DATALOG_SLOW.CONTIN.B_SW"), 1);
  b->set("DATALOG_FAST.EVENT_STRT.IN_3", 1);
  b->seconds(0.2);
  b->set("DATALOG_FAST.EVENT_STRT.IN_3", 0);
  EXPECT_EQ(get("DATALOG_FAST.DLOG.COLLECTING"), 1);
  b->set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  bool trend_stopped = false;
  for (int k = 0; k < 2500; ++k) {
    b->seconds(0.01);
    trend_stopped = trend_stopped || get("DATALOG_SLOW.EVENT_STP.OR") == 1;
  }
  EXPECT_EQ(get("DATALOG_FAST.DLOG.COLLECTING"), 0);
  EXPECT_FALSE(trend_stopped);
  EXPECT_EQ(get("DATALOG_SLOW.AUTO_STOP.AND"), 0);
}

}  // namespace
