/*
 * Builds the blocks of a controller's message sheet: states are gated or routed, delayed, and then
 * used to choose a display text. The functions meet only through block names, since the status
 * texts read the delay blocks that the state functions declare under names derived from the
 * controller's name part. A sheet that calls the status texts therefore also needs the remote
 * setpoint's route, the remote setpoint in control, the controller states and the limits. The
 * functions share the caller's sequence by reference, so the order of calls sets the order of the
 * blocks.
 */
#include "application/ratio/process_mess.h"

#include "application/common/kept_text.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/texts.h"

namespace process_mess {

// The text blocks keep pointers to their texts: a text built here is kept for
// the life of the program.
using kept_text::kept;

Pins::Pins(const std::string& x)
    : x(x),
      in_control("IFACE_OUT_" + x + "." + x + "_IN_CONTROL.B_NAME"),
      pid_in_control("IN_CNTL_PID." + x + "_PID_CTRL.B_NAME"),
      rmt_active("IFACE_OUT_" + x + ".RMT_" + x + "_ACTIVE.B_NAME") {}

// One input feeds two outputs, so at most one of the two states holds before the delays, and
// neither while `in` is off.
void routed(SheetDecl& s, PassSeq& q, const std::string& name, Src ctrl, Src in, const std::string& nc_delay,
            const std::string& no_delay, bool no_first, SrcLoc loc) {
  auto& sw = s.add<RouteSw<VarType::Bool>>(name, q, {ctrl, in}, loc);
  sw.nc_when_ctrl = false;
  // Only the place of the NO delay in the sequence depends on `no_first`; names and wiring stay
  // the same.
  if (no_first) delayed(s, q, no_delay.c_str(), name + ".NO", loc);
  delayed(s, q, nc_delay.c_str(), name + ".NC", loc);
  if (!no_first) delayed(s, q, no_delay.c_str(), name + ".NO", loc);
}

void remote_route(SheetDecl& s, PassSeq& q, const Pins& p, bool no_first, SrcLoc loc) {
  const std::string name = p.x + "_IN_CTLLMT";
  routed(s, q, name, p.in_control, p.rmt_active, name + "_NC", name + "_NO", no_first, loc);
}

// The enable is the selector and being in control is the routed input, so both outputs are off
// when the controller is not in control.
void function_route(SheetDecl& s, PassSeq& q, const Pins& p, SrcLoc loc) {
  routed(s, q, "IN_CTL_LMT", "IFACE_IN_" + p.x + "." + p.x + "_CTRL_EN.B_NAME", p.in_control, "IN_CTL_LMT_NC_DELAY",
         "IN_CTL_LMT_NO_DELAY", false, loc);
}

// Already includes the remote setpoint's route, with the NC delay first.
void states(SheetDecl& s, PassSeq& q, const Pins& p, SrcLoc loc) {
  const std::string& x = p.x;
  delayed(s, q, (x + "_ENABLED_DLY").c_str(), "IFACE_OUT_" + x + "." + x + "_ENABLED.B_NAME", loc);
  delayed(s, q, (x + "_INCTRL_DELAY").c_str(), p.pid_in_control, loc);
  delayed(s, q, (x + "_INHIBIT_DELAY").c_str(), "IFACE_OUT_" + x + ".INHIBIT.B_NAME", loc);
  remote_route(s, q, p, false, loc);
}

void remote_in_control(SheetDecl& s, PassSeq& q, const Pins& p, SrcLoc loc) {
  const std::string name = "RMT_" + p.x + "CTL";
  s.add<And<2>>(name, q, {p.pid_in_control, p.rmt_active}, loc);
  delayed(s, q, (name + "_DELAY").c_str(), name + ".AND", loc);
}

// Without `map_used` the map gate drops out of both conditions, leaving two-input blocks under the
// same names, so the delays and texts that read them need no variant.
void limits(SheetDecl& s, PassSeq& q, const Pins& p, Src valve_limit, bool map_used, SrcLoc loc) {
  constexpr const char* kMapUsed = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";
  constexpr const char* kMapLimited = "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME";
  if (map_used) {
    s.add<And<3>>("VLV_LIMITED", q, {valve_limit, p.in_control, kMapUsed}, loc);
  } else {
    s.add<And<2>>("VLV_LIMITED", q, {valve_limit, p.in_control}, loc);
  }
  delayed(s, q, "IN_CTL_VLV_LMT", "VLV_LIMITED.AND", loc);
  if (map_used) {
    s.add<And<3>>("MAP_LIMIT", q, {p.in_control, kMapLimited, kMapUsed}, loc);
  } else {
    s.add<And<2>>("MAP_LIMIT", q, {p.in_control, kMapLimited}, loc);
  }
  delayed(s, q, "IN_CTL_MAP_LMTD", "MAP_LIMIT.AND", loc);
}

void status_texts(SheetDecl& s, PassSeq& q, const Pins& p, const std::string& label, const std::array<TextRow, 4>& rows,
                  const std::string& dflt, SrcLoc loc) {
  const std::string& x = p.x;
  // Order is priority: the remote setpoint in control also implies the PID in control, so its row
  // must stand before the plain "is in Control" row or it would never show.
  const TextRow common[6] = {{"RMT_" + x + "CTL_DELAY", label + " Control w/ Remote Setpoint"},
                             {x + "_IN_CTLLMT_NO", label + " Active w/ Remote Setpoint"},
                             {x + "_IN_CTLLMT_NC", label + " Enabled w/ Remote Setpoint"},
                             {x + "_INCTRL_DELAY", label + " is in Control"},
                             {"IN_CTL_VLV_LMT", label + " Active / Valve Limited"},
                             {"IN_CTL_MAP_LMTD", label + " Active / MAP Limited"}};
  auto& f = s.block<BToStr<10>>("F_" + x, q, loc);
  int k = 0;
  // Input and text share the index k, which advances once per row: the common rows fill 0 to 5 and
  // the sheet's rows 6 to 9, exactly the ten places of the block.
  const auto row = [&](const TextRow& r) {
    s.wire(f.IN[k], r.when + ".DELAY", loc);
    // The row's string is gone after the call, so the block must point to the kept copy.
    f.text[k++] = kept(r.text);
  };
  for (const TextRow& r : common) row(r);
  for (const TextRow& r : rows) row(r);
  f.dflt = kept(dflt);

  delayed(s, q, ("RMT_" + x + "_ACTIVE_DLY").c_str(), p.rmt_active, loc);
  delayed(s, q, ("RMT_" + x + "_ENABLED_DLY").c_str(), "IFACE_OUT_" + x + ".RMT_" + x + "_ENABLED.B_NAME", loc);
  delayed(s, q, ("R_" + x + "_INHIBITED_DLY").c_str(), "RMT_" + x + "_EN.INHIBITED.OR", loc);
  // The in-control state reuses the delay that remote_in_control declares; the other three are
  // declared just above.
  family_mess::remote_state(s, q, ("F_RMT_" + x).c_str(), "RMT_" + x + "CTL_DELAY.DELAY",
                            "RMT_" + x + "_ACTIVE_DLY.DELAY", "RMT_" + x + "_ENABLED_DLY.DELAY",
                            "R_" + x + "_INHIBITED_DLY.DELAY", loc);
}

void pressure_status_texts(SheetDecl& s, PassSeq& q, const Pins& p, const std::string& label, const std::string& dflt,
                           SrcLoc loc) {
  status_texts(s, q, p, label,
               {{{"IN_CTL_LMT_NC_DELAY", label + " Active / Not Limiting\""},
                 {"IN_CTL_LMT_NO_DELAY", label + " Active/ Not In Control"},
                 {p.x + "_ENABLED_DLY", label + " is Enabled"},
                 {p.x + "_INHIBIT_DELAY", label + " is Inhibited"}}},
               dflt, loc);
}

}  // namespace process_mess
