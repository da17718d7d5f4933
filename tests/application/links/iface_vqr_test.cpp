// The network C device links link with the whole application: the only stub
// they leave is the rated load of a sheet not built yet; their settings carry
// their defaults and limits; their pieces run in their task functions in
// their order.
//
// The multifunction-relay link on the manual clock over a scripted network C:
// the fast power word and its kW, the PT and CT ratio reads, message 3's
// demultiplexed and scaled values and status bits, the time-outs and the kW
// fault; and the two devices' demultiplexers against their routing tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "blocks/custom_fn.h"
#include "executive/rederive.h"
#include "support/link_checks.h"
#include "tests/application/links/links.h"

namespace {

// Each row is compared with the declared pin of the same name; no pass is run. The two object
// indices are the decimal form of what the ratio reads put on the network: 9993 is 0x2709 and 9998
// is 0x270E. A changed default therefore also changes the request bytes the network-reset test
// expects.
TEST(Links3Link, SettingsCarryTheirDefaultsAndLimits) {
  std::unique_ptr<AppDecl> app = declare_sheets(all_sheets());
  const std::map<std::string, const PinDecl*> pins = test_support::pins_by_name(*app);
  const struct {
    const char* pin;
    double init, min, max;
  } rows[] = {
      {"IFACE_VQR.VQR300.VQR_SDO_PT.ENABLE", 1, 0, 0},    {"IFACE_VQR.VQR300.VQR_SDO_PT.DN_TRIG", 0, 0, 0},
      {"IFACE_VQR.VQR300.VQR_SDO_PT.INDEX", 9993, 0, 65535}, {"IFACE_VQR.VQR300.VQR_SDO_PT.SUB_INDEX", 1, 0, 255},
      {"IFACE_VQR.VQR300.VQR_SDO_CT.INDEX", 9998, 0, 65535}, {"IFACE_VQR.VQR300.VQR_SDO_CT.SUB_INDEX", 1, 0, 255},
      {"IFACE_VQR.VQR300.VQR_SDO_CT.ENABLE", 1, 0, 0},    {"IFACE_VQR.VQR300.DELTA_WYE_SW.CTRL", 0, 0, 0},
      {"IFACE_VQR.SIGNAL_FILTER.LAG_TAU", 0, 0, 10},      {"IFACE_VQR.PWR_SIG_SW.CTRL", 0, 0, 0},
      {"IFACE_VQR.RANGE_FLT.IN_2", 1, 0, 0},              {"IFACE_VQR.ENA_VQR300_TO.IN_2", 1, 0, 0},
      {"IFACE_KB7.KB7_UB.MUX_ID.DEF_IOUT", 0, 0, 100},    {"IFACE_KB7.KB7_UB.DATA_BYTE12.DEF_IOUT", 0, 0, 100},
      {"IFACE_KB7.KB7_UB.DATA_BYTE3456.DEF_IOUT", 0, 0, 100}, {"IFACE_KB7.KB7_UB.SYS_A_SW.CTRL", 0, 0, 0},
      {"IFACE_KB7.KB7_UB.SYS_B_SW.CTRL", 0, 0, 0},        {"IFACE_KB7.SYS_A_DUMMY.IN", 1, 0, 0},
      {"IFACE_KB7.SYS_B_DUMMY.IN", 1, 0, 0},              {"IFACE_KB7.GBRKR_FLT.IN", 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = pins.find(row.pin);
    // A name missing from the declarations has to end the test here, since the next line reads
    // through the iterator.
    ASSERT_NE(it, pins.end());
    const PinDecl* pin = it->second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    // For a Bool pin the 0, 0 of its row only fills the columns and is not compared. For the other
    // types the presence of extra is asserted before the limits are read through it.
    if (pin->type == VarType::Bool) continue;
    ASSERT_TRUE(pin->extra);
    EXPECT_DOUBLE_EQ(pin->extra->min, row.min);
    EXPECT_DOUBLE_EQ(pin->extra->max, row.max);
  }
}

TEST(Links3Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_tasks(at, {
      {"IFACE_VQR.VQR300.RD_01", "_R10_TASK_32"},          {"IFACE_VQR.VQR300.CALC_KW", "_R10_TASK_32"},
      {"IFACE_VQR.COMM_FLT", "_R10_TASK_32"},              {"IFACE_VQR.KW_FAULT", "_R20_TASK_17"},
      {"IFACE_VQR.VQR300.RD_03", "_R80_TASK_1"},           {"IFACE_VQR.VQR300.VQR_SDO_PT", "_R80_TASK_53"},
      {"IFACE_VQR.VQR300.HZ", "_R80_TASK_54"},             {"IFACE_VQR.VQR300.VQR300_TPDO3_DATA._C_FUNC", "_R80_TASK_54"},
      {"IFACE_VQR.PF_LEAD_LAG", "_R160_TASK_100"},         {"IFACE_KB7.KB7_UB.RD_00", "_R20_TASK_17"},
      {"IFACE_KB7.KB7_UB.KB7_DATA._C_FUNC", "_R20_TASK_17"}, {"IFACE_KB7.KW_FAULT", "_R20_TASK_17"},
      {"IFACE_KB7.REAL_POWER", "_R160_TASK_131"},
  });
  const auto before = [&](const char* a, const char* b) { return test_support::runs_before(at, a, b); };
  // Each message before its fields, the fields before the demultiplexer and
  // the demultiplexer before the values formed from it; the PT read before the
  // pulse that starts the CT read, and that before the CT read; the published
  // relay values first in their task function.
  EXPECT_TRUE(before("IFACE_VQR.VQR300.RD_01", "IFACE_VQR.VQR300.TPDO1_DATA_BYTE34"));
  EXPECT_TRUE(before("IFACE_VQR.VQR300.TPDO1_DATA_BYTE34", "IFACE_VQR.VQR300.SAMP_HOLD"));
  EXPECT_TRUE(before("IFACE_VQR.VQR300.CALC_KW", "IFACE_VQR.SIGNAL_FILTER"));
  // These pieces scale or unpack the demultiplexer's outputs. One that ran earlier would work on
  // the word of the previous pass, which the same-pass test further down would reject.
  for (const char* formed : {"HZ", "VOLT_MULT", "MPLY_KW", "MULT_CURRENT_L3", "PDO3_MUX12_BYTE12"})
    EXPECT_TRUE(before("IFACE_VQR.VQR300.VQR300_TPDO3_DATA._C_FUNC", (std::string("IFACE_VQR.VQR300.") + formed).c_str()))
        << formed;
  EXPECT_TRUE(before("IFACE_VQR.VQR300.DELTA_WYE_SW", "IFACE_VQR.VQR300.VOLT_MULT"));
  EXPECT_TRUE(before("IFACE_VQR.VQR300.CURRENT_L3_A", "IFACE_VQR.VQR300.MULT_CURRENT_L3"));
  // This order is what lets the CT request leave in the same pass that takes the PT reply.
  EXPECT_TRUE(before("IFACE_VQR.VQR300.VQR_SDO_PT", "IFACE_VQR.VQR300.PULSE_AND"));
  EXPECT_TRUE(before("IFACE_VQR.VQR300.PULSE_AND", "IFACE_VQR.VQR300.VQR_SDO_CT"));
  EXPECT_TRUE(before("IFACE_KB7.KB7_UB.DATA_BYTE3456", "IFACE_KB7.KB7_UB.KB7_DATA._C_FUNC"));
  EXPECT_TRUE(before("IFACE_KB7.KB7_UB.KB7_DATA._C_FUNC", "IFACE_KB7.KB7_UB.SYS_A_PF_A"));
  EXPECT_TRUE(before("IFACE_KB7.KB7_UB.SYS_B_VOLT_MULT", "IFACE_KB7.KB7_LINK_FLT"));
  // Positions within a task function count from 1, so this piece opens its own.
  EXPECT_EQ(at.at("IFACE_VQR.GEN_VOLTAGE").second, 1);
}

}  // namespace

namespace {

constexpr RateGroup R10 = RateGroup::R10, R80 = RateGroup::R80, R160 = RateGroup::R160;
// Both prefixes end in a dot, so a block and pin name can be appended directly; the first names a
// block nested in the sheet of the second.
const std::string V = "IFACE_VQR.VQR300.";
const std::string S = "IFACE_VQR.";

TEST(Links3Relay, FastPowerWordIsHeldAtIndexZeroMadeSignedAndTurnedIntoKw) {
  Links3Bench b;
  b.network_up();
  b.set(V + "READ_I_PT.IOUT", 100);
  b.set(V + "READ_I_CT.IOUT", 200);
  // A 10 ms pass alone must not bring the ratios across: the copy is still 0 here and holds 100
  // and 200 only after the 80 ms group has run.
  b.run_passes(R10);
  EXPECT_EQ(b.get(V + "SDOS_TO_AN.OUT_1"), 0) << "the 80 ms ratios reach the 10 ms group through their slots";
  b.run_passes(R80);
  EXPECT_EQ(b.get(V + "SDOS_TO_AN.OUT_1"), 100);
  EXPECT_EQ(b.get(V + "SDOS_TO_AN.OUT_2"), 200);
  // The power word is the low half of the frame's 32-bit field, bytes 3-4. Sent as 0x8000 it is
  // 32768 unsigned and has to come out as 32768 - 65536 = -32768.
  NetworkC::slot[0].push_back(NetworkC::mux(0, 0, 0x8000));
  b.run_passes(R10);
  EXPECT_EQ(b.get(V + "RD_01.NEW_DATA"), 1);
  EXPECT_EQ(b.get(V + "I_SW.I_SW"), -32768);
  NetworkC::slot[0].push_back(NetworkC::mux(1, 0, 0x1234));
  b.run_passes(R10);
  EXPECT_EQ(b.get(V + "TPDO1_MUX_ID.IOUT"), 1);
  EXPECT_EQ(b.get(V + "I_SW.I_SW"), -32768) << "index 1 keeps the last index-0 word";
  NetworkC::slot[0].push_back(NetworkC::mux(0, 0, 0x7FFF));
  b.run_passes(R10);
  EXPECT_EQ(b.get(V + "I_SW.I_SW"), 32767);
  // The kW is word times scale times both ratios: 32767 * 6.186e-7 * 200 * 100 is about 405.4.
  EXPECT_NEAR(b.get(V + "CALC_KW.MULTIPLY"), 32767 * 6.186e-7 * 200 * 100, 1e-3);

  // The filter settles on the unfiltered kW; the sheet's choice picks it.
  b.set(S + "PWR_SIG_SW.CTRL", 1);
  // A read takes at most one queued frame, so a fresh one is queued for each pass. The 30 passes
  // cover 300 ms and keep message 1 alive while the filter settles.
  for (int k = 0; k < 30; ++k) {
    NetworkC::slot[0].push_back(NetworkC::mux(0, 0, 0x7FFF));
    b.run_passes(R10);
  }
  EXPECT_NEAR(b.get(S + "REAL_POWER.A_NAME"), 32767 * 6.186e-7 * 20000, 1e-2);
  b.set(S + "PWR_SIG_SW.CTRL", 0);
  b.run_passes(R10);
  EXPECT_EQ(b.get(S + "REAL_POWER.A_NAME"), 0) << "message 3's filtered power, none yet";

  // Two seconds without message 1: the word reads 0; with message 3 silent
  // too, the link fault and the kW fault rise.
  b.run_ms(2000);
  EXPECT_EQ(b.get(V + "RD_01.MSG_TO"), 1);
  EXPECT_EQ(b.get(V + "I_SW.I_SW"), 0);
  EXPECT_EQ(b.get(V + "CALC_KW.MULTIPLY"), 0);
  b.run_passes(R80, 2);
  EXPECT_EQ(b.get(V + "RD01_OR_RD03_TM_OUT.OR"), 1);
  EXPECT_EQ(b.get(S + "ENA_VQR300_TO.AND"), 1);
  EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "KW_FAULT.OR"), 1);
  // A relay not selected is no link fault.
  b.set("CNFG_CAN3.USE_VQR.B_NAME", 0);
  b.run_passes(R80);
  EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 0);
}

// Runs until the PT read has been sent (at most 2 s).
void until_sent(Links3Bench& b, std::size_t count) {
  // The count is the total since the bench was built, so a caller waiting for one more request
  // passes the present size plus one. The loop stops in the pass that sends, which leaves the
  // request still unanswered for the checks that follow; 25 passes of 80 ms make the 2 s.
  for (int k = 0; k < 25 && NetworkC::sent.size() < count; ++k) b.run_passes(R80);
  ASSERT_EQ(NetworkC::sent.size(), count);
}

TEST(Links3Relay, NetworkResetReadsPtThenCtAndTakesRepliesBySize) {
  Links3Bench b;
  b.network_up();
  b.run_passes(R80, 3);
  EXPECT_TRUE(NetworkC::sent.empty());
  // The bench holds this pin at 1 until a test lowers it, so the PT trigger stays up after the
  // delay. That is why the later checks can tell a rising edge from a level.
  b.set("CNFG_CAN3.CAN3_RST_OS.ONE_SHOT", 1);
  b.run_passes(R80, 6);
  EXPECT_TRUE(NetworkC::sent.empty()) << "0.48 s after the reset request";
  until_sent(b, 1);
  EXPECT_EQ(NetworkC::sent[0].port, 2);
  // An SDO request goes out under 0x600 plus the node number, and network_up sets the relay to
  // node 5.
  EXPECT_EQ(NetworkC::sent[0].cob_id, 0x605u);
  // 0x40 asks to read an object. The index follows with its low byte first, so 0x2709 is sent as
  // 0x09, 0x27, and then comes the sub-index.
  EXPECT_EQ(NetworkC::sent[0].data, (Frame8{0x40, 0x09, 0x27, 1, 0, 0, 0, 0}));
  EXPECT_EQ(b.get(V + "VQR_SDO_PT.STATUS"), 1);
  b.run_passes(R80, 3);
  EXPECT_EQ(NetworkC::sent.size(), 1u) << "one request per rising edge";

  // PT reply (four bytes): accepted; the CT read goes out in the same pass.
  NetworkC::reply[0].push_back({0x43, 0x09, 0x27, 1, 0x10, 0x27, 0, 0});
  b.run_passes(R80);
  EXPECT_EQ(b.get(V + "READ_I_PT.IOUT"), 10000);
  EXPECT_EQ(b.get(V + "VQR_SDO_PT.STATUS"), 0);
  EXPECT_EQ(b.get(V + "VQR_SDO_PT.NEW_MSG"), 1);
  ASSERT_EQ(NetworkC::sent.size(), 2u);
  EXPECT_EQ(NetworkC::sent[1].data, (Frame8{0x40, 0x0E, 0x27, 1, 0, 0, 0, 0}));
  EXPECT_EQ(b.get(V + "VQR_SDO_CT.STATUS"), 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get(V + "VQR_SDO_PT.NEW_MSG"), 0);
  EXPECT_EQ(b.get(V + "VQR_SDO_CT.STATUS"), 0) << "the CT trigger is a one-pass pulse";
  // CT reply with two data bytes: only bytes 4-5, unsigned.
  NetworkC::reply[1].push_back({0x4B, 0x0E, 0x27, 1, 0xE8, 0xFD, 0xAA, 0xBB});
  b.run_passes(R80);
  EXPECT_EQ(b.get(V + "READ_I_CT.IOUT"), 0xFDE8);
  EXPECT_EQ(b.get(V + "VQR_SDO_CT.NEW_MSG"), 1);
  EXPECT_EQ(NetworkC::sent.size(), 2u);

  // Other PT replies while the trigger holds: by command byte and object.
  const struct {
    Frame8 reply;
    // As the rows show, status 1 is a request still pending, 2 a reply of the wrong size, 3 an
    // abort, and 0 a finished or idle read.
    int status, pt, new_msg;
  } cases[] = {
      {{0x4F, 0x09, 0x27, 1, 7, 0, 0, 0}, 2, 10000, 1},            // one data byte: wrong size
      {{0x42, 0x09, 0x27, 1, 0x44, 0x33, 0x22, 0x11}, 0, 0x11223344, 1},  // size not indicated
      {{0x80, 0x09, 0x27, 1, 0, 0, 0x02, 0x06}, 3, 0x11223344, 1},  // aborted
      {{0x60, 0x09, 0x27, 1, 0, 0, 0, 0}, 0, 0x11223344, 1},        // download confirmed
      {{0x43, 0x10, 0x27, 1, 9, 0, 0, 0}, 1, 0x11223344, 0},        // another object
      {{0x43, 0x09, 0x27, 2, 9, 0, 0, 0}, 1, 0x11223344, 0},        // another sub-index
  };
  // The rows build on each other and their order matters: the ratio stays 10000 through the
  // wrong-sized reply, becomes 0x11223344 in the second row, and must survive the rows after it. A
  // reply for another object or sub-index leaves the request pending and raises no new-message
  // pulse.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reply[0]));
    // The trigger has to fall for a pass before it is raised again, because a request is sent only
    // on a rising edge. The fall also clears the status left by the previous row.
    b.set("CNFG_CAN3.CAN3_RST_OS.ONE_SHOT", 0);
    b.run_passes(R80);
    EXPECT_EQ(b.get(V + "VQR_SDO_PT.STATUS"), 0) << "trigger fallen";
    b.set("CNFG_CAN3.CAN3_RST_OS.ONE_SHOT", 1);
    until_sent(b, NetworkC::sent.size() + 1);
    NetworkC::reply[0].push_back(c.reply);
    b.run_passes(R80);
    EXPECT_EQ(b.get(V + "VQR_SDO_PT.STATUS"), c.status);
    EXPECT_EQ(b.get(V + "VQR_SDO_PT.NEW_MSG"), c.new_msg);
    EXPECT_EQ(b.get(V + "READ_I_PT.IOUT"), c.pt);
    b.run_passes(R80);
    EXPECT_EQ(b.get(V + "VQR_SDO_PT.STATUS"), c.status) << "until the trigger falls";
  }
}

TEST(Links3Relay, ServiceResetCommandReadsTheRatiosAgain) {
  Links3Bench b;
  b.network_up();
  b.run_passes(R80, 2);
  b.set(V + "VQR300_RSET.IN_1", 1);
  special_case_tune(b.bench().address(V + "VQR300_RSET.IN_1"));
  b.run_passes(R80);
  ASSERT_EQ(NetworkC::sent.size(), 1u);
  EXPECT_EQ(NetworkC::sent[0].data[1], 0x09);
  EXPECT_EQ(b.get(V + "INIT_SDO_PT.OR"), 1);
  b.run_passes(R80, 5);
  EXPECT_EQ(b.get(V + "VQR_SDO_PT.STATUS"), 1) << "no reply yet";
  // With the passes above this makes 1 + 5 + 8 = 14 passes, or 1.12 s, just beyond the command's 1
  // s. The check after the first six, at 0.48 s, still lies inside it.
  b.run_passes(R80, 8);
  EXPECT_EQ(b.get(V + "VQR300_RSET.OUT_1"), 0) << "the command ends after 1 s";
  EXPECT_EQ(b.get(V + "VQR_SDO_PT.STATUS"), 0) << "no reply: pending until the trigger fell";
  // Still only the PT request: without a PT reply no CT read is started.
  EXPECT_EQ(NetworkC::sent.size(), 1u);
}

TEST(Links3Relay, DownloadTriggerSendsNothing) {
  Links3Bench b;
  b.network_up();
  // A recognizable ratio is planted first, so that a download trigger that touched the stored
  // value would show. Each trigger is raised and lowered for two passes to cover both edges.
  b.set(V + "READ_I_PT.IOUT", 1234);
  for (const char* block : {"VQR_SDO_PT", "VQR_SDO_CT"}) {
    b.set(V + block + ".DN_TRIG", 1);
    b.run_passes(R80, 2);
    b.set(V + block + ".DN_TRIG", 0);
    b.run_passes(R80, 2);
    EXPECT_EQ(b.get(V + block + ".SENT"), 0);
  }
  EXPECT_TRUE(NetworkC::sent.empty());
  EXPECT_EQ(b.get(V + "READ_I_PT.IOUT"), 1234);
}

// Sends one message 3 and runs until its scaled values are formed.
void message_3(Links3Bench& b, std::uint8_t index, std::uint16_t w16, std::uint32_t w32) {
  // Only the first of the two passes finds a frame. What a test reads afterwards has therefore
  // outlived a pass without a new message.
  NetworkC::slot[1].push_back(NetworkC::mux(index, w16, w32));
  b.run_passes(R80, 2);
}

TEST(Links3Relay, MessageThreeValuesAreFormedInThePassOfTheirWord) {
  Links3Bench b;
  b.network_up();
  const std::string out = V + "VQR300_TPDO3_DATA._C_FUNC.I_OUT_";
  const struct {
    std::uint8_t index;
    std::uint16_t w16;
    std::uint32_t w32;
    const char* word;
    const char* value;
    float want;
  } rows[] = {
      {1, 5002, 4000, "5", "HZ.MULTIPLY", 50.02f},
      {0, 0, 6600, "6", "VOLT_MULT.MULTIPLY", 660.0f},
      {2, 0, 1234567, "2", "MPLY_KW.MULTIPLY", 1234.567f},
      {13, 0, 3000, "16", "MULT_CURRENT_L3.MULTIPLY", 3.0f},
  };
  // Each row uses an index not sent before on this bench, so its word is still 0 and a non-zero
  // reading proves arrival in this very pass. The scales follow from the rows: 5002 becomes 50.02,
  // 6600 becomes 660.0, 1234567 becomes 1234.567 and 3000 becomes 3.0.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.value);
    NetworkC::slot[1].push_back(NetworkC::mux(r.index, r.w16, r.w32));
    b.run_passes(R80);
    EXPECT_NE(b.get(out + r.word), 0) << "the word of this pass";
    EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + r.value)), r.want);
  }
  // Bit outputs are numbered from 1, so 0x8000, bit 15, appears on output 16.
  NetworkC::slot[1].push_back(NetworkC::mux(8, 0x8000, 2300));
  b.run_passes(R80);
  EXPECT_EQ(b.get(V + "PDO3_MUX8_BYTE12.OUT_16_1"), 1) << "relay 1, same pass";
}

TEST(Links3Relay, MessageThreeValuesBitsAndTimeOut) {
  Links3Bench b;
  b.network_up();
  message_3(b, 1, 5002, 4000);
  message_3(b, 0, 0, 6600);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "HZ.MULTIPLY")), 50.02f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "VOLT_MULT.MULTIPLY")), 660.0f);
  // The two messages above left 4000 in index 1's 32-bit word and 6600 in index 0's. The switch
  // changes the source without a new frame: 660.0 gives way to 400.0.
  b.set(V + "DELTA_WYE_SW.CTRL", 1);
  b.run_passes(R80, 2);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "VOLT_MULT.MULTIPLY")), 400.0f) << "index 1's word while DELTA";
  message_3(b, 2, 0, 1234567);
  // The 32-bit word is signed: the bit pattern of -5000 must come back as -5.0, not as a large
  // positive number.
  message_3(b, 3, 0, static_cast<std::uint32_t>(-5000));
  message_3(b, 5, 0, 4001);
  message_3(b, 8, 0x8800, 2300);
  message_3(b, 9, 0x0800, 2310);
  message_3(b, 12, 0x0080, 2500);
  // The 16-bit power factor is signed, unlike the CT ratio with the same pattern: 65000 - 65536 =
  // -536, which scales to -0.536. The sign selects the "Leading" text, and the published factor is
  // the magnitude 0.536.
  message_3(b, 13, 65000, 3000);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "MPLY_KW.MULTIPLY")), 1234.567f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "MPLY_KVAR.MULTIPLY")), -5.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "VOLT_L1L2_MULT.MULTIPLY")), 400.1f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "VOLT_L1N_MULT.MULTIPLY")), 230.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "VOLT_L2N_MULT.MULTIPLY")), 231.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "MULT_CURRENT_L2.MULTIPLY")), 2.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(V + "MULT_CURRENT_L3.MULTIPLY")), 3.0f);
  EXPECT_NEAR(b.get(V + "MPLY_PF.MULTIPLY"), -0.536, 1e-6);
  EXPECT_NEAR(b.get(V + "ABS_PF.ABSOLUTE"), 0.536, 1e-6);
  EXPECT_EQ(b.get(V + "GT_EQ_PF.OR"), 1);
  EXPECT_EQ(b.get(V + "PDO3_MUX12_BYTE12.OUT_8_1"), 1) << "rate of change of frequency";
  // The published copies on the outer sheet belong to the 160 ms group, so they are read only
  // after it has run.
  b.run_passes(R160);
  EXPECT_EQ(b.get(S + "RELAY_1.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "RELAY_2.B_NAME"), 0);
  EXPECT_EQ(b.get(S + "RELAY_5_RDY_OP.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "ALM_2012.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "ALM_1912.B_NAME"), 0);
  EXPECT_EQ(b.text(S + "PF_LEAD_LAG.S_SW"), "Leading");
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "POWER_FACTR.A_NAME")), 0.536f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "GEN_FREQ.A_NAME")), 50.02f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "VOLTS_L1_N.A_NAME")), 230.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "CURRENT_3.A_NAME")), 3.0f);

  // Index 4, 14 or 255 changes no word.
  const std::string out = V + "VQR300_TPDO3_DATA._C_FUNC.I_OUT_";
  // The words are recorded first and compared one by one, because an unrouted index must leave
  // what earlier messages stored, not clear it.
  std::vector<double> before;
  for (int n = 1; n <= 21; ++n) before.push_back(b.get(out + std::to_string(n)));
  for (std::uint8_t index : {4, 14, 255}) {
    message_3(b, index, 0x4242, 0x42424242);
    for (int n = 1; n <= 21; ++n) EXPECT_EQ(b.get(out + std::to_string(n)), before[n - 1]) << int(index) << " " << n;
  }

  // Two seconds without message 3: every value and bit from it reads 0.
  b.run_ms(2000);
  b.run_passes(R160);
  EXPECT_EQ(b.get(V + "RD_03.MSG_TO"), 1);
  // Output 1 is left out: no index routes to it and a reset does not write it.
  for (int n = 2; n <= 21; ++n) EXPECT_EQ(b.get(out + std::to_string(n)), 0) << n;
  for (const char* pin : {"HZ.MULTIPLY", "VOLT_MULT.MULTIPLY", "MPLY_KW.MULTIPLY", "ABS_PF.ABSOLUTE",
                          "MULT_CURRENT_L3.MULTIPLY", "GT_EQ_PF.OR", "PDO3_MUX8_BYTE12.OUT_16_1"})
    EXPECT_EQ(b.get(V + pin), 0) << pin;
  EXPECT_EQ(b.get(S + "RELAY_1.B_NAME"), 0);
  EXPECT_EQ(b.get(S + "POWER_FACTR.A_NAME"), 0);
  EXPECT_EQ(b.text(S + "PF_LEAD_LAG.S_SW"), "Lagging");
}

TEST(Links3Relay, KwFaultRisesAtRatedLoadPlus100AndFallsBelowRatedLoad) {
  Links3Bench b;
  b.network_up();
  b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 1000);
  const struct {
    std::uint32_t watts;
    int fault;
  } steps[] = {{1099000, 0}, {1100000, 1}, {1000000, 1}, {999000, 0}};
  // The steps trace the hysteresis around a rated load of 1000 kW, so their order matters. 1099 kW
  // is below the 1100 kW threshold, 1100 raises the fault, 1000 keeps it because it is not below
  // rated load, and 999 clears it.
  for (const auto& s : steps) {
    // An empty message 1 goes out with each step so that its time-out cannot raise the link fault,
    // which would raise the kW fault as well and hide the range check.
    NetworkC::slot[0].push_back(NetworkC::mux(0, 0, 0));
    message_3(b, 2, 0, s.watts);
    b.run_passes(R80, 2);  // through the 80-to-10 ms and 10-to-20 ms slots
    EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 0);
    EXPECT_EQ(b.get(S + "KW_FAULT.OR"), s.fault) << s.watts;
  }
  b.set(S + "RANGE_FLT.IN_2", 0);
  message_3(b, 2, 0, 2000000);
  b.run_passes(R80, 2);
  // The comparison itself still reports 2000 kW as out of range; only its way to the fault is
  // blocked.
  EXPECT_EQ(b.get(S + "RANGE_CHK.A_COMPARE"), 1);
  EXPECT_EQ(b.get(S + "KW_FAULT.OR"), 0) << "range fault switched off";
}

// One call of a demultiplexer on outputs all at -1.
std::map<int, std::int32_t> call(const char* type, int outputs, std::int32_t index, bool reset) {
  // The start value -1 tells an output that was not written from one written with 0, which a reset
  // depends on.
  std::vector<std::int32_t> io(static_cast<std::size_t>(outputs), -1);
  std::vector<std::int32_t*> io_at;
  for (auto& v : io) io_at.push_back(&v);
  float a = -1;
  float* ao[1] = {&a};
  std::int32_t done = 0;
  std::int32_t* bo[1] = {&done};
  // 1616 and 3232 stand for the 16-bit and the 32-bit word, so a value found on an output shows
  // which of the two was routed there.
  const std::int32_t ii[3] = {index, 1616, 3232};
  const std::int32_t bi[1] = {reset ? 1 : 0};
  const double ai[1] = {0};
  std::uint32_t rpt = 0;
  custom_fn_type(type)->fn("X", &rpt, ai, ii, bi, ao, io_at.data(), bo, 0.08);
  // The done output must be set on every call, also for an index that routes nothing and for a
  // reset; the real output must stay untouched.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(a, -1);
  std::map<int, std::int32_t> changed;
  for (int n = 1; n <= outputs; ++n)
    if (io[static_cast<std::size_t>(n - 1)] != -1) changed[n] = io[static_cast<std::size_t>(n - 1)];
  return changed;
}

TEST(Links3Demux, EachIndexReachesItsOutputsOnlyAndResetClearsAll) {
  using M = std::map<int, std::int32_t>;
  const struct {
    const char* type;
    int outputs;
    std::map<std::int32_t, M> routes;  // indices that write
    std::vector<std::int32_t> silent;
  } devices[] = {
      {"vqr3000_demux",
       21,
       {{0, {{6, 3232}}},
        {1, {{5, 1616}, {7, 3232}}},
        {2, {{2, 3232}}},
        {3, {{3, 3232}}},
        {5, {{8, 3232}}},
        {6, {{9, 3232}}},
        {7, {{10, 3232}}},
        {8, {{17, 1616}, {11, 3232}}},
        {9, {{18, 1616}, {12, 3232}}},
        {10, {{19, 1616}, {13, 3232}}},
        {11, {{20, 1616}, {14, 3232}}},
        {12, {{21, 1616}, {15, 3232}}},
        {13, {{4, 1616}, {16, 3232}}}},
       {4, 14, 255, -1}},
      {"kb7_demux",
       16,
       {{0, {{2, 3232}}},
        {1, {{3, 1616}, {5, 3232}}},
        {2, {{4, 1616}, {6, 3232}}},
        {3, {{7, 3232}}},
        {4, {{8, 3232}}},
        {8, {{9, 3232}}},
        {10, {{10, 3232}}},
        {12, {{11, 3232}}},
        {15, {{14, 3232}}},
        {16, {{12, 1616}, {13, 3232}}},
        {27, {{15, 1616}, {16, 3232}}}},
       {5, 6, 7, 9, 11, 13, 14, 17, 26, 28, 255, -1}},
  };
  for (const auto& d : devices) {
    SCOPED_TRACE(d.type);
    // Comparing the whole map of changed outputs catches a word on the wrong output and also any
    // extra write.
    for (const auto& [index, want] : d.routes) EXPECT_EQ(call(d.type, d.outputs, index, false), want) << index;
    for (std::int32_t index : d.silent) EXPECT_EQ(call(d.type, d.outputs, index, false), M{}) << index;
    // A reset must win over the index. Index 0 would put 3232 on an output, yet with reset on,
    // outputs 2 upward all read 0 and output 1 keeps its -1.
    M cleared;
    for (int n = 2; n <= d.outputs; ++n) cleared[n] = 0;
    EXPECT_EQ(call(d.type, d.outputs, 0, true), cleared);
  }
}

}  // namespace
