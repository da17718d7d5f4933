// The running controller serves the discrete-input channels: the functions,
// texts and tags the first 160 ms passes took from the initial values, read
// over TCP by a service tool's client, and the channels' parameters listed
// with their initial values and write levels.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

// The characters of a text value's bytes up to the terminating zero.
std::string text_of(const std::string& hex) {
  std::string t;
  for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
    const char c = static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
    if (c == '\0') break;
    t += c;
  }
  return t;
}

TEST(DiController, ServesTheChannels) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  // Parameters under the instance's namespace, with their initial values and
  // write levels.
  const struct {
    const char* name;
    const char* initial;
    int write_level;
  } params[] = {
      {"CNFG_BI.BI_02.QT_BI_FUNCT", "2", 3},        {"CNFG_BI.BI_04.QT_BI_USAGE", "Lower Speed", 0},
      {"CNFG_BI.BI_20.QT_BI_TAG", "Contact BI20", 0}, {"KO4_BI.BI_16.QT_BI_INVRT", "false", 3},
      {"KO4_BI.BI_9.QT_BI_FUNCT", "1", 3},           {"KO4_BI.WIZFUN_BI_CH16.IN", "1", 3},
  };
  for (const auto& p : params) {
    const auto it = items.find(p.name);
    ASSERT_NE(it, items.end()) << p.name;
    EXPECT_EQ(it->second.initial, p.initial) << p.name;
    EXPECT_EQ(it->second.write_level, p.write_level) << p.name;
  }

  // Values the running sheets computed from the initial values, read once
  // the 160 ms passes have formed them.
  const std::vector<std::string> names = {"CNFG_BI.BI_02.FUNCT_INT_OUT", "CNFG_BI.BI_03.FUNCT_STRING_OUT",
                                          "CNFG_BI.BI_04.USAGE_OUT",     "KO4_BI.BI_16.TAG_OUT",
                                          "KO4_BI.BI_7.FUNCT_INT_OUT",   "KORV_OUTS.KO_BINS_FUN.LIST_7",
                                          "KO4_BI.BI_7.SIGNAL_OUT"};
  std::string handles;
  for (const std::string& name : names) {
    ASSERT_TRUE(items.count(name)) << name;
    handles += " " + std::to_string(items.at(name).handle);
  }
  std::map<std::string, std::string> hex;
  const auto integer = [&](const std::string& name) {
    return static_cast<std::int32_t>(std::stoul(hex.at(name), nullptr, 16));
  };
  const auto formed = [&] {
    return integer("CNFG_BI.BI_02.FUNCT_INT_OUT") == 2 &&
           text_of(hex.at("CNFG_BI.BI_03.FUNCT_STRING_OUT")) == "Speed Raise Command" &&
           text_of(hex.at("CNFG_BI.BI_04.USAGE_OUT")) == "Lower Speed" &&
           text_of(hex.at("KO4_BI.BI_16.TAG_OUT")) == "Contact KO4_BI16" &&
           integer("KO4_BI.BI_7.FUNCT_INT_OUT") == 1 && integer("KORV_OUTS.KO_BINS_FUN.LIST_7") == 1;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/lio1_read.py " + port + handles, &out), 0) << out;
    std::istringstream lines(out);
    for (const std::string& name : names) {
      std::string handle, bytes;
      int status = -1;
      ASSERT_TRUE(lines >> handle >> status >> bytes) << out;
      EXPECT_EQ(status, 0) << name;
      hex[name] = bytes;
    }
    if (formed() || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(integer("CNFG_BI.BI_02.FUNCT_INT_OUT"), 2);
  EXPECT_EQ(text_of(hex.at("CNFG_BI.BI_03.FUNCT_STRING_OUT")), "Speed Raise Command");
  EXPECT_EQ(text_of(hex.at("CNFG_BI.BI_04.USAGE_OUT")), "Lower Speed");
  EXPECT_EQ(text_of(hex.at("KO4_BI.BI_16.TAG_OUT")), "Contact KO4_BI16");
  EXPECT_EQ(integer("KO4_BI.BI_7.FUNCT_INT_OUT"), 1);
  EXPECT_EQ(integer("KORV_OUTS.KO_BINS_FUN.LIST_7"), 1);
  EXPECT_EQ(integer("KO4_BI.BI_7.SIGNAL_OUT"), 0);  // node 4 is not on the network
}

}  // namespace
