// The serial device on a real pseudo-terminal: the test plays the tool at the
// peer end, the device's operations run in kernel tasks on the manual clock.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "host/serial_port.h"
#include "host/serial_tool.h"
#include "platform/app_running.h"
#include "platform/ttyvxppc.h"
#include "platform/ztiodev.h"

namespace {

using namespace std::chrono_literals;

// Goes together with VXpram1 and "/tyCo/0" in the fixture; a change here alone would leave the
// tests looking at another device's state.
constexpr std::int32_t kDev = 1;

// One device call in a task of its own.
struct Async {
  // Set last by the task, so a test that sees it true can read the result and the tick.
  std::atomic<bool> done{false};
  std::uint32_t result = 0;
  std::uint64_t tick = 0;
  std::string data;  // bytes a read delivered
};

// Returns once the kernel is idle, when the call has either finished or is waiting for data or a
// tick. The function is copied into the task because it may outlive this call; the Async is held
// by reference and must stay alive until done.
void start(Async& a, std::function<std::uint32_t()> fn) {
  host::task_spawn("call", 50, 0, 0, [&a, fn] {
    a.result = fn();
    a.tick = host::tick_count();
    a.done = true;
  });
  host::run_until_idle();
}

// The length asked for must not exceed the 300 bytes of the task's buffer.
void start_read(Async& a, std::int32_t len = 64) {
  start(a, [&a, len] {
    char buf[300] = {};
    const std::uint32_t n = ZTIO_devRead(kDev, buf, len);
    // Status codes and byte counts share one return value. A number above the buffer size cannot
    // be a count, so data stays empty and the code is left in result.
    if (n <= 300) a.data.assign(buf, n);
    return n;
  });
}

// Advances the clock one tick at a time until the call is done.
void pump(Async& a, int max_ticks) {
  // Stops at the tick on which the call ends, or gives up after max_ticks. Callers must check
  // done, since a call still waiting is not reported here.
  for (int i = 0; i < max_ticks && !a.done; ++i) host::advance_ticks(1);
}

// For operations that must complete with the clock standing still; one that has to wait for a tick
// fails the check.
std::uint32_t call(std::function<std::uint32_t()> fn) {
  Async a;
  start(a, std::move(fn));
  EXPECT_TRUE(a.done);
  return a.result;
}

// The values are pointer-sized because some codes take an address, such as the one that counts
// waiting bytes.
std::uint32_t control(std::int32_t code, std::intptr_t v, std::intptr_t v2 = 0) {
  return call([=] { return ZTIO_devControl(kDev, code, v, v2); });
}

std::string run(const std::string& command) { return test_support::run_command(command).out; }

// Global because the hook is a plain function that receives nothing but the value. The test that
// uses it clears it first.
std::vector<std::int32_t> g_rs485;
std::int32_t record_rs485(std::int32_t v) {
  g_rs485.push_back(v);
  return 0;
}

class Serial : public ::testing::Test {
 protected:
  // The application must be marked as running, or block writes are refused. Initialisation runs in
  // a kernel task and comes before the lookups, as it sets up the parameter block and the port
  // whose peer is opened here.
  void SetUp() override {
    host::reset_all();
    ApplicationRunning = 1;
    ttyWriteError = 0;
    ASSERT_EQ(call([] { return ZTIO_devInit(kDev); }), 0u);
    p_ = static_cast<SerialParams*>(VXpram1);
    ASSERT_NE(p_, nullptr);
    path_ = host::serial_peer_path("/tyCo/0");
    ASSERT_FALSE(path_.empty());
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process, and O_NONBLOCK keeps an empty line from blocking a read on this descriptor.
    peer_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(peer_, 0);
  }
  // Runs even when SetUp stopped early, so the peer may not be open. The hook is removed so that
  // later tests do not record into the list.
  void TearDown() override {
    if (peer_ >= 0) ::close(peer_);
    call([] { return xttyKill_VxCpu(&devtab[kDev]); });
    EXPECT_EQ(VXpram1, nullptr);
    host::serial_reset();
    tty_set_rs485_enable(nullptr);
    ApplicationRunning = 0;
    host::reset_all();
  }

  // A failed ASSERT leaves only this helper; the test itself continues. A literal passed here ends
  // at its first zero byte.
  void send(const std::string& bytes) { ASSERT_TRUE(serial_tool::send(peer_, bytes)); }
  std::string receive(std::size_t want, std::chrono::milliseconds patience = 10000ms) {
    return serial_tool::receive(peer_, want, patience);
  }

  // Asks the port directly, without going through the driver. The -1 remains if the port gives no
  // count.
  std::int32_t waiting() {
    std::int32_t n = -1;
    host::serial_bytes_waiting(p_->port_fd, &n);
    return n;
  }

  std::uint32_t hw_options() {
    std::uint32_t o = 0;
    host::serial_get_hw_options(p_->port_fd, &o);
    return o;
  }

  std::string stty() { return run("stty -F " + path_ + " -a"); }

  // Belongs to the driver: valid from initialisation until the device is killed in TearDown.
  SerialParams* p_ = nullptr;
  std::string path_;
  int peer_ = -1;
};

// One 8N1 character is 10 bits with its start bit, or 1041.7 us at 9600 baud; 3.5 of them give
// 3645.8, rounded up to 3646. At 19200 baud the other rule holds: 520.8 + 1750 gives 2271. A
// larger minimum replaces the result.
TEST(SerialFrameSilence, ThreeAndAHalfCharactersOrOneCharacterPlus1750Us) {
  struct Case {
    const char* name;
    // These are the driver's setting codes, not plain quantities: bits 1 and 2 mean 7 and 8, stop
    // 3 means one and a half, and baud is an index.
    std::uint8_t bits, stop, parity, baud;
    std::uint32_t min, silence;
  };
  const Case cases[] = {
      {"8N1 9600", 2, 1, 1, 8, 0, 3646},     {"8N1 19200", 2, 1, 1, 9, 0, 2271},
      {"8N1 115200", 2, 1, 1, 12, 0, 1837},  {"7E1 9600", 1, 1, 3, 8, 0, 3646},
      {"7E1 115200", 1, 1, 3, 12, 0, 1837},  {"8N2 9600", 2, 2, 1, 8, 0, 4011},
      {"8N2 115200", 2, 2, 1, 12, 0, 1846},  {"8O1.5 9600", 2, 3, 2, 8, 0, 4193},
      {"minimum wins", 2, 1, 1, 12, 5000, 5000}, {"110 baud", 2, 1, 1, 1, 0, 318182},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tty_frame_silence(c.bits, c.stop, c.parity, c.baud, c.min), c.silence) << c.name;
}

TEST_F(Serial, InitLeavesTheDocumentedDefaults) {
  EXPECT_EQ(p_->protocol, TTY_LINE_MODE);
  EXPECT_EQ(p_->read_end, 2);
  EXPECT_EQ(p_->line_end, 3);
  EXPECT_EQ(p_->cr_handling, 1);
  EXPECT_EQ(p_->timeout, 0u);
  // Not yet the value for 9600 baud 8N1, which is 3646; control calls work that out later.
  EXPECT_EQ(p_->frame_silence, 1750u);
  EXPECT_EQ(p_->buffered, 0u);
  EXPECT_NE(p_->ctl_mutex, 0);
  EXPECT_NE(p_->wr_mutex, 0);
  EXPECT_NE(p_->rd_mutex, 0);
  // Starts at -1, so the 0 checked below must have come from the call.
  std::intptr_t arg = -1;
  EXPECT_EQ(host::serial_last_driver_request(&arg), 0x1101);
  EXPECT_EQ(arg, 0);
  EXPECT_EQ(host::serial_baud(), 9600u);
  EXPECT_NE(host::console_text().find(path_), std::string::npos);  // the peer path is announced
}

TEST_F(Serial, SettingsReachTheLineAsSttySeesThem) {
  EXPECT_EQ(control(TTY_BAUD, 9), 0u);
  EXPECT_EQ(control(TTY_BITS, 1), 0u);
  EXPECT_EQ(control(TTY_STOP, 2), 0u);
  EXPECT_EQ(control(TTY_PARITY, 2), 0u);
  EXPECT_EQ(control(TTY_FLOW, 2), 0u);
  // A pseudo-terminal always shows 8 bits without parity enable; the
  // character size and parity enable are read from the port's option word.
  std::string s = stty();
  EXPECT_NE(s.find("speed 19200 baud"), std::string::npos) << s;
  // The leading blank matters: without it "parodd" would also be found inside "-parodd", the
  // switched-off form.
  for (const char* flag : {" cstopb", " parodd", " ixon"})
    EXPECT_NE(s.find(flag), std::string::npos) << flag << "\n" << s;
  EXPECT_EQ(hw_options(), host::kSerCs7 | host::kSerStopb | host::kSerParenb | host::kSerParodd);
  // Seven data bits, parity, two stop bits and the start bit make 11 bits, so at 19200 baud this
  // is 573 + 1750, or 2323 us.
  EXPECT_EQ(p_->frame_silence, tty_frame_silence(1, 2, 2, 9, 0));

  // A bad speed falls back to 38400 baud and is refused.
  EXPECT_EQ(control(TTY_BAUD, 13), ZTIO_ERROR);
  // The refused call still changes the setting, unlike the range refusals in the next test.
  EXPECT_EQ(p_->baud_index, 10);
  EXPECT_EQ(control(TTY_BITS, 2), 0u);
  EXPECT_EQ(control(TTY_STOP, 1), 0u);
  EXPECT_EQ(control(TTY_PARITY, 4), 0u);
  EXPECT_EQ(control(TTY_FLOW, 3), 0u);
  s = stty();
  EXPECT_NE(s.find("speed 38400 baud"), std::string::npos) << s;
  for (const char* flag : {" cs8", " -cstopb", " -parodd", " -ixon"})
    EXPECT_NE(s.find(flag), std::string::npos) << flag << "\n" << s;
  EXPECT_EQ(hw_options(), host::kSerCs8 | host::kSerParenb);
  EXPECT_EQ(control(TTY_PARITY, 1), 0u);
  EXPECT_EQ(hw_options(), host::kSerCs8);
}

TEST_F(Serial, OutOfRangeValuesAndUnknownCodesAreRefused) {
  struct Case {
    std::int32_t code;
    std::intptr_t value;
  };
  // Range refusals change nothing and leave the frame silence alone.
  p_->frame_silence = 1;
  const Case refused[] = {{TTY_BITS, 0},    {TTY_BITS, 3},    {TTY_STOP, 4},     {TTY_PARITY, 0},
                          {TTY_PARITY, 6},  {TTY_MODE, 3},    {TTY_FLOW, 0},     {TTY_ECHO, 3},
                          {TTY_ENDLINE, 4}, {TTY_IGNCR, 0},   {TTY_PROTOCOL, 3}};
  for (const Case& c : refused) {
    EXPECT_EQ(control(c.code, c.value), ZTIO_ERROR) << c.code << " " << c.value;
    EXPECT_EQ(p_->frame_silence, 1u) << c.code;
  }
  EXPECT_EQ(p_->data_bits, 2);
  EXPECT_EQ(p_->read_end, 2);
  EXPECT_EQ(p_->protocol, TTY_LINE_MODE);
  // Codes the driver does not know answer failure; the silence is recomputed.
  for (std::int32_t code : {9, 10, 17, 18, 21, 22, 24, 25, 28, -1}) {
    p_->frame_silence = 1;
    EXPECT_EQ(control(code, 1), ZTIO_ERROR) << code;
    // 3646 belongs to 9600 baud 8N1, so it also shows that the line settings are still the
    // defaults.
    EXPECT_EQ(p_->frame_silence, 3646u) << code;
  }
}

TEST_F(Serial, TimeOutAddressSilenceAndWaitingCodes) {
  struct Case {
    std::intptr_t ms;
    std::uint32_t steps;
  };
  // Milliseconds become steps of 5 ms, rounded up: 6 ms takes 2 steps and 100 ms takes 20.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{7, 2}, Case{100, 20}}) {
    EXPECT_EQ(control(TTY_TIMEOUT, c.ms), 0u);
    EXPECT_EQ(p_->timeout, c.steps) << c.ms;
  }
  EXPECT_EQ(control(TTY_UNIT_ADDRESS, 17), 0u);
  EXPECT_EQ(p_->unit_address, 17u);
  // Given in milliseconds and kept in microseconds. 8000 is above the 3646 worked out for this
  // line, so the minimum becomes the frame silence.
  EXPECT_EQ(control(TTY_MIN_SILENCE, 8), 0u);
  EXPECT_EQ(p_->min_silence, 8000u);
  EXPECT_EQ(p_->frame_silence, 8000u);

  send("abc");
  std::int32_t n = -1;
  EXPECT_EQ(control(TTY_BYTES_WAITING, reinterpret_cast<std::intptr_t>(&n)), 0u);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(control(TTY_BYTES_WAITING, 0), ZTIO_ERROR);
}

TEST_F(Serial, AFailedOptionReadPrintsAndKeepsTheSetting) {
  host::serial_fail_option_reads(true);
  // The call answers 0 even though the setting fails, so only the console text and the unchanged
  // fields tell.
  EXPECT_EQ(control(TTY_BITS, 1), 0u);
  EXPECT_EQ(control(TTY_STOP, 2), 0u);
  EXPECT_EQ(control(TTY_PARITY, 2), 0u);
  host::serial_fail_option_reads(false);
  EXPECT_EQ(p_->data_bits, 2);
  EXPECT_EQ(p_->stop_bits, 1);
  EXPECT_EQ(p_->parity, 1);
  const std::string text = host::console_text();
  EXPECT_NE(text.find("ERROR in setting Bits for TTY Port\n"), std::string::npos);
  EXPECT_NE(text.find("ERROR in setting Stop bits for TTY Port\n"), std::string::npos);
  EXPECT_NE(text.find("ERROR in setting Parity for TTY Port\n"), std::string::npos);
  EXPECT_EQ(hw_options(), host::kSerCs8);
}

TEST_F(Serial, BinaryModeDeliversOnlyWholeFramesForThisUnit) {
  ASSERT_EQ(control(TTY_PROTOCOL, 2), 0u);
  ASSERT_EQ(control(TTY_UNIT_ADDRESS, 5), 0u);
  ASSERT_EQ(control(TTY_TIMEOUT, 100), 0u);
  // Two ticks are 10 ms, longer than the 3646 us frame silence, so the next byte counts as the
  // start of a frame.
  host::advance_ticks(2);

  // A frame for another unit, in two chunks within the silence: all dropped.
  send("\x07\x01\x02");
  // Begins with this unit's address but follows without a silence, so it still belongs to the
  // frame for unit 7 and must not be taken as a new one.
  send("\x05\x03");
  EXPECT_EQ(waiting(), 0);

  // After a silence (one 5 ms tick), a frame for this unit arrives in two
  // chunks; the reader gets it whole once the line has been quiet.
  host::advance_ticks(1);
  send("\x05\x10");
  send("\x20");
  Async r;
  start_read(r);
  EXPECT_FALSE(r.done);  // no silence yet
  pump(r, 1);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.data, std::string("\x05\x10\x20"));

  // Nothing further: the reader times out after its 20 steps.
  Async t;
  start_read(t);
  // The clock has not moved since the read began, so the difference below is the exact waiting
  // time: 100 ms in 5 ms steps.
  const std::uint64_t begin = host::tick_count();
  pump(t, 40);
  ASSERT_TRUE(t.done);
  EXPECT_EQ(t.result, ZTIO_TIMEOUT);
  EXPECT_EQ(t.tick - begin, 20u);
}

TEST_F(Serial, FlushEndsAWaitingReader) {
  // The timeout is 0 by default and sets no limit, so only data or a flush ends this read. The
  // flag must be clear afterwards, or it could end the next read as well.
  Async r;
  start_read(r);
  pump(r, 10);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(control(TTY_FLUSH, 0), 0u);
  host::advance_ticks(1);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.result, 0u);
  EXPECT_EQ(p_->abort_flag, 0u);
}

TEST_F(Serial, LineModeCarriageReturns) {
  ASSERT_EQ(control(TTY_MODE, 1), 0u);  // a read ends at LF
  // CR becomes LF and ends the read.
  send("AB\r");
  Async a;
  start_read(a);
  ASSERT_TRUE(a.done);
  EXPECT_EQ(a.data, "AB\n");

  // CR dropped: the read waits for the LF.
  ASSERT_EQ(control(TTY_IGNCR, 2), 0u);
  send("CD\r");
  Async b;
  start_read(b);
  // Five ticks give the read a chance to end wrongly on the dropped CR.
  pump(b, 5);
  EXPECT_FALSE(b.done);
  send("\nEF");
  pump(b, 2);
  ASSERT_TRUE(b.done);
  EXPECT_EQ(b.data, "CD\n");
  EXPECT_EQ(p_->buffered, 2u);  // "EF" waits for the next read

  // Read end 2: whatever arrived, and a read never longer than asked.
  ASSERT_EQ(control(TTY_MODE, 2), 0u);
  Async c;
  // Asks for one byte of the two buffered; the other must still be there for the read after it.
  start_read(c, 1);
  ASSERT_TRUE(c.done);
  EXPECT_EQ(c.data, "E");
  Async d;
  start_read(d);
  ASSERT_TRUE(d.done);
  EXPECT_EQ(d.data, "F");
}

TEST_F(Serial, WritesEndLinesInTheDriversOwnCopy) {
  struct Case {
    std::uint8_t protocol, endline;
    std::string sent;
  };
  // The line end setting works in protocol 1 only; in protocol 2 the LF goes out unchanged even
  // with setting 3.
  const Case cases[] = {{1, 3, "OK\r\n"}, {1, 2, "OK\r"}, {1, 1, "OK\n"}, {2, 3, "OK\n"}};
  for (const Case& c : cases) {
    ASSERT_EQ(control(TTY_PROTOCOL, c.protocol), 0u);
    ASSERT_EQ(control(TTY_ENDLINE, c.endline), 0u);
    const char line[3] = {'O', 'K', '\n'};  // exactly the length: no spare byte behind it
    EXPECT_EQ(call([&] { return ZTIO_devWrite(kDev, line, 3); }), 0u);
    // The added CR must not appear in the caller's array, which has no room for it.
    EXPECT_EQ(std::string(line, 3), "OK\n");
    EXPECT_EQ(receive(c.sent.size()), c.sent) << int(c.protocol) << "/" << int(c.endline);
  }
  EXPECT_EQ(host::serial_line_reg_read(TTY_TX_ENABLE_REG), 1);

  // Nothing for an empty write, and no error counted.
  ASSERT_EQ(control(TTY_PROTOCOL, 1), 0u);
  EXPECT_EQ(call([] { return ZTIO_devWrite(kDev, "", 0); }), 0u);
  EXPECT_EQ(receive(1, 100ms), "");
  EXPECT_EQ(ttyWriteError, 0u);

  // A stopped application writes nothing, but characters still go out.
  ApplicationRunning = 0;
  EXPECT_EQ(call([] { return ZTIO_devWrite(kDev, "no\n", 3); }), ZTIO_ERROR);
  EXPECT_EQ(call([] { return ZTIO_devPutc(kDev, 'z'); }), 0u);
  // Two bytes are asked for, so anything left over from the refused write would show beside the
  // "z".
  EXPECT_EQ(receive(2, 200ms), "z");
}

TEST_F(Serial, ScreenCodesGoOutAsCharacters) {
  EXPECT_EQ(control(TTY_CURSOR, 3, 1), 0u);
  EXPECT_EQ(control(TTY_CLEAR_SCREEN, 0), 0u);
  EXPECT_EQ(control(TTY_CLEAR_LINE, 2), 0u);
  EXPECT_EQ(control(TTY_LONG_CURSOR, 5, 10), 0u);
  EXPECT_EQ(control(TTY_LONG_CURSOR, 5, 60), 0u);
  // The five calls are checked as one stream, so the order of the bytes counts as well as their
  // values.
  const std::string want = {char(195), char(1), char(13), char(138), char(133), char(202), char(197)};
  EXPECT_EQ(receive(want.size()), want);
}

TEST_F(Serial, GetcAnswersAWaitingCharacterOrTimesOutAtTwiceItsSteps) {
  send("Q");
  EXPECT_EQ(call([] { return ZTIO_devGetc(kDev); }), static_cast<std::uint32_t>('Q'));
  ASSERT_EQ(control(TTY_TIMEOUT, 10), 0u);  // 2 steps of 10 ms
  Async g;
  start(g, [] { return ZTIO_devGetc(kDev); });
  const std::uint64_t begin = host::tick_count();
  pump(g, 20);
  ASSERT_TRUE(g.done);
  EXPECT_EQ(g.result, ZTIO_TIMEOUT);
  // Each Getc step lasts 10 ms, two ticks, so two steps take four ticks; a read with the same
  // setting would take two.
  EXPECT_EQ(g.tick - begin, 4u);
}

TEST_F(Serial, EchoAndLineDriverCodes) {
  ASSERT_EQ(control(TTY_ECHO, 2), 0u);
  // No read is started: the echo comes back without one.
  send("hi");
  EXPECT_EQ(receive(2), "hi");
  ASSERT_EQ(control(TTY_ECHO, 1), 0u);
  send("no");
  EXPECT_EQ(receive(1, 100ms), "");

  g_rs485.clear();
  tty_set_rs485_enable(record_rs485);
  ASSERT_EQ(control(TTY_DRIVER, 2), 0u);
  EXPECT_EQ(host::serial_line_reg_read(TTY_LINE_MODE_REG), 0x20);
  EXPECT_EQ(host::serial_line_reg_read(TTY_LINE_TERM_REG), 0x01);
  // Sets the low six bits first, so the 0x0F read below shows that the code clears two of them and
  // keeps the other four.
  host::serial_line_reg_write(TTY_LINE_MODE_REG, 0x3F);
  ASSERT_EQ(control(TTY_DRIVER, 1), 0u);
  EXPECT_EQ(host::serial_line_reg_read(TTY_LINE_MODE_REG), 0x0F);
  // The hook ran once for each call, with 1 for driver code 2 and then 0 for code 1.
  EXPECT_EQ(g_rs485, (std::vector<std::int32_t>{1, 0}));
}

}  // namespace
