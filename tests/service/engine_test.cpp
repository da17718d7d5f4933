// The engine and the command set over an in-memory transport: byte order,
// dispatch, the command list, texts cut to fit, short requests, and the answers
// of commands whose operations this build does not provide.
#include <gtest/gtest.h>

#include "executive/app_memory.h"
#include "mem_session.h"
#include "service/Tarnwick.h"
#include "service/TarnwickVersion.h"
#include "service/TwApiClassic.h"
#include "service/TwTrnspt.h"

using EngineTest = MemSession;

TEST_F(EngineTest, NumbersAreBigEndian) {
  feed({0x12, 0x34, 0x56, 0x78, 0xAB, 0xCD, 0x01});
  EXPECT_EQ(TwExtractUint32(), 0x12345678u);
  EXPECT_EQ(TwExtractUint16(), 0xABCDu);
  EXPECT_EQ(TwExtractUint8(), 0x01u);
  EXPECT_EQ(TwExtractUint8(), 0u) << "past the request reads 0";
  TwInsertUint16(0x1234);
  TwInsertUint32(0xDEADBEEF);
  EXPECT_EQ(reply_so_far(), (Bytes{0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF}));
}

TEST_F(EngineTest, TextIsCutToFitAndStaysTerminated) {
  set_reply_room(5);
  feed({});
  TwInsertString("abcdefgh");
  EXPECT_EQ(reply_so_far(), (Bytes{'a', 'b', 'c', 'd', 0}));
}

TEST_F(EngineTest, ExtractStringStopsAtTheEndOfTheRequest) {
  char buf[16];
  feed({'a', 'b'});
  TwExtractString(buf);
  EXPECT_STREQ(buf, "ab");
  feed({'x', 'y', 'z', 'w', 0, 7});
  EXPECT_FALSE(TwExtractStringBounded(buf, 3)) << "longer than its buffer";
  EXPECT_EQ(TwExtractUint8(), 7) << "the refused text is skipped";
}

// The command set's answers when the descriptor lacks the operations.
TarnwickDescriptor without_control_operations() {
  TarnwickDescriptor d = TarnwickClassicDescriptor;
  d.ResetControl = nullptr;
  d.ShutdownControl = nullptr;
  d.GetSystemIdentifier = d.GetControlIdentifier = d.GetProductIdentifier = nullptr;
  d.SetControlIdentifier = nullptr;
  d.ValidateSecurityItem = nullptr;
  d.GetValueHandle = nullptr;
  d.ReadBytes = nullptr;
  d.WriteArrayItem = nullptr;
  return d;
}

TEST_F(EngineTest, FixedRepliesAndUnsupportedCommands) {
  const TarnwickDescriptor d = without_control_operations();
  TwapiDescriptorPtr = &d;
  const Bytes version_reply = [] {
    Bytes b{0};
    put_text(b, TarnwickVersion());
    return b;
  }();
  struct Case {
    Bytes request;
    Bytes reply;
  } cases[] = {
      {{0x00}, {0x00}},
      {{0x77}, {0xFF}},
      {{0x12}, {0x00, 0x00}},
      {{0x21}, {0xFF}},
      {{0x22, 0, 0, 0, 1}, {0xFF}},
      {{0x2A, 0, 0, 0, 1}, {0xFF}},
      {{0x44, 0, 0, 0, 0, 0, 0, 0, 0}, {0x04}},
      {{0x10}, {0x01}},
      {{0x11}, {0x01}},
      {{0x50}, version_reply},
      {{0x51}, {0xFF}},
      {{0x52}, {0xFF}},
      {{0x53, 'i', 'd', 0}, {0xFF}},
      {{0x53, 'i', 'd'}, {0x01}},
      {{0x57}, {0xFF}},
      {{0x60, 1, 0, 0, 0, 1}, {0xFF}},
      {{0x20, '_', '_', 'S', 'I', 'D', 0}, {0xFF}},
      {{0x20, '_', '_', 'S'}, {0x01}},
      {{0x2B, 0xD0, 0x10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {0xFF}},
      {{0x27, 0x81, 0xF0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0}, {0xFF}},
      {{0x23, 0, 0, 0, 0}, {0x01}},
  };
  for (const Case& c : cases) EXPECT_EQ(request(c.request), c.reply) << "command " << int(c.request[0]);
}

// Reset and shutdown with the operations present: the check's refusal is the
// reply; a reset only registers (it runs at the next connect), a shutdown
// answers its own status.
TEST_F(EngineTest, ResetAndShutdownAnswerTheirChecks) {
  static std::uint8_t check_status, shutdown_status;
  static int resets;
  TarnwickDescriptor d = TarnwickClassicDescriptor;
  d.ResetControl = [] {
    ++resets;
    return std::uint8_t{0};
  };
  d.ShutdownControl = [] { return shutdown_status; };
  d.ResetAllowed = [] { return check_status; };
  d.ShutdownAllowed = [] { return check_status; };
  TwapiDescriptorPtr = &d;
  resets = 0;
  shutdown_status = 7;

  check_status = 3;
  EXPECT_EQ(request({0x10}), Bytes{3});
  EXPECT_EQ(request({0x11}), Bytes{3});
  EXPECT_EQ(ResetControlRequested, 0);

  check_status = 0;
  EXPECT_EQ(request({0x10}), Bytes{0});
  EXPECT_EQ(ResetControlRequested, 1);
  EXPECT_EQ(resets, 0) << "the reset waits for the next connect";
  EXPECT_EQ(request({0x11}), Bytes{7});

  d.ResetAllowed = d.ShutdownAllowed = nullptr;
  shutdown_status = 0;
  EXPECT_EQ(request({0x11}), Bytes{0}) << "no check: allowed";
  TwCmd::Connect();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(ResetControlRequested, 0);
}

TEST_F(EngineTest, RunStatusFollowsTheIoLock) {
  SYS_INFO_C_PWD = 1;
  EXPECT_EQ(request({0x12}), (Bytes{0x00, 0x01}));
}

TEST_F(EngineTest, SupportedFunctionsListEveryCodeInTableOrder) {
  const Bytes all{0x00, 0x00, 0x01, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
                  0x2A, 0x2B, 0x44, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x60, 0x61, 0x62};
  EXPECT_EQ(request({0x01}), all);
  set_reply_room(6);
  EXPECT_EQ(request({0x01}), Bytes(all.begin(), all.begin() + 6));
}

TEST_F(EngineTest, ShortRequestsAnswerOne) {
  const std::uint32_t speed = handle("TW.SPEED.IN");
  Bytes write_short{0x25};
  put32(write_short, speed);
  put8(write_short, 32);
  put16(write_short, 0x4000);  // half a real
  const Bytes cases[] = {
      {0x23, 0x81, 0xF0},         // read: half a handle
      {0x25, 0x81, 0xF0, 0, 0},   // write: no type code
      write_short,                // write: value cut short
      {0x24, 0xC0, 0xC0, 0x80},   // array read
      {0x27, 0, 0, 0},            // array write
      {0x2B, 0, 0, 0, 0, 0, 0},   // read bytes: no operation -> 255 before the fields
  };
  const TarnwickDescriptor d = without_control_operations();
  TwapiDescriptorPtr = &d;
  EXPECT_EQ(request(cases[0]), Bytes{1});
  EXPECT_EQ(request(cases[1]), Bytes{1});
  EXPECT_EQ(request(cases[2]), Bytes{1});
  EXPECT_EQ(request(cases[3]), Bytes{1});
  EXPECT_EQ(request(cases[4]), Bytes{1});
  EXPECT_EQ(request(cases[5]), Bytes{0xFF});
}

TEST_F(EngineTest, ChangeTokenStatesFollowAllowAndExclude) {
  EXPECT_EQ(ChangeExcluded(), 0);
  AllowChangeForAll(0);
  EXPECT_EQ(self().token_state, TW_TOKEN_EXCLUDED);
  EXPECT_EQ(other().token_state, TW_TOKEN_EXCLUDED);
  EXPECT_EQ(TWTcpPorts[2].token_state, TW_TOKEN_FREE) << "free records keep 0";
  other().token_state = TW_TOKEN_HOLDER;
  EXPECT_EQ(ChangeExcluded(), 1);
  AllowChangeForAll(1);
  EXPECT_EQ(self().token_state, TW_TOKEN_ALLOWED);
  EXPECT_EQ(other().token_state, TW_TOKEN_ALLOWED);
}

TEST_F(EngineTest, CloseWithoutSerialPortsFreesNothing) {
  EXPECT_EQ(TarnwickAllocSerialPorts(0), 0);
  EXPECT_EQ(TarnwickClose(), 0);
  EXPECT_EQ(numSerialTWPorts, 0);
}
