// The small sheets that close the application's last gaps: the start timers'
// enable, the cascade configuration flags and the remote-cascade contact
// permission on the bench; in the whole link, complete task-function
// numbering, the minimum-governor compare before its delay, the generic
// blocks at the end of the 160 ms pass and the information values.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "support/app_bench.h"
#include "support/link_checks.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

// TIMER.ENABLED drops only once chart step A08 has been active for 10 s while
// the shutdown timer stood at 0 % in the previous pass.
TEST(IntMiscTimer, EnableDropsAfterTenSecondsInA08WithTheShutdownTimerAtZero) {
  AppBench b(sheets_named({"TIMER"}));
  b.start();
  b.run_passes(R160);
  EXPECT_EQ(b.get("TIMER.ENABLED.NAND"), 1);

  b.set("SPDC.A08_STEP.SFC_STEP", 1);
  b.set("TURB_TIME.WARMSDTMR_P_LIM_1.ZMINUS1_B", 1);
  b.run_ms(9600);
  EXPECT_EQ(b.get("TIMER.ENABLED.NAND"), 1) << "before the 10 s";
  b.run_ms(800);
  EXPECT_EQ(b.get("TIMER.ENABLED.NAND"), 0) << "after the 10 s";

  // The shutdown timer leaving 0 % enables at once; its return needs no new wait.
  b.set("TURB_TIME.WARMSDTMR_P_LIM_1.ZMINUS1_B", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("TIMER.ENABLED.NAND"), 1);
  b.set("TURB_TIME.WARMSDTMR_P_LIM_1.ZMINUS1_B", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("TIMER.ENABLED.NAND"), 0);

  // Leaving A08 enables at once (no off-delay) and restarts the 10 s.
  b.set("SPDC.A08_STEP.SFC_STEP", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("TIMER.ENABLED.NAND"), 1);
  b.set("SPDC.A08_STEP.SFC_STEP", 1);
  b.run_ms(4800);
  EXPECT_EQ(b.get("TIMER.ENABLED.NAND"), 1);
}

TEST(IntMiscConfig, CascadeNotConfiguredAndCascadeWithSetpointTracking) {
  AppBench b(sheets_named({"CONF_VAL_1"}));
  b.start();
  const struct {
    int use_casc, track, no_casc, en_trk;
  } rows[] = {{0, 0, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}};
  for (const auto& r : rows) {
    b.set("IFACE_IN_CASC.USE_CASC.B_NAME", r.use_casc);
    b.set("CNFG_CASC.USE_SP_TRACK.B_NAME", r.track);
    b.run_passes(R160);
    EXPECT_EQ(b.get("CONF_VAL_1.NO_CASC.NOT"), r.no_casc) << r.use_casc << r.track;
    EXPECT_EQ(b.get("CONF_VAL_1.CAS_EN_TRK.AND"), r.en_trk) << r.use_casc << r.track;
  }
}

// The remote-cascade enable contact may enable the cascade only while no
// cascade enable contact is configured.
TEST(IntMiscConfig, RemoteCascadeContactCountsOnlyWithoutTheCascadeEnableContact) {
  AppBench b(sheets_named({"CASC_ENBL"}));
  b.start();
  b.set("BI_MUX.CASC_ENBL_USED.B_NAME", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CASC_ENBL.NO_BI_CF.NOT"), 1);
  b.set("BI_MUX.CASC_ENBL_USED.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CASC_ENBL.NO_BI_CF.NOT"), 0);
}

class IntMiscWhole : public test_support::WholeAppLinkOnce {};

TEST_F(IntMiscWhole, EveryTaskFunctionPresentAndNoReadBeforeWriteOfTheseSheets) {
  for (const std::string& w : report_->warnings) {
    EXPECT_EQ(w.find("missing"), std::string::npos) << w;
    for (const char* pin : {"START.SP_MIN_NOT", "MOD.AW_DLY", "TIMER.ENABLED", "CONF_VAL_1.", "CASC_ENBL.NO_BI_CF",
                            "IFACE_OUT_RATIO.MODE_Z", "AUTO_ENBL.", "C_OPERATE."})
      EXPECT_EQ(w.find(std::string("reads ") + pin), std::string::npos) << w;
  }
  std::set<std::string> fns;
  for (const auto& [step, where] : *at_) fns.insert(where.first);
  for (const char* fn : {"_R10_TASK_31", "_R80_TASK_42", "_R160_TASK_23"}) EXPECT_TRUE(fns.count(fn)) << fn;
  EXPECT_EQ(at_->at("IFACE_IN_EXT_DMD.EXT_NOT_ACTIVE").first, "_R10_TASK_31");
  EXPECT_EQ(at_->at("BI_MUX.BI01_TS_SEL").first, "_R160_TASK_23");
}

TEST_F(IntMiscWhole, WritersRunBeforeTheirReadersInTheSamePass) {
  // Task function number, then position inside it.
  const auto place = [this](const std::string& step) {
    const auto& [fn, pos] = at_->at(step);
    return std::make_pair(std::stoi(fn.substr(fn.rfind('_') + 1)), pos);
  };
  const auto before = [&](const std::string& a, const std::string& b) {
    ASSERT_TRUE(at_->count(a) && at_->count(b)) << a << " / " << b;
    EXPECT_EQ(at_->at(a).first.substr(0, 5), at_->at(b).first.substr(0, 5)) << a << " / " << b;
    EXPECT_LT(place(a), place(b)) << a << " before " << b;
  };
  before("START.SP_MIN_NOT", "CRIT_SPD.AT_MIN_GOV");
  EXPECT_EQ(at_->at("CRIT_SPD.AT_MIN_GOV").first, "_R160_TASK_76");
  before("IFACE_OUT_RATIO.MODE_Z", "RATIO_MODE.MODE_1_ACT");
  before("CASC_ENBL.NO_BI_CF", "RMT_CAS_EN.CAS_EN");
  before("TIMER.ENABLED", "TURB_TIME.TIMER:TMR_STRT");
  before("MOD.AW_DLY", "CASC_ENTRD.M1_DELAY");
}

TEST_F(IntMiscWhole, GenericBlocksCloseTheLast160msTaskFunctionThatHoldsBlocks) {
  std::string last_fn;
  int last_pos = 0;
  int last_num = 0;
  for (const auto& [step, where] : *at_) {
    if (where.first.rfind("_R160_TASK_", 0) != 0) continue;
    const int num = std::stoi(where.first.substr(11));
    if (num > last_num || (num == last_num && where.second > last_pos)) {
      last_num = num;
      last_pos = where.second;
      last_fn = step;
    }
  }
  EXPECT_EQ(last_fn, "_GENERIC.C8");
  for (int k = 1; k <= 8; ++k) {
    const std::string c = "_GENERIC.C" + std::to_string(k);
    ASSERT_TRUE(at_->count(c)) << c;
    EXPECT_EQ(at_->at(c).first, "_R160_TASK_185") << c;
    EXPECT_EQ(at_->at(c).second, last_pos - 8 + k) << c;
  }
}

TEST_F(IntMiscWhole, InformationValuesCloseTheVariableTable) {
  const auto& vars = loaded_app()->vars;
  int sys = 0, app = 0;
  std::size_t first_info = vars.size();
  for (std::size_t k = 1; k + 1 < vars.size(); ++k) {
    const std::string& n = vars[k].full_name;
    if (n.rfind("_SYS_VARS.", 0) == 0) ++sys;
    if (n.rfind("_APP_VARS.", 0) == 0) ++app;
    if ((n.rfind("_SYS_VARS.", 0) == 0 || n.rfind("_APP_VARS.", 0) == 0) && first_info == vars.size()) first_info = k;
  }
  EXPECT_EQ(sys, 3);
  EXPECT_EQ(app, 54);
  EXPECT_EQ(first_info + 57, vars.size() - 1) << "the information values are the last entries";
  std::set<std::string> names;
  for (std::size_t k = first_info; k + 1 < vars.size(); ++k) names.insert(vars[k].full_name);
  for (const char* n : {"_SYS_VARS.Product Name", "_SYS_VARS.OSRelease Date", "_SYS_VARS.OsVersion",
                        "_APP_VARS.App Name", "_APP_VARS.App Build Date", "_APP_VARS.CDR Date", "_APP_VARS.ConfigID",
                        "_APP_VARS.ControlID", "_APP_VARS.Custom4", "_APP_VARS.ZKP Program Count",
                        "_APP_VARS.ZKPfile1", "_APP_VARS.ZKPfile22 Date"})
    EXPECT_TRUE(names.count(n)) << n;
}

}  // namespace
