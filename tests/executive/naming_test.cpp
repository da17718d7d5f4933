// User-block numbering by path, and names longer than the lookup's buffers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/app_bench.h"
#include "toy_app.h"

namespace {

void BI_CHANNEL(SheetDecl& ub) {
  auto& b = ub.block<toy::BName>("STATE", RateGroup::R20);
  ub.named(b.IN);
}

// Eleven instances declared in reverse, plus paths that sort by byte value
// ('B' < '_' < 'a').
void declare_CNFG_BI(AppDecl& app) {
  // The loop counts down and the three Z instances follow as a, _, B, so declaration order is the
  // reverse of path order within each sheet and numbers given by declaration would fail the test.
  SheetDecl& s = app.sheet("CNFG_BI");
  char name[16];
  for (int k = 12; k >= 2; --k) {
    std::snprintf(name, sizeof name, "BI_%02d", k);
    BI_CHANNEL(s.instance(name));
  }
  BI_CHANNEL(app.sheet("Z").instance("a"));
  BI_CHANNEL(app.sheet("Z").instance("_"));
  BI_CHANNEL(app.sheet("Z").instance("B"));
}

TEST(Naming, InstancesNumberedInByteOrderOfPathsAndSortedAsText) {
  AppBench bench({declare_CNFG_BI});
  // Eleven BI_ instances, 02 to 12, plus the three under Z.
  ASSERT_EQ(numUserBlockNames, 14);
  for (int k = 0; k < 11; ++k) {
    char path[32];
    std::snprintf(path, sizeof path, "CNFG_BI.BI_%02d", k + 2);
    EXPECT_STREQ(UserBlockNames[k], path);
  }
  EXPECT_STREQ(UserBlockNames[11], "Z.B");
  EXPECT_STREQ(UserBlockNames[12], "Z._");
  EXPECT_STREQ(UserBlockNames[13], "Z.a");

  // As text, _ub10 to _ub14 come before _ub2 because '1' < '2', so an entry's place in the header
  // table is not its user-block number: _ub10 sits at index 2.
  const char* order[] = {"_ub1", "_ub10", "_ub11", "_ub12", "_ub13", "_ub14", "_ub2",
                         "_ub3", "_ub4",  "_ub5",  "_ub6",  "_ub7",  "_ub8",  "_ub9"};
  // 14 names plus one extra entry at each end; both end entries carry 14, the index of the last
  // name.
  ASSERT_EQ(NUM_dbug_hdr, 16);  // no own pins on CNFG_BI and Z: no entries
  for (int k = 0; k < 14; ++k) EXPECT_STREQ(_dbug_hdr[k + 1].name, order[k]);
  EXPECT_EQ(_dbug_hdr[0].last, 14u);
  EXPECT_EQ(_dbug_hdr[15].last, 14u);

  char type = 0;
  void* address = nullptr;
  const char* rg = nullptr;
  // _ubN stands for UserBlockNames[N - 1]: BI_11 is at index 9, hence _ub10, and Z._ at index 12,
  // hence _ub13.
  EXPECT_EQ(get_dbug_address("CNFG_BI.BI_11.STATE.IN", &type, 0, &address, &rg), 1);
  EXPECT_EQ(address, bench.address("_ub10.STATE.IN"));
  EXPECT_EQ(get_dbug_address("Z._.STATE.B_NAME", &type, 0, &address, &rg), 1);
  EXPECT_EQ(address, bench.address("_ub13.STATE.B_NAME"));
}

// A sheet whose name has `cat_len` characters holding a block whose variable
// name "BLOCK.B_NAME" has `rest_len` characters.
std::string sheet_name(int n) { return std::string(static_cast<std::size_t>(n - 1), 'S') + "X"; }
// The 7 is the length of ".B_NAME", so 147 gives 140 K's.
std::string block_name(int rest_len) { return std::string(static_cast<std::size_t>(rest_len - 7), 'K'); }

void declare_long_names(AppDecl& app) {
  // All four combinations are declared, so a -2 below comes from the length and not from a missing
  // block.
  for (int cat : {63, 64}) {
    for (int rest : {147, 148}) {
      auto& b = app.sheet(sheet_name(cat)).block<toy::BName>(block_name(rest), RateGroup::R80);
      (void)b;
    }
  }
}

TEST(Naming, NamesLongerThanTheBuffersAreNotFound) {
  AppBench bench({declare_long_names});
  struct C {
    int cat, rest, result;
  };
  // 63 and 147 are the longest parts still found; one character more in either is enough to fail.
  for (const C c : {C{63, 147, 1}, C{64, 147, -2}, C{63, 148, -2}, C{64, 148, -2}}) {
    SCOPED_TRACE(std::to_string(c.cat) + "/" + std::to_string(c.rest));
    const std::string name = sheet_name(c.cat) + "." + block_name(c.rest) + ".B_NAME";
    char type = 0;
    void* address = nullptr;
    const char* rg = nullptr;
    EXPECT_EQ(get_dbug_address(name.c_str(), &type, 0, &address, &rg), c.result);
  }
  // Neither huge name is declared, so -2 is due anyway; the point is that the lookup survives an
  // oversized part on either side of the first dot.
  const std::string huge(100000, 'A');
  char type = 0;
  void* address = nullptr;
  const char* rg = nullptr;
  EXPECT_EQ(get_dbug_address((huge + ".B.C").c_str(), &type, 0, &address, &rg), -2);
  EXPECT_EQ(get_dbug_address(("A." + huge).c_str(), &type, 0, &address, &rg), -2);
}

}  // namespace
