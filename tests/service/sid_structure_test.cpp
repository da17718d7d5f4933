// Where the interface definition puts further names and enumerations, on a
// small application of two sheets and a user-block instance: the service item
// of a wired input stands on its source's handle, the application's service
// names on their pins' handles (an instance path resolved), a local
// enumeration gets a copy in each Namespace whose values name it, a dotted one
// stands at its path, and nothing stands at the root.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/app_bench.h"
#include "executive/link.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSid.h"
#include "support/interface_definition.h"
#include "executive/toy_app.h"

namespace {

using test_support::DefinitionItem;
using test_support::xml_attribute;

const EnumDecl kModes{"MODE_Enum", {{1, "Off"}, {2, "On"}}, "Unknown"};

void declare_SRC(AppDecl& app) {
  SheetDecl& s = app.sheet("SRC");
  auto& speed = s.block<toy::AName>("SPEED", RateGroup::R10);
  s.tune(speed.IN, {.init = 3000, .min = 0, .max = 6000, .write_level = 2});
  // Declared, named by no value: left out.
  app.enumeration({"UNUSED_Enum", {{0, "Never"}}, "?"});
}

void declare_DST(AppDecl& app) {
  SheetDecl& s = app.sheet("DST");
  PassSeq q{RateGroup::R40, 1, 1};
  // A copy in a slower group whose service item shows the speed itself.
  auto& copy = s.add<toy::AName>("COPY", q, {"SRC.SPEED.A_NAME"});
  s.service(copy.IN, {.item = "QT_SPD"});
  for (const char* name : {"M1", "M2"}) {
    auto& m = s.block<toy::IName>(name, RateGroup::R40);
    s.tune(m.IN, {.init = 1, .min = 1, .max = 2});
    s.enumeration(m.IN, kModes);
  }
  SheetDecl& ch = s.instance("CH1");
  auto& ch_copy = ch.add<toy::AName>("COPY", q, {"SRC.SPEED.A_NAME"});
  ch.service(ch_copy.IN, {.item = "QT_SPD"});
  auto& m = ch.block<toy::IName>("M", RateGroup::R40);
  ch.tune(m.IN, {.init = 2, .min = 1, .max = 2});
  ch.enumeration(m.IN, kModes);
  auto& own = ch.block<toy::IName>("OWN", RateGroup::R40);
  ch.tune(own.IN, {.init = 1, .min = 1, .max = 2});
  ch.enumeration(own.IN, {"DST.CH1.OWN_Enum", {{1, "One"}}, "None"});
}

const ServiceName kNames[] = {
    {"DST.QT_SPEED_SP", "SRC.SPEED.IN"},
    {"DST.QT_CH_MODE", "DST.CH1.M.IN"},
    {"DST.QT_NOWHERE", "SRC.MISSING.IN"},
};

struct Definition {
  std::string xml;
  std::map<std::string, DefinitionItem> items;
  std::set<std::string> enumerations;          // whole paths
  std::map<std::string, std::string> names;    // DataItem -> the enumeration its Integer names
  int at_root = 0;
};

Definition definition() {
  AppBench bench({declare_SRC, declare_DST});
  TwBuildValueDictionary();
  TwSetEnumerations(loaded_app()->decl->enumerations());
  TwSetServiceNames({std::begin(kNames), std::end(kNames)});
  Definition d;
  d.xml = TwInterfaceDefinitionXml();
  TwSetServiceNames({});
  TwSetEnumerations({});
  d.items = test_support::definition_items(d.xml);
  std::vector<std::string> path;
  std::string item;
  const auto here = [&](const std::string& leaf) {
    std::string s;
    for (const std::string& p : path) s += p + ".";
    return s + leaf;
  };
  std::istringstream in(d.xml);
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = raw.substr(std::min(raw.size(), raw.find_first_not_of(' ')));
    if (line.rfind("<Namespace ", 0) == 0) {
      path.push_back(xml_attribute(line, "Name"));
    } else if (line.rfind("</Namespace>", 0) == 0) {
      path.pop_back();
    } else if (line.rfind("<Enumeration ", 0) == 0) {
      d.at_root += path.empty();
      d.enumerations.insert(here(xml_attribute(line, "Name")));
    } else if (line.rfind("<DataItem ", 0) == 0) {
      item = here(xml_attribute(line, "Name"));
    } else if (line.rfind("<Integer ", 0) == 0) {
      d.names[item] = xml_attribute(line, "Enumeration");
    }
  }
  return d;
}

TEST(SidStructure, FurtherNamesStandOnTheHandlesOfWhatTheyName) {
  const Definition d = definition();
  const std::uint32_t speed = TwHandleOfName("SRC.SPEED.A_NAME");
  ASSERT_NE(speed, 0u);
  const struct {
    const char* name;
    std::uint32_t handle;
  } cases[] = {
      {"DST.COPY.QT_SPD", speed},
      {"DST.CH1.COPY.QT_SPD", speed},
      {"DST.QT_SPEED_SP", TwHandleOfName("SRC.SPEED.IN")},
      {"DST.QT_CH_MODE", d.items.at("DST.CH1.M.IN").handle},
  };
  for (const auto& c : cases) {
    const auto it = d.items.find(c.name);
    ASSERT_NE(it, d.items.end()) << c.name;
    EXPECT_EQ(it->second.handle, c.handle) << c.name;
  }
  // The copies keep their own names and handles.
  EXPECT_NE(d.items.at("DST.COPY.A_NAME").handle, speed);
  // A further name shows its pin's settings.
  const DefinitionItem& sp = d.items.at("DST.QT_SPEED_SP");
  EXPECT_EQ(sp.initial, "3000");
  EXPECT_EQ(sp.write_level, 2);
  // A name whose pin the application does not hold stays out.
  EXPECT_EQ(d.items.count("DST.QT_NOWHERE"), 0u);
}

TEST(SidStructure, EnumerationsStandInsideTheNamespacesOfTheirValues) {
  const Definition d = definition();
  EXPECT_EQ(d.at_root, 0);
  EXPECT_EQ(d.enumerations, (std::set<std::string>{"DST.MODE_Enum", "DST.CH1.MODE_Enum", "DST.CH1.OWN_Enum"}))
      << "one copy a Namespace, the dotted one at its path, the unnamed one left out";
  const std::map<std::string, std::string> want = {
      {"DST.M1.IN", "DST.MODE_Enum"},           {"DST.M2.IN", "DST.MODE_Enum"},
      {"DST.CH1.M.IN", "DST.CH1.MODE_Enum"},    {"DST.QT_CH_MODE", "DST.MODE_Enum"},
      {"DST.CH1.OWN.IN", "DST.CH1.OWN_Enum"},
  };
  for (const auto& [item, e] : want) {
    const auto it = d.names.find(item);
    ASSERT_NE(it, d.names.end()) << item;
    EXPECT_EQ(it->second, e) << item;
  }
  // The copy holds the declared texts.
  const std::size_t at = d.xml.find("<Enumeration Name=\"MODE_Enum\" Else=\"Unknown\">");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(d.xml.find("<Element Name=\"On\" Value=\"2\"/>", at), std::string::npos);
}

}  // namespace
