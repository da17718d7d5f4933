// Reads and writes by handle: every type, the ordered checks of a write, the
// step rule, limits, texts, the change token and the re-derivation hook.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>

#include "executive/app_memory.h"
#include "executive/link.h"
#include "mem_session.h"
#include "service/TarnwickSupport.h"
#include "service/TwDataTypeIO.h"
#include "service/TwTcp.h"
#include "service_app.h"

namespace {

CellRef cell(const std::string& name) {
  CellRef c{};
  EXPECT_TRUE(find_cell(name, c)) << name;
  return c;
}
float& real(const std::string& name) { return *static_cast<float*>(cell(name).address); }
std::int32_t& word(const std::string& name) { return *static_cast<std::int32_t*>(cell(name).address); }
Text40& text(const std::string& name) { return *static_cast<Text40*>(cell(name).address); }
TimerValue& timer(const std::string& name) { return *static_cast<TimerValue*>(cell(name).address); }

Bytes write_real(std::uint32_t h, float v) {
  Bytes b{0x25};
  put32(b, h);
  put8(b, 32);
  put_real(b, v);
  return b;
}

Bytes write_int(std::uint32_t h, std::int32_t v) {
  Bytes b{0x25};
  put32(b, h);
  put8(b, 4);
  put32(b, static_cast<std::uint32_t>(v));
  return b;
}

Bytes write_text(std::uint32_t h, const std::string& t) {
  Bytes b{0x25};
  put32(b, h);
  put8(b, 80);
  put_text(b, t);
  return b;
}

Bytes read(std::uint32_t h) {
  Bytes b{0x23};
  put32(b, h);
  return b;
}

std::vector<std::array<std::uint32_t, 4>> messages;
std::vector<void*> rederived;
std::uint32_t record_message(std::uint32_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  messages.push_back({code, a, b, c});
  return 1;
}
std::uint32_t refuse_message(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return 0; }
void record_rederive(void* address, std::int32_t) { rederived.push_back(address); }

}  // namespace

using ValueAccessTest = MemSession;

TEST_F(ValueAccessTest, HandlesCarryAccessTypeClassAndIndex) {
  struct Case {
    const char* name;
    std::uint32_t access, type;
  } cases[] = {
      {"TW.SPEED.IN", 4, 0x02},      {"TW.SPEED.A_NAME", 6, 0x02}, {"TW.ENABLE.IN", 4, 0x01},
      {"TW.MODE.IN", 4, 0x04},       {"TW.LABEL.IN", 4, 0x10},     {"TW.STAMP.IN", 4, 0x09},
      {"TW.LAG_1.LAG_TAU", 1, 0x02}, {"TW.ALM_SP.TUNE", 5, 0x02},  {"TW.CMDS.IN_1", 1, 0x01},
  };
  for (const Case& c : cases) {
    const std::uint32_t h = handle(c.name);
    EXPECT_EQ(TwHandleAccess(h), c.access) << c.name;
    EXPECT_EQ(TwHandleType(h), c.type) << c.name;
    EXPECT_EQ(TwHandleClass(h), 0xFu) << c.name;
    EXPECT_EQ(HmiDataVals[TwHandleIndex(h)].address, cell(c.name).address) << c.name;
  }
  EXPECT_EQ(HmiDataVals[sizeofHMIValueArray].read_level, -1) << "end entry";
  EXPECT_EQ(HmiDataVals[sizeofHMIValueArray].address, nullptr);
  EXPECT_EQ(HmiDataVals[TwHandleIndex(handle("TW.PROT.IN"))].write_level, 2);
  EXPECT_EQ(GetDataPacketBytes(handle("TW.LABEL.IN")), 128u);
  EXPECT_EQ(GetDataPacketBytes(handle("TW.STAMP.IN")), 8u);
  EXPECT_EQ(GetDataPacketBytes(handle("TW.ENABLE.IN")), 1u);
}

TEST_F(ValueAccessTest, ReadsEveryTypeBigEndian) {
  timer("TW.STAMP.IN") = {0x01020304, 0x0A0B0C};
  EXPECT_EQ(request(read(handle("TW.SPEED.IN"))), (Bytes{0, 0x45, 0x3B, 0x80, 0x00}));  // 3000.0f
  EXPECT_EQ(request(read(handle("TW.ENABLE.IN"))), (Bytes{0, 1}));
  EXPECT_EQ(request(read(handle("TW.MODE.IN"))), (Bytes{0, 0, 0, 0, 3}));
  EXPECT_EQ(request(read(handle("TW.LABEL.IN"))), (Bytes{0, 'P', 'U', 'M', 'P', ' ', 'A', 0}));
  EXPECT_EQ(request(read(handle("TW.STAMP.IN"))), (Bytes{0, 1, 2, 3, 4, 0, 0x0A, 0x0B, 0x0C}));
}

TEST_F(ValueAccessTest, ReadLevelAndInvalidHandles) {
  const std::uint32_t secret = handle("TW.SECRET.IN");
  EXPECT_EQ(request(read(secret)), Bytes{254});
  self().access_level = 11;
  EXPECT_EQ(request(read(secret)), (Bytes{0, 0, 0, 0, 7}));
  const std::uint32_t idx = TwHandleIndex(secret);
  EXPECT_EQ(request(read(TwMakeHandle(6, 0x04, 0xF, static_cast<std::uint32_t>(sizeofHMIValueArray)))), Bytes{1});
  EXPECT_EQ(request(read(TwMakeHandle(6, 0x04, 0xB, idx))), (Bytes{0, 0, 0, 0, 7})) << "read-only view reads";
  EXPECT_EQ(request(read(TwMakeHandle(6, 0x04, 0x7, idx))), Bytes{1}) << "class not served";
  EXPECT_EQ(request(read(TwMakeHandle(6, 0x08, 0xF, idx))), Bytes{1}) << "32-bit word type not served";
  EXPECT_EQ(request(read(0xD0100001)), Bytes{1}) << "the interface definition is not a value";
}

TEST_F(ValueAccessTest, ClockReadsTheRealTimeClockAndIsReadOnly) {
  const std::time_t before = std::time(nullptr);
  const Bytes r = request(read(0xC9100000));
  ASSERT_EQ(r.size(), 9u);
  EXPECT_EQ(r[0], 0);
  EXPECT_NEAR(static_cast<double>(get32(r, 1)), static_cast<double>(before), 2.0);
  EXPECT_LT(get32(r, 5), 1000000u);
  Bytes w{0x25};
  put32(w, 0xC9100000);
  put8(w, 64);
  put32(w, 0);
  put32(w, 0);
  EXPECT_EQ(request(w), Bytes{6});
  self().token_state = TW_TOKEN_EXCLUDED;
  EXPECT_EQ(request(w), Bytes{254});
}

// The write table: each case from a fresh start, with the I/O unlocked unless
// the case says otherwise.
TEST_F(ValueAccessTest, WriteStatusesInCheckOrder) {
  const std::uint32_t gain = handle("TW.GAIN.IN");
  const std::uint32_t cfg_locked_only = (handle("TW.CFG.IN") & 0x1FFFFFFFu) | (2u << 29);
  struct Case {
    const char* what;
    Bytes request;
    std::uint8_t status;
    bool locked = false;
    std::uint8_t level = 0;
    std::uint8_t token = TW_TOKEN_ALLOWED;
  } cases[] = {
      {"step within 10.1 up", write_real(gain, 110.0f), 0},
      {"step within 10.1 down", write_real(gain, 89.9f), 0},
      {"step too large up", write_real(gain, 111.0f), 3},
      {"step too large down", write_real(gain, 89.0f), 3},
      {"no step rule while locked", write_real(gain, 150.0f), 0, true},
      {"above the maximum", write_real(gain, 201.0f), 2, true},
      {"not a number", write_real(gain, std::nanf("")), 2, true},
      {"small value step up to 0.0101", write_real(handle("TW.ZERO.IN"), 0.0101f), 0},
      {"small value step beyond 0.0101", write_real(handle("TW.ZERO.IN"), 0.0102f), 3},
      {"integer at its maximum", write_int(handle("TW.MODE.IN"), 50), 0},
      {"integer above its maximum", write_int(handle("TW.MODE.IN"), 51), 2},
      {"integer below its minimum", write_int(handle("TW.MODE.IN"), 0), 2},
      {"read-only before the type test", write_text(handle("TW.SPEED.A_NAME"), "x"), 6},
      {"read-only view", write_real(TwMakeHandle(4, 2, 0xB, TwHandleIndex(gain)), 100.0f), 6},
      {"dictionary read class", write_real(TwMakeHandle(4, 2, 0xD, TwHandleIndex(gain)), 100.0f), 1},
      {"type mismatch", write_text(gain, "100"), 5},
      {"type mismatch before level", write_real(handle("TW.PROT.IN"), 1.0f), 5},
      {"write level too low", write_int(handle("TW.PROT.IN"), 6), 254},
      {"write level met", write_int(handle("TW.PROT.IN"), 6), 0, false, 2},
      {"configuration value while running", write_int(cfg_locked_only, 2), 4},
      {"configuration value while locked", write_int(cfg_locked_only, 2), 0, true},
      {"no change right", write_int(handle("TW.MODE.IN"), 4), 4, false, 0, TW_TOKEN_EXCLUDED},
      {"text hash is read-only", [&] {
         Bytes b{0x25};
         put32(b, TwMakeHandle(4, 0x14, 0xF, TwHandleIndex(handle("TW.LABEL.IN"))));
         put8(b, 84);
         put32(b, 1);
         return b;
       }(), 6},
  };
  for (const Case& c : cases) {
    svc::link_service_app();
    TwBuildValueDictionary();
    SYS_INFO_C_PWD = c.locked ? 1 : 0;
    self().access_level = c.level;
    self().token_state = c.token;
    EXPECT_EQ(request(c.request), Bytes{c.status}) << c.what;
  }
}

TEST_F(ValueAccessTest, FailedWriteChangesNothingAndHookRefusalStillAnswersZero) {
  const std::uint32_t gain = handle("TW.GAIN.IN");
  EXPECT_EQ(request(write_real(gain, 150.0f)), Bytes{3});
  EXPECT_EQ(real("TW.GAIN.IN"), 100.0f);
  tw_port.sys_message = refuse_message;
  EXPECT_EQ(request(write_real(gain, 105.0f)), Bytes{0});
  EXPECT_EQ(real("TW.GAIN.IN"), 100.0f);
  tw_port.sys_message = nullptr;
  EXPECT_EQ(request(write_real(gain, 105.0f)), Bytes{0});
  EXPECT_EQ(real("TW.GAIN.IN"), 105.0f);
}

TEST_F(ValueAccessTest, NoSessionHasNoChangeRight) {
  pCurTWTcpPort = nullptr;
  EXPECT_EQ(request(write_int(handle("TW.MODE.IN"), 4)), Bytes{4});
}

TEST_F(ValueAccessTest, SampledTunableSkipsTheStepRuleWhileItsEnterFlagIsSet) {
  const std::uint32_t sp = handle("TW.ALM_SP.TUNE");
  EXPECT_EQ(request(write_real(sp, 20.0f)), Bytes{3});
  word("TW.ALM_SP.EN_ENT_OUT") = 1;
  EXPECT_EQ(request(write_real(sp, 20.0f)), Bytes{0});
  EXPECT_EQ(real("TW.ALM_SP.TUNE"), 20.0f);
  EXPECT_EQ(request(write_real(sp, 101.0f)), Bytes{2}) << "limits still hold";
}

TEST_F(ValueAccessTest, ReDerivationOnlyForAccessBit29) {
  tw_port.sys_message = record_message;
  tw_port.special_case_tune = record_rederive;
  EXPECT_EQ(request(write_real(handle("TW.LAG_1.LAG_TAU"), 0.55f)), Bytes{0});
  ASSERT_EQ(rederived.size(), 1u);
  EXPECT_EQ(rederived[0], cell("TW.LAG_1.LAG_TAU").address);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0][0], 0x9001u);
  EXPECT_EQ(messages[0][1], static_cast<std::uint32_t>(&real("TW.LAG_1.LAG_TAU") - mr_r));
  EXPECT_EQ(messages[1][0], 0x7710u);
  EXPECT_EQ(messages[1][1], 0x1221u);

  Bytes cmd{0x25};
  put32(cmd, handle("TW.CMDS.IN_1"));
  put8(cmd, 1);
  put8(cmd, 7);
  EXPECT_EQ(request(cmd), Bytes{0});
  EXPECT_EQ(word("TW.CMDS.IN_1"), 1) << "a nonzero byte stores 1";
  EXPECT_EQ(rederived.size(), 2u);

  EXPECT_EQ(request(write_real(handle("TW.SPEED.IN"), 3100.0f)), Bytes{0});
  EXPECT_EQ(rederived.size(), 2u) << "a plain tunable is not re-derived";
  messages.clear();
  rederived.clear();
}

TEST_F(ValueAccessTest, TextsKeep38CharactersAndLongerTextsAreRefused) {
  const std::uint32_t label = handle("TW.LABEL.IN");
  const std::string t39(39, 'x');
  EXPECT_EQ(request(write_text(label, t39)), Bytes{0});
  EXPECT_EQ(std::string(text("TW.LABEL.IN").c), std::string(38, 'x'));
  EXPECT_EQ(request(write_text(label, std::string(40, 'y'))), Bytes{1}) << "longer than the value holds";
  EXPECT_EQ(request(write_text(label, std::string(200, 'z'))), Bytes{1}) << "longer than the 128-byte area";
  EXPECT_EQ(std::string(text("TW.LABEL.IN").c), std::string(38, 'x'));

  std::strcpy(text("TW.LABEL.IN").c, "abc");
  EXPECT_EQ(request(read(TwMakeHandle(6, 0x14, 0xF, TwHandleIndex(label)))), (Bytes{0, 0, 0x01, 0x78, 0x62}));
}

TEST_F(ValueAccessTest, DateTimeWriteHonoursItsLimits) {
  const std::uint32_t stamp = handle("TW.STAMP.IN");
  Bytes ok{0x25};
  put32(ok, stamp);
  put8(ok, 64);
  put32(ok, 1700000000);
  put32(ok, 250000);
  EXPECT_EQ(request(ok), Bytes{0});
  EXPECT_EQ(timer("TW.STAMP.IN").sec, 1700000000);
  EXPECT_EQ(timer("TW.STAMP.IN").usec, 250000u);
  Bytes high{0x25};
  put32(high, stamp);
  put8(high, 64);
  put32(high, 2000000001u);
  put32(high, 0);
  EXPECT_EQ(request(high), Bytes{2});
}

TEST_F(ValueAccessTest, ChangeTokenIsTakenAndReleased) {
  const std::uint32_t token = ChangeTokenHandle;
  Bytes take{0x25};
  put32(take, token);
  put8(take, 1);
  put8(take, 1);
  Bytes release = take;
  release.back() = 0;

  EXPECT_EQ(request(take), Bytes{0});
  EXPECT_EQ(self().token_state, TW_TOKEN_HOLDER);
  EXPECT_EQ(other().token_state, TW_TOKEN_EXCLUDED);
  EXPECT_EQ(AddSocketToPortList(-1, 0), 1);
  EXPECT_EQ(TWTcpPorts[2].token_state, TW_TOKEN_EXCLUDED) << "a new session starts excluded";
  TWTcpPorts[2] = {};

  pCurTWTcpPort = &other();
  EXPECT_EQ(request(write_int(handle("TW.MODE.IN"), 4)), Bytes{4});
  EXPECT_EQ(request(take), Bytes{4}) << "only level 15 may take the token from the holder";
  other().access_level = 15;
  EXPECT_EQ(request(take), Bytes{0});
  EXPECT_EQ(other().token_state, TW_TOKEN_HOLDER);
  EXPECT_EQ(self().token_state, TW_TOKEN_EXCLUDED);
  EXPECT_EQ(request(release), Bytes{0});
  EXPECT_EQ(self().token_state, TW_TOKEN_ALLOWED);
  EXPECT_EQ(other().token_state, TW_TOKEN_ALLOWED);
}
