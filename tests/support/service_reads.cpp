/*
 * Runs a controller for the tests and compares what it serves with expected values. start()
 * launches it and waits for its running message; fetch_definition() then downloads the definition
 * and fills items, which the reading methods need to turn a name into a handle. Each read runs a
 * Python client as a separate process and parses the text it prints. shared_controller() keeps one
 * started controller for the whole program, and a GoogleTest environment stops it after the last
 * test.
 */
#include "support/service_reads.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

namespace test_support {

namespace {

// The shared controller and its start's outcome (its output is read all the
// time by the controller's own reader, while other tests run).
struct Shared {
  std::unique_ptr<ServedController> served;
  std::string failure;  // why it did not start ("" once it runs)
};

// The number of bytes of the controller's output that a failure message repeats.
constexpr std::size_t kConsoleTail = 16384;

Shared& shared() {
  static Shared s;
  return s;
}

// Stops the shared controller after the last test, as an operator does.
class SharedControllerStop : public ::testing::Environment {
 public:
  void TearDown() override {
    Shared& s = shared();
    // After a failed start there is no running application to stop in order, so the controller is
    // just destroyed below.
    if (s.served && s.failure.empty()) {
      Controller& c = s.served->controller();
      // The output is fetched when the check fails, after stop() has returned, so it includes what
      // the controller printed while stopping.
      EXPECT_EQ(c.stop(), 0) << "the shared controller did not stop cleanly:\n" << c.output();
    }
    s.served.reset();  // reports the watchdog's lines, fails on a stall
    // A repeated run (--gtest_repeat) starts a fresh one.
    s.failure.clear();
  }
};

// The environment must be registered before the tests run, hence the static initializer.
// GoogleTest takes ownership of the object.
[[maybe_unused]] const bool stop_registered = (::testing::AddGlobalTestEnvironment(new SharedControllerStop), true);

}  // namespace

void shared_controller(const ServedController** out) {
  *out = nullptr;
  Shared& s = shared();
  // A failed start leaves served set and failure filled. Later tests therefore fail at once with
  // the same text instead of waiting for another start.
  if (!s.served) {
    s.served = std::make_unique<ServedController>();
    if (const auto started = s.served->start(); !started)
      s.failure = std::string("the shared controller did not start:\n") + started.message();
    else if (const auto fetched = s.served->fetch_definition(); !fetched)
      s.failure = std::string("the shared controller's definition was not fetched:\n") + fetched.message();
  }
  // ASSERT_ macros need a function returning void, which is why the result goes through out. It
  // stays null on failure, and the caller has to check for a fatal failure before using it.
  ASSERT_TRUE(s.failure.empty()) << s.failure;
  *out = s.served.get();
}

std::string ServedController::console() const {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char at[32];
  std::strftime(at, sizeof at, "%H:%M:%S", &local);
  // Before start() there is no controller and so no output to quote.
  if (!c_) return std::string("\n(failed at ") + at + ")";
  const std::string all = c_->output();
  // With 20000 bytes of output the quote starts at 3616; with 1000 it starts at 0. It may begin in
  // the middle of a line.
  const std::size_t from = all.size() > kConsoleTail ? all.size() - kConsoleTail : 0;
  return std::string("\n(failed at ") + at + "; the controller's console before:)\n" + all.substr(from);
}

::testing::AssertionResult ServedController::start(std::vector<std::string> extra) {
  std::vector<std::string> args{"--root", tmp.root(), "--port-offset", std::to_string(offset)};
  args.insert(args.end(), extra.begin(), extra.end());
  c_.emplace(std::move(args));
  if (c_->wait_for("state 9: Application is running")) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << c_->output();
}

// Returns the tool's own exit status, or -1 when it could not be launched, did not finish in time,
// or the controller ended by itself.
int ServedController::run_service_tool(const std::string& actions, std::string* out) {
  // Numbers the files of each run, so the .rc file of an earlier run is not taken for the end of
  // this one.
  static std::atomic<int> runs{0};
  const std::string base = tmp.dir + "/tool" + std::to_string(++runs);
  const std::string password = tmp.dir + "/password";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool is launched.
  std::ofstream(password) << "Turbine-11\n";
  // The trailing & lets system() return at once, so its status tells nothing about the tool. The
  // subshell writes .rc after the tool has ended; once .rc has content, .out is complete.
  const std::string cmd = "(" TC_SOURCE_DIR "/scripts/service_tool.sh --port " + port() +
                          " --user service --password-file " + password + " --readme " TC_SOURCE_DIR
                          "/README.md " + actions + " > " + base + ".out 2>&1; echo $? > " + base + ".rc) &";
  *out = "";
  if (std::system(cmd.c_str()) != 0) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(25);
  // Waiting here instead of in system() lets the loop keep taking the controller's output while
  // the tool works.
  while (read_file(base + ".rc").empty() && std::chrono::steady_clock::now() < until &&
         controller().stopped_by_itself().empty())
    controller().read_output(200);
  *out = read_file(base + ".out");
  // Checked even when the tool has finished: a controller that ended by itself makes the run fail
  // whatever the tool's status.
  if (const std::string why = controller().stopped_by_itself(); !why.empty()) {
    *out += "\n[test] given up: " + why;
    return -1;
  }
  const std::string rc = read_file(base + ".rc");
  return rc.empty() ? -1 : std::atoi(rc.c_str());
}

::testing::AssertionResult ServedController::make_accounts(std::string* path) const {
  *path = tmp.dir + "/accounts";
  // The path is already set at this point, also when making the file fails.
  std::string out;
  if (run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py accounts " + *path, &out) != 0)
    return ::testing::AssertionFailure() << out;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ServedController::fetch_definition() {
  const std::string blob = tmp.dir + "/sid.gz", file = tmp.dir + "/sid.xml";
  std::string out;
  // On a failure here or in the unpacking, xml and items keep their earlier contents.
  if (run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + port() + " sid out=" + blob, &out) != 0)
    return ::testing::AssertionFailure() << out;
  if (run("gzip -dc " + blob + " > " + file, &out) != 0) return ::testing::AssertionFailure() << out;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  xml = text.str();
  // Replaces the whole map, so item pointers obtained from find() before this are no longer valid.
  items = definition_items(xml);
  return ::testing::AssertionSuccess();
}

void ServedController::find(const std::string& name, const DefinitionItem** item) const {
  *item = nullptr;
  const auto it = items.find(name);
  ASSERT_NE(it, items.end()) << name;
  *item = &it->second;
}

void ServedController::expect_initial_values(std::span<const std::pair<const char*, double>> expected) const {
  for (const auto& [name, value] : expected) {
    const DefinitionItem* item = nullptr;
    // An unknown name ends the whole check, while a wrong value below is reported and the loop
    // goes on.
    ASSERT_NO_FATAL_FAILURE(find(name, &item));
    ASSERT_TRUE(item->has_initial) << name;
    // Both sides are narrowed to float first, so digits beyond float precision do not count as a
    // difference.
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(item->initial)), static_cast<float>(value)) << name;
  }
}

void ServedController::expect_settings(std::span<const Setting> expected) const {
  for (const Setting& s : expected) {
    const DefinitionItem* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(find(s.name, &item));
    // Compared as text: "1" and "1.0" are different here.
    EXPECT_EQ(item->initial, s.initial) << s.name;
    // A write_level of -1 in the expected setting leaves the level unchecked.
    if (s.write_level != -1) {
      EXPECT_EQ(item->write_level, s.write_level) << s.name;
    }
  }
}

void ServedController::read_text(const std::string& name, std::string* out) const {
  out->clear();
  const DefinitionItem* item = nullptr;
  ASSERT_NO_FATAL_FAILURE(find(name, &item));
  std::string o;
  // The client's output is handed to the caller before the status is asserted, so it is available
  // after a failure too.
  const int status = run(
      python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port() + " read " +
          std::to_string(item->handle),
      &o);
  *out = o;
  ASSERT_EQ(status, 0) << name << " " << o << console();
}

// Returns a value, so it cannot use ASSERT_ macros: an unknown name adds a failure and gives -1.0.
double ServedController::read_real(const std::string& name) const {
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
      << reply << console();
  // Takes the number after the last "value ", which is 6 characters long: "value 12.5" gives 12.5.
  // Without that word the result is -1.0.
  const std::size_t at = reply.rfind("value ");
  return at == std::string::npos ? -1.0 : std::stod(reply.substr(at + 6));
}

std::int32_t ServedController::read_real_bits(const std::string& name) const {
  const float f = static_cast<float>(read_real(name));
  std::int32_t i = 0;
  // Copies the bit pattern instead of converting the number: 1.0 gives 0x3F800000, not 1.
  std::memcpy(&i, &f, sizeof i);
  return i;
}

void ServedController::expect_reals(std::span<const std::pair<const char*, double>> expected) const {
  // With no names the client would be run without a handle.
  if (expected.empty()) return;
  std::string handles;
  for (const auto& [name, value] : expected) {
    const DefinitionItem* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(find(name, &item));
    // One client run reads all the handles; their order here is what ties each reply to its name
    // below.
    handles += " " + std::to_string(item->handle);
  }
  std::string out;
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port() + " read" + handles, &out), 0)
      << out << console();
  std::istringstream lines(out);
  for (const auto& [name, value] : expected) {
    std::string word, read;
    // Replies are matched by position, two words each. A missing reply or another first word ends
    // the check.
    ASSERT_TRUE(lines >> word >> read && word == "value") << name << "\n" << out;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(read)), static_cast<float>(value)) << name;
  }
}

void ServedController::read_integers(const std::vector<std::string>& names, std::map<std::string, long>* values) const {
  std::string handles;
  for (const std::string& name : names) {
    const DefinitionItem* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(find(name, &item));
    handles += " " + std::to_string(item->handle);
  }
  std::string out;
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/can1_read.py " + port() + handles, &out), 0)
      << out << console();
  std::istringstream read_back(out);
  for (const std::string& name : names) {
    std::string handle;
    long read = -1;
    ASSERT_TRUE(read_back >> handle >> read) << out;
    // This client repeats the handle before each value, so a reply out of order is noticed. The
    // value is stored even then.
    EXPECT_EQ(handle, std::to_string(items.at(name).handle)) << name;
    (*values)[name] = read;
  }
}

void ServedController::expect_integers(std::span<const std::pair<const char*, long>> expected) const {
  std::vector<std::string> names;
  for (const auto& [name, value] : expected) names.emplace_back(name);
  std::map<std::string, long> values;
  // Without a fatal failure every name has an entry, which the at() calls below rely on.
  ASSERT_NO_FATAL_FAILURE(read_integers(names, &values));
  for (const auto& [name, value] : expected) EXPECT_EQ(values.at(name), value) << name;
}

}  // namespace test_support
