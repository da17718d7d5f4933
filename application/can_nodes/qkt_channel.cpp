#include "application/can_nodes/qkt_channel.h"

#include <array>
#include <string>
#include <utility>

#include "application/analog_out/forcing.h"
#include "application/can_nodes/qkt_node.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/tunables.h"

namespace {

constexpr double kIntBound = 10000000.0;

// The value of the valve the channel's function picks (ACT_FUNCTION: 2 HP,
// 3 HP2, 4 LP; 1, not used, picks `unused`): a name block for each valve's
// source, then the multiplexer `mux`.
template <class Name, class Mux>
void by_function(SheetDecl& dev, PassSeq& q, const char* mux, int unused, const char* name_out,
                 const std::array<std::pair<const char*, const char*>, 3>& valves) {
  for (const auto& [name, source] : valves) dev.add<Name>(name, q, {source});
  auto& m = dev.add<Mux>(mux, q);
  dev.wire(m.IN[0], unused);
  for (std::size_t k = 0; k < valves.size(); ++k) dev.wire(m.IN[k + 1], std::string(valves[k].first) + name_out);
  dev.wire(m.SEL, "ACT_FUNCTION.SAMP_ITUNE");
}

}  // namespace

void qkt_channel_demand(SheetDecl& dev, PassSeq& q, const std::string& funct) {
  // Function selection: sampled from the configured (or wizard) function only
  // in configuration mode, frozen otherwise.
  dev.add<BName>("CNFG_ENBL", q, {"MASTER.IO_LOCK_OR_PWR.B_NAME"});
  auto& wiz = dev.add<BName>("WIZ_ENA", q);
  dev.tunable(wiz.IN, false);
  dev.alias("WIZ_ENA_IN", wiz.IN);
  dev.add<IName>("FUNCT", q, {funct});
  auto& wiz_f = dev.add<IName>("WIZ_FUNCT", q);
  dev.tunable(wiz_f.IN, 1, 1, 4);
  dev.alias("WIZ_FUNCT_C", wiz_f.IN);
  dev.add<BName>("SAMPLE_PULSE", q, {"CALMODE.CFG_SAMPL_OK.B_NAME"});
  dev.add<ISw>("ACT_SW", q, {"WIZ_ENA.B_NAME", "WIZ_FUNCT.I_NAME", "FUNCT.I_NAME"});
  auto& f = dev.add<SampledITune>("ACT_FUNCTION", q);
  dev.tunable(f.TUNE, 1, 1, 4);
  dev.wire(f.ENBL_ENTER, 1);
  dev.wire(f.LO_LIM, -kIntBound);
  dev.wire(f.HI_LIM, kIntBound);
  dev.wire(f.LOAD, "SAMPLE_PULSE.B_NAME");
  dev.wire(f.LOAD_VAL, "ACT_SW.I_SW");
  dev.wire(f.ENABLE, "CNFG_ENBL.B_NAME");

  // Demand selected by the function (1: none).
  by_function<AName, AMuxN1<4>>(dev, q, "ACT1_MUX", 0, ".A_NAME",
                                {{{"HP_DMD", "IFACE_OUT_VLV.HP_DMD.A_NAME"},
                                  {"HP2_DMD", "IFACE_OUT_VLV.HP2_DMD.A_NAME"},
                                  {"LP_DMD", "IFACE_OUT_VLV.LP_DMD.A_NAME"}}});

  // Forcing: enabled by the valve drivers' stroke latch, inhibited outside
  // calibration mode; the display's commands between the steps of the
  // forcing, a released raise or lower command giving a pulse of 0.1 s.
  dev.add<BName>("FORCE_FINH", q, {"CALMODE.NOTCALMODE.B_NAME"});
  dev.add<BName>("FORCE_EN", q, {"HP_DRIVER.STRK_LTCH.LATCH_R"});
  const forcing::Travel travel{"FORCE_EN.B_NAME", "GOTO_OS.ONE_SHOT", 0.0, 100.0, 0.1};
  const auto at = forcing::in(q);
  forcing::end_pulse(dev, at, travel);
  forcing::commands(dev, q, 0);
  forcing::raise_lower(dev, at, travel);
  forcing::go_pulse(dev, q, "GOTO_OS");
  forcing::go_to(dev, at, travel);
  // The go-to set point restarts at 0 each time forcing is enabled.
  forcing::entry(dev, q, {0, 0, 100, "FORCE_EN.B_NAME"});
  forcing::taken_entry(dev, q, "GOTO_OS.ONE_SHOT");
  forcing::rate_select(dev, at, travel);
  dev.add<AName>("FORCE_RATE", q, {"CNFG_ACT.ACT_FORCE_RATE.SAMP_TUNE"});
  forcing::ramp(dev, at, travel);
  forcing::delays(dev, RateGroup::R10);
  auto& force = dev.add<QktForce>("ACT_FORCE", q,
                                  {"ACT1_MUX.A_MUX_N_1", "FORCE_EN.B_NAME", "FORCE_FINH.B_NAME", "FORCE_SETPT.RAMP"});
  dev.tunable(force.RATE, 1000, 0.25, 10000);
  auto& demand = dev.add<AName>("DEMAND", q, {"ACT_FORCE.AO_FORCE"});
  dev.alias("DEMAND_OUT", demand.A_NAME);
}

void qkt_channel_shutdown(SheetDecl& dev, PassSeq& q) {
  // A positioner that is not used is always told to shut down.
  by_function<BName, BMuxN1<4>>(dev, q, "SD_SW", 1, ".B_NAME",
                                {{{"HP_SD", "DRVR_SCALE.SDDRV_HP.B_NAME"},
                                  {"HP2_SD", "DRVR_REDUN.N_SD_DRVB.AND"},
                                  {"LP_SD", "DRVR_LP.SDDRV.B_NAME"}}});
  auto& sd = dev.add<BName>("SD", q, {"SD_SW.B_MUX_N_1"});
  dev.alias("SD_OUT", sd.B_NAME);
}

void qkt_channel_texts(SheetDecl& dev, PassSeq& q, const char* tag) {
  auto& fn = dev.add<IToStr<4>>("ACT_FUNC_SEL_STRG", q, {"ACT_FUNCTION.SAMP_ITUNE"});
  fn.text = {"Not Used", "HP Demand", "HP2 Demand (Split Valve)", "LP Demand"};
  fn.dflt = "Not Used";
  auto& act_tag = dev.add<SName>("ACT_TAG", q);
  dev.text_tunable(act_tag.IN, tag);
  dev.alias("TAG_OUT", act_tag.S_NAME);
  dev.alias("FORCE_SP_OUT", dev.add<AName>("FORCE_SP", q, {"FORCE_SETPT.RAMP"}).A_NAME);
  dev.alias("FUNCT_INT_OUT", dev.add<IName>("FUNCT_INT", q, {"ACT_FUNCTION.SAMP_ITUNE"}).I_NAME);
  dev.alias("FUNCT_STRG_OUT", dev.add<SName>("FUNCT_STRG", q, {"ACT_FUNC_SEL_STRG.I_TO_STR"}).S_NAME);
}
