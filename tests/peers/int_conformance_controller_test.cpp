// The running controller against its published figures: the start-up list's
// values, the values a service tool may write (distinct handles by type, from
// the interface definition the controller serves) and the save file it
// writes (entries by kind, and every value at the place the link's list of
// saved values gives it). Where a figure differs from the published one, the
// difference is named below with its reason and its exact figure, so that any
// later change of it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"
#include "support/command.h"
#include "support/service_reads.h"

namespace {

// A published figure, the figure this application has where it differs, and why.
struct Figure {
  const char* what;
  long listed;
  long found;          // == listed where the application is as published
  const char* reason;  // why it differs ("" where it does not)
};

// Compares the figures found with the published ones and their named differences.
void expect_figures(const std::vector<Figure>& expected, const std::map<std::string, long>& found) {
  for (const Figure& f : expected) {
    const auto it = found.find(f.what);
    ASSERT_NE(it, found.end()) << f.what;
    EXPECT_EQ(it->second, f.found) << f.what << ": " << it->second << ", listed " << f.listed
                                   << (f.found == f.listed ? "" : std::string(", named difference ") +
                                                                      std::to_string(f.found) + " (" + f.reason + ")");
    if (f.found != f.listed)
      std::cout << "difference: " << f.what << ": " << it->second << ", listed " << f.listed << " (" << f.reason
                << ")\n";
  }
}

TEST(IntConformanceController, StartUpListValuesAreServed) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));

  const std::pair<const char*, long> values[] = {
      {"CNFG_ETHER.NETADDR_1.TCP_P", 2},    {"CNFG_ETHER.NETADDR_2.TCP_P", 5},    {"CNFG_ETHER.PORT_5001.UDP_P", 4},
      {"CNFG_ETHER.PORT_5001.P_STATUS", 1}, {"CNFG_ETHER.PORT_5002.UDP_P", 6},    {"CNFG_ETHER.PORT_5002.P_STATUS", 1},
      {"CNFG_SIO.COMM1_PORT.SIO_PORT", 1},  {"CNFG_SIO.COMM1_PORT.P_STATUS", 1},  {"IFACE_TRAX2.TCP_P.TCP_P", 8},
      {"IFACE_VELMO.TCP_P.TCP_P", 9},       {"SIM.PORT5005_TO_SIM.UDP_P", 7},     {"SIM.PORT5005_TO_SIM.P_STATUS", 1},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_integers(values));

  // A text: the client reports the answer's bytes.
  const test_support::DefinitionItem* item = nullptr;
  ASSERT_NO_FATAL_FAILURE(s->find("IFACE_MODE.TARNWICK.PROTOCOL_ID", &item));
  std::string out;
  test_support::run(test_support::python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + s->port() +
                        " read " + std::to_string(item->handle),
                    &out);
  EXPECT_NE(out.find("Tarnwick Classic v2.05\\x00"), std::string::npos) << out;
}

// Handle fields: access bits 31-29 (110 read-only), type bits 28-24.
constexpr std::uint32_t kReadOnlyAccess = 6;
bool writable(std::uint32_t handle) { return (handle >> 29) != kReadOnlyAccess; }
std::uint32_t type_bits(std::uint32_t handle) { return (handle >> 24) & 0x1Fu; }

// Values the runtime writes or nothing computes, which a tool only reads.
constexpr const char* kReadOnlyValues[] = {
    "CNFG_ETHER.NETADDR_1.TCP_P",        "CNFG_ETHER.NETADDR_1.P_STATUS",  "CNFG_ETHER.PORT_5001.UDP_P",
    "CNFG_ETHER.PORT_5001.FAULT",        "CNFG_SIO.COMM1_PORT.SIO_PORT",   "IFACE_TRAX2.TCP_P.TCP_P",
    "SIM.PORT5005_TO_SIM.P_STATUS",      "CNFG_CAN1.NETWORK1.STATE",       "CNFG_CAN2.CAN2_NTW1.NMT_STATUS",
    "_MASTER._SYS_INFO.RG10_LOAD",       "_MASTER._SYS_INFO.EE_BUSY",      "IFACE_MODE.TARNWICK.APP_ID",
    "IFACE_MODE.TARNWICK.PROTOCOL_ID",   "IFACE_MODE.TARNWICK.IP_ADDR_1",  "IFACE_MODE.TARNWICK.SER_STS_1",
    "VANTAT92_IO.KEYPAD_T92.ESTOP",      "CNFG_ENET1.ENET_IPS.IP1_ADDR_1", "DATALOG_SLOW.TREND_DLOG.CFG_ID",
};

TEST(IntConformanceController, OnlyTunablesAndSavedValuesAreWritable) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());

  // Distinct handles (an interface pin shares its value's handle) by type.
  std::set<std::uint32_t> handles;
  for (const auto& [name, item] : s.items) handles.insert(item.handle);
  std::map<std::uint32_t, long> by_type;
  for (std::uint32_t h : handles)
    if (writable(h)) ++by_type[type_bits(h)];
  const std::map<std::string, long> found = {{"writable reals", by_type[0x02]},
                                             {"writable integers", by_type[0x04]},
                                             {"writable texts", by_type[0x10]},
                                             {"writable booleans", by_type[0x01]},
                                             {"writable date-times", by_type[0x09]}};
  const std::vector<Figure> figures = {
      {"writable reals", 2014, 2011, "three real tunables listed in the figures that no sheet's description names"},
      {"writable integers", 1142, 1139,
       "three integer tunables listed in the figures that no sheet's description names"},
      {"writable texts", 340, 340, ""},
      {"writable booleans", 1861, 1844,
       "13 saved booleans listed in the figures that no sheet's description names; three saved booleans are "
       "outputs of a configuration list (IFACE_IN_RATIO.CONFIG_B.LIST_1 to LIST_3), which their block writes"},
      {"writable date-times", 0, 0, ""},
  };
  expect_figures(figures, found);

  for (const char* name : kReadOnlyValues) {
    const test_support::DefinitionItem* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(s.find(name, &item));
    EXPECT_FALSE(writable(item->handle)) << name;
    EXPECT_EQ(item->write_level, -1) << name << ": the definition offers no write";
  }
  // The tunables of the display session need no login to change.
  for (const char* name : {"IFACE_MODE.HEART_CYCLE.IN_2", "IFACE_MODE.LOCAL_LVL.IN_2", "IFACE_MODE.OR.IN_3",
                           "UNIT_DEMO1.ENA_DEMO.RST_2", "CNFG_AO.WIZFUN_AO_CH6.IN"}) {
    const test_support::DefinitionItem* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(s.find(name, &item));
    EXPECT_TRUE(writable(item->handle)) << name;
    EXPECT_EQ(item->write_level, 0) << name;
  }

  // A write of a value the runtime writes is refused as read-only (status 6).
  const test_support::DefinitionItem* port = nullptr;
  ASSERT_NO_FATAL_FAILURE(s.find("CNFG_ETHER.NETADDR_1.TCP_P", &port));
  std::string out;
  test_support::run(test_support::python() + " " TC_SOURCE_DIR "/tests/peers/seq1_password_client.py set " +
                        s.port() + " " + std::to_string(port->handle) + " 7",
                    &out);
  EXPECT_NE(out.find("status 6,"), std::string::npos) << out;
  std::map<std::string, long> after;
  s.read_integers({"CNFG_ETHER.NETADDR_1.TCP_P"}, &after);
  EXPECT_EQ(after["CNFG_ETHER.NETADDR_1.TCP_P"], 2) << out;
  s.controller().stop();
}

// The save file the controller wrote under its root.
std::string save_file(const std::string& root) {
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
    if (e.is_regular_file() && e.path().extension() == ".ee") return e.path().string();
  return {};
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::uint32_t be32(const std::string& bytes, std::size_t at) {
  std::uint32_t w = 0;
  for (int k = 0; k < 4; ++k) w = (w << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  return w;
}

// The saved value's initial value as the file holds it: 4 big-endian bytes,
// or the 40 bytes of a text.
std::string initial_bytes(const SavedValue& v) {
  if (v.type == VarType::Text) {
    std::string t(40, '\0');
    std::memcpy(t.data(), v.init_text.data(), std::min<std::size_t>(v.init_text.size(), 39));
    return t;
  }
  std::uint32_t w = 0;
  switch (v.type) {
    case VarType::Real: {
      const float f = static_cast<float>(v.init);
      std::memcpy(&w, &f, 4);
      break;
    }
    case VarType::Bool: w = v.init != 0.0 ? 1 : 0; break;
    case VarType::Unsigned: w = static_cast<std::uint32_t>(v.init); break;
    default: w = static_cast<std::uint32_t>(static_cast<std::int32_t>(v.init)); break;
  }
  return {static_cast<char>(w >> 24), static_cast<char>(w >> 16), static_cast<char>(w >> 8), static_cast<char>(w)};
}

TEST(IntConformanceController, SaveFileHoldsTheLinkedSavedValues) {
  // The saved values as the link lists them: the program links the same
  // registered sheets the controller links.
  ASSERT_TRUE(link_application(declare_sheets(all_sheets()), {.allow_stubs = true}).ok());
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);

  std::map<VarType, long> by_kind;
  long hidden_reals = 0, octets = 0, untuned_reals = 0, untuned_integers = 0;
  for (const SavedValue& v : app->saved) {
    ++by_kind[v.type == VarType::Unsigned ? VarType::Int : v.type];
    const bool tunable = v.pin->tunable, named = v.pin->named;
    if (v.type == VarType::Real && !named && v.name.ends_with(".SIG_DERIV.LAG_TAU")) ++hidden_reals;
    if (v.type == VarType::Int && !named && v.name.find(".OCTET_") != std::string::npos) ++octets;
    if (v.type == VarType::Real && named && !tunable) ++untuned_reals;
    if (v.type == VarType::Int && named && !tunable) ++untuned_integers;
  }
  const std::map<std::string, long> found = {
      {"saved reals", by_kind[VarType::Real]},
      {"saved integers", by_kind[VarType::Int]},
      {"saved booleans", by_kind[VarType::Bool]},
      {"saved texts", by_kind[VarType::Text]},
      {"saved timers", by_kind[VarType::Timer]},
      {"hidden rate-lag time constants of the analog inputs", hidden_reals},
      {"hidden peer octets of the UDP devices", octets},
  };
  const std::vector<Figure> figures = {
      {"saved reals", 2038, 2048,
       "three real tunables fewer than listed (no sheet's description names them), and 13 saved reals that "
       "are not tunables: IFACE_IN_RATIO.CONFIG_A.LIST_1 to LIST_11, BO_MUX.SEL_LSW.IN_1, "
       "TURB_TIME.RST_COUNT.NEG_DTIME"},
      {"saved integers", 1154, 1153,
       "three integer tunables fewer than listed (no sheet's description names them), and two saved "
       "integers that are not tunables: IFACE_IN_RATIO.CONFIG_I.LIST_1, SPEED_SIM.ENA_SIM.ACT_Q"},
      {"saved booleans", 1861, 1847, "13 saved booleans listed in the figures that no sheet's description names"},
      {"saved texts", 340, 340, ""},
      {"saved timers", 0, 0, ""},
      {"hidden rate-lag time constants of the analog inputs", 24, 24, ""},
      {"hidden peer octets of the UDP devices", 12, 12, ""},
  };
  expect_figures(figures, found);
  std::cout << "saved values that are neither tunables nor hidden: " << untuned_reals << " reals, "
            << untuned_integers << " integers\n";

  // The file a first start writes: two heading lines, the 28-byte build date,
  // every saved value in the link's order at its initial value, six 2-byte
  // passwords and six 32-byte identifiers.
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  const std::string bytes = read_file(save_file(s.tmp.root()));
  s.controller().stop();
  std::size_t at = bytes.find('\n');
  ASSERT_NE(at, std::string::npos);
  at = bytes.find('\n', at + 1);
  ASSERT_NE(at, std::string::npos);
  at += 1 + 28;
  std::size_t values = 0;
  for (const SavedValue& v : app->saved) values += v.type == VarType::Text ? 40 : 4;
  ASSERT_EQ(bytes.size(), at + values + 12 + 192);
  int differing = 0;
  for (const SavedValue& v : app->saved) {
    const std::string expected = initial_bytes(v);
    if (bytes.compare(at, expected.size(), expected) != 0 && ++differing <= 10)
      ADD_FAILURE() << v.name << " at byte " << at << ": " << be32(bytes, at) << ", initial " << be32(expected, 0);
    at += expected.size();
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
