// The whole application's interface definition, generated as the controller
// generates it at the protocol's start: the process controllers' display names
// stand in their interface sheets' Namespaces on the handles of the pins they
// name, each alarm block's turbine-speed item shows the speed itself, and every
// enumeration stands inside a Namespace where the values naming it find it.
//
// The entered setpoints of the three process controllers and the entered
// manual extraction demand on the bench (every neighbour a stub the tests
// drive): the display entry's go pulse, latch and target, the reversion of an
// invalid entry, the Modbus value's automatic and commanded go, the two
// sources' latches against each other, and the range limit of a Modbus value.
//
// Enabling the process controllers on the bench: contact edges while remote,
// blocked automatic enables, the speed-fall disable, the ratio-mode entry
// diverted to the manual demand with a failed input, the reason texts and
// the exclusion of the pressure controllers by other functions.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "executive/app_memory.h"
#include "executive/link.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "executive/service_names.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSid.h"
#include "support/app_bench.h"
#include "support/interface_definition.h"
#include "support/link_checks.h"
#include "tests/application/ratio/ratio.h"

namespace {

using test_support::DefinitionItem;

class WholeAppDefinition : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const LinkReport& r = test_support::link_whole_application();
    ASSERT_TRUE(r.ok());
    TwBuildValueDictionary();
    TwSetEnumerations(loaded_app()->decl->enumerations());
    TwSetServiceNames(registered_service_names());
    xml_ = new std::string(TwInterfaceDefinitionXml());
    TwSetServiceNames({});
    TwSetEnumerations({});
    items_ = new std::map<std::string, DefinitionItem>(test_support::definition_items(*xml_));
  }
  static void TearDownTestSuite() {
    delete xml_;
    delete items_;
    xml_ = nullptr;
    items_ = nullptr;
  }
  static const DefinitionItem* item(const std::string& name) {
    const auto it = items_->find(name);
    return it == items_->end() ? nullptr : &it->second;
  }
  static std::string* xml_;
  static std::map<std::string, DefinitionItem>* items_;
};

std::string* WholeAppDefinition::xml_ = nullptr;
std::map<std::string, DefinitionItem>* WholeAppDefinition::items_ = nullptr;

TEST_F(WholeAppDefinition, NoNameStandsTwice) {
  std::size_t data_items = 0;
  for (std::size_t at = xml_->find("<DataItem "); at != std::string::npos; at = xml_->find("<DataItem ", at + 1))
    ++data_items;
  EXPECT_EQ(items_->size(), data_items);
}

TEST_F(WholeAppDefinition, TheSystemDateIsAConstantText) {
  EXPECT_EQ(item("IFACE_MODE.TARNWICK.SYSTEM_DATE"), nullptr) << "no value item: the tool reads no pin";
  const std::size_t at = xml_->find("<Constant Name=\"TARNWICK.SYSTEM_DATE\">");
  ASSERT_NE(at, std::string::npos);
  const std::string element = xml_->substr(at, xml_->find("</Constant>", at) - at);
  EXPECT_NE(element.find("<Value>2016/7/28</Value>"), std::string::npos) << element;
  EXPECT_NE(xml_->rfind("<Namespace Name=\"IFACE_MODE\">", at), std::string::npos) << "in the IFACE_MODE namespace";
}

TEST_F(WholeAppDefinition, ProcessControllerDisplayNamesStandOnTheirPinsHandles) {
  const struct {
    const char* name;
    const char* pin;
  } names[] = {
      // Values held in the controllers' other sheets.
      {"IFACE_IN_EXT.QT_STEP", "EXT_R_L.GO_STEP_SP.IN_1"},
      {"IFACE_IN_EXT.QT_ENABLE_STEP", "EXT_R_L.GO_STEP_SP.IN_2"},
      {"IFACE_IN_EXT.QT_DISABLE_STEP", "EXT_R_L.GO_STEP_SP.IN_3"},
      {"IFACE_IN_EXT.QT_STEP_AMOUNT", "EXT_R_L.SP_STEP.TUNE"},
      {"IFACE_IN_EXT.QT_ENTRD_RATE", "EXT_RATE.ENTR_RATE.TUNE"},
      {"IFACE_IN_EXT.QT_FAST_RATE", "EXT_RATE.FST_RATE.TUNE"},
      {"IFACE_IN_EXT.QT_RMT_N_MTCHD_RATE", "EXT_RATE.N_MTCH_RMT.TUNE"},
      {"IFACE_IN_EXT.QT_GOTO_ENTR_SP", "EXT_ENTRD.ENTR_EXT_SP.TUNE"},
      {"IFACE_IN_EXT.QT_PID_TYPE", "EXT_CTRL.EXT_PID.P_PI_PID"},
      {"IFACE_IN_EXT.QT_RMT_LAGTAU", "REMOTE_EXT.RMT_EXT_L.LAG_TAU"},
      {"IFACE_IN_EXT.QT_RMT_SP_MAX", "REMOTE_EXT.RMT_EXT_MX.TUNE"},
      {"IFACE_IN_EXT.QT_RMT_SP_MIN", "REMOTE_EXT.RMT_EXT_MN.TUNE"},
      {"IFACE_IN_INL.QT_STEP", "INL_R_L.GO_STEP_SP.IN_1"},
      {"IFACE_IN_INL.QT_GOTO_ENTR_SP", "INL_ENTRD.ENTR_INL_SP.TUNE"},
      {"IFACE_IN_INL.QT_PID_TYPE", "INL_CTRL.INL_PID.P_PI_PID"},
      {"IFACE_IN_INL.QT_RMT_SP_MIN", "REMOTE_INL.RMT_INL_MN.TUNE"},
      {"IFACE_IN_EXH.QT_DISABLE_STEP", "EXH_R_L.GO_STEP_SP.IN_3"},
      {"IFACE_IN_EXH.QT_RMT_N_MTCHD_RATE", "EXH_RATE.N_MTCH_RMT.TUNE"},
      {"IFACE_IN_EXH.QT_PID_TYPE", "EXH_CTRL.EXH_PID.P_PI_PID"},
      {"IFACE_IN_EXH.QT_RMT_LAGTAU", "REMOTE_EXH.RMT_EXH_L.LAG_TAU"},
      // Settings, saved switches and momentary commands of the sheets themselves.
      {"IFACE_IN_EXT.QT_PRC_LMT", "IFACE_IN_EXT.OPID_PRC_MV.IN"},
      {"IFACE_IN_EXT.QT_PV_FLD_LP_MAX", "IFACE_IN_EXT.PV_FLD_LP_OPN.IN"},
      {"IFACE_IN_EXT.QT_EXT_RSE", "IFACE_IN_EXT.RSE_LWR.IN_1"},
      {"IFACE_IN_EXT.QT_ACCPT_GAINS", "IFACE_IN_EXT.ANLYZ.IN_3"},
      {"IFACE_IN_INL.QT_RMT_INL_ENBL", "IFACE_IN_INL.RMT_INL_ENBL.IN"},
      {"IFACE_IN_INL.QT_ENA_MIN_PROTECT", "IFACE_IN_INL.ENA_MIN_PROTECT.IN"},
      {"IFACE_IN_EXH.QT_FS_RSE", "IFACE_IN_EXH.ADJ_FAST_SLOW.IN_2"},
      {"IFACE_IN_EXH.QT_EXH_TUN_OK", "IFACE_IN_EXH.EXH_TUN_OK.IN"},
      {"IFACE_OUT_INL.QT_SHOW_OPTI", "IFACE_OUT_INL.SHOW_OPTI.IN"},
      {"IFACE_OUT_EXH.QT_SHOW_OPTI", "IFACE_OUT_EXH.SHOW_OPTI.IN"},
  };
  for (const auto& n : names) {
    const DefinitionItem* d = item(n.name);
    ASSERT_NE(d, nullptr) << n.name;
    EXPECT_NE(d->handle, 0u) << n.name;
    EXPECT_EQ(d->handle, TwHandleOfName(n.pin)) << n.name << " -> " << n.pin;
  }
  // Every registered name, 45 of the extraction/admission controller and 41
  // each of the inlet and exhaust controllers, on its pin's handle; the pin
  // keeps its own name too.
  const std::vector<ServiceName> registered = registered_service_names();
  EXPECT_EQ(registered.size(), 127u);
  for (const ServiceName& n : registered) {
    const DefinitionItem* d = item(n.name);
    ASSERT_NE(d, nullptr) << n.name;
    EXPECT_EQ(d->handle, TwHandleOfName(n.pin)) << n.name << " -> " << n.pin;
  }
  // A name shows its pin's initial value and levels.
  const DefinitionItem* type = item("IFACE_IN_EXT.QT_PID_TYPE");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->initial, "3");
  const DefinitionItem* lag = item("IFACE_IN_EXH.QT_RMT_LAGTAU");
  const DefinitionItem* own = item("REMOTE_EXH.RMT_EXH_L.QT_RMT_LAGTAU");
  ASSERT_NE(lag, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(lag->handle, own->handle);
  EXPECT_EQ(lag->write_level, own->write_level);
  EXPECT_EQ(lag->write_level, 2);
}

TEST_F(WholeAppDefinition, TurbineSpeedItemOfEveryAlarmBlockIsTheSpeedItself) {
  const std::uint32_t speed = TwHandleOfName("MPU.TURB_SPD.A_NAME");
  ASSERT_NE(speed, 0u);
  int found = 0;
  const std::string suffix = ".TSPEED.QT_TSPEED";
  for (const auto& [name, d] : *items_) {
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    ++found;
    EXPECT_EQ(d.handle, speed) << name;
    EXPECT_EQ(d.write_level, -1) << name << " is read-only";
    // The block's own copy keeps its name and its own handle.
    const std::string copy = name.substr(0, name.size() - suffix.size()) + ".TSPEED.A_NAME";
    const DefinitionItem* c = item(copy);
    ASSERT_NE(c, nullptr) << copy;
    EXPECT_NE(c->handle, speed) << copy;
  }
  EXPECT_EQ(found, 29);
  EXPECT_NE(item("AI_EVENT.PV2.TSPEED.QT_TSPEED"), nullptr);
  EXPECT_NE(item("KO3_RTD.RTD_8_EVENT.TSPEED.QT_TSPEED"), nullptr);
}

TEST_F(WholeAppDefinition, EnumerationsStandInNamespacesAndEveryReferenceResolves) {
  // One element a line: the Namespaces open and close, Enumerations stand at
  // their Namespace's path, and an Integer names one by its path.
  std::vector<std::string> path;
  std::set<std::string> enumerations;
  std::map<std::string, std::string> reference_of;  // DataItem (whole name) -> enumeration it names
  std::string data_item;
  int at_root = 0;
  const auto here = [&](const std::string& leaf) {
    std::string full;
    for (const std::string& p : path) full += p + ".";
    return full + leaf;
  };
  std::istringstream in(*xml_);
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = raw.substr(std::min(raw.size(), raw.find_first_not_of(' ')));
    if (line.rfind("<Namespace ", 0) == 0) {
      path.push_back(test_support::xml_attribute(line, "Name"));
    } else if (line.rfind("</Namespace>", 0) == 0) {
      path.pop_back();
    } else if (line.rfind("<Enumeration ", 0) == 0) {
      if (path.empty()) ++at_root;
      EXPECT_TRUE(enumerations.insert(here(test_support::xml_attribute(line, "Name"))).second) << line;
    } else if (line.rfind("<DataItem ", 0) == 0) {
      data_item = here(test_support::xml_attribute(line, "Name"));
    } else if (line.rfind("<Integer ", 0) == 0 && line.find(" Enumeration=") != std::string::npos) {
      reference_of[data_item] = test_support::xml_attribute(line, "Enumeration");
    }
  }
  EXPECT_EQ(at_root, 0);
  EXPECT_GT(reference_of.size(), 100u);
  for (const auto& [value, e] : reference_of) EXPECT_EQ(enumerations.count(e), 1u) << value << " names " << e;

  // A value names the copy in its own Namespace: the function of an analog
  // output channel (each instance its own), the service mode of the display's
  // sheet, a process value's selection of the alarm sheet; a relay channel's
  // function its instance's own enumeration as declared.
  const std::pair<const char*, const char*> named[] = {
      {"CNFG_AO.AO_01.FUNCT.QT_AO_FUNCT", "CNFG_AO.AO_01.QT_AO_FUNCT_Enum"},
      {"CNFG_AO.AO_02.FUNCT.QT_AO_FUNCT", "CNFG_AO.AO_02.QT_AO_FUNCT_Enum"},
      {"IFACE_MODE.I_ENUM.I_ENUM_SERV", "IFACE_MODE.I_ENUM_SERV_Enum"},
      {"AI_EVENT.PV1_SEL.QT_PV1", "AI_EVENT.QT_PV1_Enum"},
      {"CNFG_BO.RELAY_02.RLY_FUNCT.IN", "CNFG_BO.RELAY_02.QT_RLY_FUNCT_Enum"},
  };
  for (const auto& [value, e] : named) {
    const auto it = reference_of.find(value);
    ASSERT_NE(it, reference_of.end()) << value;
    EXPECT_EQ(it->second, e) << value;
  }
}

}  // namespace

namespace {

struct Entered {
  const char* sheet;
  const char* entered;  // the entered value's block; its accepted copy adds "_A_SW"
  const char* min;
  const char* max;
  const char* modbus;   // the Modbus entered value as delivered
  double per_unit;      // register counts per unit of the entered value
  const char* aw_dly;
  const char* mod_go;
  const char* use_mod1;
  const char* link_alarm;
  const char* tun_ok;
  const char* present;
  const char* arrived;
};

const Entered kEntered[] = {
    {"EXT_ENTRD", "ENTR_EXT_SP", "IFACE_IN_EXT.MIN_EXT_SETPT.A_NAME", "IFACE_IN_EXT.MAX_EXT_SETPT.A_NAME",
     "IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE.A_NAME", 1, "IFACE_IN_EXT.EXT_ENTRD_AW_DLY.A_NAME",
     "IFACE_IN_EXT.MOD_EXT_ENTRD_GO_TO.B_NAME", "IFACE_IN_EXT.USE_MOD1.B_NAME", "IFACE_IN_EXT.MOD_LINK_ALARM.B_NAME",
     "IFACE_IN_EXT.EXT_TUN_OK.B_NAME", "IFACE_OUT_EXT.EXT_SP.A_NAME", "EXT_SETPT.SETPT.P_LIM_3"},
    {"INL_ENTRD", "ENTR_INL_SP", "IFACE_IN_INL.MIN_INL_SETPT.A_NAME", "IFACE_IN_INL.MAX_INL_SETPT.A_NAME",
     "IFACE_IN_INL.MOD_INL_ENTRD_SCALE.A_NAME", 1, "IFACE_IN_INL.INL_ENTRD_AW_DLY.A_NAME",
     "IFACE_IN_INL.MOD_INL_ENTRD_GO_TO.B_NAME", "IFACE_IN_INL.USE_MOD1.B_NAME", "IFACE_IN_INL.MOD_LINK_ALARM.B_NAME",
     "IFACE_IN_INL.INL_TUN_OK.B_NAME", "IFACE_OUT_INL.INL_SP.A_NAME", "INL_SETPT.SETPT.P_LIM_3"},
    {"EXH_ENTRD", "ENTR_EXH_SP", "IFACE_IN_EXH.MIN_EXH_SETPT.A_NAME", "IFACE_IN_EXH.MAX_EXH_SETPT.A_NAME",
     "IFACE_IN_EXH.MOD_EXH_ENTRD_SCALE.A_NAME", 1, "IFACE_IN_EXH.EXH_ENTRD_AW_DLY.A_NAME",
     "IFACE_IN_EXH.MOD_EXH_ENTRD_GO_TO.B_NAME", "IFACE_IN_EXH.USE_MOD1.B_NAME", "IFACE_IN_EXH.MOD_LINK_ALARM.B_NAME",
     "IFACE_IN_EXH.EXH_TUN_OK.B_NAME", "IFACE_OUT_EXH.EXH_SP.A_NAME", "EXH_SETPT.SETPT.P_LIM_3"},
    {"EXT_DMD_ENTRD", "ENTR_EXT_SP", "CNFG_EXT_DMD.MIN_DMD_SETPT.A_NAME", "CNFG_EXT_DMD.MAX_DMD_SETPT.A_NAME",
     "IFACE_IN_EXT_DMD.MOD_ENTRD_SCALE.A_NAME", 100, "IFACE_IN_EXT_DMD.ENTRD_AW_DLY.A_NAME",
     "IFACE_IN_EXT_DMD.MOD_EXT_ENTRD_GO_TO.B_NAME", "IFACE_IN_EXT_DMD.USE_MOD1.B_NAME",
     "IFACE_IN_EXT_DMD.MOD_LINK_ALARM.B_NAME", "IFACE_IN_EXT_DMD.TUN_OK.B_NAME", "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME",
     "EXT_DMD_RAMP.DEMAND.P_LIM_4"},
};

struct Bench {
  AppBench b{sheets_named({"EXT_ENTRD", "INL_ENTRD", "EXH_ENTRD", "EXT_DMD_ENTRD"})};
  const Entered& e;
  explicit Bench(const Entered& entered) : e(entered) {
    AllRgExecutedwMMM = 0;
    b.start();
    b.set(e.min, 0);
    b.set(e.max, 100);
    b.set(e.present, 30);
    b.set(e.aw_dly, 2);
    b.set("EXT_DMD_ENBL.ENABLED.LATCH_R", 1);  // the demand enabled
    b.run_ms(0);
    AllRgExecutedwMMM = 1;
    pass(2);
  }
  ~Bench() { AllRgExecutedwMMM = 0; }
  std::string pin(std::string_view p) const { return std::string(e.sheet) + "." + std::string(p); }
  double get(std::string_view p) const { return b.get(pin(p)); }
  // A service-tool write of the entered value.
  std::string entry_tune() const { return std::string(e.entered) + ".TUNE"; }
  std::string accepted() const { return std::string(e.entered) + "_A_SW.A_SW"; }
  void enter(double v) {
    b.set(pin(entry_tune()), v);
    special_case_tune(b.address(pin(entry_tune())));
  }
  void pass(int n = 1) { b.run_passes(RateGroup::R160, n); }
  double target() const { return get("ENTRD_MUX.A_MUX_HSS"); }
  int selected() const { return static_cast<int>(get("ENTRD_MUX.INT_SEL")); }
  bool display_latch() const { return get("H_SER_LAT.LATCH_R") != 0; }
  bool modbus_latch() const { return get("GOTO_M1_SP.LATCH_R") != 0; }
};

// The operator enters 57.5 and presses go: a 4-pass go pulse takes it, the
// latch sets and the target is the entry; on arrival, once the pulse has
// ended, the latch clears and the target is the present setpoint again.
TEST(Tc12Entered, DisplayEntryIsTakenLatchedAndDroppedOnArrival) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    Bench t(e);
    EXPECT_EQ(t.target(), 30);
    EXPECT_EQ(t.selected(), 0);
    t.enter(57.5);
    t.b.set(e.tun_ok, 1);
    int pulse = 0;
    for (int n = 0; n < 8; ++n) {
      t.pass();
      pulse += t.get("H_SER_OK.ONE_SHOT") != 0;
      EXPECT_TRUE(t.display_latch()) << n;
      EXPECT_EQ(t.target(), 57.5) << n;
      EXPECT_EQ(t.selected(), 2) << n;
    }
    EXPECT_EQ(pulse, 4);
    EXPECT_EQ(t.get(t.accepted()), 57.5);
    EXPECT_EQ(t.get("INVALID_SP.OR"), 0);
    // Arrival: the 80 ms flag, then the latch clears in the 160 ms pass after.
    t.b.set(e.arrived, 1);
    t.pass(3);
    EXPECT_EQ(t.get("AT_ENTRED.AND"), 1);
    EXPECT_FALSE(t.display_latch());
    EXPECT_EQ(t.selected(), 0);
    EXPECT_EQ(t.target(), 30);
    // The accepted value stays.
    EXPECT_EQ(t.get(t.accepted()), 57.5);
  }
}

// Both range ends are valid; outside, the go does nothing and the entry
// reverts to the last accepted value after 3 s.
TEST(Tc12Entered, InvalidEntryIsRefusedAndReverts) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    const struct {
      double v;
      bool invalid;
    } cases[] = {{0, false}, {100, false}, {-0.001, true}, {120, true}};
    for (const auto& k : cases) {
      Bench t(e);
      t.enter(40);
      t.b.set(e.tun_ok, 1);
      t.pass(2);
      t.b.set(e.tun_ok, 0);
      t.b.set(e.arrived, 1);
      t.pass(6);
      t.b.set(e.arrived, 0);
      ASSERT_FALSE(t.display_latch()) << k.v;
      t.enter(k.v);
      t.pass();
      EXPECT_EQ(t.get("INVALID_SP.OR"), k.invalid) << k.v;
      t.b.set(e.tun_ok, 1);
      t.pass(2);
      EXPECT_EQ(t.display_latch(), !k.invalid) << k.v;
      if (!k.invalid) continue;
      EXPECT_EQ(t.get(t.accepted()), 40) << k.v;
      EXPECT_FLOAT_EQ(static_cast<float>(t.get(t.entry_tune())), static_cast<float>(k.v));
      t.pass(18);  // 3 s of 0.16 s passes and the pass that presets
      EXPECT_EQ(t.get(t.entry_tune()), 40) << k.v;
      EXPECT_EQ(t.get("INVALID_SP.OR"), 0) << k.v;
    }
  }
}

// Display and Modbus go pulses starting in the same pass: both latches set
// (the display value wins), both clear, both set, both clear; from the fifth
// pass the display pulse has ended and the Modbus latch stays set.
TEST(Tc12Entered, SimultaneousGoPulsesEndWithTheModbusLatch) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    Bench t(e);
    t.b.set(e.use_mod1, 1);
    t.b.set(e.modbus, 70 * e.per_unit);
    t.enter(60);
    t.pass(2);
    t.b.set(e.tun_ok, 1);
    t.b.set(e.mod_go, 1);
    const bool display[] = {true, false, true, false, false, false, false, false};
    const bool modbus[] = {true, false, true, false, true, true, true, true};
    for (int n = 0; n < 8; ++n) {
      t.pass();
      EXPECT_EQ(t.display_latch(), display[n]) << n;
      EXPECT_EQ(t.modbus_latch(), modbus[n]) << n;
      if (display[n]) {
        EXPECT_EQ(t.selected(), 2) << n;
      }
    }
    EXPECT_EQ(t.selected(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(t.target()), 70);
  }
}

// A register value that stays changed for the delay is taken and pursued
// without a go command: 5000 hundredths for the demand, 50 for a controller.
TEST(Tc12Entered, ChangedRegisterIsTakenAfterTheDelay) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    Bench t(e);
    t.b.set(e.use_mod1, 1);
    t.b.set(e.modbus, 50 * e.per_unit);
    // 2 s: the 13th pass of the changed value (one pass of unit delay first).
    t.pass(12);
    EXPECT_FALSE(t.modbus_latch());
    t.pass(3);
    EXPECT_TRUE(t.modbus_latch());
    t.pass(2);
    EXPECT_FLOAT_EQ(static_cast<float>(t.get("M1_SMP_TUN.SAMP_TUNE")), 50);
    EXPECT_EQ(t.selected(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(t.target()), 50);
  }
}

// With the link in alarm a changed value is not taken automatically; the
// Modbus go still takes it into the tunable, but the latch cannot set.
TEST(Tc12Entered, LinkAlarmBlocksTheAutomaticGoAndTheLatch) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    Bench t(e);
    t.b.set(e.use_mod1, 1);
    t.b.set(e.link_alarm, 1);
    t.b.set(e.modbus, 45 * e.per_unit);
    t.pass(25);
    EXPECT_FALSE(t.modbus_latch());
    EXPECT_EQ(t.get("M1_SMP_TUN.SAMP_TUNE"), 0);
    t.b.set(e.mod_go, 1);
    for (int n = 0; n < 8; ++n) {
      t.pass();
      EXPECT_FALSE(t.modbus_latch()) << n;
    }
    EXPECT_FLOAT_EQ(static_cast<float>(t.get("M1_SMP_TUN.SAMP_TUNE")), 45);
    EXPECT_EQ(t.selected(), 0);
  }
}

// A Modbus scale of 0 delivers ±1e34 (a controller) and a huge register
// value the demand: the range brings it to the maximum or the minimum.
TEST(Tc12Entered, HugeModbusValueIsLimitedToTheRange) {
  for (const Entered& e : kEntered) {
    SCOPED_TRACE(e.sheet);
    for (const double v : {1e34, -1e34}) {
      Bench t(e);
      t.b.set(e.min, 10);
      t.b.set(e.max, 90);
      t.b.set(e.use_mod1, 1);
      t.b.set(e.modbus, v);
      t.b.set(e.mod_go, 1);
      t.pass(4);
      EXPECT_EQ(t.get("M1_SP_LMT.A_LIMITER"), v > 0 ? 90 : 10) << v;
      EXPECT_TRUE(t.modbus_latch()) << v;
      EXPECT_EQ(t.target(), v > 0 ? 90 : 10) << v;
    }
  }
}

}  // namespace

namespace {

// With the Modbus scale of the extraction input at 0 the link's value becomes
// ±1e34 through the Modbus scaling and the interface copy; the entered
// setpoint takes the range's end.
TEST(Tc12Entered, ZeroModbusScaleGivesTheRangeEnd) {
  for (const double reg : {500.0, -500.0}) {
    AppBench b{sheets_named({"MOD_SCALE", "IFACE_IN_EXT_TABLES", "EXT_ENTRD"})};
    b.start();
    b.set("CNFG_EXTRACT.MIN_SP.A_NAME", 10);
    b.set("CNFG_EXTRACT.MAX_SP.A_NAME", 90);
    b.set("AI_MUX.EXT_ADM_IN_MODX.A_NAME", 0);
    b.set("MOD.MOD1.AW_V_4", reg);
    b.set("RMT_LOCAL.ANY_MOD_EN.OR", 1);
    b.run_ms(0);
    AllRgExecutedwMMM = 1;
    b.run_passes(RateGroup::R160, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(b.get("IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE.A_NAME")), reg > 0 ? 1e34f : -1e34f);
    b.set("MOD_BW.BW_CMD.SEL_63", 1);
    b.run_passes(RateGroup::R160, 4);
    EXPECT_EQ(b.get("EXT_ENTRD.GOTO_M1_SP.LATCH_R"), 1) << reg;
    EXPECT_EQ(b.get("EXT_ENTRD.ENTRD_MUX.A_MUX_HSS"), reg > 0 ? 90 : 10) << reg;
    AllRgExecutedwMMM = 0;
  }
}

}  // namespace

namespace {

constexpr RateGroup R10 = RateGroup::R10;

// The extraction controller configured with enable commands, the active
// ratio mode one without it (mode 1), settled past the start-up pulses.
struct ExtEnable : ::testing::Test {
  Tc5Bench b;
  void SetUp() override {
    b.set("IFACE_IN_EXT.USE_EXT.B_NAME", 1);
    b.set("IFACE_IN_EXT.EXT_CTRL_EN.B_NAME", 1);
    b.set("IFACE_IN_EXT.ENBL_CONT_USED.B_NAME", 1);
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 2);
    b.run_ms(1000);
  }
  double enabled() { return b.get("EXT_ENBL.ENABLED.LATCH_R"); }
  // A command held for 0.4 s, then released.
  void command(const char* pin) {
    b.set(pin, 1);
    b.run_ms(400);
    b.set(pin, 0);
    b.run_ms(400);
  }
};

TEST_F(ExtEnable, ContactEdgeWhileRemoteIsLostAndANewEdgeEnables) {
  b.set("IFACE_IN_EXT.REMOTE.B_NAME", 1);
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 1);
  b.run_ms(480);
  b.set("IFACE_IN_EXT.REMOTE.B_NAME", 0);
  b.run_ms(480);
  EXPECT_EQ(enabled(), 0);
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 0);
  b.run_ms(480);
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 1);
  b.run_ms(480);
  EXPECT_EQ(enabled(), 1);
  EXPECT_EQ(b.get("IFACE_OUT_EXT.EXT_ENABLED.B_NAME"), 1);
  // Opening the contact disables.
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 0);
  b.run_ms(480);
  EXPECT_EQ(enabled(), 0);
}

TEST_F(ExtEnable, NoAutomaticEnableBlocksTheCommandsButNotTheRatioModeEntry) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "free");
    b.set("CNFG_EXTRACT.NO_AUTO_ENBL.AND", blocked);
    for (const char* cmd : {"IFACE_IN_EXT.EXT_ENB.B_NAME", "IFACE_IN_EXT.MOD_EXT_ENBL.B_NAME"}) {
      command(cmd);
      EXPECT_EQ(enabled(), blocked ? 0 : 1) << cmd;
      command("IFACE_IN_EXT.EXT_DIS.B_NAME");
      EXPECT_EQ(enabled(), 0);
    }
    // Entering mode 0, in which the controller controls, enables it.
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
    b.run_ms(800);
    EXPECT_EQ(enabled(), 1);
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 2);  // leaving mode 0 disables
    b.run_ms(800);
    EXPECT_EQ(enabled(), 0);
  }
}

TEST_F(ExtEnable, SpeedBelowTheMinimumFor30sDisables) {
  b.set("IFACE_IN_EXT.MIN_SPD_ENBL.A_NAME", 1000);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 1000);  // falls below 960 (-4 %)
  b.set("IFACE_IN_EXT.SPEED.A_NAME", 1100);
  b.run_ms(1000);
  command("IFACE_IN_EXT.EXT_ENB.B_NAME");
  ASSERT_EQ(enabled(), 1);
  b.set("IFACE_IN_EXT.SPEED.A_NAME", 970);  // inside the hysteresis: no change
  b.run_ms(2000);
  b.set("IFACE_IN_EXT.SPEED.A_NAME", 950);
  int ms = 0, pulse_at = -1;
  while (ms < 32000 && enabled() == 1) {
    b.run_ms(80);
    ms += 80;
    if (pulse_at < 0 && b.get("EXT_ACTIVE.EXT_SPD_DSBL.AND") == 1) pulse_at = ms;
  }
  EXPECT_GE(pulse_at, 30000);
  EXPECT_LE(pulse_at, 30240);
  EXPECT_LE(ms - pulse_at, 160);  // the latch clears in the next 80 ms pass
  EXPECT_EQ(enabled(), 0);
}

// With a failed input, entering a mode in which the controller controls
// enables the manual demand instead: 16 passes after the mode flag rises, for
// 33 passes; the controller stays disabled.
TEST_F(ExtEnable, RatioModeEntryWithAFailedInputEnablesTheManualDemand) {
  b.set("AI_MUX.SIM_EXT_FLT_SW.B_SW", 1);
  b.run_ms(400);
  b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
  int first = -1, count = 0, mode_pulse = 0;
  for (int pass = 0; pass < 80; ++pass) {
    b.run_passes(R10);
    mode_pulse += static_cast<int>(b.get("IFACE_OUT_RATIO.EXT_CTRL_EN.B_NAME"));
    if (b.get("EXT_ENBL.EXT_DMD_ENBL.AND") == 1) {
      if (first < 0) first = pass;
      ++count;
    }
  }
  EXPECT_EQ(mode_pulse, 33);
  EXPECT_EQ(first, 16);
  EXPECT_EQ(count, 33);
  EXPECT_EQ(enabled(), 0);
}

TEST_F(ExtEnable, ContactOpenedJustBeforeTheModeEntryGivesNoEnable) {
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 1);
  b.run_ms(480);
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 0);  // its opening edge: the off-delay stands
  b.run_passes(RateGroup::R160);
  b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
  int pulses = 0;
  for (int pass = 0; pass < 60; ++pass) {
    b.run_passes(R10);
    pulses += static_cast<int>(b.get("EXT_ENBL.EXT_CTRL_EN_OS.ONE_SHOT"));
  }
  EXPECT_EQ(pulses, 0);
  b.run_ms(400);
  EXPECT_EQ(enabled(), 0);
}

TEST(Inhibit, FirstReasonInListOrderNamesTheText) {
  const struct {
    const char* sheet;
    const char* use;
    const char* trip;
    const char* fault;
    const char* none, *tripped, *failed;
  } sheets[] = {
      {"EXT_ENBL", "IFACE_IN_EXT.USE_EXT.B_NAME", "IFACE_IN_EXT.ANY_SD.B_NAME", "AI_MUX.SIM_EXT_FLT_SW.B_SW",
       "Not Inhibited", "Unit is TRIPPED", "EXT PV is Failed"},
      {"INL_ENBL", "IFACE_IN_INL.USE_INL.B_NAME", "IFACE_IN_INL.ANY_SD.B_NAME", "AI_MUX.SIM_INL_FLT_SW.B_SW",
       "No INL Configured", "Unit is TRIPPED", "INLET PV is Failed"},
      {"EXH_ENBL", "IFACE_IN_EXH.USE_EXH.B_NAME", "IFACE_IN_EXH.ANY_SD.B_NAME", "AI_MUX.SIM_EXH_FLT_SW.B_SW",
       "No EXH Configured", "Unit is TRIPPED", "EXH PV is Failed"},
  };
  for (const auto& k : sheets) {
    SCOPED_TRACE(k.sheet);
    Tc5Bench b;
    const std::string why = std::string(k.sheet) + ".WHY_INHIBIT.I_TO_STR";
    b.run_ms(400);
    EXPECT_EQ(b.text(why), k.none);
    b.set(k.use, 1);
    b.set(k.trip, 1);
    b.set(k.fault, 1);
    b.run_ms(400);
    EXPECT_EQ(b.text(why), k.tripped);  // the lower number wins
    b.set(k.trip, 0);
    b.run_ms(400);
    EXPECT_EQ(b.text(why), k.failed);
    EXPECT_EQ(b.get(std::string(k.sheet) + ".INHIBITED.LATCH1"), 1);
  }
}

TEST(PressureEnables, AnotherFunctionsEnablePulseDisablesAndTheModeEntryEnables) {
  for (const char* x : {"INL", "EXH"}) {
    SCOPED_TRACE(x);
    Tc5Bench b;
    const std::string in = std::string("IFACE_IN_") + x + ".", latch = std::string(x) + "_ENBL.ENABLED.LATCH_R";
    b.set(in + "USE_" + x + ".B_NAME", 1);
    b.set(in + x + "_CTRL_EN.B_NAME", 1);
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);  // mode 0: neither pressure controller
    b.run_ms(1000);
    b.set(in + x + "_ENB.B_NAME", 1);
    b.run_ms(400);
    b.set(in + x + "_ENB.B_NAME", 0);
    b.run_ms(400);
    ASSERT_EQ(b.get(latch), 1);
    b.set(in + "AUX_PLS_ENABL.B_NAME", 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(b.get(latch), 0);
    b.set(in + "AUX_PLS_ENABL.B_NAME", 0);
    b.run_ms(400);
    // Mode 5 puts both pressure controllers in control: enabled directly.
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 6);
    b.run_ms(480);
    EXPECT_EQ(b.get(latch), 1);
  }
}

}  // namespace
