// The display copies on the bench: the positioners' status flags, the tuner
// status lamps of the exhaust and extraction controllers, the acceleration
// setpoint message, and the multifunction relay's readings with the power
// factor's sign as text.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "tests/application/links/links.h"

namespace {

std::string flag(const std::string& qkt, int k) { return "CNFG_CAN1." + qkt + "_STATUS_FLAG0.OUT_" + std::to_string(k) + "_1"; }

// Each status word spreads into its own 32 flags, bit 0 first; the other
// positioner's word is its complement, so a flag read from the wrong word shows.
TEST(Links6Display, PositionerStatusWordsSpreadIntoFlags) {
  Links6Bench t(sheets_named({"CNFG_CAN1_STATUS_FLAGS"}));
  for (std::uint32_t w : {0xFFFFFFFFu, 0u, 0x80000000u, 0x00000001u, 0x5A5AA5A5u}) {
    SCOPED_TRACE(w);
    t.set("CNFG_CAN1.QKT1.STERR0", static_cast<std::int32_t>(w));
    t.set("CNFG_CAN1.QKT2.STERR0", static_cast<std::int32_t>(~w));
    t.passes(RateGroup::R40);
    for (int k = 1; k <= 32; ++k) {
      ASSERT_EQ(t.get(flag("QKT1", k)), (w >> (k - 1)) & 1u) << k;
      ASSERT_EQ(t.get(flag("QKT2", k)), (~w >> (k - 1)) & 1u) << k;
    }
  }
}

// Communication ok needs neither the link error nor the positioner's time-out;
// the network fault is a copy.
TEST(Links6Display, CommunicationOkAndNetworkFault) {
  Links6Bench t(sheets_named({"CNFG_CAN1_STATUS_FLAGS"}));
  const struct {
    int link_error, timeout1, timeout2, ok1, ok2;
  } cases[] = {{0, 0, 0, 1, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 1, 0}, {1, 0, 0, 0, 0}, {1, 1, 1, 0, 0}};
  for (const auto& c : cases) {
    t.set("CNFG_CAN1.P_STAT.LNK_ERR", c.link_error);
    t.set("CNFG_CAN1.QKT1.MSG_TO1", c.timeout1);
    t.set("CNFG_CAN1.QKT2.MSG_TO1", c.timeout2);
    t.set("CNFG_CAN1.CAN1_FLT.AND", c.link_error);
    t.passes(RateGroup::R40);
    EXPECT_EQ(t.get("CNFG_CAN1.QKT1_COM_OK.NOR"), c.ok1);
    EXPECT_EQ(t.get("CNFG_CAN1.QKT2_COM_OK.NOR"), c.ok2);
    EXPECT_EQ(t.get("CNFG_CAN1.CAN1_FAULT.B_NAME"), c.link_error);
  }
}

struct Lamps : Links6Bench {
  Lamps() : Links6Bench(sheets_named({"IFACE_OUT_EXH_DISPLAY", "IFACE_OUT_EXT_DISPLAY", "IFACE_OUT_ACCEL"})) {}
  void status(int exh, int ext) {
    set("EXH_CTRL.EXH_PID.OPTI_STATUS", exh);
    set("EXT_CTRL.EXT_PID.OPTI_STATUS", ext);
    passes();
  }
};

const char* const kExhNamed[] = {"OPTI_RDY",      "OPTI_SETTLING",  "OPTI_STEPS_ALYZ",  "OPTI_STEPS_THRESH",
                                 "OPTI_CALC_GAINS", "OPTI_AT_SETPT", "OPTI_STEP_GAINS", "OPTI_FAULT_ABORT",
                                 "OPTI_STEADY",   "OPTI_CMPLT"};

// Which exhaust lamps a status code lights: the one-hot lamp, the grouped
// lamps and the named lamps. The extraction sheet gets the other code at the
// same time, so crossed sources show.
TEST(Links6Display, TunerStatusLightsItsLamps) {
  const std::map<std::string, std::set<int>> named = {
      {"OPTI_RDY", {1}},          {"OPTI_SETTLING", {2}},     {"OPTI_STEPS_ALYZ", {3, 4}},
      {"OPTI_STEPS_THRESH", {5, 6}}, {"OPTI_CALC_GAINS", {7}}, {"OPTI_AT_SETPT", {8, 12}},
      {"OPTI_STEP_GAINS", {9, 10, 13, 14}}, {"OPTI_FAULT_ABORT", {11}}, {"OPTI_STEADY", {15}},
      {"OPTI_CMPLT", {16}}};
  const std::map<std::string, std::set<int>> grouped = {
      {"ANLYZ_STEPS.OR", {3, 4}}, {"DATA_STEPS.OR", {5, 6}}, {"AT_SETPT.OR", {8, 12}}};
  Lamps t;
  for (int s : {12, 0, 17, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16}) {
    SCOPED_TRACE(s);
    const int other = s >= 1 && s <= 16 ? 17 - s : 0;
    t.status(s, other);
    for (int k = 1; k <= 16; ++k) {
      EXPECT_EQ(t.get("IFACE_OUT_EXH.QT_STATUS_LEDS.OUT_" + std::to_string(k)), k == s) << k;
      EXPECT_EQ(t.get("IFACE_OUT_EXT.QT_STATUS_LEDS.OUT_" + std::to_string(k)), k == other) << k;
    }
    for (const auto& [pin, codes] : grouped) {
      EXPECT_EQ(t.get("IFACE_OUT_EXH." + pin), codes.count(s)) << pin;
      EXPECT_EQ(t.get("IFACE_OUT_EXT." + pin), codes.count(other)) << pin;
    }
    EXPECT_EQ(t.get("IFACE_OUT_EXH.STEPS.OR"), named.at("OPTI_STEP_GAINS").count(s));
    for (const char* lamp : kExhNamed)
      EXPECT_EQ(t.get(std::string("IFACE_OUT_EXH.") + lamp + ".B_NAME"), named.at(lamp).count(s)) << lamp;
  }
}

TEST(Links6Display, ControllerCopies) {
  Lamps t;
  t.set("EXH_RATE.ENTR_RATE.SAMP_TUNE", 2.5);
  t.set("EXH_RATE.N_MTCH_RMT.SAMP_TUNE", 7.5);
  t.set("EXH_SETPT.ENTER_SP.OR", 1);
  t.set("EXT_RATE.ENTR_RATE.SAMP_TUNE", 3.5);
  t.set("EXT_ENBL.NO_EXT_CTR.NOT", 1);
  t.set("EXT_ENTRD.INVALID_SP.OR", 1);
  t.passes();
  EXPECT_EQ(t.get("IFACE_OUT_EXH.ENTRD_RATE.A_NAME"), 2.5);
  EXPECT_EQ(t.get("IFACE_OUT_EXH.RMT_N_MATCH_RATE.A_NAME"), 7.5);
  EXPECT_EQ(t.get("IFACE_OUT_EXH.EN_ENTR_SETPT.B_NAME"), 1);
  EXPECT_EQ(t.get("IFACE_OUT_EXH.INVALID_SP.B_NAME"), 0);
  EXPECT_EQ(t.get("IFACE_OUT_EXT.ENTRD_RATE.A_NAME"), 3.5);
  EXPECT_EQ(t.get("IFACE_OUT_EXT.EXT_IS_LIMITER.B_NAME"), 1);
  EXPECT_EQ(t.get("IFACE_OUT_EXT.NOT_USED.B_NAME"), 0);
  EXPECT_EQ(t.get("IFACE_OUT_EXT.EN_ENTR_SETPT.B_NAME"), 0);
  EXPECT_EQ(t.get("IFACE_OUT_EXT.INVALID_SP.B_NAME"), 1);
}

// The online condition wins over the isochronous one; condition 1 and the
// default share their text and differ in the number.
TEST(Links6Display, AccelerationSetpointMessage) {
  Lamps t;
  const struct {
    int online, isoch, number;
    const char* text;
  } cases[] = {{1, 1, 1, "Offline Setpoint"},
               {0, 0, 0, "Offline Setpoint"},
               {0, 1, 2, "Isochronous Setpoint"},
               {1, 0, 1, "Offline Setpoint"}};
  for (const auto& c : cases) {
    t.set("ACCEL_SETPT.ONLINE_DELAY.DELAY", c.online);
    t.set("ACCEL_SETPT.ISOCH_DELAY.DELAY", c.isoch);
    t.passes();
    EXPECT_EQ(t.get("IFACE_OUT_ACCEL.ACCEL_SP_MESS.MSG_SEL"), c.number);
    EXPECT_EQ(t.text("IFACE_OUT_ACCEL.ACCEL_SP_MESS.B_TO_STR"), c.text);
  }
}

// The wye choice the display offers (the relay's readings and the power
// factor's sign are the relay link's own values).
TEST(Links6Display, RelayDeviceWyeChoice) {
  Links6Bench t(sheets_named({"IFACE_VQR_DISPLAY"}));
  t.passes();
  EXPECT_EQ(t.get("IFACE_VQR.DELTA_DUMMY.B_NAME"), 0);
  t.set("IFACE_VQR.DELTA_DUMMY.IN", 1);
  t.passes();
  EXPECT_EQ(t.get("IFACE_VQR.DELTA_DUMMY.B_NAME"), 1);
}

// The port's exception flag and error number.
TEST(Links6Display, PortCopies) {
  Links6Bench t(sheets_named({"S_PORT_1"}));
  t.set("MOD.MOD1.EX_ERR_1", 1);
  t.set("MOD.MOD1.ERR_NUM_1", 3);
  t.passes();
  EXPECT_EQ(t.get("S_PORT_1.S2.B_NAME"), 1);
  EXPECT_EQ(t.get("S_PORT_1.S3.I_NAME"), 3);
}

}  // namespace
