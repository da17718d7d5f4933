// Sheet CNFG_CHECK: the feature flags, one boolean per feature in use, read by
// the channel-function checks and the control sheets; the checks that every
// feature needing a signal has a configured source for it (kW, synchronising
// and sync/load-share sources) and that no two features claim one signal; and
// the duplicate node-id check of CAN network 3.
//
// Placement in the 160 ms pass (after the configuration lists of
// _R160_TASK_25 and the duplicate check of the discrete inputs):
//   _R160_TASK_30  start, generator and local/remote flags, then the feature flags
//   _R160_TASK_31  speed-sensor, critical-band and start-sequence flags, and
//                  the critical-band and idle-count checks
//   _R160_TASK_38  the isolated controller's flags, after its list
//   _R160_TASK_43  source selections
//   _R160_TASK_44  the checks of the features against each other and the breakers
//   _R160_TASK_54  duplicate node ids on CAN network 3
#include <string>
#include <vector>

#include "application/config/config_lists.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/func_table.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// One source-selection member: the source number, its multiplexer's name and
// the names of its two last blocks, and the flag of each source 2 ... N.
struct SourceMember {
  const char* member;       // "SYNC1"
  const char* source;       // the source number S
  const char* mux;          // multiplexer over S (1: no source, constant 1)
  const char* not_cnfg;     // NOT of the multiplexer
  std::vector<const char*> flags;  // flag of source 2, 3, ...
};

constexpr const char* kKwLoad = "AI_MUX.KW_LOAD_USED.B_NAME";
constexpr const char* kTrax = "CNFG_COM_TRAX.USE_TRAX2.B_NAME";
constexpr const char* kKb7 = "CNFG_CAN3.USE_KB7.B_NAME";
constexpr const char* kTolm = "CNFG_CAN3.USE_TOLM.B_NAME";
constexpr const char* kVqr = "CNFG_CAN3.USE_VQR.B_NAME";
constexpr const char* kVlmo = "CNFG_COM_VLMO.USE_VLMO.B_NAME";

// A source is selected (S >= 2) but not configured, on a generator application.
template <int N> void source_member(SheetDecl& s, PassSeq& q, const SourceMember& m) {
  const std::string M = m.member;
  s.add<ICompare>("NO_" + M, q, {m.source, 2});
  s.add<Or<2>>("AI_OR_QLINK_" + M, q, {"NO_" + M + ".EQ", "NO_" + M + ".GT"});
  s.add<BName>(M + "_SIG_USED", q, {"AI_OR_QLINK_" + M + ".OR"});
  auto& mux = s.block<BMuxN1<N>>(m.mux, q);
  s.wire(mux.SEL, m.source);
  s.wire(mux.IN[0], 1);
  for (int k = 1; k < N; ++k) s.wire(mux.IN[k], m.flags[k - 1]);
  s.add<Not>(m.not_cnfg, q, {std::string(m.mux) + ".B_MUX_N_1"});
  s.add<And<3>>(M + "_NOT_CNFG", q, {M + "_SIG_USED.B_NAME", std::string(m.not_cnfg) + ".NOT", "USE_GEN.B_NAME"});
}

TC_SHEET(CNFG_CHECK, "config_checks") {
  // _R160_TASK_30: the flags the discrete-input checks read, from the list
  // items of the same pass.
  PassSeq q{RateGroup::R160, 30, 3000};
  s.add<BName>("GEN_SET", q, {"CNFG_OPERATE.CONFIG_B.LIST_1"});
  s.add<BName>("USE_GEN", q, {"CNFG_OPERATE.CONFIG_B.LIST_1"});
  s.add<BName>("USE_IDLRAT", q, {"CNFG_START.CONFIG_B.LIST_5"});
  s.add<BName>("IDLE_RTD", q, {"CNFG_START.CONFIG_B.LIST_5"});
  s.add<BName>("AUTO_SEQ", q, {"CNFG_START.CONFIG_B.LIST_6"});
  s.add<Not>("IDLE_RTD_N", q, {"IDLE_RTD.B_NAME"});
  s.add<And<2>>("AUTO_SEQX", q, {"AUTO_SEQ.B_NAME", "IDLE_RTD_N.NOT"});
  s.add<BName>("USE_AUTOST", q, {"AUTO_SEQX.AND"});
  s.add<BName>("USE_LOCRMT", q, {"CNFG_OPERATE.CONFIG_B.LIST_16"});

  // The generator negations (CNFG_OPERATE's feed-forward flag follows them).
  q = {RateGroup::R160, 30, 3200};
  s.add<Not>("N_GEN_SET", q, {"GEN_SET.B_NAME"});
  s.add<Not>("NOT_GEN_SET", q, {"USE_GEN.B_NAME"});

  // The other feature flags.
  q = {RateGroup::R160, 30, 3400};
  s.add<BName>("USE_RMTSPD", q, {"CNFG_SETPT.USE_RMT_SPD_SP.B_NAME"});
  s.add<And<2>>("USE_TRAX_SYNC", q, {"CNFG_COM_TRAX.USE_SYNC.B_NAME", kTrax});
  s.add<And<2>>("USE_TOLM_SYNC", q, {"CNFG_CAN3.TOLM_USE_SYNC.B_NAME", kTolm});
  s.add<Or<3>>("SYNC_IN_USED", q, {"AI_MUX.SYNC_IN_USED.B_NAME", "USE_TRAX_SYNC.AND", "USE_TOLM_SYNC.AND"});
  s.add<BName>("USE_SYNC", q, {"SYNC_IN_USED.OR"});
  s.add<And<2>>("USE_TRAX_SYNC_LDS", q, {"CNFG_COM_TRAX.USE_LDS.B_NAME", kTrax});
  s.add<And<2>>("USE_TOLM_SYNC_LDS", q, {"CNFG_CAN3.TOLM_USE_LDS.B_NAME", kTolm});
  s.add<Or<3>>("SYNC_LS_USED_OR", q,
               {"AI_MUX.SYNC_LS_USED.B_NAME", "USE_TRAX_SYNC_LDS.AND", "USE_TOLM_SYNC_LDS.AND"});
  s.add<BName>("USE_LD_SHR", q, {"SYNC_LS_USED_OR.OR"});
  s.add<BName>("USE_LDSHAR", q, {"USE_LD_SHR.B_NAME"});
  s.add<Or<2>>("SYNC_LDSHR", q, {"USE_SYNC.B_NAME", "USE_LD_SHR.B_NAME"});
  s.add<BName>("USE_DRPISO", q, {"SYNC_LDSHR.OR"});
  s.add<And<2>>("ARM_DISARM", q, {"CNFG_OPERATE.USE_FREQ_ARM.B_NAME", "GEN_SET.B_NAME"});
  s.add<BName>("USE_ARMDIS", q, {"ARM_DISARM.AND"});
  s.add<BName>("USE_CASCAD", q, {"CNFG_CASC.USE_CASC.B_NAME"});
  s.add<BName>("USE_RMTCAS", q, {"IFACE_IN_CASC.CAS_RMT.B_NAME"});
  s.add<And<2>>("RMT_CASC_CONF", q, {"USE_CASCAD.B_NAME", "USE_RMTCAS.B_NAME"});
  s.add<BName>("USE_AUXEN", q, {"CONF_VAL_1.AUX_ENBL.AND"});
  s.add<BName>("USE_AUX", q, {"CNFG_AUX.USE_AUX.B_NAME"});
  s.add<BName>("USE_RMTAUX", q, {"CNFG_AUX.RMT_SP_USED.B_SW"});
  s.add<And<2>>("RMT_AUX_CONF", q, {"USE_AUX.B_NAME", "USE_RMTAUX.B_NAME"});
  for (const char* act : {"ACT_01", "ACT_02"}) {
    const std::string a = act;
    const std::string funct = "CNFG_ACT." + a + ".FUNCT_INT.I_NAME";
    s.add<ICompare>(a + "_HP", q, {funct, 2});
    s.add<ICompare>(a + "_HP2", q, {funct, 3});
    s.add<Or<2>>(a + "_ANLG_ACT", q, {a + "_HP.EQ", a + "_HP2.EQ"});
  }
  s.add<And<2>>("USE_FFW", q, {"CNFG_OPERATE.FF_AND_MECH.AND", "N_GEN_SET.NOT"});
  s.add<BName>("USE_FW", q, {"USE_FFW.AND"});
  s.add<And<3>>("RMT_KW_AND_GEN", q,
                {"CNFG_OPERATE.USE_KW_DROOP.B_NAME", "CNFG_SETPT.USE_RMT_KW_SP.B_NAME", "CNFG_OPERATE.USE_GEN.B_NAME"});
  s.add<BName>("RMT_KW_GEN_CONFIG", q, {"RMT_KW_AND_GEN.AND"});
  // The isolated controller's flags run in _R160_TASK_38, right after its
  // configuration list, so that the analog-input checks of that task
  // function see the list of this pass.
  PassSeq iso{RateGroup::R160, 38, 250};
  s.add<BName>("USE_ISO_PID", iso, {"IFACE_IN_ISOL.ISO_USED.B_NAME"});
  s.add<BName>("USE_RMT_ISO_SP", iso, {"IFACE_IN_ISOL.USE_ISO_RMTSP.B_NAME"});
  s.add<And<2>>("RMT_ISO_CONF", iso, {"USE_ISO_PID.B_NAME", "USE_RMT_ISO_SP.B_NAME"});
  s.add<BName>("USE_DRVR2", q, {"CNFG_DRIVER.HP2_USED.B_NAME"});
  s.add<Or<3>>("USE_KW_IN", q,
               {"CNFG_OPERATE.USE_KW_DROOP.B_NAME", "CNFG_CHECK_AUX.AUX_KW.AND", "CNFG_CHECK_CASC.CASC_KW.AND"});
  auto& exh = s.add<Or<2>>("USE_EXH_PRES", q, {"CNFG_CHECK_CASC.CASC_EXH_PRES.AND"});
  s.tunable(exh.IN[1], false);
  s.add<Not>("NO_EXH_PRES_AI", q, {"AI_MUX.EXH_PRESS_USED.B_NAME"});
  s.add<And<2>>("EXH_PRES_NO_AI", q, {"NO_EXH_PRES_AI.NOT", "USE_EXH_PRES.OR"});
  s.add<Not>("NO_INL_PRES_AI", q, {"AI_MUX.INLET_PRESS_USED.B_NAME"});
  s.add<And<2>>("PRESSURE_COMP_NO_AI", q, {"NO_INL_PRES_AI.NOT", "CNFG_OPERATE.USE_PRESS_COMP.B_NAME"});

  // _R160_TASK_31: speed sensor 2, the critical bands (a band counts only
  // with the bands below it) and whether an idle sequence is configured.
  q = {RateGroup::R160, 31, 3000};
  s.add<BName>("USE_MPU2", q, {"CNFG_SPEED.CONFIG_B.LIST_1"});
  s.add<BName>("CRIT_BAND1", q, {"CNFG_SETPT.USE_CRIT_SPD.B_NAME"});
  s.add<And<2>>("CRIT_BAND2", q, {"CRIT_BAND1.B_NAME", "CNFG_SETPT.USE_CRIT_SPD_2.B_NAME"});
  s.add<And<2>>("CRIT_BAND3", q, {"CRIT_BAND2.AND", "CNFG_SETPT.USE_CRIT_SPD_3.B_NAME"});
  s.add<Or<2>>("OTHR_STRT", q, {"AUTO_SEQX.AND", "IDLE_RTD.B_NAME"});

  // _R160_TASK_31, after the start-sequence flags of CNFG_START: critical
  // bands in use, the slow rate against the critical-band rate before the
  // first start, bands without an idle sequence, and more than one idle
  // setpoint with the idle/rated sequence (configuration errors).
  q = {RateGroup::R160, 31, 3100};
  s.add<Or<3>>("USE_A_CRIT", q, {"CRIT_BAND1.B_NAME", "CRIT_BAND2.AND", "CRIT_BAND3.AND"});
  s.add<Or<2>>("USED_IDL23", q, {"CNFG_START.USE_IDLE_2.B_NAME", "CNFG_START.USE_IDLE_3.B_NAME"});
  s.add<ACompare>("CRITRTE_ER", q, {"CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME", "CNFG_SETPT.CRIT_SPD_RATE.A_NAME"});
  s.add<And<3>>("CRIT_RATE", q, {"CRITRTE_ER.A_COMPARE", "USE_A_CRIT.OR", "START.NOT_STRTD.NOT"});
  s.add<BSw>("CRIT_ER_NI", q, {"OTHR_STRT.OR", 0, "CRIT_BAND1.B_NAME"});
  s.add<And<2>>("NUM_IDL_CHK", q, {"IDLE_RTD.B_NAME", "USED_IDL23.OR"});

  // _R160_TASK_43: source selections.
  q = {RateGroup::R160, 43, 3000};
  source_member<4>(s, q, {"SYNC1", "CNFG_OPERATE.SYNC_SRC1.I_NAME", "AI_QLINK_SYNC1", "SYNC1_SRC_NOT_CNFG",
                          {"AI_MUX.SYNC_IN_USED.B_NAME", kTrax, kTolm}});
  source_member<4>(s, q, {"SYNC2", "CNFG_OPERATE.SYNC_SRC2.I_NAME", "AI_QLINK_SYNC2", "SYNC2_SRC_NOT_CNFG",
                          {"AI_MUX.SYNC_IN_USED.B_NAME", kTrax, kTolm}});
  source_member<4>(s, q, {"SYNCLS1", "CNFG_OPERATE.SYNC_LS_SRC1.I_NAME", "AI_QLINK_SYNCLS1", "SYNCLS1_SRC_NOT_CNFG",
                          {"AI_MUX.SYNC_LS_USED.B_NAME", kTrax, kTolm}});
  source_member<4>(s, q, {"SYNCLS2", "CNFG_OPERATE.SYNC_LS_SRC2.I_NAME", "AI_QLINK_SYNCLS2", "SYNCLS2_SRC_NOT_CNFG",
                          {"AI_MUX.SYNC_LS_USED.B_NAME", kTrax, kTolm}});
  // The load sources, each after CNFG_OPERATE's copy of its source number
  // (keys 3090 and 3190).
  q = {RateGroup::R160, 43, 3100};
  source_member<7>(s, q, {"KW1", "CNFG_OPERATE.KW_SRC1.I_NAME", "AI_QLINK_CNFG_KW1", "KW1_SOURCE_NOT_CNFG",
                          {kKwLoad, kTrax, kKb7, kTolm, kVqr, kVlmo}});
  q = {RateGroup::R160, 43, 3200};
  source_member<7>(s, q, {"KW2", "CNFG_OPERATE.KW_SRC2.I_NAME", "AI_QLINK_CNFG_KW2", "KW2_SOURCE_NOT_CNFG",
                          {kKwLoad, kTrax, kKb7, kTolm, kVqr, kVlmo}});
  q = {RateGroup::R160, 43, 3300};
  s.add<Or<2>>("KW_1_OR_2_NOT_CNFG", q, {"KW1_NOT_CNFG.AND", "KW2_NOT_CNFG.AND"});
  s.add<Or<2>>("SYNC_1_OR_2_NOT_CNFG", q, {"SYNC1_NOT_CNFG.AND", "SYNC2_NOT_CNFG.AND"});
  s.add<Or<2>>("SYNCLS_1_2_NOT_CNFG", q, {"SYNCLS1_NOT_CNFG.AND", "SYNCLS2_NOT_CNFG.AND"});
  // A signal is needed but no source is selected (the first of each pair).
  s.add<And<3>>("NO_KW_SOURCE_SEL", q, {"NO_KW1.LT", "USE_GEN.B_NAME", "USE_KW_IN.OR"});
  s.add<BName>("KW_USED_NO_SRC", q, {"NO_KW_SOURCE_SEL.AND"});
  s.add<And<3>>("NO_SYNC_SOURCE_SEL", q, {"NO_SYNC1.LT", "USE_GEN.B_NAME", "SYNC_IN_USED.OR"});
  s.add<BName>("SYNC_USED_NO_SRC", q, {"NO_SYNC_SOURCE_SEL.AND"});
  s.add<And<3>>("NO_SYNCLS_SOURCE_SEL", q, {"NO_SYNCLS1.LT", "USE_GEN.B_NAME", "SYNC_LS_USED_OR.OR"});
  s.add<BName>("SYNCLS_USED_NO_SRC", q, {"NO_SYNCLS_SOURCE_SEL.AND"});

  // _R160_TASK_44: features against each other, the breaker contacts and the
  // isolated controller's signals.
  q = {RateGroup::R160, 44, 3000};
  s.add<And<2>>("SYNC_LS", q, {"USE_SYNC.B_NAME", "USE_LD_SHR.B_NAME"});
  s.add<And<2>>("LDSHR_FREQ", q, {"USE_LD_SHR.B_NAME", "ARM_DISARM.AND"});
  s.add<Not>("TIE_DI_ERR", q, {"BI_MUX.UTL_BRKR_USED.B_NAME"});
  s.add<And<2>>("TIE_ERROR", q, {"GEN_SET.B_NAME", "TIE_DI_ERR.NOT"});
  s.add<Not>("GEN_DI_ERR", q, {"BI_MUX.GEN_BRKR_USED.B_NAME"});
  s.add<And<2>>("GEN_ERROR", q, {"GEN_SET.B_NAME", "GEN_DI_ERR.NOT"});
  s.add<BName>("AI_CNFG", q, {"AI_MUX.AI_FUNC_USED.OUT_22"});
  s.add<BName>("AO_CNFG", q, {"AO_MUX.AO_FUNC_USED.OUT_24"});
  s.add<Nand<2>>("ISO_CFG_ERR", q, {"AI_CNFG.B_NAME", "AO_CNFG.B_NAME"});
  s.add<Not>("ISO_RMT_SP_USED_NOT", q, {"AI_MUX.ISO_RMT_SP_USED.B_NAME"});
  s.add<And<2>>("ISO_RMT_CFG_ERR", q, {"USE_RMT_ISO_SP.B_NAME", "ISO_RMT_SP_USED_NOT.NOT"});
  s.add<Or<2>>("ISO_ERR", q, {"ISO_CFG_ERR.NAND", "ISO_RMT_CFG_ERR.AND"});
  s.add<BSw>("ISO_ER", q, {"IFACE_IN_ISOL.ISO_USED.B_NAME", "ISO_ERR.OR", 0});
  s.add<And<2>>("RMT_KW_N_GEN", q, {"CNFG_SETPT.USE_RMT_KW_SP.B_NAME", "NOT_GEN_SET.NOT"});

  // _R160_TASK_54: duplicate node ids of the devices on CAN network 3. Only a
  // pair of devices that are both in use is compared: an unused device keeps
  // whatever id it was given. The error latches and stays after the ids are
  // made different, until fewer than two devices are in use.
  q = {RateGroup::R160, 54, 3000};
  s.add<BToIN<3>>("ENA_CAN3", q, {kTolm, kKb7, kVqr});
  s.add<IAdd<3>>("CAN3_SUM", q, {"ENA_CAN3.OUT_1", "ENA_CAN3.OUT_2", "ENA_CAN3.OUT_3"});
  s.add<ICompare>("CAN3_CHK1", q, {"CNFG_CAN3.VQR_NOD_ID.I_NAME", "CNFG_CAN3.TOLM_NOD_ID.I_NAME"});
  s.add<ICompare>("CAN3_CHK2", q, {"CNFG_CAN3.VQR_NOD_ID.I_NAME", "CNFG_CAN3.KB7_NOD_ID.I_NAME"});
  s.add<ICompare>("CAN3_CHK3", q, {"CNFG_CAN3.KB7_NOD_ID.I_NAME", "CNFG_CAN3.TOLM_NOD_ID.I_NAME"});
  s.add<And<3>>("CAN3_CHK1_USED", q, {"CAN3_CHK1.EQ", kVqr, kTolm});
  s.add<And<3>>("CAN3_CHK2_USED", q, {"CAN3_CHK2.EQ", kVqr, kKb7});
  s.add<And<3>>("CAN3_CHK3_USED", q, {"CAN3_CHK3.EQ", kKb7, kTolm});
  s.add<ICompare>("CAN3_GT_1", q, {"CAN3_SUM.I_ADD", 1});
  s.add<BActionN<3, 2>>("CAN3_ID_CHK", q,
                        {2, 0, "CAN3_CHK1_USED.AND", "CAN3_CHK2_USED.AND", "CAN3_CHK3_USED.AND", "CAN3_GT_1.EQ",
                         "CAN3_GT_1.LT"});
}

}  // namespace
