// The entered-setpoint sheet of the process controllers and of the manual
// extraction demand: a value typed at the display or the service tool and
// confirmed by a go command, or a value written over Modbus link 1 and
// confirmed by the Modbus go command or by staying changed for the link's
// delay, becomes the target that the setpoint (or demand) ramp pursues. Each
// source's go latch holds the other's in reset from the next pass on; both are
// dropped on arrival, a raise or lower, the remote setpoint taking control, a
// shutdown pulse and the instance's own cancel conditions. An entry left
// outside the range reverts to the last accepted value.
#pragma once
#include <string>
#include <vector>

#include "application/common/entry_range.h"
#include "application/ratio/process_setpoint.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace entered_setpoint {

struct Instance {
  const char* sheet;          // "EXT_ENTRD"
  const char* entered = "ENTR_EXT_SP";  // the entered value; its accepted copy adds "_A_SW"
  const char* entry_item;     // the display's name of the entered value
  const char* min;            // setpoint range
  const char* max;
  const char* modbus;         // the Modbus entered value, held one pass by M1_AW2_Z
  bool hundredths;            // the register carries hundredths (divided by 100 first)
  const char* aw_dly;         // delay of the automatic go
  const char* mod_go;         // the Modbus go command
  const char* use_mod1;       // a Modbus link enabled for commands
  const char* link_alarm;     // link 1 alarm
  const char* chg_os;         // pulse on a change of the Modbus scale ("" for none)
  const char* lk1_nt_pls;     // pulse when the link alarm clears
  const char* msg_pwr_up;     // power-up message pulse
  const char* tun_ok;         // the display go command
  const char* sd_pulse;       // shutdown pulse
  const char* rmt_active;     // remote setpoint in control
  const char* present;        // the present setpoint (target without a latch)
  const char* both_or;        // raise, lower or power-up reset
  const char* arrived;        // the ramp equals the entered target
  std::vector<std::string> extra_cancel;  // more cancel conditions of both latches
  std::vector<std::string> extra_m1_reset;  // more reset conditions of the Modbus latch
  bool third_select;          // a fixed-false third selection with the value 0
  bool sample_spare;          // the Modbus sampling has a fixed-false fourth input
  PassSeq q160;
  PassSeq q80;                // the arrival flag (and the instance's 80 ms pieces)
};


namespace detail {

// An OR of the given sources followed by `spare` fixed-false inputs.
template <int N>
void or_of(SheetDecl& s, const char* name, PassSeq& q, const std::vector<std::string>& src, int spare) {
  auto& b = s.add<Or<N>>(name, q);
  int k = 0;
  for (const auto& x : src) s.wire(b.IN[k++], x);
  for (int n = 0; n < spare; ++n) s.constant(b.IN[k++], 0);
}

inline void or_any(SheetDecl& s, const char* name, PassSeq& q, const std::vector<std::string>& src, int spare) {
  switch (src.size() + spare) {
    case 3: or_of<3>(s, name, q, src, spare); break;
    case 4: or_of<4>(s, name, q, src, spare); break;
    case 5: or_of<5>(s, name, q, src, spare); break;
    case 6: or_of<6>(s, name, q, src, spare); break;
    default: or_of<7>(s, name, q, src, spare); break;
  }
}

}  // namespace detail

inline void declare(SheetDecl& s, Instance i) {
  using namespace detail;
  PassSeq& q = i.q160;
  // The entered value and the last accepted one, named after the controller.
  const std::string entry_name = i.entered;
  const std::string accept_name = entry_name + "_A_SW";
  const std::string value = entry_name + ".SAMP_TUNE";
  const std::string accepted = accept_name + ".A_SW";

  // Modbus value: the previous pass's register value within the range.
  const char* held = "M1_AW2_Z.ZMINUS1";
  if (i.hundredths) {
    s.add<Divide>("M1_AW2_Z_DIV", q, {held, 100});
    held = "M1_AW2_Z_DIV.DIVIDE";
  }
  s.add<UpperFirstLimiter>("M1_SP_LMT", q, {held, i.min, i.max});
  entry_range::modbus_go(s, q,
                         {.min = i.min,
                          .max = i.max,
                          .scale_change = i.chg_os,
                          .link_alarm = i.link_alarm,
                          .aw_dly = i.aw_dly,
                          .mod_go = i.mod_go,
                          .go_coil_first = true,
                          .use_mod1 = i.use_mod1});
  s.add<LatchR>("GOTO_M1_SP", q, {"M1_PLS.ONE_SHOT", "RST_M1_Z.ZMINUS1_B"});

  // Display value: a rejected entry reverts to the last accepted one.
  entry_range::entered(s, q, entry_name, 0, -1e30, 1e30,
                       {.lo = -1e38, .hi = 1e38, .accepted = "ENTR_SP_Z.ZMINUS1"},
                       {.item = i.entry_item, .write_level = 1});
  // Both ends of the range are valid entries.
  entry_range::declare(s, q, i.min, value, i.max);
  // A go counts only for a valid value.
  s.add<And<2>>("GOTO_CMD", q, {i.tun_ok, "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_CMD.AND", 0.5, 0});
  s.add<ASw>(accept_name, q, {"H_SER_OK.ONE_SHOT", value, prev(accepted)});
  s.add<LatchR>("H_SER_LAT", q, {"H_SER_OK.ONE_SHOT", "RST_ENTR_Z.ZMINUS1_B"});

  // Target: the display entry wins when both latches are set.
  if (i.third_select) {
    auto& mux = s.add<AMuxHss<3>>("ENTRD_MUX", q);
    s.wire(mux.DFLT, i.present);
    s.wire(mux.SEL[0], "GOTO_M1_SP.LATCH_R");
    s.wire(mux.SEL[1], "H_SER_LAT.LATCH_R");
    s.constant(mux.SEL[2], 0);
    s.wire(mux.IN[0], "M1_SMP_TUN.SAMP_TUNE");
    s.wire(mux.IN[1], accepted);
    s.wire(mux.IN[2], 0);
  } else {
    s.add<AMuxHss<2>>("ENTRD_MUX", q,
                      {i.present, "GOTO_M1_SP.LATCH_R", "H_SER_LAT.LATCH_R", "M1_SMP_TUN.SAMP_TUNE", accepted});
  }
  s.add<Or<2>>("GO_CMD_OR", q, {"H_SER_OK.ONE_SHOT", "M1_PLS.ONE_SHOT"});
  s.add<Not>("H_SER_OK_NOT", q, {"GO_CMD_OR.OR"});
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);

  // Cancel conditions, effective in the next pass.
  std::vector<std::string> cancel = {i.sd_pulse, i.rmt_active, "AT_ENTRED.AND", i.both_or};
  if (i.chg_os[0] != '\0') cancel.emplace_back(i.chg_os);
  for (const auto& c : i.extra_cancel) cancel.push_back(c);
  if (cancel.size() == 5) {
    s.add<Or<5>>("RST_ENTER", q, {cancel[0], cancel[1], cancel[2], cancel[3], cancel[4]});
  } else {
    s.add<Or<6>>("RST_ENTER", q, {cancel[0], cancel[1], cancel[2], cancel[3], cancel[4], cancel[5]});
  }
  or_any(s, "RST_ENTR", q, {"RST_ENTER.OR", "GOTO_M1_SP.LATCH_R"}, 1);
  // The Modbus latch: its fourth input is a fixed false.
  if (i.extra_m1_reset.empty()) {
    auto& r = s.add<Or<4>>("RST_M1", q, {i.link_alarm, "H_SER_LAT.LATCH_R", "RST_ENTER.OR"});
    s.constant(r.IN[3], 0);
  } else {
    auto& r = s.add<Or<5>>("RST_M1", q, {i.link_alarm, "H_SER_LAT.LATCH_R", "RST_ENTER.OR"});
    s.constant(r.IN[3], 0);
    s.wire(r.IN[4], i.extra_m1_reset.front());
  }
  std::vector<std::string> sample = {"M1_PLS.ONE_SHOT", i.msg_pwr_up, i.lk1_nt_pls};
  or_any(s, "SMPL_M1", q, sample, i.sample_spare ? 1 : 0);

  // End of the pass.
  s.wire(s.block<ZMinus1>("M1_AW2_Z", RateGroup::R160).IN, i.modbus);
  s.wire(s.block<ZMinus1B>("SAMPLEMOD1", RateGroup::R160).IN, "SMPL_M1.OR");
  s.wire(s.block<ZMinus1B>("RST_M1_Z", RateGroup::R160).IN, "RST_M1.OR");
  s.wire(s.block<ZMinus1>("ENTR_SP_Z", RateGroup::R160).IN, accepted);
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R160).IN, "LIMITED.DELAY");
  s.wire(s.block<ZMinus1B>("RST_ENTR_Z", RateGroup::R160).IN, "RST_ENTR.OR");

  // 80 ms: arrived at the entered target with no go pulse active.
  s.add<And<2>>("AT_ENTRED", i.q80, {"H_SER_OK_NOT.NOT", i.arrived});
}

// The entered setpoint of process controller `c`, its pins by the names every
// controller's sheets use. With `own_cancel` the controller's active sheet
// also cancels an entry and the target has a fixed-false third selection.
// The 160 ms part runs in the controller's 160 ms task function, after its
// rates and before its ramp takes the latches.
inline void declare_controller(AppDecl& app, const process_setpoint::Instance& c, bool own_cancel, PassSeq q80) {
  const auto n = [&](const char* pattern) { return process_setpoint::n(c, pattern); };
  const std::string sheet = n("%_ENTRD"), entered = n("ENTR_%_SP"), min = n("IFACE_IN_%.MIN_%_SETPT.A_NAME"),
                    max = n("IFACE_IN_%.MAX_%_SETPT.A_NAME"), modbus = n("IFACE_IN_%.MOD_%_ENTRD_SCALE.A_NAME"),
                    aw_dly = n("IFACE_IN_%.%_ENTRD_AW_DLY.A_NAME"), mod_go = n("IFACE_IN_%.MOD_%_ENTRD_GO_TO.B_NAME"),
                    use_mod1 = n("IFACE_IN_%.USE_MOD1.B_NAME"), link_alarm = n("IFACE_IN_%.MOD_LINK_ALARM.B_NAME"),
                    chg_os = n("IFACE_IN_%.%_CHG_OS.B_NAME"), lk1_nt_pls = n("IFACE_IN_%.MOD_LK1_NT_PLS.B_NAME"),
                    msg_pwr_up = n("IFACE_IN_%.MSG_PWR_UP_RST.B_NAME"), tun_ok = n("IFACE_IN_%.%_TUN_OK.B_NAME"),
                    sd_pulse = n("IFACE_IN_%.SD_PULSE.B_NAME"), rmt_active = n("IFACE_OUT_%.RMT_%_ACTIVE.B_NAME"),
                    present = n("IFACE_OUT_%.%_SP.A_NAME"), both_or = n("%_R_L.%_BOTH.OR"),
                    arrived = n("%_SETPT.SETPT.P_LIM_3");
  std::vector<std::string> cancel;
  if (own_cancel) cancel.push_back(n("%_ACTIVE.DSBL_ENTER.AND"));
  declare(app.sheet(sheet), {.sheet = sheet.c_str(),
                             .entered = entered.c_str(),
                             .entry_item = "QT_GOTO_ENTR_SP",
                             .min = min.c_str(),
                             .max = max.c_str(),
                             .modbus = modbus.c_str(),
                             .hundredths = false,
                             .aw_dly = aw_dly.c_str(),
                             .mod_go = mod_go.c_str(),
                             .use_mod1 = use_mod1.c_str(),
                             .link_alarm = link_alarm.c_str(),
                             .chg_os = chg_os.c_str(),
                             .lk1_nt_pls = lk1_nt_pls.c_str(),
                             .msg_pwr_up = msg_pwr_up.c_str(),
                             .tun_ok = tun_ok.c_str(),
                             .sd_pulse = sd_pulse.c_str(),
                             .rmt_active = rmt_active.c_str(),
                             .present = present.c_str(),
                             .both_or = both_or.c_str(),
                             .arrived = arrived.c_str(),
                             .extra_cancel = cancel,
                             .extra_m1_reset = {},
                             .third_select = own_cancel,
                             .sample_spare = false,
                             .q160 = {RateGroup::R160, c.task160, 250},
                             .q80 = q80});
}

}  // namespace entered_setpoint
