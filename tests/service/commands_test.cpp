// Batch reads and writes, latched-list reads, login and save through the
// command set over an in-memory transport.
#include <gtest/gtest.h>

#include <cstring>

#include "executive/app_memory.h"
#include "host/platform_services.h"
#include "mem_session.h"
#include "service/TarnwickSupport.h"
#include "service/TwApiClassic.h"
#include "service/TwDataTypeIO.h"

namespace {

int saves = 0;
void count_save() { ++saves; }

std::uint16_t two_items(std::uint32_t) { return 2; }
std::uint16_t no_items(std::uint32_t) { return 0; }
std::int32_t latch_item(std::uint32_t, std::uint32_t item, std::uint16_t* number, TimerValue* time) {
  if (item > 1) return 0;
  *number = static_cast<std::uint16_t>(10 + item);
  *time = {static_cast<std::int32_t>(1000 + item), 500};
  return 1;
}

const char* accounts(const char* user, const char* password, std::int32_t* level) {
  if (std::strcmp(user, "eng") != 0) return "8 no such account";
  if (std::strcmp(password, "turbine") != 0) return "7 refused";
  *level = 15;
  return "0 ok";
}

}  // namespace

using CommandTest = MemSession;

TEST_F(CommandTest, BatchReadAnswersEachHandleInOrder) {
  Bytes b{0x28};
  put32(b, handle("TW.ENABLE.IN"));
  put32(b, 0);  // invalid
  put32(b, handle("TW.MODE.IN"));
  put8(b, 0xAA);  // a stray byte less than a handle is left
  EXPECT_EQ(request(b), (Bytes{0, 0, 1, 1, 0, 0, 0, 0, 3}));
}

TEST_F(CommandTest, BatchReadStopsAtTheReplyRoom) {
  const std::uint32_t label = handle("TW.LABEL.IN");
  std::memset(static_cast<Text40*>(HmiDataVals[TwHandleIndex(label)].address)->c, 'q', 39);
  Bytes b{0x28};
  for (int k = 0; k < 255; ++k) put32(b, label);  // 255 texts of 39 characters: 10,455 bytes
  const Bytes r = request(b);
  const std::size_t item = 1 + 40;
  EXPECT_LE(r.size(), 4093u);
  EXPECT_EQ((r.size() - 1) % item, 0u) << "only whole items";
  EXPECT_EQ((r.size() - 1) / item, (4093u - 1) / item);
}

TEST_F(CommandTest, BatchWriteAnswersOneStatusPerItem) {
  Bytes b{0x29};
  put32(b, handle("TW.MODE.IN"));
  put8(b, 4);
  put32(b, 99);  // above the maximum
  put32(b, handle("TW.LABEL.IN"));
  put8(b, 80);
  put_text(b, std::string(130, 'n'));  // too long, skipped
  put32(b, handle("TW.ENABLE.IN"));
  put8(b, 1);
  put8(b, 0);
  put32(b, handle("TW.GAIN.IN"));
  put8(b, 32);
  put8(b, 0x42);  // cut short
  EXPECT_EQ(request(b), (Bytes{0, 2, 1, 0, 1}));
  EXPECT_EQ(*static_cast<std::int32_t*>(HmiDataVals[TwHandleIndex(handle("TW.ENABLE.IN"))].address), 0);
}

TEST_F(CommandTest, LatchedListReadsItemsOfTenBytes) {
  const Bytes req{0x24, 0xC0, 0xC0, 0x80, 0x02, 0, 0, 0, 0};
  EXPECT_EQ(request(req), Bytes{2}) << "no list behind the handle";
  tw_port.latch_size = no_items;
  EXPECT_EQ(request(req), Bytes{2}) << "an empty list";
  tw_port.latch_size = two_items;
  tw_port.latch_item = latch_item;
  EXPECT_EQ(request(req), (Bytes{0, 0, 10, 0, 0, 0x03, 0xE8, 0, 0, 0x01, 0xF4, 0, 11, 0, 0, 0x03, 0xE9, 0, 0, 0x01, 0xF4}));
  EXPECT_EQ(request({0x24, 0xC0, 0xC0, 0x80, 0x02, 0, 2, 0, 0}), Bytes{2}) << "first at the item count";
  EXPECT_EQ(request({0x24, 0xC0, 0xCB, 0x80, 0x02, 0, 0, 0, 0}), Bytes{254}) << "list read level 11";
  Bytes dict{0x24};
  put32(dict, handle("TW.SPEED.IN"));
  put32(dict, 0);
  EXPECT_EQ(request(dict), Bytes{2}) << "a dictionary handle is no array";
}

TEST_F(CommandTest, SaveNeedsTheChangeRight) {
  tw_port.update_ee = count_save;
  saves = 0;
  EXPECT_EQ(request({0x26}), Bytes{0});
  EXPECT_EQ(saves, 1);
  self().token_state = TW_TOKEN_EXCLUDED;
  EXPECT_EQ(request({0x26}), Bytes{254});
  EXPECT_EQ(saves, 1);
}

TEST_F(CommandTest, AccountLoginGoesThroughThePlatformsAccountManager) {
  const auto login = [](std::uint8_t code, const std::string& user, const std::string& password) {
    Bytes b{code};
    put_text(b, user);
    put_text(b, password);
    return b;
  };
  EXPECT_EQ(request(login(0x61, "eng", "turbine")), Bytes{255}) << "no account manager";
  host::sym_register("ZTPMGetAccountLevel", reinterpret_cast<void*>(&accounts));
  EXPECT_EQ(request(login(0x62, "eng", "turbine")), (Bytes{0, 15}));
  EXPECT_EQ(self().access_level, 0) << "a query does not log in";
  EXPECT_EQ(request(login(0x61, "eng", "wrong")), Bytes{254});
  EXPECT_EQ(request(login(0x61, "nobody", "x")), Bytes{254}) << "an unknown user answers as a wrong password";
  EXPECT_EQ(request({0x61, 'e', 'n', 'g', 0, 't'}), Bytes{1}) << "unterminated password";
  EXPECT_EQ(request(login(0x61, "eng", "turbine")), (Bytes{0, 15}));
  EXPECT_EQ(self().access_level, 15);
  EXPECT_EQ(request({0x62}), (Bytes{0, 15})) << "no user: the session's level";
  EXPECT_EQ(String2_128[0], 0) << "the password does not stay in the buffer";
}
