// Synchronizer and load-control device link (80 ms): the link part in
// _R80_TASK_25 (current scale, address list, link reset, the Modbus master
// block of master instance 4, alarm word, synchronizer modes) and the decode
// part in _R80_TASK_26 (commands, measurement names, link fault and its time
// and count, condition flags, the held power and speed bias, the kW check and
// the state words with their texts); in _R80_TASK_1, before the reset
// pulse that reads it, the 2 s pulse of the link's automatic reset; in
// _R160_TASK_30 the 160 ms settings the link part reads.
#include <string>

#include "application/links/eth_serial.h"
#include "application/links/tcp_master_link.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/convert.h"
#include "blocks/device_link.h"
#include "blocks/int_to_an.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/modbus_master.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "blocks/trip_history.h"
#include "executive/registry.h"

namespace {

using TraxMaster = ModbusMasterBlock<76>;
constexpr int kMasterInstance = 4;

// Multiplier and link-loss value of each register (1-based), where they are
// not 1 and 0.
struct RegScale {
  int first, last;
  Src mult;
};

const char* const kLoadTexts[11] = {"Droop",
                                    "At Unload Trip",
                                    "Load Sharing",
                                    "Base Load Control",
                                    "Import/Export Control",
                                    "Process Control",
                                    "Remote Process Control",
                                    "Peak Load Control",
                                    "Zero Power Control",
                                    "Load Share",
                                    "Process Slave"};
const char* const kReactiveTexts[11] = {"Off",
                                        "Droop",
                                        "VAR Sharing",
                                        "Reactive Load Control",
                                        "Import/Export Reactive Load",
                                        "Constant GEN Power Factor",
                                        "Remote Process Control",
                                        "Spare",
                                        "Zero Power Control",
                                        "Reactive Load Share",
                                        "Process Slave"};
const char* const kSyncTexts[7] = {"Check Mode Active", "Permissive Mode Active", "Run Mode Active",
                                   "Close Timer runs",  "Sync Timer runs",        "Breaker Synchronized",
                                   "Auto-Off position"};
constexpr const char* kNoLink = "No LINK";

std::string reg(int k) { return "TCP_LINK.AR_V_1_" + std::to_string(k); }

template <int N> void texts(IToStr<N>& b, const char* const (&t)[N]) {
  for (int k = 0; k < N; ++k) b.text[static_cast<std::size_t>(k)] = t[k];
  b.dflt = kNoLink;
}

void link_part(SheetDecl& s) {
  PassSeq q{RateGroup::R80, 25, 100};  // _R80_TASK_25, keys 100 ...

  // The port block: no rate group runs it, every group reads it directly.
  declare_tcp_device(s, "TCP_P");

  // 1. Current scale: 0.1 A per count for scale code 1, 1 A for code 2.
  s.add<IAdd<2>>("ADD2A", q, {"IFACE_TRAX2.SCAL_TO_INT.OUT_3", 2});
  s.add<AMuxN1<2>>("AMP_MULT", q, {"ADD2A.I_ADD", 0.1, 1.0});
  s.add<AName>("AMP_SCAL", q, {"AMP_MULT.A_MUX_N_1"});

  // 2. Address list.
  auto& addr = s.add<EnabledList<5>>("ADDR_IP", q,
                                     {"CNFG_COM_TRAX.SLAV_ADDR.I_NAME", "CNFG_COM_TRAX.IP_1.I_NAME",
                                      "CNFG_COM_TRAX.IP_2.I_NAME", "CNFG_COM_TRAX.IP_3.I_NAME",
                                      "CNFG_COM_TRAX.IP_4.I_NAME"});
  s.tunable(addr.B_ENABLE, true);

  // 3. Link reset.
  tcp_master_link::reset_commands(s, q, "RSET_TRAX2_LINK");
  s.add<Or<3>>("TCP_RSET", q, {"RSET_TRAX2_LINK.OUT_1", "RSET_LINK.B_NAME", "IFACE_TRAX2.AUTORST_COMMERR.ONE_SHOT"});

  // 4-6. The master block: 76 input registers from 50000, no coils.
  auto& m = s.add<TraxMaster>("TCP_LINK", q);
  m.instance = kMasterInstance;
  m.min_cycle_ms = 80;
  m.records = {{4, 50000, 0, 76, 1}};
  s.tunable(m.ASCII_RTU, 1, 1, 2);
  s.tunable(m.group[0].TIMEOUT, 2, 0.5, 10);
  s.tunable(m.group[0].I_MOD, false);
  s.tunable(m.group[0].E_RST, false);
  tcp_master_link::wire_master(s, m);
  s.wire(m.BW_1, 0);
  const RegScale scales[] = {{11, 11, 0.01},
                             {12, 13, "IFACE_TRAX2.POWER_SCAL.A_NAME"},
                             {14, 14, 0.001},
                             {15, 20, "IFACE_TRAX2.VOLT_SCAL.A_NAME"},
                             {21, 23, "AMP_SCAL.A_NAME"},
                             {24, 24, 0.01},
                             {25, 25, "IFACE_TRAX2.VOLT_SCAL.A_NAME"},
                             {33, 33, 0.1},
                             {34, 37, 0.01},
                             {45, 45, 0.1},
                             {49, 49, 0.01},
                             {50, 50, 100}};
  for (const RegScale& r : scales)
    for (int k = r.first; k <= r.last; ++k) s.wire(m.MULT[static_cast<std::size_t>(k - 1)], r.mult);
  // Power and speed bias are held for the link delay after a loss (decode part).
  s.wire(m.LOSS[11], prev("HOLD12.A_SW"));
  s.wire(m.LOSS[48], prev("HOLD49.A_SW"));

  // 7. Alarm word, bit 0 first.
  s.add<AName>("ALARM_MANG", q, {reg(76)});
  s.add<WordFlags<true>>("ALARM_MSGS", q, {"ALARM_MANG.A_NAME"});

  // 8. Synchronizer modes and the commands they allow.
  for (const char* name : {"CHECK_MODE", "PERM_MODE", "RUN_MODE"}) {
    auto& b = s.add<BName>(name, q);
    s.tunable(b.IN, false);
  }
  s.add<And<3>>("CHK_ENA", q, {"CHECK_MODE.B_NAME", "SYNC.SYNC_ENABLED.B_NAME", "CNFG_COM_TRAX.TRAX2_WRT_ENBL.B_NAME"});
  s.add<And<3>>("RUN_ENA", q, {"RUN_MODE.B_NAME", "SYNC.SYNC_ENABLED.B_NAME", "CNFG_COM_TRAX.TRAX2_WRT_ENBL.B_NAME"});
  s.add<And<2>>("PERM_ENA", q, {"PERM_MODE.B_NAME", "CNFG_COM_TRAX.TRAX2_WRT_ENBL.B_NAME"});
  s.add<FlagsToWord<3>>("ALLOW_DI_CMDS", q, {"CHK_ENA.AND", "PERM_MODE.B_NAME", "RUN_ENA.AND"});
  auto& chk = s.add<Delay>("CHECK_DLY", q, {"CHK_ENA.AND"});
  s.tunable(chk.DLY_TIME, 1, 0.5, 5);
}

void decode_part(SheetDecl& s) {
  PassSeq q{RateGroup::R80, 26, 100};  // _R80_TASK_26, keys 100 ...

  // 1-2. Command words (prepared; no transaction sends them).
  auto& perm = s.add<Delay>("PERM_DLY", q, {"PERM_ENA.AND"});
  s.tunable(perm.DLY_TIME, 1, 0.5, 5);
  auto& run = s.add<Delay>("RUN_DLY", q, {"RUN_ENA.AND"});
  s.tunable(run.DLY_TIME, 1, 0.5, 5);
  s.add<FlagsToWord<3>>("DI_CMDS", q, {"CHECK_DLY.DELAY", "PERM_DLY.DELAY", "RUN_DLY.DELAY"});
  auto& sw11 = s.add<ASw>("A_SW11", q);
  s.tunable(sw11.CTRL, false);
  s.tunable(sw11.NO, 0, 0, 65536);
  s.wire(sw11.NC, "DI_CMDS.OUT_1");
  auto& sw12 = s.add<ASw>("A_SW12", q);
  s.tunable(sw12.CTRL, false);
  s.tunable(sw12.NO, 0, 0, 65536);
  s.wire(sw12.NC, "ALLOW_DI_CMDS.OUT_1");
  auto& aw = s.add<RealList<12>>("AW_TO_TRAX2", q);
  for (std::size_t k = 0; k < 10; ++k) s.tunable(aw.IN[k], 0, 0, 65536);
  s.wire(aw.IN[10], "A_SW11.A_SW");
  s.wire(aw.IN[11], "A_SW12.A_SW");

  // 3. Measurement names.
  const std::pair<const char*, int> names[] = {{"BUS_FREQ", 24},      {"BUS_VOLTAGE", 25}, {"CURRENT_1", 21},
                                               {"CURRENT_2", 22},     {"CURRENT_3", 23},   {"GEN_FREQ", 11},
                                               {"POWER_FACTR", 14},   {"REACTIV_POWER", 13}, {"SPEED_BIAS", 49},
                                               {"VOLTS_L1_L2", 15},   {"VOLTS_L1_N", 18},  {"COND_FLAGS", 60}};
  for (const auto& [name, k] : names) s.add<AName>(name, q, {reg(k)});

  // 4. Link fault, unless a test is running.
  auto& testing = s.add<BName>("TESTING", q);
  s.tunable(testing.IN, false);
  s.add<And<2>>("LINK_FLT", q, {"CNFG_COM_TRAX.USE_TRAX2.B_NAME", "TCP_LINK.L_ERR_1_1"});
  auto& test_flt = s.add<BSw>("TEST_FLT", q, {"TESTING.B_NAME"});
  s.tunable(test_flt.NO, false);
  s.wire(test_flt.NC, "LINK_FLT.AND");
  s.add<BName>("COMM_FLT", q, {"TEST_FLT.B_SW"});

  // 5-6. Time and count of link faults.
  auto& sec = s.add<CondTime>("COMMFLT_SEC", q, {"COMM_FLT.B_NAME"});
  s.tunable(sec.RST, false);
  auto& errs = s.add<Counter>("COMM_ERRS", q, {"COMM_FLT.B_NAME"});
  s.tunable(errs.RST, false);
  s.wire(errs.PRESET, 0);
  s.wire(errs.CMP, 100);

  // 7. Condition flags, bit 15 first.
  auto& i2a = s.add<IToAnN<1>>("I_TO_AN", q);
  s.tunable(i2a.IN[0], 4096, -38000, 38000);
  auto& test = s.add<ASw>("TEST", q);
  s.tunable(test.CTRL, false);
  s.wire(test.NO, "I_TO_AN.OUT_1");
  s.wire(test.NC, "COND_FLAGS.A_NAME");
  s.add<WordFlags<false>>("FLAG_STATUS", q, {"TEST.A_SW"});
  s.add<BName>("GEN_BRKR", q, {"FLAG_STATUS.OUT_4_1"});

  // 8. Link delay: power and speed bias held until it has run out.
  auto& alm = s.add<AName>("LNKALM_DLY", q);
  s.tunable(alm.IN, 5, 0, 10);
  s.add<Delay>("LNKFLT_DLY", q, {"COMM_FLT.B_NAME", "LNKALM_DLY.A_NAME"});
  s.add<ASw>("HOLD12", q, {"LNKFLT_DLY.DELAY", 0, reg(12)});
  s.add<ASw>("HOLD49", q, {"LNKFLT_DLY.DELAY", 0, reg(49)});

  // 9. Power, in MW where the messages show MW.
  auto& test_kw = s.add<ASw>("TEST_KW", q, {"TESTING.B_NAME"});
  s.tunable(test_kw.NO, 5000, 0, 20000);
  s.wire(test_kw.NC, reg(12));
  s.add<Divide>("KW_TO_MW", q, {"TEST_KW.A_SW", 1000});
  s.add<ASw>("MW_SEL", q, {"GENERAL_MESS.SEL_MW.B_NAME", "KW_TO_MW.DIVIDE", "TEST_KW.A_SW"});
  s.add<AName>("REAL_POWER", q, {"MW_SEL.A_SW"});

  // 10. kW check.
  s.add<ACompare>("RANGE_CHK", q, {"REAL_POWER.A_NAME", "CNFG_OPERATE.KW_MAX_LOAD.A_NAME", 100});
  s.add<Or<2>>("KW_FAULT", q, {"LNKFLT_DLY.DELAY", "RANGE_CHK.A_COMPARE"});

  // 11. State words: flags and texts.
  s.add<AName>("LOAD_STATEBITS", q, {reg(58)});
  s.add<AName>("REACTIV_STATEBITS", q, {reg(59)});
  s.add<AName>("SYNC_STATEBITS", q, {reg(57)});
  s.add<AToInt>("LOAD", q, {"LOAD_STATEBITS.A_NAME"});
  s.add<AToInt>("REACTLOAD", q, {"REACTIV_STATEBITS.A_NAME"});
  s.add<AToInt>("SYNC", q, {"SYNC_STATEBITS.A_NAME"});
  s.add<BDecode<11>>("LOAD_STATUS", q, {"LOAD.OUT_1"});
  s.add<BDecode<11>>("REACTIV_STATUS", q, {"REACTLOAD.OUT_1"});
  s.add<BDecode<7>>("SYNC_STATUS", q, {"SYNC.OUT_1"});
  texts(s.add<IToStr<11>>("LOAD_STR", q, {"LOAD.OUT_1"}), kLoadTexts);
  texts(s.add<IToStr<11>>("REACTLOAD_STR", q, {"REACTLOAD.OUT_1"}), kReactiveTexts);
  texts(s.add<IToStr<7>>("SYNC_STR", q, {"SYNC.OUT_1"}), kSyncTexts);
}

// _R80_TASK_1, key 900: the automatic reset after a communication error.
void auto_reset_part(SheetDecl& s) {
  PassSeq q{RateGroup::R80, 1, 900};
  s.add<OneShot>("AUTORST_COMMERR", q, {"ARST_OR.OR", 2.0, 0});
}

// _R160_TASK_30, keys 2980 ..., after the link's configuration: the register
// multipliers of power and voltage and the current scale code, settings of
// the link (default: the device's registers taken as they come, 1 A per
// count), and the request of an automatic link reset (none: the link is
// reset by command only). The multipliers start at 1, so the 80 ms passes
// ahead of the first 160 ms pass scale as the defaults do.
void settings_part(SheetDecl& s) {
  PassSeq q{RateGroup::R160, 30, 2980};
  for (const char* name : {"POWER_SCAL", "VOLT_SCAL"}) {
    auto& scale = s.add<AName>(name, q);
    s.tunable(scale.IN, 1, 0.001, 1000);
    s.preset(scale.A_NAME, 1);
  }
  auto& code = s.add<AToIntN<3>>("SCAL_TO_INT", q, {0, 0});
  s.tunable(code.IN[2], 0, -1, 0);
  s.add<Or<2>>("ARST_OR", q, {0, 0});
}

TC_SHEET(IFACE_TRAX2, "links") {
  link_part(s);
  decode_part(s);
  auto_reset_part(s);
  settings_part(s);
}

}  // namespace
