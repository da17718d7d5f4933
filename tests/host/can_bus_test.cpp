/*
 * Checks the emulated CAN bus by driving it from both sides: test nodes send and receive frames,
 * while a controller opened through the MSCAN calls reports back through callbacks. Those
 * callbacks append to one shared, mutex-guarded record, which the fixture clears before each of
 * its tests. In stepped mode nothing is expected to arrive until can_bus_run is called; one test
 * lets the bus run freely and polls instead. Register reads, a capture file and the recorded call
 * list cover what the callbacks don't show.
 */
#include "host/can_bus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "host/can_leds.h"
#include "host/kernel.h"
#include "host/platform_services.h"

using namespace host;

namespace {

// What the driver handed to controller 0's callbacks.
struct Seen {
  std::mutex m;
  std::vector<std::uint32_t> rx_ids;
  std::vector<std::uint8_t> error_flags;
  int pushes = 0;
  // Starts true and stays false once a receive or error callback has run without the interrupt
  // lock.
  bool all_locked = true;
};
Seen seen;

// Joins the eight high bits in byte 0 with the three low bits atop byte 1, undoing Image: 0x101 is
// stored as 0x20, 0x20 and comes back as 0x100 | 1.
std::uint32_t IdOf(const std::uint8_t* img) { return (std::uint32_t{img[0]} << 3) | (img[1] >> 5); }

void OnRx(int, std::uint8_t* img) {
  std::lock_guard<std::mutex> lk(seen.m);
  seen.all_locked = seen.all_locked && int_locked();
  seen.rx_ids.push_back(IdOf(img));
}
void OnPush(int, std::uint8_t*) {
  std::lock_guard<std::mutex> lk(seen.m);
  ++seen.pushes;
}
int OnPop(int, std::uint8_t*) { return 0; }
void OnError(int, std::uint8_t flags) {
  std::lock_guard<std::mutex> lk(seen.m);
  seen.all_locked = seen.all_locked && int_locked();
  seen.error_flags.push_back(flags);
}

// Returns a copy made under the mutex, so a caller can compare it while the bus thread goes on
// appending.
std::vector<std::uint32_t> RxIds() {
  std::lock_guard<std::mutex> lk(seen.m);
  return seen.rx_ids;
}

CanBusFrame Frame(std::uint32_t id) {
  CanBusFrame f;
  f.id = id;
  f.length = 2;
  f.data[0] = static_cast<std::uint8_t>(id);
  return f;
}

// A standard 11-bit data frame as a message-buffer image with a priority byte.
std::vector<std::uint8_t> Image(std::uint32_t id, std::uint8_t priority) {
  std::vector<std::uint8_t> img(kMSCANImageBytes, 0);
  img[0] = static_cast<std::uint8_t>(id >> 3);
  img[1] = static_cast<std::uint8_t>((id & 7) << 5);
  img[24] = 1;
  img[25] = priority;
  return img;
}

class CanBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    can_bus_reset();
    reset_all();
    {
      // The record outlives each test, so it is emptied by hand, after the resets.
      std::lock_guard<std::mutex> lk(seen.m);
      seen.rx_ids.clear();
      seen.error_flags.clear();
      seen.pushes = 0;
      seen.all_locked = true;
    }
    block_ = MSCANControllerBlock{};
    block_.CANBTR0 = 0x85;  // 500 kbit/s
    block_.CANBTR1 = 0x4F;
    block_.CANRIER = 0x69;
    for (std::uint8_t& m : block_.CANIDMR) m = 0xFF;  // take everything
    block_.RxCallback = OnRx;
    block_.TxPushCallback = OnPush;
    block_.TxPopCallback = OnPop;
    block_.ErrorCallback = OnError;
  }
  // Tests give the driver block_'s address, so the bus is reset while the block still exists, even
  // when an ASSERT has ended the test early.
  void TearDown() override {
    can_bus_reset();
    reset_all();
  }
  MSCANControllerBlock block_{};
};

// The rate is 66 MHz / (prescaler x quanta). For 0x85, 0x4F the prescaler is 5 + 1 = 6 and the bit
// has 1 + 16 + 5 = 22 quanta, giving 66 MHz / 132 = 500,000. A rate that doesn't divide evenly
// comes back as 0.
TEST(CanBitRate, FollowsTheTimingRegisters) {
  const struct {
    std::uint8_t btr0, btr1;
    std::uint32_t rate;
  } cases[] = {{0x97, 0x4F, 125'000}, {0x8B, 0x4F, 250'000}, {0x85, 0x4F, 500'000}, {0x82, 0x4F, 1'000'000},
               {0x80, 0x4F, 3'000'000}, {0x86, 0x4F, 0},  // 66 MHz / 154 is no whole rate
               {0x05, 0x26, 1'000'000}};                  // 6 x (1 + 7 + 3) quanta
  for (const auto& c : cases) EXPECT_EQ(can_bit_rate(c.btr0, c.btr1), c.rate) << std::hex << int{c.btr0};
}

TEST_F(CanBusTest, LowestIdentifierWinsAndEachControllerOffersItsLowestPriorityByte) {
  ASSERT_EQ(MSCANOpenController(0, 0, &block_), 0);
  EXPECT_NE(block_.State, 0);
  MSCANAintEnable();
  const int a = can_test_node_add(0, 500'000);
  const int b = can_test_node_add(0, 500'000);
  can_test_node_send(a, Frame(0x300));
  can_test_node_send(b, Frame(0x100));
  auto low = Image(0x050, 9);
  auto high = Image(0x200, 5);
  ASSERT_EQ(MSCANTxRequest(0, low.data()), 0);
  ASSERT_EQ(MSCANTxRequest(0, high.data()), 0);
  EXPECT_EQ(MSCANReadRegister(0x80001300u + 12), 0x04);  // CANTFLG: buffer 2 empty

  // The controller offers 0x200 first, as 5 is below 9. The rounds are 0x100 over 0x200 and 0x300,
  // 0x200 over 0x300, 0x050 over 0x300, then 0x300 alone. No sender gets its own frame back, so
  // node a sees three.
  EXPECT_EQ(can_bus_run(), 4);
  std::vector<std::uint32_t> at_a;
  for (const CanBusFrame& f : can_test_node_received(a)) at_a.push_back(f.id);
  EXPECT_EQ(at_a, (std::vector<std::uint32_t>{0x100, 0x200, 0x050}));
  EXPECT_EQ(RxIds(), (std::vector<std::uint32_t>{0x100, 0x300}));
  EXPECT_EQ(can_bus_frame_count(0), 4u);
  EXPECT_EQ(MSCANReadRegister(0x80001300u + 12), 0x07);

  // All three buffers busy: the request goes to the transmit-push callback.
  for (int i = 0; i < 4; ++i) MSCANTxRequest(0, low.data());
  // The bus isn't run inside the loop, so three requests fill the buffers and only the fourth is
  // pushed.
  EXPECT_EQ(seen.pushes, 1);
  EXPECT_EQ(MSCANCloseController(0), 0);
  EXPECT_EQ(block_.State, 0);
  EXPECT_EQ(MSCANCloseController(0), -1);
  EXPECT_EQ(MSCANTxRequest(0, low.data()), -1);
}

TEST_F(CanBusTest, ReceivedFramesWaitInFiveBuffersWhileInterruptsAreOff) {
  ASSERT_EQ(MSCANOpenController(1, 0, &block_), 1);
  const int n = can_test_node_add(1, 500'000);
  for (std::uint32_t id = 0x101; id <= 0x107; ++id) can_test_node_send(n, Frame(id));
  can_bus_run();
  EXPECT_TRUE(RxIds().empty());
  EXPECT_EQ(MSCANReadRegister(0x80001380u + 8) & 1, 1);  // RXF
  // Seven frames were sent and five fit, so 0x106 and 0x107 are lost.
  EXPECT_EQ(can_controller_overruns(1), 2u);
  MSCANBintEnable();
  can_bus_run();
  EXPECT_EQ(RxIds(), (std::vector<std::uint32_t>{0x101, 0x102, 0x103, 0x104, 0x105}));
  EXPECT_TRUE(seen.all_locked);
}

// An interrupt is due only when a side crosses between states 1 and 2, in either direction. Step
// {0, 0} raises one because the transmitter falls from 3 to 0; the receiver's 1 to 0 alone would
// not.
TEST_F(CanBusTest, StatusChangeInterruptsFollowCanrier) {
  ASSERT_EQ(MSCANOpenController(2, 0, &block_), 2);
  MSCANCintEnable();
  // 0x69: receiver and transmitter changes into or out of error passive or bus-off.
  const struct {
    std::uint8_t rx, tx;
    bool irq;
  } steps[] = {{1, 0, false}, {2, 0, true}, {2, 1, false}, {2, 3, true}, {1, 3, true}, {0, 0, true}, {0, 1, false}};
  std::size_t expected = 0;
  for (const auto& s : steps) {
    can_bus_set_error_state(2, s.rx, s.tx);
    if (s.irq) ++expected;
    // Locked only after the state change, since OnError takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lk(seen.m);
    ASSERT_EQ(seen.error_flags.size(), expected) << int{s.rx} << "/" << int{s.tx};
    if (s.irq) {
      // The receiver state sits in bits 5-4 and the transmitter state in bits 3-2: {2, 3} reads
      // 0x2C.
      EXPECT_EQ(seen.error_flags.back() & 0x3C, (s.rx << 4) | (s.tx << 2));
    }
  }
  // The last step raised no interrupt, yet the register still shows transmitter state 1.
  EXPECT_EQ(MSCANReadRegister(0x80002300u + 8) & 0x3C, 0x04);
  EXPECT_TRUE(seen.all_locked);
}

TEST_F(CanBusTest, FreeRunningBusDeliversOnItsOwnThread) {
  ASSERT_EQ(MSCANOpenController(0, 0, &block_), 0);
  MSCANAintEnable();
  can_bus_set_mode(CanBusMode::free_running);
  const int n = can_test_node_add(0, 500'000);
  for (std::uint32_t id = 0x180; id < 0x180 + 40; ++id) can_test_node_send(n, Frame(id));
  auto img = Image(0x701, 0);
  MSCANTxRequest(0, img.data());
  // The deadline turns a lost frame into a failed check instead of an endless wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Both ways must come: the 40 frames to the controller, the one it sent to the node.
  while ((RxIds().size() < 40 || can_test_node_received(n).empty()) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  can_bus_set_mode(CanBusMode::stepped);
  EXPECT_EQ(RxIds().size(), 40u);
  ASSERT_EQ(can_test_node_received(n).size(), 1u);
  EXPECT_EQ(can_test_node_received(n)[0].id, 0x701u);
}

TEST_F(CanBusTest, CaptureWritesSocketCanRecords) {
  // The process id keeps test processes running side by side from sharing a file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("can_bus_capture_" + std::to_string(::getpid()) + ".pcap")).string();
  ASSERT_TRUE(can_bus_capture_start(3, path));
  const int n = can_test_node_add(3, 500'000);
  CanBusFrame ext = Frame(0x1234567);
  // 0x1234567 needs the 29-bit format; it doesn't fit in 11 bits.
  ext.extended = true;
  ext.remote = true;
  can_test_node_send(n, ext);
  can_bus_run();
  can_bus_capture_stop(3);
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  // One pcap file header, one record header and one 16-byte CAN frame. Being an ASSERT, it also
  // guards the indexing below.
  ASSERT_EQ(bytes.size(), 24u + 16u + 16u);
  EXPECT_EQ(bytes[0], 0xD4);
  // The link type field starts at byte 20; 227 is SocketCAN.
  EXPECT_EQ(bytes[20], 227);
  const unsigned char* rec = bytes.data() + 40;
  // 0x80000000 | 0x40000000 | 0x01234567 is 0xC1234567.
  EXPECT_EQ(rec[0], 0xC1);  // extended and remote flags over the identifier, big-endian
  EXPECT_EQ(rec[1], 0x23);
  EXPECT_EQ(rec[2], 0x45);
  EXPECT_EQ(rec[3], 0x67);
  EXPECT_EQ(rec[4], 2);
}

TEST_F(CanBusTest, LedsAndDriverSetUpAreRecorded) {
  ZTCan4Enable();
  MSCANShutdown();
  MSCANInit(3, nullptr);
  ZTCanLed1Red();
  ZTCanLed1Green();
  ZTCanLed2Red();
  ZTCanLed2Green();
  // The whole list is compared, so order counts and nothing may be left over from set-up.
  EXPECT_EQ(recorded_calls(), (std::vector<std::string>{"ZTCan4Enable", "MSCANShutdown", "MSCANInit 3", "ZTCanLed1Red",
                                                         "ZTCanLed1Green", "ZTCanLed2Red", "ZTCanLed2Green"}));
}

}  // namespace
