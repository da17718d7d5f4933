// IFACE_IN_ISOL: the isolated controller's inputs. Its configuration lists
// (taken over only in configuration mode), the process value and the remote
// setpoint (20 ms), the configuration copies, the channel span, the
// operator's settings and the display commands (160 ms).
#include "application/common/iface.h"
#include "application/config/config_lists.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;

const Entry kListA[3] = {
    {"QT_SP_INIT", 100, -100000, 100000, 3},
    {"QT_SP_MIN", 0, -10000, 100000, 3},
    {"QT_SP_MAX", 100, -100000, 100000, 3},
};

const Entry kListB[7] = {
    {"QT_USE_ISO", 0, 0, 0, 3},     {"QT_PVFLT_ACT1", 1, 0, 0, 3},  {"QT_PVFLT_ACT2", 0, 0, 0, 3},
    {"QT_PVFLT_ACT3", 0, 0, 0, 3},  {"QT_USE_MANUL", 1, 0, 0, 3},   {"QT_USE_RMT_ISO", 0, 0, 0, 3},
    {"QT_PID_REV", 0, 0, 0, 3},
};

// The operator's settings: saved, level 2, copied every pass.
struct Setting {
  const char* name;
  const char* item;
  double init, min, max;
};
const Setting kSettings[] = {
    {"PID_PROP", "QT_PROP", 0.55, 0, 100},          {"PID_INT", "QT_INTEGRAL", 0.75, 0, 50},
    {"PID_SDR", "QT_SDR", 100, 0.01, 100},          {"SP_RATE", "QT_SP_RATE", 1, 0, 100000},
    {"SP_FRATE", "QT_SP_FRATE", 3, 0, 100000},      {"RMT_RATE", "QT_RMT_RATE", 5, 0.1, 100000},
    {"DLY_4_FAST", "QT_DLY_4_FAST", 5, 1, 30},      {"VP_RATE", "QT_VLV_RATE", 1, 0, 1000},
    {"VP_FRATE", "QT_VLV_FRATE", 3, 0, 1000},       {"VLV_INIT", "QT_VLV_INIT", 0, -10, 110},
    {"VLV_MAX", "QT_VLV_MAX", 100, -10, 110},       {"VLV_MIN", "QT_VLV_MIN", 0, -10, 110},
};

TC_SHEET(IFACE_IN_ISOL, "aux_control") {
  // _R20_TASK_13: the process value and the remote setpoint.
  PassSeq q{RateGroup::R20, 13, 3100};
  s.add<AName>("PV", q, {"AI_MUX.ISO_PV.A_NAME"});
  s.add<AName>("RMT_SP", q, {"AI_MUX.ISO_RMT_SP.A_NAME"});

  // _R160_TASK_38, after the duplicate check and the driver's HP2 flag: the
  // configuration lists and the use flags the configuration checks read.
  q = {RateGroup::R160, 38, 200};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  s.add<BName>("ISO_USED", q, {"CONFIG_B.LIST_1"});
  s.add<BName>("USE_ISO_RMTSP", q, {"CONFIG_B.LIST_6"});

  // _R160_TASK_128, first: configuration copies, the span of the process
  // channel, the settings and the display commands.
  q = {RateGroup::R160, 128, 1000};
  cfg::list_names<BName>(s, q, "CONFIG_B", {nullptr, "FORC_TOMAN", "FORC_TOMAX", "FORC_TOMIN", "USE_MANUL", nullptr,
                                            "PID_REV"});
  s.add<Not>("NO_MANUAL", q, {"USE_MANUL.B_NAME"});
  cfg::list_names<AName>(s, q, "CONFIG_A", {"SP_INIT", "SP_MIN", "SP_MAX"});
  s.add<AName>("PV_MN", q, {"AI_MUX.AI_MIN.OUT_22"});
  s.add<AName>("PV_MX", q, {"AI_MUX.AI_MAX.OUT_22"});
  for (const Setting& k : kSettings) {
    auto& b = s.add<AName>(k.name, q);
    s.tunable(b.IN, k.init, k.min, k.max, {.item = k.item, .write_level = 2});
  }
  auto& tick = s.add<IName>("GAUGE_TICK_CONFIG", q);
  s.tunable(tick.IN, 3, 1, 6, {.item = "QT_GAUGE_TICK_CONFIG", .write_level = 2});
  s.add<AMuxN1<6>>("TICK_CONFIG", q, {"GAUGE_TICK_CONFIG.I_NAME", 0.01, 0.1, 1, 10, 100, 1000});
  // Display commands: tracking, manual, remote and tuning held 1 s; raise
  // and lower held 60 s.
  auto& tog = s.add<HmiVal<8, 1>>("DISPL_TOGCMD", q);
  iface::momentary(s, tog.IN,
           {"QT_SP_TRK_ON", "QT_SP_TRK_OFF", "QT_ENBL_MAN", "QT_DISBL_MAN", "QT_ENBL_RMT", "QT_DISBL_RMT",
            "QT_ENBL_OPTI", "QT_DISBL_OPTI"});
  auto& rl = s.add<HmiVal<4, 60>>("RSE_LWR", q);
  iface::momentary(s, rl.IN, {"QT_MAN_RSE", "QT_MAN_LWR", "QT_SP_RSE", "QT_SP_LWR"});
}

}  // namespace
