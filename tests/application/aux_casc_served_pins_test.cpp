// Pins of the auxiliary and cascade controllers that the service tool reads by
// their sheet, block and pin names: each is in the symbol table of the whole
// application with its type, and a tunable with its write level; the names
// they replaced are gone.
#include <gtest/gtest.h>

#include <string>

#include "executive/link.h"
#include "executive/symbol_table.h"
#include "tests/application/link_checks.h"

namespace {

// The variable entry of a pin, or null.
const VarInfo* var_of(const std::string& name) {
  for (const VarInfo& v : loaded_app()->vars)
    if (v.full_name == name) return &v;
  return nullptr;
}

TEST(AuxCascServedPins, FoundByNameWithTypeAndWriteLevel) {
  const LinkReport& r = test_support::link_whole_application();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  const struct {
    const char* name;
    char type;  // symbol-table type letter
    bool tunable;
    int write_level;
  } rows[] = {
      {"AUX_CTRL.AUX_LAG.DERIV", 'A', false, 0},      // the feedback lag's rate of change
      {"AUX_CTRL.I_TO_AN.OUT_1", 'A', false, 0},      // the tuner's response setting as a real
      {"AUX_CTRL.ON_RATIO.I_SW", 'I', false, 0},      // process type on ratio
      {"AUX_CTRL.SINGLE_VLV.I_SW", 'I', false, 0},    // process type on a single valve
      {"AUX_CTRL.PROCTYP_SW.I_SW", 'I', false, 0},    // the process type in force
      {"CASC_ENTRD.RST_ENTR.IN_1", 'B', true, 0},     // saved spare of the entry reset
      {"CASC_CTRL.INVERT.B_NAME", 'B', false, 0},     // reverse-acting cascade
      {"CASC_CTRL.PID_PCT.MULTIPLY", 'A', false, 0},  // PID output sampled by the droop delay
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    char type = 0;
    void* address = nullptr;
    const char* group = nullptr;
    ASSERT_EQ(get_dbug_address(row.name, &type, 0, &address, &group), 1);
    EXPECT_EQ(type, row.type);
    const VarInfo* v = var_of(row.name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->pin->tunable, row.tunable);
    EXPECT_EQ(v->pin->saved, row.tunable);
    EXPECT_EQ(v->pin->extra ? v->pin->extra->service.write_level : 0, row.write_level);
  }
  // The names they replace are not served.
  for (const char* gone : {"AUX_CTRL.I_TO_AN.I_TO_AN", "CASC_CTRL.PID_PCT.A_NAME"}) {
    SCOPED_TRACE(gone);
    EXPECT_EQ(var_of(gone), nullptr);
  }
  EXPECT_FALSE(var_of("CASC_ENTRD.RST_ENTR.IN_2") && var_of("CASC_ENTRD.RST_ENTR.IN_2")->pin->tunable);
}

// What the new pins are wired to: the droop delay samples the multiply block,
// the cascade's action reads the configuration list, the spare leaves the
// entry reset's sources in place.
TEST(AuxCascServedPins, Sources) {
  test_support::link_whole_application();
  const auto pin_source = [](const std::string& block, const char* pin) {
    for (const auto& c : loaded_app()->decl->categories())
      for (const auto& b : c->blocks())
        if (c->path() + "." + b->name == block)
          for (const PinDecl& p : b->pins)
            if (std::string(p.name) == pin) return p.source;
    return std::string("(none)");
  };
  EXPECT_EQ(pin_source("CASC_CTRL.Z1", "IN"), "PID_PCT.MULTIPLY");
  EXPECT_EQ(pin_source("CASC_CTRL.PID_PCT", "IN_1"), "CASC_PID.PID_2");
  EXPECT_EQ(pin_source("CASC_CTRL.INVERT", "IN"), "CNFG_CASC.CONFIG_B.LIST_2");
  EXPECT_EQ(pin_source("CASC_CTRL.INV_SW", "CTRL"), "INVERT.B_NAME");
  EXPECT_EQ(pin_source("CASC_CTRL.PROC_SP", "CTRL"), "INVERT.B_NAME");
  EXPECT_EQ(pin_source("CASC_ENTRD.RST_ENTR", "IN_2"), "RST_ENTER.OR");
  EXPECT_EQ(pin_source("CASC_ENTRD.RST_ENTR", "IN_3"), "GOTO_M1_SP.LATCH_R");
  EXPECT_EQ(pin_source("AUX_CTRL.FAST_SLOW", "IN"), "I_TO_AN.OUT_1");
  EXPECT_EQ(pin_source("AUX_CTRL.PROCTYP_SW", "NO"), "ON_RATIO.I_SW");
  EXPECT_EQ(pin_source("AUX_CTRL.PROCTYP_SW", "NC"), "SINGLE_VLV.I_SW");
}

}  // namespace
