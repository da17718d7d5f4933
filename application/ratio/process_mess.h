// The pieces the process controllers' message sheets (EXT_MESS, INL_MESS,
// EXH_MESS) share: the controller's state pins by its name part, a routed
// state with each output delayed, the remote setpoint in control, and the
// status texts: the controller's (six states every controller shows, then the
// sheet's own four) and its remote setpoint's. Every state is delayed on both
// edges by the display's change delay (family_mess::delayed). The
// declarations record the place of the call.
#pragma once
#include <array>
#include <string>

#include "application/common/family_mess.h"
#include "executive/declare.h"

namespace process_mess {

using family_mess::delayed;

// The controller's state pins, by its name part x ("EXT", "INL", "EXH").
struct Pins {
  explicit Pins(const std::string& x);
  std::string x;
  std::string in_control;      // IFACE_OUT_<x>.<x>_IN_CONTROL
  std::string pid_in_control;  // the PID selected in control
  std::string rmt_active;      // the remote setpoint active
};

// The route switch `name` (`in` to NO while `ctrl` holds, else to NC) and its
// outputs delayed as `nc_delay` and `no_delay`, the NO output's first where
// `no_first`.
void routed(SheetDecl& s, PassSeq& q, const std::string& name, Src ctrl, Src in, const std::string& nc_delay,
            const std::string& no_delay, bool no_first = false, SrcLoc loc = SrcLoc::current());

// The remote setpoint's route <x>_IN_CTLLMT: the remote setpoint active, to
// NO while the controller is in control, else to NC; each delayed
// (<x>_IN_CTLLMT_NC, _NO), the NO output's first where `no_first`.
void remote_route(SheetDecl& s, PassSeq& q, const Pins& p, bool no_first = false, SrcLoc loc = SrcLoc::current());

// The pressure controller's function IN_CTL_LMT while in control: to NO in
// the controller function (configured with enable commands), else to NC (the
// limiter function); each delayed (IN_CTL_LMT_NC_DELAY, _NO_DELAY).
void function_route(SheetDecl& s, PassSeq& q, const Pins& p, SrcLoc loc = SrcLoc::current());

// The controller enabled, its PID in control and the controller inhibited,
// each delayed (<x>_ENABLED_DLY, <x>_INCTRL_DELAY, <x>_INHIBIT_DELAY), then the
// remote setpoint's route.
void states(SheetDecl& s, PassSeq& q, const Pins& p, SrcLoc loc = SrcLoc::current());

// The remote setpoint in control: the PID in control with the remote setpoint
// active (RMT_<x>CTL), delayed (RMT_<x>CTL_DELAY).
void remote_in_control(SheetDecl& s, PassSeq& q, const Pins& p, SrcLoc loc = SrcLoc::current());

// The controller valve limited (VLV_LIMITED: `valve_limit` while in control)
// and limited by the steam map (MAP_LIMIT), each delayed (IN_CTL_VLV_LMT,
// IN_CTL_MAP_LMTD); where `map_used`, each only while the steam map is used.
void limits(SheetDecl& s, PassSeq& q, const Pins& p, Src valve_limit, bool map_used, SrcLoc loc = SrcLoc::current());

// A text of the status chain: shown while the delay block `when` holds.
struct TextRow {
  std::string when;
  std::string text;
};

// The status text F_<x>: the first state that holds chooses the text, else
// `dflt`. First the six states every controller shows, their texts named
// after `label`: the remote setpoint in control, active and enabled, in
// control, valve limited, map limited; then the sheet's own four `rows`. Then
// the remote setpoint's state F_RMT_<x>.
void status_texts(SheetDecl& s, PassSeq& q, const Pins& p, const std::string& label, const std::array<TextRow, 4>& rows,
                  const std::string& dflt, SrcLoc loc = SrcLoc::current());

// The status texts of a pressure controller (inlet, exhaust): after the six
// common states, active in the limiter function (not limiting), active in the
// controller function (not in control), enabled and inhibited.
void pressure_status_texts(SheetDecl& s, PassSeq& q, const Pins& p, const std::string& label, const std::string& dflt,
                           SrcLoc loc = SrcLoc::current());

}  // namespace process_mess
