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

// True when a TCP listener could take `port` on the loopback now.
inline bool port_bindable(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// A port offset whose service port (666) and Modbus TCP port (502) are free now.
inline int offset_with_modbus_port() {
  for (;;) {
    const int offset = free_port_offset();
    if (port_bindable(502 + offset)) return offset;
  }
}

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
  int offset = free_port_offset();  // may be changed before start()
  std::string xml;                  // the interface definition, once fetched
  std::map<std::string, DefinitionItem> items;

  // Starts the controller in tmp.root() with its service at `offset`, the
  // `extra` arguments after those, and waits until the application runs.
  ::testing::AssertionResult start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--root", tmp.root(), "--port-offset", std::to_string(offset)};
    args.insert(args.end(), extra.begin(), extra.end());
    c_.emplace(std::move(args));
    if (c_->wait_for("state 9: Application is running")) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c_->output();
  }

  // Writes the accounts file of the tool logins (tmp.dir/accounts) with the
  // service client, for a start with "--accounts" and that path.
  ::testing::AssertionResult make_accounts(std::string* path) const {
    *path = tmp.dir + "/accounts";
    std::string out;
    if (run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py accounts " + *path, &out) != 0)
      return ::testing::AssertionFailure() << out;
    return ::testing::AssertionSuccess();
  }

  Controller& controller() { return *c_; }
  std::string port() const { return std::to_string(666 + offset); }

  // Fetches the interface definition (tmp.dir/sid.xml), keeps its text in
  // `xml` and its data items in `items`.
  ::testing::AssertionResult fetch_definition() {
    const std::string blob = tmp.dir + "/sid.gz", file = tmp.dir + "/sid.xml";
    std::string out;
    if (run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + port() + " sid out=" + blob, &out) != 0)
      return ::testing::AssertionFailure() << out;
    if (run("gzip -dc " + blob + " > " + file, &out) != 0) return ::testing::AssertionFailure() << out;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    xml = text.str();
    items = definition_items(xml);
    return ::testing::AssertionSuccess();
  }

  // The item named `name`; a fatal failure when the definition lacks it.
  void find(const std::string& name, const DefinitionItem** item) const {
    *item = nullptr;
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    *item = &it->second;
  }

  // Tunables whose initial values are numbers, compared as the controller's
  // single-precision reals.
  void expect_initial_values(std::span<const std::pair<const char*, double>> expected) const {
    for (const auto& [name, value] : expected) {
      const DefinitionItem* item = nullptr;
      ASSERT_NO_FATAL_FAILURE(find(name, &item));
      ASSERT_TRUE(item->has_initial) << name;
      EXPECT_FLOAT_EQ(static_cast<float>(std::stod(item->initial)), static_cast<float>(value)) << name;
    }
  }

  // Settings whose initial values are compared as text (and write levels where given).
  void expect_settings(std::span<const Setting> expected) const {
    for (const Setting& s : expected) {
      const DefinitionItem* item = nullptr;
      ASSERT_NO_FATAL_FAILURE(find(s.name, &item));
      EXPECT_EQ(item->initial, s.initial) << s.name;
      if (s.write_level != -1) {
        EXPECT_EQ(item->write_level, s.write_level) << s.name;
      }
    }
  }

  // The independent client's answer to "read HANDLE" for the item `name`
  // (a real: "value X" and a line end).
  void read_text(const std::string& name, std::string* out) const {
    out->clear();
    const DefinitionItem* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(find(name, &item));
    std::string o;
    const int status = run(
        python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port() + " read " +
            std::to_string(item->handle),
        &o);
    *out = o;
    ASSERT_EQ(status, 0) << name << " " << o;
  }

  // A real read by name, for checks that go on after a failed read: -1 when
  // the item is missing or the answer holds no value.
  double read_real(const std::string& name) const {
    const auto it = items.find(name);
    if (it == items.end()) {
      ADD_FAILURE() << "no item " << name;
      return -1.0;
    }
    std::string reply;
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port() + " read " +
                      std::to_string(it->second.handle),
                  &reply),
              0)
        << reply;
    const std::size_t at = reply.rfind("value ");
    return at == std::string::npos ? -1.0 : std::stod(reply.substr(at + 6));
  }

  // The client reads every item as a 32-bit real: an integer comes back as
  // the real with the same bits.
  std::int32_t read_real_bits(const std::string& name) const {
    const float f = static_cast<float>(read_real(name));
    std::int32_t i = 0;
    std::memcpy(&i, &f, sizeof i);
    return i;
  }

  // Reals read one handle at a time, compared as single-precision values.
  void expect_reals(std::span<const std::pair<const char*, double>> expected) const {
    for (const auto& [name, value] : expected) {
      std::string out;
      ASSERT_NO_FATAL_FAILURE(read_text(name, &out));
      const std::size_t at = out.rfind("value ");
      ASSERT_NE(at, std::string::npos) << out;
      EXPECT_FLOAT_EQ(static_cast<float>(std::stod(out.substr(at + 6))), static_cast<float>(value)) << name;
    }
  }

  // Booleans and integers read in one request: the handles of `names` in, a
  // "handle value" pair per name out, in the same order.
  void read_integers(const std::vector<std::string>& names, std::map<std::string, long>* values) const {
    std::string handles;
    for (const std::string& name : names) {
      const DefinitionItem* item = nullptr;
      ASSERT_NO_FATAL_FAILURE(find(name, &item));
      handles += " " + std::to_string(item->handle);
    }
    std::string out;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/can1_read.py " + port() + handles, &out), 0) << out;
    std::istringstream read_back(out);
    for (const std::string& name : names) {
      std::string handle;
      long read = -1;
      ASSERT_TRUE(read_back >> handle >> read) << out;
      EXPECT_EQ(handle, std::to_string(items.at(name).handle)) << name;
      (*values)[name] = read;
    }
  }

  // Booleans and integers read in one request and compared.
  void expect_integers(std::span<const std::pair<const char*, long>> expected) const {
    std::vector<std::string> names;
    for (const auto& [name, value] : expected) names.emplace_back(name);
    std::map<std::string, long> values;
    ASSERT_NO_FATAL_FAILURE(read_integers(names, &values));
    for (const auto& [name, value] : expected) EXPECT_EQ(values.at(name), value) << name;
  }

 private:
  std::optional<Controller> c_;
};

}  // namespace test_support
