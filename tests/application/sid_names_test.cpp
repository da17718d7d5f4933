// The whole application's interface definition, generated as the controller
// generates it at the protocol's start: the process controllers' display names
// stand in their interface sheets' Namespaces on the handles of the pins they
// name, each alarm block's turbine-speed item shows the speed itself, and every
// enumeration stands inside a Namespace where the values naming it find it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/service_names.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSid.h"
#include "support/interface_definition.h"
#include "tests/application/link_checks.h"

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
