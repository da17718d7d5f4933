// The fast data log across a service reset in the running controller: a
// collection runs when the service tool shuts the control down and resets it;
// in the new start the display's start command begins a collection, and the
// file printed after its stop holds lines of the new start only, with the
// trip's first out on its last line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/service_reads.h"
#include "support/service_socket.h"

namespace {

using namespace std::chrono_literals;
using test_support::Bytes;
using test_support::exchange;
using test_support::python;
using test_support::run;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

using test_support::service_session;
constexpr auto request = test_support::service_request;

// The values of column c as dlog_reader.py prints them.
std::vector<std::string> column_values(const std::string& out, int c) {
  std::istringstream in(out);
  int seen = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("var ", 0) != 0 || ++seen != c) continue;
    std::vector<std::string> v;
    if (std::getline(in, line) && line.rfind("values ", 0) == 0) {
      std::istringstream words(line.substr(7));
      for (std::string w; words >> w;) v.push_back(w);
    }
    return v;
  }
  return {};
}

TEST(Disp5FastLogReset, TheFirstFileAfterAResetHoldsItsCollection) {
  test_support::ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  ASSERT_TRUE(s.fetch_definition());
  test_support::Controller& c = s.controller();
  const int port = 666 + s.offset;
  std::string out;
  const auto handle = [&](const std::string& name) {
    const auto it = s.items.find(name);
    EXPECT_NE(it, s.items.end()) << name;
    return it == s.items.end() ? std::string() : std::to_string(it->second.handle);
  };
  const std::string commands = python() + " " TC_SOURCE_DIR "/tests/peers/datalog_commands.py " + s.port();
  const std::string collecting = handle("DATALOG_FAST.DLOG.COLLECTING");

  // After power-up the trend log's stop, its file and its automatic restart
  // start the fast log: it collects when the reset stops the application.
  ASSERT_EQ(run(commands + " wait " + collecting + " 60", &out), 0) << out;
  const std::string permit = python() + " " TC_SOURCE_DIR "/tests/peers/seq1_password_client.py permit " + s.port() +
                             " > /dev/null";
  ASSERT_EQ(std::system(permit.c_str()), 0);
  ASSERT_TRUE(c.wait_for("loader: stop permissive 1")) << c.output();
  std::this_thread::sleep_for(2s);  // published every 400 ms; an earlier line may have matched
  const int session = service_session(port, 10000);
  ASSERT_GE(session, 0);
  const Bytes login = request(Bytes{0x61} + Bytes("service") + Bytes(1, '\0') + Bytes("Turbine-11") + Bytes(1, '\0'));
  ASSERT_EQ(exchange(session, login, 5, 20000), Bytes({0x01, 0x00, 0x02, 0x00, 0x0B}));
  ASSERT_EQ(exchange(session, request(Bytes{0x11}), 4, 10000), Bytes({0x01, 0x00, 0x01, 0x00})) << "shutdown";
  const auto reset_at = Clock::now();
  ASSERT_EQ(exchange(session, request(Bytes{0x10}), 4, 10000), Bytes({0x01, 0x00, 0x01, 0x00})) << "reset";
  ::close(session);
  const std::size_t before_reset = c.output().size();
  const int trigger = service_session(port, 10000);
  ASSERT_GE(trigger, 0) << "the connect that carries the reset out";
  ASSERT_TRUE(c.wait_for_after("loader: reset: started", before_reset, 60000)) << c.output().substr(before_reset);
  ::close(trigger);
  ASSERT_TRUE(c.wait_for_after("Application is running", before_reset, 60000)) << c.output().substr(before_reset);

  // The new start's first collection: the start command begins it, and the
  // stop command 3 s later freezes it (or, when the trend log's automatic
  // start has begun a new one before the print of that stop, the trend log's
  // stop of the power-up trip does).
  const fs::path file = fs::path(s.tmp.root()) / "HD1/Quillane/Applications/DATALOG_FAST_DLOG1.log";
  fs::remove(file);
  ASSERT_EQ(run(commands + " press " + handle("DATALOG_FAST.DLOG_CMDS.QT_DLOG_START"), &out), 0) << out;
  ASSERT_EQ(run(commands + " wait " + collecting + " 30", &out), 0) << "the start command begins a collection\n"
                                                                     << out;
  std::this_thread::sleep_for(3s);
  ASSERT_EQ(run(commands + " press " + handle("DATALOG_FAST.DLOG_CMDS.QT_DLOG_STOP"), &out), 0) << out;
  const auto end = Clock::now() + 60s;
  while (!fs::exists(file) && Clock::now() < end) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(fs::exists(file)) << c.output().substr(before_reset);
  const auto seen_file = Clock::now();  // the process renames the file once it is whole

  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/storage/dlog_reader.py " + file.string(), &out), 0) << out;
  const std::vector<std::string> speed = column_values(out, 0), first_out = column_values(out, 1);
  // At most one line per 10 ms of the new start: none of the previous
  // start's collection.
  const auto span_ms = std::chrono::duration_cast<std::chrono::milliseconds>(seen_file - reset_at).count();
  ASSERT_FALSE(speed.empty());
  EXPECT_LE(static_cast<long>(speed.size()), span_ms / 10 + 1) << span_ms << " ms";
  ASSERT_EQ(first_out.size(), speed.size());
  // The unit stands tripped since power-up: its first out and speed are on
  // the last line as the controller shows them.
  const double shown = s.read_real("SHUTDOWNS.SD_FRSTOUT.A_NAME");
  EXPECT_NE(shown, 0);
  EXPECT_EQ(std::stod(first_out.back()), shown);
  EXPECT_EQ(std::stod(speed.back()), s.read_real("DATALOG_SLOW.SPEED.A_NAME"));

  ASSERT_EQ(std::system(permit.c_str()), 0);
  EXPECT_EQ(c.stop(), 0) << c.output();
}

}  // namespace
