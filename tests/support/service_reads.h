// A controller started for a peer test and read as a service tool reads it:
// a fresh root at a free port offset, the interface definition fetched over
// TCP and parsed, tunables' initial values checked in it, reals read one
// handle at a time with the independent client and booleans or integers read
// many handles at once.
//
// The helpers that check use gtest assertions: a fatal one ends the helper,
// so a test that must stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/interface_definition.h"

namespace test_support {

// A setting as the definition lists it: its initial value's text and, where
// `write_level` is not -1, the level a tool needs to change it.
struct Setting {
  const char* name;
  const char* initial;
  int write_level = -1;
};

class ServedController {
 public:
  TempRoot tmp;
  int offset = free_port_offset();  // the controller's port offset
  std::string xml;                  // the interface definition, once fetched
  std::map<std::string, DefinitionItem> items;

  // Starts the controller in tmp.root() with its service at `offset`, the
  // `extra` arguments after those, and waits until the application runs.
  ::testing::AssertionResult start(std::vector<std::string> extra = {});

  // Writes the accounts file of the tool logins (tmp.dir/accounts) with the
  // service client, for a start with "--accounts" and that path.
  ::testing::AssertionResult make_accounts(std::string* path) const;

  Controller& controller() { return *c_; }

  // Runs the README's service tool (scripts/service_tool.sh, logged in as the
  // level-11 account of make_accounts, the README's table given) with
  // `actions` while the controller's output is read, so that its logging never
  // waits on a full pipe; at most 25 minutes. The tool's output in *out; its
  // exit status, -1 when it did not end.
  int run_service_tool(const std::string& actions, std::string* out);
  // For a failure's message: the time, and the end of its controller's
  // console so far.
  std::string console() const;
  std::string port() const { return std::to_string(666 + offset); }

  // Fetches the interface definition (tmp.dir/sid.xml), keeps its text in
  // `xml` and its data items in `items`.
  ::testing::AssertionResult fetch_definition();

  // The item named `name`; a fatal failure when the definition lacks it.
  void find(const std::string& name, const DefinitionItem** item) const;

  // Tunables whose initial values are numbers, compared as the controller's
  // single-precision reals.
  void expect_initial_values(std::span<const std::pair<const char*, double>> expected) const;

  // Settings whose initial values are compared as text (and write levels where given).
  void expect_settings(std::span<const Setting> expected) const;

  // The independent client's answer to "read HANDLE" for the item `name`
  // (a real: "value X" and a line end).
  void read_text(const std::string& name, std::string* out) const;

  // A real read by name, for checks that go on after a failed read: -1 when
  // the item is missing or the answer holds no value.
  double read_real(const std::string& name) const;

  // The client reads every item as a 32-bit real: an integer comes back as
  // the real with the same bits.
  std::int32_t read_real_bits(const std::string& name) const;

  // Reals read one handle at a time (one session of the independent client),
  // compared as single-precision values.
  void expect_reals(std::span<const std::pair<const char*, double>> expected) const;

  // Booleans and integers read in one request: the handles of `names` in, a
  // "handle value" pair per name out, in the same order.
  void read_integers(const std::vector<std::string>& names, std::map<std::string, long>* values) const;

  // Booleans and integers read in one request and compared.
  void expect_integers(std::span<const std::pair<const char*, long>> expected) const;

 private:
  std::optional<Controller> c_;
};

// The controller of this test program that the tests reading it as it stands
// after a start share: started, with its definition fetched, by the first
// such test, and stopped when the program's tests have ended (its watchdog's
// stalls and a refused stop then fail the program). Only for tests that change
// nothing (no write, login, save, stop or reset) and whose checks hold however
// long it has run: a unit shut down and tripped, its settings at their
// initial values. Fails the calling test fatally when it could not start;
// use: ASSERT_NO_FATAL_FAILURE(shared_controller(&s)).
void shared_controller(const ServedController** out);

}  // namespace test_support
