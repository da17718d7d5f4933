#include "application/can_nodes/qkt_channel.h"

#include <array>
#include <string>
#include <utility>

#include "application/can_nodes/qkt_node.h"
#include "blocks/action_n.h"
#include "blocks/ao_channel.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"

namespace {

constexpr double kIntBound = 10000000.0;

void one_shot(SheetDecl& dev, PassSeq& q, const char* name, const char* trigger, double dly, double lo, double hi) {
  auto& os = dev.add<OneShot>(name, q, {trigger});
  dev.tunable(os.DLY_TIME, dly, lo, hi);
  dev.wire(os.RST, 0);
}

// Action block with qualifier tunable ACT_Q (2: set by the activation, cleared
// while any reset holds).
template <int NR>
void action(SheetDecl& dev, PassSeq& q, const char* name, const char* activation,
            const std::array<const char*, NR>& resets) {
  auto& a = dev.block<BActionN<1, NR>>(name, q);
  dev.tunable(a.ACT_Q, 2, 1, 8);
  dev.wire(a.D_TIME, 0);
  dev.wire(a.IN[0], activation);
  for (std::size_t k = 0; k < resets.size(); ++k) dev.wire(a.RST[k], resets[k]);
}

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
  // calibration mode.
  dev.add<BName>("FORCE_FINH", q, {"CALMODE.NOTCALMODE.B_NAME"});
  dev.add<BName>("FORCE_EN", q, {"HP_DRIVER.STRK_LTCH.LATCH_R"});
  dev.add<Not>("FRC_NOT", q, {"FORCE_EN.B_NAME"});
  one_shot(dev, q, "RST_FRC", "FRC_NOT.NOT", 0.5, 0.01, 10);
  auto& cmd = dev.add<HmiVal<5, 60>>("COMMANDS", q);
  const char* items[] = {"QT_FORCE_RAISE", "QT_LOWER_IN", "QT_GOTO_MAX", "QT_GOTO_MIN", "QT_GOTO_CMD"};
  for (int k = 0; k < 5; ++k) dev.tunable(cmd.IN[static_cast<std::size_t>(k)], false, {.item = items[k]});
  dev.add<Or<3>>("LWR_CMD", q, {"RST_FRC.ONE_SHOT", "COMMANDS.OUT_4", "COMMANDS.OUT_2"});
  dev.add<Not>("NO_MOM_LWR", q, {"COMMANDS.OUT_2"});
  one_shot(dev, q, "NO_MOM_LWR_RST", "NO_MOM_LWR.NOT", 0.1, 0, 5);
  dev.add<Or<2>>("RSE_CMD", q, {"COMMANDS.OUT_3", "COMMANDS.OUT_1"});
  action<4>(dev, q, "FRC_LWR", "LWR_CMD.OR",
            {"NO_MOM_LWR_RST.ONE_SHOT", "P_LIM_1_DLY.ZMINUS1_B", "GOTO_CMD_DLY.ZMINUS1_B", "RSE_CMD.OR"});
  dev.add<Not>("NO__MOM_RSE", q, {"COMMANDS.OUT_1"});
  one_shot(dev, q, "NO_MOM_RST", "NO__MOM_RSE.NOT", 0.1, 0, 5);
  action<5>(dev, q, "FRC_RSE", "RSE_CMD.OR",
            {"NO_MOM_RST.ONE_SHOT", "P_LIM_2_DLY.ZMINUS1_B", "GOTO_CMD_DLY.ZMINUS1_B", "FRC_NOT.NOT", "LWR_CMD.OR"});
  one_shot(dev, q, "GOTO_OS", "COMMANDS.OUT_5", 0.32, 0, 5);
  action<4>(dev, q, "GOTO_CMD", "GOTO_OS.ONE_SHOT",
            {"P_LIM_3_DLY.ZMINUS1_B", "FRC_NOT.NOT", "RSE_CMD.OR", "LWR_CMD.OR"});
  // The go-to set point restarts at 0 each time forcing is enabled.
  auto& entry = dev.add<SampledTune>("ENTR_SETPT", q);
  dev.tunable(entry.TUNE, 0, 0, 100, {.item = "QT_FORCE_GOTO", .write_level = 2});
  dev.tunable(entry.ENBL_ENTER, true);
  dev.wire(entry.LO_LIM, 0);
  dev.wire(entry.HI_LIM, 100);
  dev.wire(entry.LOAD, "FORCE_EN.B_NAME");
  dev.wire(entry.LOAD_VAL, 0);
  dev.add<ASw>("ENTR_SETPT_A_SW", q, {"GOTO_OS.ONE_SHOT", "ENTR_SETPT.SAMP_TUNE", prev("ENTR_SETPT_A_SW.A_SW")});
  dev.add<And<2>>("LWR_RT_ENBL", q, {"FRC_LWR.B_ACTION", "FORCE_EN.B_NAME"});
  dev.add<Or<3>>("FRC_RATE_OR", q, {"FRC_RSE.B_ACTION", "LWR_RT_ENBL.AND", "GOTO_CMD.B_ACTION"});
  dev.add<AName>("FORCE_RATE", q, {"CNFG_ACT.ACT_FORCE_RATE.SAMP_TUNE"});
  auto& ramp = dev.add<ForceRamp>("FORCE_SETPT", q,
                                  {"FRC_LWR.B_ACTION", "FRC_RSE.B_ACTION", "GOTO_CMD.B_ACTION", "FRC_RATE_OR.OR",
                                   "FORCE_RATE.A_NAME", "ENTR_SETPT_A_SW.A_SW", 0, 100});
  dev.preset(ramp.STATE, 0);
  // The position flags and the go-to action of the previous pass reset the
  // actions that reached their target (end of the pass).
  for (auto [name, src] : {std::pair{"P_LIM_1_DLY", "FORCE_SETPT.P_LIM_1"}, std::pair{"P_LIM_2_DLY", "FORCE_SETPT.P_LIM_2"},
                           std::pair{"P_LIM_3_DLY", "FORCE_SETPT.P_LIM_3"}, std::pair{"GOTO_CMD_DLY", "GOTO_CMD.B_ACTION"}}) {
    auto& z = dev.block<ZMinus1B>(name, RateGroup::R10);
    dev.wire(z.IN, src);
  }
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
