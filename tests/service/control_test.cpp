// Identification, access codes and the control commands (save, shutdown,
// reset) through the command set over an in-memory transport, with the levels
// the control starts with (write control 7, service user 11).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/runtime_pins.h"
#include "executive/send_evt.h"
#include "host/accounts.h"
#include "host/kernel.h"
#include "mem_session.h"
#include "platform/ztiobus.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwApiClassic.h"
#include "service/TwControl.h"

namespace {

int saves = 0;
void count_save() { ++saves; }

std::uint32_t refuse(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return 0; }

Bytes text_reply(const std::string& text) {
  Bytes b{0};
  put_text(b, text);
  return b;
}

Bytes with_text(std::uint8_t code, const std::string& text) {
  Bytes b{code};
  put_text(b, text);
  return b;
}

std::string target_name() {
  char name[32] = {};
  ZTGetTargetName(name);
  return name;
}

struct Event {
  std::uint32_t level, state;
  std::string text;
};

std::vector<Event> events() {
  std::vector<Event> out;
  for (std::int32_t k = TailEvent; k != HeadEvent; k = (k + 1) % kAppEventRingSize)
    out.push_back({EventSharedMem[k].level, EventSharedMem[k].state, EventSharedMem[k].text});
  return out;
}

class ControlTest : public MemSession {
 protected:
  void SetUp() override {
    MemSession::SetUp();
    SecurityReadControlInfo = 0;
    SecurityWriteControlInfo = TW_LEVEL_WRITE_CONTROL_INFO;
    SecurityServiceUser = TW_LEVEL_SERVICE_USER;
    std::strcpy(OSVersionNumber, "1.01-1");
    std::memset(pee_ConfigID, 0, TW_ID_BYTES);
    std::memset(pee_ControlID, 0, TW_ID_BYTES);
    ZTIO_BindIoLock(&SYS_INFO_C_PWD, &SYS_INFO_LOCK_PER, nullptr);
    SYS_INFO_C_PWD = 0;
    SYS_INFO_LOCK_PER = 1;
    SYS_INFO_STOP_PER = 1;
    ResetControlRequested = 0;
    InitAppEventRing();
    tw_port.update_ee = count_save;
    saves = 0;
  }
  void TearDown() override {
    SecurityWriteControlInfo = SecurityServiceUser = 0;
    ZTIO_BindIoLock(nullptr, nullptr, nullptr);
    SYS_INFO_LOCK_PER = SYS_INFO_STOP_PER = 0;
    locSecurity = kEmptyTable;
    MemSession::TearDown();
  }
  void level(std::uint8_t l) { self().access_level = l; }

  // The command set's connect operation in a task of its own, as "TW_SLAVE"
  // runs it; answers the kernel ticks it took.
  std::uint64_t connect_in_task() {
    std::atomic<bool> done{false};
    const std::uint64_t start = host::tick_count();
    host::task_spawn("connect", 41, 0, 0, [&done, this] {
      pCurTWTcpPort = &self();
      TwCmd::Connect();
      done = true;
    });
    while (!done) host::advance_ticks(1);
    pCurTWTcpPort = &self();
    return host::tick_count() - start;
  }

  static const TwSecurityItem* const kEmptyTable;
};

const TwSecurityItem* const ControlTest::kEmptyTable = locSecurity;

}  // namespace

TEST_F(ControlTest, IdentifiersOfProductSystemApplicationAndConfiguration) {
  std::strcpy(pee_ConfigID, "CFG 12");
  EXPECT_EQ(request({0x57}), text_reply("Quillane"));
  EXPECT_EQ(request({0x51}), text_reply("RTOS 1.01-1"));
  EXPECT_EQ(request({0x54}), text_reply("7300-2210_f 2022-01-26 14.06.14"));
  EXPECT_EQ(request({0x55}), text_reply("CFG 12"));
  SecurityReadControlInfo = 1;
  EXPECT_EQ(request({0x57}), Bytes{254});
  EXPECT_EQ(request({0x51}), Bytes{254});
  EXPECT_EQ(request({0x55}), Bytes{254});
  EXPECT_EQ(request({0x54}), text_reply("7300-2210_f 2022-01-26 14.06.14")) << "needs no level";
}

// The mode sheet's product identification text as the service interface
// serves it (the start's writer and this reader share the linked cell).
const AppReader<VarType::Text> tarnwick_product_id{"IFACE_MODE.TARNWICK.PRODUCT_ID", "control test"};

TEST_F(ControlTest, EveryStartSetsTheProductIdentificationTextToTheProductName) {
  // Left by a last run (or never set): a reset's start sets it as a power-up's.
  for (const char* left : {"", "LAST RUN"}) {
    SCOPED_TRACE(left);
    std::strcpy(sys_control_name, left);
    std::strcpy(tarnwick_product_id.get()->c, left);
    TwSetIdentificationTexts();
    EXPECT_STREQ(tarnwick_product_id.get()->c, "Quillane");
    EXPECT_EQ(request({0x57}), text_reply(tarnwick_product_id.get()->c)) << "the product-name command's answer";
  }
}

TEST_F(ControlTest, ControlIdentifierFallsBackToTheTargetName) {
  level(11);
  EXPECT_EQ(request({0x52}), text_reply(target_name())) << "empty";
  EXPECT_EQ(request(with_text(0x53, "TURBINE 2")), Bytes{0});
  EXPECT_EQ(request({0x52}), text_reply("TURBINE 2"));
  EXPECT_STREQ(pee_ControlID, "TURBINE 2");
  EXPECT_STREQ(ram_ControlID, "TURBINE 2");
  EXPECT_EQ(request(with_text(0x53, "!Delete Identifier")), Bytes{0});
  EXPECT_STREQ(pee_ControlID, "Dflt Control ID");
  EXPECT_EQ(request({0x52}), text_reply(target_name()));
  EXPECT_EQ(request(with_text(0x53, "X")), Bytes{0});
  EXPECT_EQ(request(with_text(0x53, "Dflt Control ID")), Bytes{0});
  EXPECT_EQ(request({0x52}), text_reply(target_name()));
}

TEST_F(ControlTest, IdentifiersLongerThan31CharactersAreRefused) {
  level(11);
  const std::string id31(31, 'c'), id32(32, 'c');
  for (std::uint8_t code : {0x53, 0x56}) {
    EXPECT_EQ(request(with_text(code, id31)), Bytes{0}) << int(code);
    EXPECT_EQ(request(with_text(code, id32)), Bytes{1}) << int(code);
  }
  EXPECT_EQ(std::string(pee_ConfigID), id31) << "the refused text changed nothing";
  EXPECT_EQ(std::string(pee_ControlID), id31);
  EXPECT_EQ(request(with_text(0x56, std::string(127, 'x'))), Bytes{1});
  EXPECT_EQ(pee_ConfigID[31], 0);
}

// Each command refused one level below its threshold and accepted at it; a
// session without the change right is refused at any level.
TEST_F(ControlTest, ControlCommandsNeedTheirLevelAndTheChangeRight) {
  SYS_INFO_C_PWD = 1;  // a reset needs the I/O locked
  const struct {
    Bytes request;
    std::uint8_t level;
  } cases[] = {
      {{0x26}, 7},
      {with_text(0x56, "CFG"), 7},
      {with_text(0x53, "CTRL"), 11},
      {{0x10}, 11},
      {{0x11}, 11},
  };
  for (const auto& c : cases) {
    const int code = c.request[0];
    level(static_cast<std::uint8_t>(c.level - 1));
    EXPECT_EQ(request(c.request), Bytes{254}) << std::hex << code;
    level(c.level);
    self().token_state = TW_TOKEN_EXCLUDED;
    EXPECT_EQ(request(c.request), code == 0x10 || code == 0x11 ? Bytes{1} : Bytes{254}) << std::hex << code;
    self().token_state = TW_TOKEN_ALLOWED;
    EXPECT_EQ(request(c.request), Bytes{0}) << std::hex << code;
  }
  EXPECT_EQ(saves, 1);
  EXPECT_STREQ(pee_ConfigID, "CFG");
  EXPECT_STREQ(pee_ControlID, "CTRL");
  EXPECT_EQ(ResetControlRequested, 1);
}

TEST_F(ControlTest, SaveRefusedByTheSystemAnswersZeroAndSavesNothing) {
  level(7);
  tw_port.sys_message = refuse;
  EXPECT_EQ(request({0x26}), Bytes{0});
  EXPECT_EQ(saves, 0);
}

TEST_F(ControlTest, AccessCodes) {
  level(5);
  EXPECT_EQ(request({0x60, 0, 0, 0, 0, 0}), Bytes{0});
  EXPECT_EQ(self().access_level, 0) << "level 0 needs no code";
  EXPECT_EQ(request({0x60, 1, 0, 0, 0, 0}), Bytes{254}) << "this control has no access codes";

  static const TwSecurityItem table[] = {{5, 1234}, {9, 999}, {-1, 0}};
  locSecurity = table;
  EXPECT_EQ(request({0x60, 9, 0, 0, 0x04, 0xD2}), Bytes{254}) << "a lower level's code";
  EXPECT_EQ(self().access_level, 0);
  EXPECT_EQ(request({0x60, 5, 0, 0, 0x03, 0xE7}), Bytes{0}) << "a higher level's code opens a lower level";
  EXPECT_EQ(self().access_level, 5);
  EXPECT_EQ(request({0x60, 9, 0, 0, 0x03, 0xE7}), Bytes{0});
  EXPECT_EQ(self().access_level, 9);
  EXPECT_EQ(request({0x60, 5, 0, 0, 0, 1}), Bytes{0}) << "lowering needs no code";
  EXPECT_EQ(self().access_level, 5);
  EXPECT_EQ(request({0x60, 7, 0, 0, 0x03, 0xE7}), Bytes{254}) << "a level without an entry";
}

TEST_F(ControlTest, ShutdownLocksTheIoOnceAndOnlyWithItsPermissive) {
  level(11);
  SYS_INFO_LOCK_PER = 0;
  EXPECT_EQ(request({0x11}), Bytes{1});
  EXPECT_EQ(Query_IOLOCK(), 0);
  SYS_INFO_LOCK_PER = 1;
  tw_port.sys_message = refuse;
  EXPECT_EQ(request({0x11}), Bytes{0}) << "the system kept the I/O running";
  EXPECT_EQ(Query_IOLOCK(), 0);
  tw_port.sys_message = nullptr;
  EXPECT_EQ(request({0x12}), (Bytes{0, 0}));
  EXPECT_EQ(request({0x11}), Bytes{0});
  EXPECT_EQ(Query_IOLOCK(), 1);
  EXPECT_EQ(SYS_INFO_C_PWD, 1);
  EXPECT_EQ(request({0x12}), (Bytes{0, 1}));
  EXPECT_EQ(request({0x11}), Bytes{0}) << "already locked";
  EXPECT_EQ(Query_IOLOCK(), 1);

  SetIoLock(0);
  EXPECT_EQ(Query_IOLOCK(), 1) << "an unlock request never unlocks";
  const auto ev = events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].level, 3u);
  EXPECT_EQ(ev[0].text, "UnLock I/O is not allowed, you must Stop and reStart the application.");
}

TEST_F(ControlTest, ResetIsRefusedUnlessLockedWithTheStopPermissive) {
  level(11);
  EXPECT_EQ(request({0x10}), Bytes{1}) << "the I/O is not locked";
  SYS_INFO_C_PWD = 1;
  SYS_INFO_STOP_PER = 0;
  EXPECT_EQ(request({0x10}), Bytes{1}) << "no stop permissive";
  EXPECT_EQ(ResetControlRequested, 0);
}

TEST_F(ControlTest, AcceptedResetRunsAtTheNextConnectOneSecondLater) {
  level(11);
  SYS_INFO_C_PWD = 1;
  EXPECT_EQ(request({0x10}), Bytes{0});
  EXPECT_TRUE(events().empty()) << "nothing before the next connect";
  const std::uint64_t ticks = connect_in_task();
  EXPECT_GE(ticks, static_cast<std::uint64_t>(host::clock_rate()));
  const auto ev = events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].level, 4u);
  EXPECT_EQ(ev[0].text, "Resetting Control");
  EXPECT_EQ(ResetControlRequested, 0);
  EXPECT_EQ(self().access_level, 0) << "a connect starts at level 0";
}

TEST_F(ControlTest, ResetWhoseStopPermissiveFellSendsTheStateMessageInstead) {
  level(11);
  SYS_INFO_C_PWD = 1;
  EXPECT_EQ(request({0x10}), Bytes{0});
  SYS_INFO_STOP_PER = 0;
  connect_in_task();
  const auto ev = events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].level, 2u);
  EXPECT_EQ(ev[0].state, 3u);
  EXPECT_EQ(ev[0].text, "Can not unlock because SYS_INFO->STOP_PER field is FALSE.");
}
