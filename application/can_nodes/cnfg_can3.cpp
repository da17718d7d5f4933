// Sheet CNFG_CAN3, network C (port 2: the multifunction relay, the breaker-
// control device; the genset controller has selections here but no traffic):
// the device lists, the link supervision, the network block NETWORK3, the
// reset request that reopens the port, and the baud search FIND_BAUD, which
// steps the stored bit-rate code through its four values until the link is
// healthy.
#include "application/can_nodes/can_network.h"
#include "blocks/charts.h"
#include "blocks/convert.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "blocks/up_counter.h"
#include "executive/registry.h"

namespace {

constexpr const char* kCnfgMode = "MASTER.IO_LOCK_OR_PWR.B_NAME";
constexpr const char* kCommonReset = "RESET.RESET.B_NAME";

ServiceInfo item(const char* name, std::int16_t level = 0) { return {.item = name, .write_level = level}; }

// A time-limited action block (qualifier 3, 1 s) with its three resets.
BAction& pulse(SheetDecl& s, const char* name, PassSeq& q, Src in, Src rst_2, Src rst_3) {
  auto& a = s.add<BAction>(name, q, {3, 1.0, in, 0, rst_2, rst_3});
  s.tunable(a.RST_1, false);
  return a;
}

// The baud search: an enable pulse starts it; while the link stays unhealthy
// every trigger steps the cycler and, 0.5 s later, stores its count as the
// bit-rate code; the next trigger follows NEG_DTIME after the previous one
// ended. A healthy link, the inhibit or three full cycles end it. Its counter
// of full cycles and the time-out latch run later in the pass (tail).
void find_baud(SheetDecl& s, PassSeq& q) {
  SheetDecl& f = s.instance("FIND_BAUD");
  auto& enbld_z = f.block<ZMinus1B>("ENBLD_Z", RateGroup::R160);
  f.wire(enbld_z.IN, "ENBLD.LATCH_R");
  auto& trigger_z = f.block<ZMinus1B>("TRIGGER_Z", RateGroup::R160);
  f.wire(trigger_z.IN, "TRIGGER.OR");

  auto& inh = f.add<Or<2>>("INH_OR", q, {"CNFG_CAN3.DISABLE.OR", 0});
  f.tunable(inh.IN[1], false);
  auto& enbl = pulse(f, "ENBL_PULSE", q, 0, "INH_OR.OR", "ENBLD_Z.ZMINUS1_B");
  f.tunable(enbl.IN_1, false, item("QT_FIND_BAUD", 3));
  auto& healthy = f.add<BName>("NTW_HEALTHY", q, {"CNFG_CAN3.NTW_HLTHY.NOT"});
  f.add<OneShot>("NTW_HEALTHY_OS", q, {"NTW_HEALTHY.B_NAME", 1.0, 0});
  f.add<Or<3>>("DISABLE_OR", q, {"INH_OR.OR", "TIME_OUT_ERROR_Z.ZMINUS1_B", "NTW_HEALTHY_OS.ONE_SHOT"});
  auto& enbld = f.add<LatchR>("ENBLD", q, {"ENBL_PULSE.B_ACTION", "DISABLE_OR.OR"});
  auto& next_dly = f.add<Delay>("NEXT_BAUD_DLY", q, {"TRIGGER_Z.ZMINUS1_B", 0});
  f.tunable(next_dly.NEG_DTIME, 3, 0, 60);
  f.add<Not>("NOT", q, {"NEXT_BAUD_DLY.DELAY"});
  f.add<OneShot>("NEXT_BAUD", q, {"NOT.NOT", 1.0, 0});
  f.add<Not>("NTW_NOT_HLTHY", q, {"NTW_HEALTHY.B_NAME"});
  f.add<And<3>>("NEXT_BAUD_AND", q, {"ENBLD.LATCH_R", "NEXT_BAUD.ONE_SHOT", "NTW_NOT_HLTHY.NOT"});
  f.add<Or<2>>("TRIGGER", q, {"ENBL_PULSE.B_ACTION", "NEXT_BAUD_AND.AND"});
  auto& cycler = f.add<UpCounter>("BAUD_CYCLER", q, {"TRIGGER.OR"});
  f.tunable(cycler.IN_1, 4, 0, 10);
  auto& baud = f.add<AToInt>("A_TO_INT", q, {"BAUD_CYCLER.COUNTER"});
  f.add<Delay>("TRIG_DLY", q, {"TRIGGER.OR", 0.5, 0});
  f.add<Or<2>>("RST", q, {"ENBL_PULSE.B_ACTION", "TRIG_DLY.DELAY"});
  auto& rst = pulse(f, "RST_PLS", q, "RST.OR", "DISABLE_OR.OR", 0);

  f.alias("ENALBE_IN", enbl.IN_1);
  f.alias("ENABLED", enbld.OUT);
  f.alias("BAUD", baud.OUT);
  f.alias("CAN_NTW_RST", rst.B_ACTION);
  f.alias("FOUND_BAUD", healthy.B_NAME);
}

void find_baud_tail(SheetDecl& s, PassSeq& q) {
  SheetDecl& f = s.instance("FIND_BAUD");
  auto& timeout_z = f.block<ZMinus1B>("TIME_OUT_ERROR_Z", RateGroup::R160);
  f.wire(timeout_z.IN, "TIME_OUT_ERROR.LATCH_R");
  auto& total = f.add<AName>("CYCLE_TOTAL", q);
  f.tunable(total.IN, 3, 1, 1000);
  f.add<UpCounter>("ERROR", q, {"BAUD_CYCLER.CMP_OUT", "CYCLE_TOTAL.A_NAME"});
  auto& timeout = f.add<LatchR>("TIME_OUT_ERROR", q, {"ERROR.CMP_OUT", "ENBL_PULSE.B_ACTION"});
  f.alias("TIME_OUT", timeout.OUT);
}

TC_SHEET(CNFG_CAN3, "can_nodes") {
  // _R10_TASK_25, at its end: device lists of the relay and the breaker-control
  // device, then the link supervision of port 2.
  PassSeq q{RateGroup::R10, 25, 9000};
  auto& b_vqr = s.add<ConfigList<VarType::Bool, 3>>("CNFG_B_VQR", q);
  auto& b_kb7 = s.add<ConfigList<VarType::Bool, 3>>("CNFG_B_KB7", q);
  for (auto* list : {&b_vqr, &b_kb7}) s.wire(list->LOCK, kCnfgMode);
  s.tunable(b_vqr.IN[0], false, item("QT_VQR"));
  s.tunable(b_vqr.IN[1], false, item("QT_VQR_WRT_ENBL"));
  s.tunable(b_vqr.IN[2], false);
  s.tunable(b_kb7.IN[0], false, item("QT_KB7"));
  s.tunable(b_kb7.IN[1], false, item("QT_KB7_WRT_ENBL"));
  s.tunable(b_kb7.IN[2], false);
  s.add<BName>("USE_VQR", q, {"CNFG_B_VQR.LIST_1"});
  s.add<BName>("USE_KB7", q, {"CNFG_B_KB7.LIST_1"});
  auto& i_vqr = s.add<ConfigList<VarType::Int, 2>>("CNFG_I_VQR", q, {0, 0, kCnfgMode});
  auto& i_kb7 = s.add<ConfigList<VarType::Int, 2>>("CNFG_I_KB7", q, {0, 0, kCnfgMode});
  s.tunable(i_vqr.IN[0], 1, 0, 127, item("QT_VQR_ID", 2));
  s.tunable(i_kb7.IN[0], 1, 0, 127, item("QT_KB7_ID", 2));
  s.add<IName>("VQR_NOD_ID", q, {"CNFG_I_VQR.LIST_1"});
  s.add<IName>("KB7_NOD_ID", q, {"CNFG_I_KB7.LIST_1"});
  auto& chk = s.add<Or<4>>("DVICE_CHK", q, {"USE_TOLM.B_NAME", "USE_VQR.B_NAME", "USE_KB7.B_NAME", 0});
  s.tunable(chk.IN[3], false);
  s.add<BName>("CAN3_USED", q, {"DVICE_CHK.OR"});
  port_status(s, q, "P_STAT", 2, "CAN3_RST.OR", 80, 20);
  s.add<And<2>>("CAN3_FLT", q, {"CAN3_USED.B_NAME", "P_STAT.LNK_ERR"});
  s.add<Not>("NTW_HLTHY", q, {"P_STAT.LNK_ERR"});

  // _R10_TASK_26: the network block, then the write enables in force.
  q = {RateGroup::R10, 26, 100};
  auto& n = s.block<CanNetwork>("NETWORK3", q);
  n.port = 2;
  n.go_interval = 100;
  s.wire(n.CAN_BAUD, "PWR_MGMT_BAUD.SAMP_ITUNE");
  s.tunable(n.NODE_ID, 55, 1, 127, item("QT_CAN3_ID", 3));
  s.tunable(n.HB_PDCR_RT, 500, 0, 1000);
  s.tunable(n.NMT_MSTR, 2, 1, 10);
  s.tunable(n.SYNC_RATE, 10, 0, 1000);
  s.wire(n.CAN_NTW_EN, 1);
  s.tunable(n.AUTOGO2OP, true);
  s.tunable(n.NODE_OP, true);
  s.named(n.STATE);
  s.named(n.NMT_STATUS);
  s.named(n.RCV_MASK);
  s.add<BName>("VQR_WRT_ENBL", q, {"CNFG_B_VQR.LIST_2"});
  s.add<BName>("KB7_WRT_ENBL", q, {"CNFG_B_KB7.LIST_2"});

  auto& port = s.block<CanPort>("CAN3_PORT", RateGroup::R10);
  s.named(port.VERSION);

  // _R80_TASK_19: the reset request; the one-shot is what reopens the port.
  q = {RateGroup::R80, 19, 500};
  s.add<And<2>>("RST_CAN3", q, {kCommonReset, "CAN3_FLT.AND"});
  auto& rst_or = s.add<Or<2>>("RST_OR", q, {"RST_CAN3.AND", 0});
  s.tunable(rst_or.IN[1], false);
  auto& os = s.add<OneShot>("CAN3_RST_OS", q, {"RST_OR.OR", 1.0, 0});
  s.tunable(os.RST, false);
  auto& rst = s.add<Or<3>>("CAN3_RST", q, {kCommonReset, "CAN3_RST_OS.ONE_SHOT", 0});
  s.tunable(rst.IN[2], false);

  // _R160_TASK_64: the genset controller's list, the baud-search inhibit, the
  // search, and the stored bit-rate code (only in configuration mode).
  q = {RateGroup::R160, 64, 100};
  auto& b_tolm = s.add<ConfigList<VarType::Bool, 5>>("CNFG_B_TOLM", q, {0, 0, 0, 0, 0, kCnfgMode});
  s.tunable(b_tolm.IN[0], false, item("QT_TOLM"));
  s.tunable(b_tolm.IN[1], false, item("QT_TOLM_WRT_ENBL"));
  s.tunable(b_tolm.IN[2], false, item("QT_TOLM_USE_SYNC", 2));
  s.tunable(b_tolm.IN[3], false, item("QT_TOLM_USE_LDS", 2));
  auto& i_tolm = s.add<ConfigList<VarType::Int, 2>>("CNFG_I_TOLM", q, {0, 0, kCnfgMode});
  s.tunable(i_tolm.IN[0], 0, 0, 127, item("QT_TOLM_ID", 2));
  s.add<BName>("USE_TOLM", q, {"CNFG_B_TOLM.LIST_1"});
  s.add<BName>("TOLM_WRT_ENBL", q, {"CNFG_B_TOLM.LIST_2"});
  s.add<BName>("TOLM_USE_SYNC", q, {"CNFG_B_TOLM.LIST_3"});
  s.add<BName>("TOLM_USE_LDS", q, {"CNFG_B_TOLM.LIST_4"});
  s.add<IName>("TOLM_NOD_ID", q, {"CNFG_I_TOLM.LIST_1"});
  s.add<Not>("NOT_CNFG_MODE", q, {kCnfgMode});
  auto& disable = s.add<Or<2>>("DISABLE", q, {"NOT_CNFG_MODE.NOT", 0});
  s.tunable(disable.IN[1], false, item("QT_DISABLE_FIND", 3));
  find_baud(s, q);
  auto& group = s.add<EnabledGroup>("IO_LOCK_OR_PWR:PWR_MGMT_BAUD", q, {kCnfgMode});
  auto& baud = s.add<SampledITune>("PWR_MGMT_BAUD", group.members,
                                   {0, 0, 0, 3, "FIND_BAUD.CAN_NTW_RST", "FIND_BAUD.BAUD"});
  s.tunable(baud.TUNE, 3, 0, 3, item("QT_CAN3_BAUD", 3));

  // _R160_TASK_174: the search's cycle counter and time-out latch.
  q = {RateGroup::R160, 174, 200};
  find_baud_tail(s, q);
}

}  // namespace
