// The identification texts in the running controller: the information values
// _APP_VARS.ConfigID, ControlID and Custom1-4 serve the saved texts in force,
// as the identifier commands answer them and the save file holds them: after
// the power-up the save file's defaults, after an identifier command the new
// text, and after a service reset what the restart loaded, not a text set and
// left unsaved before it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const char* const kEntries[] = {"ConfigID", "ControlID", "Custom1", "Custom2", "Custom3", "Custom4"};
constexpr std::size_t kIdField = 32;  // bytes of each identification text in the save file

// A service-tool session over TCP: requests on the request channel, each
// answered by one whole frame (status first).
class Tool {
 public:
  // Connects and makes the connect request, retrying for up to `ms` while the
  // service does not answer (a start or a restart in progress).
  explicit Tool(int port, int ms = 60000) : fd_(test_support::service_session(port, ms)) {}
  ~Tool() {
    if (fd_ >= 0) ::close(fd_);
  }
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;
  bool connected() const { return fd_ >= 0; }

  // The reply's payload, or "" when no whole frame came within 20 s.
  Bytes ask(const Bytes& body) const {
    const auto n = static_cast<std::uint16_t>(body.size());
    Bytes got = exchange(fd_, Bytes{0x01, static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + body, 3, 20000);
    if (got.size() < 3 || got[0] != 0x01) return "";
    const std::size_t whole = 3 + ((static_cast<unsigned char>(got[1]) << 8) | static_cast<unsigned char>(got[2]));
    for (int k = 0; k < 100 && got.size() < whole; ++k) got += exchange(fd_, "", whole - got.size(), 200);
    return got.size() == whole ? got.substr(3) : "";
  }
  // A text answer (status 0, the text, its zero) as the text; "status N"
  // (or "no answer") otherwise.
  std::string text_of(const Bytes& body) const {
    const Bytes r = ask(body);
    if (r.empty()) return "no answer";
    if (r[0] != 0 || r.back() != '\0') return "status " + std::to_string(static_cast<unsigned char>(r[0]));
    return r.substr(1, r.size() - 2);
  }
  std::uint8_t status_of(const Bytes& body) const {
    const Bytes r = ask(body);
    return r.empty() ? 0xFF : static_cast<std::uint8_t>(r[0]);
  }

 private:
  int fd_ = -1;
};

Bytes zt(const std::string& text) { return text + Bytes(1, '\0'); }

Bytes read_request(std::uint32_t handle) {
  return Bytes{0x23, static_cast<char>(handle >> 24), static_cast<char>(handle >> 16), static_cast<char>(handle >> 8),
               static_cast<char>(handle)};
}

// The six identification fields, in order, as the save file holds them.
Bytes id_fields(const std::vector<std::string>& texts) {
  Bytes b;
  for (const std::string& t : texts) b += t + Bytes(kIdField - t.size(), '\0');
  return b;
}

std::string save_file_text(const std::string& root) {
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".ee") {
      std::ifstream in(e.path(), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }
  return "";
}

// Waits up to `ms` until the save file holds `fields` (a save is renamed into
// place whole).
bool saved(const std::string& root, const Bytes& fields, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (save_file_text(root).find(fields) != std::string::npos) return true;
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(200ms);
  }
}

struct Reading {
  std::vector<std::string> entries;  // the six information values
  std::string config_cmd, control_cmd;
};

// The six values and the identifier commands' answers (0x55 configuration,
// 0x52 control), printed as the test reads them.
Reading read_all(const Tool& t, const std::vector<std::uint32_t>& handles, const char* when) {
  Reading r;
  for (std::size_t k = 0; k < handles.size(); ++k) {
    r.entries.push_back(t.text_of(read_request(handles[k])));
    std::printf("%s: _APP_VARS.%s = '%s'\n", when, kEntries[k], r.entries.back().c_str());
  }
  r.config_cmd = t.text_of(Bytes{0x55});
  r.control_cmd = t.text_of(Bytes{0x52});
  std::printf("%s: configuration identifier (0x55) = '%s', control identifier (0x52) = '%s'\n", when,
              r.config_cmd.c_str(), r.control_cmd.c_str());
  return r;
}

TEST(IdentTexts, InformationValuesServeTheSavedIdentificationTexts) {
  test_support::ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  test_support::Controller& c = s.controller();
  const int port = 666 + s.offset;
  const std::string root = s.tmp.root();
  const std::vector<std::string> defaults{"Dflt Config ID", "Dflt Control ID", "NoVal", "NoVal", "NoVal", "NoVal"};
  const std::vector<std::string> kept{"CFG-SAVED", "CTRL-SAVED", "NoVal", "NoVal", "NoVal", "NoVal"};

  ASSERT_TRUE(s.fetch_definition());
  std::vector<std::uint32_t> handles;
  for (const char* e : kEntries) {
    const test_support::DefinitionItem* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(s.find(std::string("_APP_VARS.") + e, &item));
    handles.push_back(item->handle);
  }
  {
    Tool t(port);
    ASSERT_TRUE(t.connected());

    // Power-up on a new root: the defaults the start wrote into the save file.
    const Reading up = read_all(t, handles, "power-up");
    EXPECT_EQ(up.entries, defaults);
    EXPECT_TRUE(saved(root, id_fields(up.entries), 0)) << "the save file holds the served texts";
    EXPECT_EQ(up.config_cmd, up.entries[0]);
    // The control identifier command shows the target's name (the host's, at
    // most 31 characters) in place of the default text; the value shows the
    // saved text itself.
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(up.control_cmd, std::string(host).substr(0, 31));

    // An identifier command's new text is served at once; saved, then changed
    // again without a save.
    const Bytes login = Bytes{0x61} + zt("service") + zt("Turbine-11");
    ASSERT_EQ(t.ask(login), Bytes({0x00, 0x0B}));
    ASSERT_EQ(t.status_of(Bytes{0x56} + zt("CFG-SAVED")), 0);
    ASSERT_EQ(t.status_of(Bytes{0x53} + zt("CTRL-SAVED")), 0);
    EXPECT_EQ(t.text_of(read_request(handles[0])), "CFG-SAVED");
    EXPECT_EQ(t.text_of(read_request(handles[1])), "CTRL-SAVED");
    ASSERT_EQ(t.status_of(Bytes{0x26}), 0) << "save";
    ASSERT_TRUE(saved(root, id_fields(kept), 120000)) << "the save file holds the saved identifiers";
    ASSERT_EQ(t.status_of(Bytes{0x56} + zt("CFG-UNSAVED")), 0);
    ASSERT_EQ(t.status_of(Bytes{0x53} + zt("CTRL-UNSAVED")), 0);
    const Reading unsaved = read_all(t, handles, "unsaved");
    EXPECT_EQ(unsaved.entries[0], "CFG-UNSAVED");
    EXPECT_EQ(unsaved.entries[1], "CTRL-UNSAVED");
    EXPECT_EQ(unsaved.config_cmd, "CFG-UNSAVED");
    EXPECT_EQ(unsaved.control_cmd, "CTRL-UNSAVED");
  }

  // The service reset: shut down (the unit's stop permissive given), reset,
  // and the next connect carries it out.
  const std::string permit = test_support::python() + " " TC_SOURCE_DIR "/tests/peers/seq1_password_client.py permit " +
                             s.port() + " > /dev/null";
  ASSERT_EQ(std::system(permit.c_str()), 0);
  ASSERT_TRUE(c.wait_for("loader: stop permissive 1")) << c.output();
  std::this_thread::sleep_for(2s);  // published every 400 ms; an earlier line may have matched
  {
    Tool t(port);
    ASSERT_TRUE(t.connected());
    ASSERT_EQ(t.ask(Bytes{0x61} + zt("service") + zt("Turbine-11")), Bytes({0x00, 0x0B}));
    ASSERT_EQ(t.status_of(Bytes{0x11}), 0) << "shutdown";
    ASSERT_EQ(t.status_of(Bytes{0x10}), 0) << "reset";
  }
  const std::size_t before_reset = c.output().size();
  {
    Tool trigger(port, 10000);
    ASSERT_TRUE(trigger.connected()) << "the connect that carries the reset out";
    ASSERT_TRUE(c.wait_for_after("loader: reset: started", before_reset, 60000)) << c.output().substr(before_reset);
  }
  ASSERT_TRUE(c.wait_for_after("Application is running", before_reset, 180000)) << c.output().substr(before_reset);

  Tool t(port);
  ASSERT_TRUE(t.connected());
  const Reading after = read_all(t, handles, "after the reset");
  EXPECT_EQ(after.entries, kept);
  EXPECT_EQ(after.config_cmd, "CFG-SAVED");
  EXPECT_EQ(after.control_cmd, "CTRL-SAVED");
  EXPECT_TRUE(saved(root, id_fields(after.entries), 0)) << "the save file holds the served texts";

  ASSERT_EQ(std::system(permit.c_str()), 0);
  EXPECT_EQ(c.stop(), 0) << c.output();
}

}  // namespace
