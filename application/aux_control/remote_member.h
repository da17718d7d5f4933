// The remote setpoints of the six controller members (auxiliary, cascade,
// exhaust pressure, extraction/admission, inlet pressure, extraction demand):
// one pattern, written once, and one table row per member naming the pins it
// reads from its controller and the names of its own blocks.
//
// Enable sheet (RMT_x_EN): the enable contact's pulses, the enable request
// and the inhibit summary (160 ms); the disable conditions, the reset-dominant
// enabled latch, the selection, the inhibit first-out list, the match window
// and the not-matched latch (80 ms).
// Value sheet (REMOTE_x): the remote input limited to its range, lagged and
// passed through a deadband (80 ms); the range, re-derived on the
// controller's hold-remote-changes pulse and held within the controller's
// setpoint range (160 ms).
//
// What a member reads of its controller (configuration, remote input and its
// fault, setpoint range, setpoint, deadband, hold pulse, in-control and
// inhibit flags) comes from the controller's own sheets and interface sheets,
// by the names in its row of the member table.
#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "application/common/kept_text.h"
#include "application/common/settings.h"
#include "blocks/alarms.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/lags.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/declare.h"

namespace remote_member {

// An entry of a list of inputs: a pin, a constant false position (nullptr),
// or the list's saved spare input (kSpare).
inline constexpr const char* kSpare = "*spare*";

// Where a member's sheets run (task function and first key): the 80 ms
// pieces, the 160 ms contact and enable pieces, the 160 ms range.
struct Placement {
  struct Seq {
    int fn, key;
  };
  Seq r80, r160_contacts, r160;
};

// The published copies (subsystem-15 interface sheet `sheet`), or none.
struct Published {
  const char* sheet = nullptr;
  const char* active = nullptr;
  const char* enabled = nullptr;
  const char* in_control = nullptr;
  const char* value = nullptr;
};

struct Member {
  // Sheets and the controller's interface sheet (service items of the
  // member's range and lag are published under it).
  const char* en;
  const char* val;
  const char* iface;
  // Block names of the member's sheets.
  const char* mn;        // remote range, lower (sampled tunable)
  const char* mx;        // remote range, upper
  const char* lag;       // lag of the half value
  const char* dead;      // deadband: the finished remote value
  const char* max_sp;    // smaller of the controller's and the input's maximum
  const char* max_hold;  // holding bounds of the range
  const char* min_hold;
  const char* en_pin;   // controller enabled by the remote enable contact ...
  const char* dis_pin;  // ... and disabled (nullptr: the member has none)
  const char* ctl;      // remote setpoint in control (nullptr: none)
  const char* ih;       // inhibit first-out list (nullptr: none)
  const char* not_cfg;  // not configured
  // What the member reads.
  const char* configured;
  const char* remote_in;
  const char* fault;
  const char* contact;
  const char* ai_min;
  const char* ai_max;
  const char* sp_min;
  const char* sp_max;
  const char* setpoint;  // the controller's setpoint compared in the match window
  const char* deadband;
  const char* contacts_off;  // contacts deselected by the local/remote selection
  const char* mod_en;
  const char* svc_en;
  const char* hold;      // hold-remote-changes pulse of the controller
  const char* no_cf;     // the controller has no enable contact of its own
  const char* ctrl_en;   // controller configured with enable control
  const char* in_control;
  const char* feedback;  // in-control feedback for RMTx_CTL
  const char* ctrl_inhibit;  // the controller's inhibit summary (INHIBITED)
  const char* dis_cas_rs[2];  // pulses that disable a controller with enable control (nullptr: no exclusion)
  std::vector<const char*> disable;  // OR_DISABLE in its order; "BI_OFF", "AND_CTLR", "NOT_CFG" are this sheet's
  std::vector<const char*> inhibit;  // first-out conditions in their order
  // Controller breaker permissives: NAND_OPD = not (both), or nullptr.
  const char* opd[2];
  bool cascade;  // the cascade's variant: own contact pin, 80 ms enable pulse,
                 // selection by the cascade steps and the matched speed reference
  Placement place;
  Published out;
};

// The member's enable sheet and value sheet, and the member table (the
// speed and load member differs more and has sheets of its own: RMT_ENBL,
// REMOTE, RMT_SETPT).
namespace detail {

inline constexpr const char* IO_LOCK = "MASTER.IO_LOCK.B_NAME";
inline constexpr double kRangeLimit = 20000;  // a re-derived range end is clamped to this magnitude

// Block name of a pin "SHEET.BLOCK.PIN" (the name an enable group is named after).
inline std::string block_of(const char* pin) {
  std::string p = pin;
  const auto first = p.find('.');
  const auto last = p.rfind('.');
  return p.substr(first + 1, last - first - 1);
}

// A list entry of the member table as a source on the sheet.
inline std::string source(const Member& m, const char* entry) {
  const std::string e = entry;
  if (e == "BI_OFF") return "BI_OFF.B_ACTION";
  if (e == "AND_CTLR") return "AND_CTLR.AND";
  if (e == "NOT_CFG") return std::string(m.not_cfg) + ".NOT";
  return e;
}

// OR of the member's disable conditions in their order; the spare input is a
// saved false.
template <int N> void disable_list(SheetDecl& s, PassSeq& q, const Member& m) {
  auto& g = s.add<Or<N>>("OR_DISABLE", q);
  for (int k = 0; k < N; ++k) {
    const char* e = m.disable[static_cast<std::size_t>(k)];
    // By its text: the same literal may lie at different addresses in
    // different files.
    if (e && std::string_view(e) == kSpare)
      s.tunable(g.IN[static_cast<std::size_t>(k)], false);
    else
      s.wire(g.IN[static_cast<std::size_t>(k)], source(m, e));
  }
}

// The inhibit first-out list; a position without a condition never sets.
template <int N> void inhibit_list(SheetDecl& s, PassSeq& q, const Member& m) {
  auto& ih = family_enbl::inhibit_list<N>(s, q, m.ih, {});
  for (int k = 0; k < N; ++k) {
    const char* e = m.inhibit[static_cast<std::size_t>(k)];
    if (e)
      s.wire(ih.IN[static_cast<std::size_t>(k)], source(m, e));
    else
      s.wire(ih.IN[static_cast<std::size_t>(k)], 0);
  }
}

// One end of the remote range: loaded on the rising edge of the hold pulse
// with the value clamped to the range limit, then held within the holding
// bounds (upper first, then lower: crossed bounds give the lower one).
inline void range_end(SheetDecl& s, PassSeq& q, const Member& m, const char* name, const char* item, const std::string& value) {
  settings::sampled(s, q, name, 0, -kRangeLimit, kRangeLimit, {.item = item, .write_level = 2},
                    {.lo = std::string(m.min_hold) + ".A_SW",
                     .hi = std::string(m.max_hold) + ".A_SW",
                     .load = m.hold,
                     .value = value});
}

}  // namespace detail

inline void declare_value_sheet(AppDecl& app, const Member& m) {
  SheetDecl& s = app.sheet(m.val);
  const std::string mn = std::string(m.mn) + ".SAMP_TUNE", mx = std::string(m.mx) + ".SAMP_TUNE";
  const std::string dead = std::string(m.dead) + ".A_DEADBAND";

  // 80 ms, while the member is configured: the limited input, its half
  // lagged and doubled, and the deadband that moves only when the lagged
  // value leaves the band around it.
  PassSeq q{RateGroup::R80, m.place.r80.fn, m.place.r80.key};
  auto& path = s.add<EnabledGroup>(detail::block_of(m.configured) + ":REMOTE", q, {m.configured});
  s.add<ALimiter>("REMOTE", path.members, {m.remote_in, mn, mx});
  s.add<Multiply<2>>("RMTDIV2", path.members, {"REMOTE.A_LIMITER", 0.5});
  auto& lag = s.add<Lag>(m.lag, path.members);
  s.tunable(lag.LAG_TAU, 0, 0, 10, {.item = "QT_RMT_LAGTAU", .write_level = 2});
  s.wire(lag.IN, "RMTDIV2.MULTIPLY");
  s.add<Multiply<2>>("RMT", path.members, {std::string(m.lag) + ".LAG", 2});
  s.add<ADeadband>(m.dead, path.members, {"RMT.MULTIPLY", m.deadband, prev(std::string(m.val) + "." + dead)});
  if (m.out.value) app.sheet(m.out.sheet).add<AName>(m.out.value, q, {std::string(m.val) + ".REMOTE.A_LIMITER"});

  // 160 ms: the range. Its ends are re-derived from the controller's
  // setpoint range and the input's span on the hold-remote-changes pulse.
  q = {RateGroup::R160, m.place.r160.fn, m.place.r160.key};
  s.add<AMin<2>>(m.max_sp, q, {m.sp_max, m.ai_max});
  s.add<AMax<2>>("MIN_REMOTE", q, {m.sp_min, m.ai_min});
  s.add<ASw>(m.max_hold, q, {detail::IO_LOCK, 1e38, m.sp_max});
  s.add<ASw>(m.min_hold, q, {detail::IO_LOCK, -1e38, m.sp_min});
  detail::range_end(s, q, m, m.mn, "QT_RMT_SP_MIN", "MIN_REMOTE.A_MAX");
  detail::range_end(s, q, m, m.mx, "QT_RMT_SP_MAX", std::string(m.max_sp) + ".A_MIN");
}

inline void declare_enable_sheet(AppDecl& app, const Member& m) {
  SheetDecl& s = app.sheet(m.en);
  const std::string cfg = detail::block_of(m.configured);

  // 160 ms: the enable contact's pulses (only while configured, none while
  // the contacts are deselected), the enable request and the enable and
  // disable of the controller by this contact, the inhibit summary.
  PassSeq q{RateGroup::R160, m.place.r160_contacts.fn, m.place.r160_contacts.key};
  std::string contact = m.contact;
  if (m.cascade) {
    s.add<BName>("CONTACT", q, {m.contact});
    contact = "CONTACT.B_NAME";
  }
  s.add<Not>("CI_NOT", q, {contact});
  s.add<Not>(m.not_cfg, q, {m.configured});
  auto& pulses = s.add<EnabledGroup>(cfg + ":BI_ON", q, {m.configured});
  s.add<BAction>("BI_ON", pulses.members, {action_q::kPulse, 0, contact, m.contacts_off, 0, 0});
  s.add<BAction>("BI_OFF", pulses.members, {action_q::kPulse, 0, "CI_NOT.NOT", m.contacts_off, 0, 0});
  auto& en = s.add<Or<4>>("OR_ENABLE", q, {"BI_ON.B_ACTION", m.mod_en, m.svc_en});
  s.tunable(en.IN[3], false);
  if (!m.cascade) {
    auto& on = s.add<EnabledGroup>(cfg + ":PLS_ON", q, {m.configured});
    s.add<BAction>("PLS_ON", on.members, {action_q::kPulse, 0, "OR_ENABLE.OR", 0, 0, 0});
  }
  if (m.no_cf) {
    s.add<And<2>>(m.en_pin, q, {"BI_ON.B_ACTION", m.no_cf});
    s.add<And<2>>(m.dis_pin, q, {"BI_OFF.B_ACTION", m.no_cf});
  } else {
    s.add<And<1>>(m.en_pin, q, {"BI_ON.B_ACTION"});
    s.add<And<1>>(m.dis_pin, q, {"BI_OFF.B_ACTION"});
  }
  const std::string not_cfg = std::string(m.not_cfg) + ".NOT";
  if (m.ih) {
    if (m.cascade)
      s.add<Or<3>>("INHIBITED", q, {m.ctrl_inhibit, not_cfg, m.fault});
    else
      s.add<Or<3>>("INHIBITED", q, {m.fault, not_cfg, m.ctrl_inhibit});
  }

  // 80 ms, after the member's remote value: the breaker permissive, the
  // exclusion, the disable conditions and the enabled latch, the selection,
  // the inhibit list, the match window and the not-matched latch.
  q = {RateGroup::R80, m.place.r80.fn, m.place.r80.key + 50};
  if (m.opd[0]) s.add<Nand<2>>("NAND_OPD", q, {m.opd[0], m.opd[1]});
  if (m.cascade) {
    auto& on = s.add<EnabledGroup>(cfg + ":PLS_ON", q, {m.configured});
    s.add<BAction>("PLS_ON", on.members, {action_q::kPulse, 0, "OR_ENABLE.OR", 0, 0, 0});
  }
  if (m.dis_cas_rs[0]) {
    s.add<Or<2>>("DIS_CAS_RS", q, {m.dis_cas_rs[0], m.dis_cas_rs[1]});
    s.add<And<2>>("AND_CTLR", q, {"DIS_CAS_RS.OR", m.ctrl_en});
  }
  switch (m.disable.size()) {
    case 8: detail::disable_list<8>(s, q, m); break;
    case 9: detail::disable_list<9>(s, q, m); break;
    case 11: detail::disable_list<11>(s, q, m); break;
    default: throw std::logic_error(std::string(m.en) + ": no disable list of that length");
  }
  auto& latch = s.add<EnabledGroup>(cfg + ":ENABLED", q, {m.configured});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<Not>("DISABLED", q, {"ENABLED.LATCH_R"});
  if (m.cascade) {
    s.add<And<3>>("REM_SEL", q,
                  {"ENABLED.LATCH_R", "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", "CASC_RATE.MATCHED.NOT"});
  } else {
    s.add<BSw>("ALLOW_RMT", q, {m.ctrl_en, m.in_control, 1});
    s.add<And<2>>("REM_SEL", q, {"ALLOW_RMT.B_SW", "ENABLED.LATCH_R"});
  }
  s.add<Not>("NOT_RMT", q, {"REM_SEL.AND"});
  if (m.ctl) s.add<And<2>>(m.ctl, q, {"REM_SEL.AND", m.feedback});
  if (m.ih) {
    switch (m.inhibit.size()) {
      case 4: detail::inhibit_list<4>(s, q, m); break;
      case 6: detail::inhibit_list<6>(s, q, m); break;
      default: throw std::logic_error(std::string(m.en) + ": no inhibit list of that length");
    }
  }

  // The match window is a fraction of the remote value, taken by magnitude
  // so that a negative remote value matches too.
  const std::string value = std::string(m.val) + "." + m.dead + ".A_DEADBAND";
  auto& window = s.add<Multiply<2>>("MATCH_WINDOW", q, {value});
  s.tunable(window.IN[1], 0.0005, -0.01, 0.01);
  s.add<Absolute>("WINDOW_ABS", q, {"MATCH_WINDOW.MULTIPLY"});
  s.add<Add<2>>("HI_MATCH", q, {value, "WINDOW_ABS.ABSOLUTE"});
  s.add<Subtract>("LO_MATCH", q, {value, "WINDOW_ABS.ABSOLUTE"});
  s.add<ACompare>("MATCH_HI", q, {"HI_MATCH.ADD", m.setpoint, 0});
  s.add<ACompare>("MATCH_LO", q, {m.setpoint, "LO_MATCH.SUBTRACT", 0});
  s.add<And<3>>("IN_RMTCNTRL", q, {"ENABLED.LATCH_R", "MATCH_HI.A_COMPARE", "MATCH_LO.A_COMPARE"});
  s.add<Or<2>>("DISABLE", q, {"NOT_RMT.NOT", "IN_RMTCNTRL.AND"});
  s.add<OneShot>("LATCH_RMT", q, {"REM_SEL.AND", 1.0, 0});
  s.add<Latch>("N_MTCH_RTE", q, {"LATCH_RMT.ONE_SHOT", "DISABLE.OR"});
  if (m.cascade) s.wire(s.block<ZMinus1B>("Z_LOOP", RateGroup::R80).IN, "N_MTCH_RTE.LATCH");

  // The published copies of the subsystem's own controllers.
  if (m.out.sheet) {
    SheetDecl& out = app.sheet(m.out.sheet);
    const std::string en_sheet = m.en;
    if (m.out.active) out.add<BName>(m.out.active, q, {en_sheet + ".REM_SEL.AND"});
    if (m.out.in_control) out.add<BName>(m.out.in_control, q, {en_sheet + "." + m.ctl + ".AND"});
    if (m.out.enabled) out.add<BName>(m.out.enabled, q, {en_sheet + ".ENABLED.LATCH_R"});
  }
}

// The member table. Names of the interface pins of the exhaust, extraction,
// inlet and extraction-demand controllers follow their interface sheets.

// The member of a process controller whose pins and blocks are named after
// its code `x` ("AUX", "EXH", "INL", "EXT"): it reads the controller's
// interface sheets IFACE_IN_x and IFACE_OUT_x and its x_SETPT, x_RATE,
// x_ENBL and x_ACTIVE sheets, with an enable exclusion by the remote speed
// and cascade enables and a breaker permissive. `differs` sets the fields in
// which the member departs from the pattern.
inline Member process_member(const std::string& x, const Placement& place, void (*differs)(Member&)) {
  using kept_text::kept;
  const std::string in = "IFACE_IN_" + x + ".", out = "IFACE_OUT_" + x + ".";
  const auto in_b = [&](const std::string& block) { return kept(in + block + ".B_NAME"); };
  const auto in_a = [&](const std::string& block) { return kept(in + block + ".A_NAME"); };
  const char* remote_fault = in_b("RMT_" + x + "_FLT");
  Member m{
      .en = kept("RMT_" + x + "_EN"), .val = kept("REMOTE_" + x), .iface = kept("IFACE_IN_" + x),
      .mn = kept("RMT_" + x + "_MN"), .mx = kept("RMT_" + x + "_MX"), .lag = kept("RMT_" + x + "_L"),
      .dead = kept("RMT_" + x + "_D"),
      .max_sp = "MAX_SETPT", .max_hold = kept("MAX_" + x + "_HOLD"), .min_hold = kept("MIN_" + x + "_HOLD"),
      .en_pin = kept(x + "_EN"), .dis_pin = kept(x + "_DIS"), .ctl = kept("RMT" + x + "_CTL"),
      .ih = kept("R" + x + "_IH"), .not_cfg = kept(x + "_RMT_N"),
      .configured = in_b(x + "_RMT"),
      .remote_in = in_a("RMT_" + x + "_SP"),
      .fault = remote_fault,
      .contact = in_b("RMT_" + x + "_EN_DI"),
      .ai_min = in_a("RMT_" + x + "_AI_MIN"),
      .ai_max = in_a("RMT_" + x + "_AI_MAX"),
      .sp_min = in_a("MIN_" + x + "_SETPT"),
      .sp_max = in_a("MAX_" + x + "_SETPT"),
      .setpoint = kept(x + "_SETPT.SETPT_Z.ZMINUS1"),
      .deadband = in_a("RMT_DB"),
      .contacts_off = in_b("REMOTE"),
      .mod_en = in_b("BW_RMT_" + x + "_EN"),
      .svc_en = in_b("RMT_" + x + "_ENBL"),
      .hold = kept(x + "_RATE.H_R_" + x + "_S.B_SW"),
      .no_cf = kept(x + "_ENBL.NO_CF.NOT"),
      .ctrl_en = in_b(x + "_CTRL_EN"),
      .in_control = kept(out + x + "_IN_CONTROL.B_NAME"),
      .feedback = in_b("FEEDBACK1"),
      .ctrl_inhibit = kept(out + "INHIBIT.B_NAME"),
      .dis_cas_rs = {in_b("RMT_SPD_PLS_ENABL"), in_b("CASC_PLS_ENABL")},
      .disable = {"BI_OFF", "AND_CTLR", in_b("SD_PULSE"), remote_fault, in_b(x + "_PV_FLT"),
                  in_b("BW_RMT_" + x + "_DIS"), in_b("RMT_" + x + "_DIS"), "NOT_CFG", kSpare},
      .inhibit = {in_b("ANY_SD"), in_b("STEP_NSD"), nullptr, remote_fault, kept(out + "INHIBITED.B_NAME"), "NOT_CFG"},
      .opd = {kept(x + "_ACTIVE.GEN_DIS.B_SW"), kept(x + "_ACTIVE.TIE_DIS.B_SW")},
      .cascade = false,
      .place = place,
      .out = {}};
  differs(m);
  return m;
}

inline const Member& auxiliary() {
  // Before the auxiliary raise/lower and setpoint ramp that read it; the
  // remote speed and cascade enables are this subsystem's own sheets.
  static const Member m = process_member(
      "AUX", {.r80 = {46, 10}, .r160_contacts = {92, 8000}, .r160 = {92, 8100}}, [](Member& m) {
        m.dis_cas_rs[0] = "RMT_ENBL.PLS_ENABL.B_ACTION";
        m.dis_cas_rs[1] = "CASC_ENBL.PLS_ENABL.B_ACTION";
        m.out = {.sheet = "IFACE_OUT_AUX",
                 .active = "RMT_AUX_ACTIVE",
                 .enabled = "RMT_AUX_ENABLED",
                 .in_control = "RMT_AUX_IN_CONTROL",
                 .value = "REMOTE_AUX_SP"};
      });
  return m;
}

inline const Member& cascade() {
  static const Member m{
      .en = "RMT_CAS_EN", .val = "RMT_CAS", .iface = "IFACE_IN_CASC",
      .mn = "RMT_CAS_MN", .mx = "RMT_CAS_MX", .lag = "RMT_CASC_L", .dead = "RMT_CASC_D",
      .max_sp = "MAX_REMOTE", .max_hold = "MAX_SETPT_HOLD", .min_hold = "MIN_SETPT_HOLD",
      .en_pin = "CAS_EN", .dis_pin = "CAS_DIS", .ctl = nullptr, .ih = "RCASC_IH", .not_cfg = "CASC_RMT_N",
      .configured = "IFACE_IN_CASC.CAS_RMT.B_NAME",
      .remote_in = "AI_MUX.RMT_CASC_SP.A_NAME",
      .fault = "IFACE_IN_CASC.RMT_CASC_FLT.B_NAME",
      .contact = "BI_MUX.RMT_CASC_ENBL_CONT.B_NAME",
      .ai_min = "AI_MUX.RMT_CASC_MIN.A_NAME",
      .ai_max = "AI_MUX.RMT_CASC_MAX.A_NAME",
      .sp_min = "CASC_SETPT.MIN_SETPT.A_NAME",
      .sp_max = "CASC_SETPT.MAX_SETPT.A_NAME",
      .setpoint = "CASC_SETPT.SETPT.RAMP",
      .deadband = "IFACE_IN_CASC.RMT_DB.A_NAME",
      .contacts_off = "REMOTE.REMOTE.B_NAME",
      .mod_en = "MOD_BW.BW_CMD.SEL_27",
      .svc_en = "IFACE_IN_CASC.RMT_CAS_ENBL.B_NAME",
      .hold = "CASC_RATE.H_R_CAS_S.B_SW",
      .no_cf = "CASC_ENBL.NO_BI_CF.NOT",
      .ctrl_en = nullptr,
      .in_control = nullptr,
      .feedback = nullptr,
      .ctrl_inhibit = "CASC_ENBL.INHIBITED.LATCH1",
      .dis_cas_rs = {nullptr, nullptr},
      .disable = {"SHUTDOWNS.SD_SHOOT.ONE_SHOT", "RMT_ENBL.PLS_ENABL.B_ACTION", "BI_OFF",
                  "IFACE_IN_CASC.CASC_PV_FLT.B_NAME", "IFACE_IN_CASC.RMT_CASC_FLT.B_NAME", "MOD_BW.BW_CMD.SEL_28",
                  "IFACE_IN_CASC.RMT_CAS_DIS.B_NAME", "NOT_CFG", "CASC_ENBL.DIS_GEN.B_ACTION",
                  "CASC_ENBL.DIS_TIE.B_ACTION", kSpare},
      .inhibit = {"SHUTDOWNS.ANY_SD.B_NAME", "CASC_ENBL.INHIBITED.LATCH1", "IFACE_IN_CASC.RMT_CASC_FLT.B_NAME",
                  "NOT_CFG"},
      .opd = {nullptr, nullptr},
      .cascade = true,
      .place = {.r80 = {4, 8000}, .r160_contacts = {92, 8200}, .r160 = {92, 8300}},
      .out = {.sheet = "IFACE_OUT_CASC", .active = "REM_CAS_SEL", .value = "REMOTE_CAS_SP"}};
  return m;
}

inline const Member& exhaust() {
  static const Member m = process_member("EXH", {.r80 = {11, 8000}, .r160_contacts = {95, 8000}, .r160 = {95, 8100}},
                                         [](Member& m) { m.en_pin = "EXT_EN"; });
  return m;
}

inline const Member& extraction() {
  // No exclusion by the remote speed and cascade enables; the process value's
  // fault is the extraction/admission one.
  static const Member m = process_member(
      "EXT", {.r80 = {11, 8200}, .r160_contacts = {55, 8100}, .r160 = {95, 8300}}, [](Member& m) {
        m.dis_cas_rs[0] = m.dis_cas_rs[1] = nullptr;
        m.disable = {"BI_OFF", "IFACE_IN_EXT.SD_PULSE.B_NAME", "IFACE_IN_EXT.RMT_EXT_FLT.B_NAME",
                     "IFACE_IN_EXT.EXT_ADM_PV_FLT.B_NAME", "IFACE_IN_EXT.BW_RMT_EXT_DIS.B_NAME",
                     "IFACE_IN_EXT.RMT_EXT_DIS.B_NAME", "NOT_CFG", kSpare};
        m.opd[0] = "EXT_ACTIVE.GEN_DIS.OR";
      });
  return m;
}

inline const Member& inlet() {
  static const Member m = process_member("INL", {.r80 = {13, 8000}, .r160_contacts = {55, 8200}, .r160 = {95, 8500}},
                                         [](Member& m) { m.dead = "RMT_INLET_D"; });
  return m;
}

inline const Member& extraction_demand() {
  static const Member m{
      .en = "RMT_EXT_DMD_EN", .val = "REMOTE_EXT_DMD", .iface = "IFACE_IN_EXT_DMD",
      .mn = "RMT_EXT_MN", .mx = "RMT_EXT_MX", .lag = "RMT_EXT_L", .dead = "RMT_EXT_D",
      .max_sp = "MAX_SETPT", .max_hold = "MAX_EXT_HOLD", .min_hold = "MIN_EXT_HOLD",
      .en_pin = "EXT_EN", .dis_pin = "EXT_DIS", .ctl = "RMTEXT_CTL", .ih = nullptr, .not_cfg = "EXT_RMT_N",
      .configured = "CNFG_EXT_DMD.EXT_RMT.B_NAME",
      .remote_in = "IFACE_IN_EXT_DMD.RMT_P_DMD.A_NAME",
      .fault = "IFACE_IN_EXT_DMD.RMT_P_FLT.B_NAME",
      .contact = "IFACE_IN_EXT_DMD.RMT_EN_DI.B_NAME",
      .ai_min = "IFACE_IN_EXT_DMD.RMT_AI_MIN.A_NAME",
      .ai_max = "IFACE_IN_EXT_DMD.RMT_AI_MAX.A_NAME",
      .sp_min = "IFACE_IN_EXT_DMD.MIN_DMD_SETPT.A_NAME",
      .sp_max = "IFACE_IN_EXT_DMD.MAX_DMD_SETPT.A_NAME",
      .setpoint = "EXT_DMD_RAMP.SETPT_Z.ZMINUS1",
      .deadband = "IFACE_IN_EXT_DMD.RMT_DB.A_NAME",
      .contacts_off = "IFACE_IN_EXT_DMD.REMOTE.B_NAME",
      .mod_en = "IFACE_IN_EXT_DMD.BW_RMT_EN.B_NAME",
      .svc_en = "IFACE_IN_EXT_DMD.RMT_ENBL.B_NAME",
      .hold = "EXT_DMD_RAMP.H_R_EXT_S.B_SW",
      .no_cf = nullptr,
      .ctrl_en = "CNFG_EXT_DMD.DMD_CTRL_EN.B_NAME",
      .in_control = "IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME",
      .feedback = "EXT_DMD_RAMP.DEMAND.P_LIM_3",
      .ctrl_inhibit = nullptr,
      .dis_cas_rs = {nullptr, nullptr},
      .disable = {"BI_OFF", "IFACE_IN_EXT_DMD.SD_PULSE.B_NAME", "IFACE_IN_EXT_DMD.RMT_P_FLT.B_NAME",
                  "IFACE_IN_EXT_DMD.BW_RMT_DIS.B_NAME", "IFACE_IN_EXT_DMD.RMT_DIS.B_NAME", "NOT_CFG",
                  "EXT_DMD_ENBL.RL_DIS.OR", kSpare},
      .inhibit = {},
      .opd = {nullptr, nullptr},
      .cascade = false,
      .place = {.r80 = {13, 8200}, .r160_contacts = {55, 8000}, .r160 = {95, 8700}},
      .out = {}};
  return m;
}

inline std::vector<const Member*> members() {
  return {&auxiliary(), &cascade(), &exhaust(), &extraction(), &inlet(), &extraction_demand()};
}

}  // namespace remote_member
