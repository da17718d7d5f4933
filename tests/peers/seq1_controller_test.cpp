// The configuration and reset sheets in the running controller: their values
// served over TCP, the simulation setting reaching the configuration sheet,
// and the operator password kept to level 7 and out of the definition, the
// console and the logs.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;
using Item = test_support::DefinitionItem;

namespace fs = std::filesystem;

// An unopenable file gives an empty string, not an error. Binary mode keeps the bytes as they are
// on disk.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The member order matters: s is declared first because tmp, root, accounts, port and items are
// initialised from it or refer into it. The offset is read here, before s.start() is called.
struct Running {
  test_support::ServedController s;
  test_support::TempRoot& tmp = s.tmp;
  std::string root = s.tmp.root(), accounts = s.tmp.dir + "/accounts";
  int port = 666 + s.offset;
  test_support::Controller* controller = nullptr;
  std::map<std::string, Item>& items = s.items;

  // The accounts file is made first, as its path goes on the command line. Failures are reported
  // with EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
  // constructor. After a failed start the definition is not fetched, so callers must check items
  // before using them.
  explicit Running(std::vector<std::string> extra) {
    std::string out;
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq1_password_client.py accounts " + accounts, &out), 0)
        << out;
    extra.insert(extra.begin(), {"--accounts", accounts});
    const ::testing::AssertionResult running = s.start(extra);
    controller = &s.controller();
    EXPECT_TRUE(running);
    if (!running) return;
    EXPECT_TRUE(s.fetch_definition());
  }

  double read_real(const std::string& name) { return s.read_real(name); }
};

TEST(Seq1Controller, ServesTheSheetsAndKeepsThePasswordSecret) {
  // A folder apart from the controller's own root, which is searched for the password below.
  // Declared before c, it also outlives the controller.
  test_support::TempRoot files;
  const std::string password_file = files.dir + "/operator_password";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // controller starts.
  std::ofstream(password_file) << "Op-Secret-61\n";
  Running c({"--operator-password-file", password_file});
  ASSERT_FALSE(c.items.empty());

  // Exact comparison holds even for a 32-bit float: between 2^26 and 2^27 these step by 8, and
  // 73002208 is 8 * 9125276.
  EXPECT_EQ(c.read_real("MASTER.PART_NUMBER.A_NAME"), 73002208.0);
  EXPECT_EQ(c.read_real("CNFG_AI.AI_01_GAIN.A_NAME"), 1.0);
  EXPECT_EQ(c.read_real("CNFG_AO.AO_FORCE_RATE.SAMP_TUNE"), 1.0);
  const Item gain = c.items["CNFG_AI.AI_01_GAIN.QT_AI_01_GAIN"];
  EXPECT_EQ(gain.write_level, 2);
  EXPECT_EQ(gain.initial, "1");
  EXPECT_EQ(c.items["CNFG_AO.WIZFUN_AO_CH1.IN"].write_level, 0);

  // The password: no initial value in the definition, levels 7.
  for (const char* name : {"MASTER.OPERATOR_PASSWORD.IN", "MASTER.OPERATOR_PASSWORD.S_NAME"}) {
    // Checked first because operator[] would insert a default entry for a missing name, and the
    // checks below would then examine that.
    ASSERT_TRUE(c.items.count(name)) << name;
    EXPECT_FALSE(c.items[name].has_initial) << name;
    EXPECT_EQ(c.items[name].read_level, 7) << name;
  }
  EXPECT_EQ(c.items["MASTER.OPERATOR_PASSWORD.IN"].write_level, 7);
  std::string out;
  EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq1_password_client.py check " + std::to_string(c.port) +
                    " " + c.accounts + " " + std::to_string(c.items["MASTER.OPERATOR_PASSWORD.IN"].handle) + " " +
                    std::to_string(c.items["MASTER.OPERATOR_PASSWORD.S_NAME"].handle) + " Op-Secret-61 Op-Written-62",
                &out),
            0)
      << out;
  // Neither text is in the definition, the console or any log of the root
  // folder (the save file keeps the value, in its slot).
  c.controller->wait_for("no such line", 500);
  // The definition was fetched in the constructor, before the client ran, so only the text from
  // the password file is looked for.
  EXPECT_EQ(read_file(c.tmp.dir + "/sid.xml").find("Op-Secret"), std::string::npos);
  for (const char* text : {"Op-Secret-61", "Op-Written-62"}) {
    EXPECT_EQ(c.controller->output().find(text), std::string::npos) << text;
    for (const auto& f : fs::recursive_directory_iterator(c.root)) {
      // The match is on the whole path, so files below a folder with ".ee" in its name are skipped
      // too.
      if (!f.is_regular_file() || f.path().string().find(".ee") != std::string::npos) continue;
      EXPECT_EQ(read_file(f.path().string()).find(text), std::string::npos) << text << " in " << f.path();
    }
  }
}

TEST(Seq1Controller, SimulationSettingReachesTheConfigurationSheet) {
  for (const bool sim : {false, true}) {
    // Each pass starts a new controller; without --sim only the accounts option is passed.
    Running c(sim ? std::vector<std::string>{"--sim"} : std::vector<std::string>{});
    ASSERT_TRUE(c.items.count("MASTER.MORLAX.EQ"));
    std::string out;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq1_password_client.py flag " + std::to_string(c.port) +
                      " " + std::to_string(c.items["MASTER.MORLAX.EQ"].handle),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find(sim ? "value 1" : "value 0"), std::string::npos) << "sim " << sim << ": " << out;
  }
}

}  // namespace
