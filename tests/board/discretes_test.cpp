// Discrete inputs: sample history, edge latches with millisecond stamps;
// relay outputs and their readbacks.
#include "board/VantaDiscretes.h"
#include "board_fixture.h"

namespace {

class DiscretesTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    VantaTimeStampEn = 1;
  }

  // One 5 ms clock tick: the sample clock moves on, then the stamping runs.
  static void tick() {
    host::advance_ms(5);
    UpdateVantaDITimeStamp();
  }

  static void rearm(int input) {
    LoEventLatch &= ~(1u << input);
    HiEventLatch &= ~(1u << input);
  }
};

bool operator==(const TimerValue& a, const TimerValue& b) { return a.sec == b.sec && a.usec == b.usec; }

TEST_F(DiscretesTest, ReadsCurrentSampleOfInputsAndRelayReadbacks) {
  host::board_model_set_di_waveform(0, true, {});
  host::board_model_set_di_waveform(15, true, {});
  host::board_model_set_di_waveform(17, false, {{3, true}});
  host::advance_ms(5);
  struct Case {
    std::int32_t input, value;
  };
  const Case cases[] = {{0, 1}, {1, 0}, {15, 1}, {16, 0}, {17, 1}, {19, 0}, {24, 0}, {40, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(ReadBooleanInput(c.input), c.value) << c.input;

  // Relay 1's readback is bit 8 of the lower register.
  WriteBooleanOutput(0, 1);
  EXPECT_EQ(ReadBooleanInput(24), 1);
  EXPECT_EQ(ReadBooleanInput(25), 0);
}

TEST_F(DiscretesTest, InputsFollowWaveformsReplacedByLowOnes) {
  host::board_model_set_di_waveform(2, false, {{3, true}});
  host::board_model_set_di_waveform(18, true, {});
  host::advance_ms(5);
  EXPECT_EQ(ReadBooleanInput(2), 1);
  EXPECT_EQ(ReadBooleanInput(18), 1);
  host::board_model_set_di_waveform(18, false, {{2, false}});  // input 2 still rises
  EXPECT_EQ(ReadBooleanInput(2), 1);
  EXPECT_EQ(ReadBooleanInput(18), 0);
  host::board_model_set_di_waveform(2, false, {});  // every input low again
  EXPECT_EQ(ReadBooleanInput(2), 0);
  host::board_model_set_di_waveform(7, false, {{1, true}});  // high once more
  EXPECT_EQ(ReadBooleanInput(7), 1);
  EXPECT_EQ(ReadBooleanInput(2), 0);
}

TEST_F(DiscretesTest, RelayWritesKeepTheOtherRelaysAndSetBit14) {
  host::board_reg_poke(0x8080F150u - host::kBoardRegBase, 16, 0x0001);
  WriteBooleanOutput(2, 1);
  EXPECT_EQ(reg(0x8080F150), 0x4005);
  WriteBooleanOutput(0, 0);
  EXPECT_EQ(reg(0x8080F150), 0x4004);
  WriteBooleanOutput(2, 7);  // any state but 1 is off
  EXPECT_EQ(reg(0x8080F150), 0x4000);
  WriteBooleanOutput(8, 1);  // no such relay: nothing written
  EXPECT_EQ(writes().size(), 3u);
}

TEST_F(DiscretesTest, RelayReadbacksFollowAfterTheDelayUnlessStuck) {
  host::board_model_set_relay_delay_ms(20);
  host::board_model_set_relay_contact(3, host::RelayContact::stuck_open);
  host::board_model_set_relay_contact(5, host::RelayContact::stuck_closed);
  host::advance_ms(10);
  for (int relay = 0; relay < 8; ++relay) WriteBooleanOutput(relay, relay == 5 ? 0 : 1);
  // Before the delay only the stuck-closed contact reads closed.
  host::advance_ms(15);
  for (int relay = 0; relay < 8; ++relay) EXPECT_EQ(ReadBooleanInput(24 + relay), relay == 5 ? 1 : 0) << relay;
  host::advance_ms(5);
  for (int relay = 0; relay < 8; ++relay) {
    EXPECT_EQ(ReadBooleanInput(24 + relay), relay == 3 ? 0 : 1) << relay;
  }
  WriteBooleanOutput(0, 0);
  host::advance_ms(15);
  EXPECT_EQ(ReadBooleanInput(24), 1);
  host::advance_ms(5);
  EXPECT_EQ(ReadBooleanInput(24), 0);
}

TEST_F(DiscretesTest, StampArithmeticCarriesIntoTheNextSecond) {
  // Input 0 rises at the oldest sample of the tick (k = 4).
  host::advance_ms(5);
  TimeStampClockVanta = {1000, 999500};
  TimeStampMsCntrVanta = 0;
  host::board_model_set_di_waveform(0, false, {{6, true}});
  tick();
  EXPECT_EQ(TimeStampMsCntrVanta, 5u);
  EXPECT_EQ(HiEventLatch, 1u);
  EXPECT_EQ(LoEventLatch, 0u);
  EXPECT_TRUE(DinTimeStampHi[0] == (TimerValue{1001, 500}));
  EXPECT_TRUE(LastCaptureTime == (TimerValue{1001, 500}));
  EXPECT_EQ(LastInputs, 1u);
}

TEST_F(DiscretesTest, FallAndRiseInOneTickEachKeepTheirSample) {
  TimeStampClockVanta = {2000, 0};
  host::board_model_set_di_waveform(3, true, {{6, false}, {8, true}, {13, false}, {16, true}, {18, false}});
  host::board_model_set_di_waveform(19, false, {{7, true}});
  tick();  // ms 1..5: input 3 is 1 from the first sample: a rise
  EXPECT_EQ(HiEventLatch, 1u << 3);
  EXPECT_TRUE(DinTimeStampHi[3] == (TimerValue{2000, 1000}));
  rearm(3);

  tick();  // ms 6..10: falls at ms 6 (k = 4), rises at ms 8 (k = 2); input 19 rises at ms 7
  EXPECT_EQ(LoEventLatch, 1u << 3);
  EXPECT_EQ(HiEventLatch, (1u << 3) | (1u << 19));
  EXPECT_TRUE(DinTimeStampLo[3] == (TimerValue{2000, 6000}));
  EXPECT_TRUE(DinTimeStampHi[3] == (TimerValue{2000, 8000}));
  EXPECT_TRUE(DinTimeStampHi[19] == (TimerValue{2000, 7000}));

  tick();  // a second fall at ms 13 before re-arming: the first stamp stays
  EXPECT_TRUE(DinTimeStampLo[3] == (TimerValue{2000, 6000}));
  EXPECT_EQ(LastInputs & (1u << 3), 0u);

  rearm(3);
  tick();  // ms 16..20: rises at 16 and falls at 18, both latched again
  EXPECT_TRUE(DinTimeStampHi[3] == (TimerValue{2000, 16000}));
  EXPECT_TRUE(DinTimeStampLo[3] == (TimerValue{2000, 18000}));
}

TEST_F(DiscretesTest, StampNeverGoesBackWithinASecond) {
  LastCaptureTime = {1000, 500000};
  TimeStampClockVanta = {1000, 0};
  host::board_model_set_di_waveform(2, false, {{3, true}});
  tick();
  EXPECT_TRUE(DinTimeStampHi[2] == (TimerValue{1000, 500000}));

  // In another second the stamp is taken as computed.
  rearm(2);
  LastCaptureTime = {999, 900000};
  host::board_model_set_di_waveform(2, true, {{8, false}});
  tick();
  EXPECT_TRUE(DinTimeStampLo[2] == (TimerValue{1000, 8000}));
}

TEST_F(DiscretesTest, DisabledStampingOnlyCounts) {
  VantaTimeStampEn = 0;
  host::board_model_set_di_waveform(1, true, {});
  tick();
  tick();
  EXPECT_EQ(TimeStampMsCntrVanta, 10u);
  EXPECT_EQ(HiEventLatch, 0u);
  EXPECT_EQ(LastInputs, 0u);
}

TEST_F(DiscretesTest, ChangeShorterThanASampleIsNotSeen) {
  // The sample clock takes one sample per millisecond; a level held for no
  // whole millisecond never shows.
  host::board_model_set_di_waveform(4, false, {{6, true}, {6, false}});
  tick();
  tick();
  EXPECT_EQ(HiEventLatch, 0u);
}

}  // namespace
