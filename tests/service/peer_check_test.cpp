// The per-item check by the session's peer: the display's heartbeat input is
// written only from 127.0.0.1, and the operator password is read by the
// display's session at any level while every other session needs level 7.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/app_bench.h"
#include "host/platform_services.h"
#include "service/TwDataTypeIO.h"
#include "service/TwPeerCheck.h"
#include "service/TwSessions.h"
#include "service_app.h"

namespace {

// The items of the check, on sheets named as in the application.
void declare_display(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_MODE");
  auto& beat = s.block<svc::Momentary>("QT_OI_LOCAL", RateGroup::R160);
  s.tunable(beat.IN_1, false);
  auto& page = s.block<svc::IntOut>("BOOT_PAGE", RateGroup::R160);
  s.tunable(page.IN, 9, 1, 10, {.write_level = 1});
}

void declare_master(AppDecl& app) {
  SheetDecl& s = app.sheet("MASTER");
  auto& pwd = s.block<svc::TextOut>("OPERATOR_PASSWORD", RateGroup::R160);
  s.tune(pwd.IN, {.saved = true, .read_level = 7, .write_level = 7, .text = "rk7305", .secret = true});
  // The output is a service item of its own and carries its own read level; the password test
  // reads both names.
  s.service(pwd.S_NAME, {.read_level = 7, .secret = true});
  auto& rev = s.block<svc::TextOut>("ZKP_REV", RateGroup::R160);
  s.text_tunable(rev.IN, "3.10-3");
}

// Lays the bytes out most significant first, whatever the machine's own order: 0x7F000001 becomes
// 7F 00 00 01 in memory, the form peer_address holds.
std::uint32_t network_order(std::uint32_t host) {
  std::uint32_t n;
  const unsigned char b[4] = {static_cast<unsigned char>(host >> 24), static_cast<unsigned char>(host >> 16),
                              static_cast<unsigned char>(host >> 8), static_cast<unsigned char>(host)};
  std::memcpy(&n, b, 4);
  return n;
}

class PeerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    AppBench bench({declare_display, declare_master});
    bench.start();
    // Needs the started application; h() finds its handles by name afterwards.
    TwBuildValueDictionary();
    // Clears every port, so no session state is left from an earlier test; port 0 then becomes the
    // one current session, with its token allowed.
    for (TWTcpPort& p : TWTcpPorts) std::memset(&p, 0, sizeof p);
    TWTcpPorts[0].in_use = 1;
    TWTcpPorts[0].connected = 1;
    TWTcpPorts[0].token_state = TW_TOKEN_ALLOWED;
    pCurTWTcpPort = &TWTcpPorts[0];
  }
  void TearDown() override {
    pCurTWTcpPort = nullptr;
    // The heartbeat test points this at a local variable, which must not stay reachable after the
    // test.
    pCurTWSerialPort = nullptr;
  }
  // Changes port 0 in place, so the session stays current and only its address and level differ
  // between cases. The peer is given in host order.
  static void as(std::uint32_t peer, int level) {
    TWTcpPorts[0].peer_address = network_order(peer);
    TWTcpPorts[0].access_level = static_cast<std::uint8_t>(level);
  }
  static std::uint32_t h(const char* name) {
    const std::uint32_t handle = TwHandleOfName(name);
    EXPECT_NE(handle, 0u) << name;
    return handle;
  }
  // Answers only the status, 0 when granted and 254 when refused; the value read is dropped.
  static std::uint8_t read(const char* name) {
    ValueRecord r;
    return ReadValForHandle(h(name), &r);
  }
  static std::uint8_t write_bool(const char* name, bool v) {
    ValueRecord r;
    r.type = TW_BOOLEAN;
    r.b = v ? 1 : 0;
    return WriteValue(h(name), &r);
  }
};

constexpr std::uint32_t kLocal = 0x7F000001, kOther = 0x7F000002, kLan = 0xC0A8000A;

TEST_F(PeerCheck, HeartbeatOnlyFromTheLocalDisplay) {
  const struct {
    std::uint32_t peer;
    int level;
    int status;
  } cases[] = {{kLocal, 0, 0}, {kLocal, 15, 0}, {kOther, 0, 254}, {kOther, 15, 254}, {kLan, 11, 254}};
  for (const auto& c : cases) {
    as(c.peer, c.level);
    EXPECT_EQ(write_bool("IFACE_MODE.QT_OI_LOCAL.IN_1", true), c.status) << std::hex << c.peer << " " << c.level;
  }
  // A serial session has no peer address: refused too.
  TWSerialPort serial{15, TW_TOKEN_ALLOWED};
  pCurTWSerialPort = &serial;
  EXPECT_EQ(write_bool("IFACE_MODE.QT_OI_LOCAL.IN_1", true), 254);
  pCurTWSerialPort = nullptr;
  // Other items keep their own rules.
  as(kOther, 0);
  // The peer rule on the heartbeat covers writing only, so another peer at level 0 still reads it.
  EXPECT_EQ(read("IFACE_MODE.QT_OI_LOCAL.IN_1"), 0);
  ValueRecord page;
  page.type = TW_INT32;
  // Within the limits 1 to 10, so the level alone separates the two writes: 254 at level 0, 0 at
  // level 1.
  page.w = 3;
  EXPECT_EQ(WriteValue(h("IFACE_MODE.BOOT_PAGE.IN"), &page), 254);
  as(kOther, 1);
  EXPECT_EQ(WriteValue(h("IFACE_MODE.BOOT_PAGE.IN"), &page), 0);
}

TEST_F(PeerCheck, PasswordReadByTheLocalDisplayAtAnyLevel) {
  const struct {
    std::uint32_t peer;
    int level;
    int status;
  } cases[] = {{kLocal, 0, 0}, {kLocal, 6, 0}, {kOther, 0, 254}, {kOther, 6, 254}, {kOther, 7, 0}, {kLan, 7, 0}};
  for (const char* item : {"MASTER.OPERATOR_PASSWORD.IN", "MASTER.OPERATOR_PASSWORD.S_NAME"})
    for (const auto& c : cases) {
      as(c.peer, c.level);
      EXPECT_EQ(read(item), c.status) << item << " " << std::hex << c.peer << " " << std::dec << c.level;
    }
  // The grant is for reading only; the other items are not touched.
  as(kLocal, 0);
  ValueRecord t;
  t.type = TW_STRING;
  t.text = "guess";
  EXPECT_EQ(WriteValue(h("MASTER.OPERATOR_PASSWORD.IN"), &t), 254);
  // The rule belongs to single items, not to the sheet: a neighbour on MASTER has none.
  EXPECT_EQ(TwPeerRuleOf(static_cast<std::int32_t>(TwHandleIndex(h("MASTER.ZKP_REV.IN")))), TwPeerRule::None);
}

}  // namespace
