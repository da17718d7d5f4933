// A service reset against a power-up, in the running controller: one
// controller starts, the service tool saves, changes a value without saving
// and resets it (shutdown, then reset); everything it serves is read; then it
// stops and a new process starts on the same root (the same save file) and
// everything is read again. A reset equals a power-up: every served value
// agrees between the two, less the few listed below with their reasons.
//
// Each run is read twice, at the same two moments of the control's own time
// after its start's first pass (a chart step active from that pass on counts
// it), not of the wall's: a new process on a busy machine may take seconds
// longer than a reset to reach its first pass, or stand still for seconds
// while it runs, and the control's timers, steps and counts stand still with
// it. A value that stands still is compared as read. One that moves by itself
// (its two reads differ within either run) is compared by where it stands at
// those moments: the two runs may stand apart, at one of the moments at
// least, by no more than its own motion between the reads (at one: a value
// that starts again by itself may do so between the reads in one run only).
// A counter that a start does not clear goes on from where the run before the
// reset left it, a run's worth of counting above the new process; one that
// counts from its start differs by the jitter of the reads' timing, well
// within its motion over the seconds between them.
//
// What is read: every handle of the interface definition (in bulk, by
// tests/peers/reset_differential.py), the five latched lists' entries, the
// definition itself, the files under the root folder (less the data logs) and
// the event log's lines of the start. Time stamps are compared as what they
// say of the start (unset, before it, since it), not as times.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

using namespace std::chrono_literals;
using test_support::python;
using test_support::run;
using test_support::ServedController;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Values that differ between a reset and a power-up for a reason of their own.
constexpr const char* kClock = "the board's clock: the time of day, which no start sets back";
constexpr const char* kHostLoad = "measures the host's CPU, which other programs share";
constexpr const char* kBusLoad =
    "the bus load of the frames each pass counts, which the host's CAN bus thread delivers on the host's timing";
const struct {
  const char* name;
  const char* why;
} kAllowed[] = {
    {"VANTAT92_IO.RTC.YEARS", kClock},
    {"VANTAT92_IO.RTC.MONTHS", kClock},
    {"VANTAT92_IO.RTC.DAYS", kClock},
    {"VANTAT92_IO.RTC.DAYOFWEEK", kClock},
    {"VANTAT92_IO.RTC.HOURS", kClock},
    {"VANTAT92_IO.RTC.MINUTES", kClock},
    {"VANTAT92_IO.RTC.SECONDS", kClock},
    {"VANTAT92_IO.RTC.F_SECS", kClock},
    {"CNFG_CAN1.NETWORK1.CAN_LOAD", kBusLoad},
    {"CNFG_CAN2.CAN2_NTW1.CAN_LOAD", kBusLoad},
    {"CNFG_CAN3.NETWORK3.CAN_LOAD", kBusLoad},
    {"_MASTER._SYS_INFO.IDLE_TIME", kHostLoad},
    {"MASTER.I_TO_AN.OUT_1", kHostLoad},
    {"MASTER.IDLE_10S_AVG.RUNNING_AVG", kHostLoad},
    {"MASTER.IDLE_TIME_AVG.A_NAME", kHostLoad},
    {"_MASTER._SYS_INFO.SYS_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.M_TOT_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.M_TOT_LOAD_C2", kHostLoad},
    {"_MASTER._SYS_INFO.RG1_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.RG5_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.RG10_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.RG20_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.RG40_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.RG80_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.RG160_LOAD", kHostLoad},
    {"_MASTER._SYS_INFO.RG_SLIP", "counts the rate-group passes that started late, which the host's load decides"},
};

// The event log, compared by the lines each start adds, not whole: it holds
// every start's lines.
const std::string kEventLog = "HD1/Quillane/Applications/ae_eventlog.csv";
// The data logs ("*.log" beside it) are left out: each holds the samples of
// running values and their times from the last collection, which a trip, a
// shutdown or the display starts whenever it comes.
const std::string kDataLogs = "HD1/Quillane/Applications/";
bool is_data_log(const std::string& rel) {
  return rel.rfind(kDataLogs, 0) == 0 && rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".log") == 0;
}

// Reads after a start wait until its power-up sequence has ended: the last of
// its timers is the window in which the power-up holds the I/O lock (20 s).
const char* const kPowerUpWindow = "VANTAT92_IO.PWRUP_OS.ONE_SHOT";
// The control's own time: the time the initial step of the high-pressure
// limiter's chart has been active. A start enters it at its first pass and a
// unit that stays tripped never leaves it, and it grows by the step's period
// each pass: the passes since the start's first pass, in seconds.
const char* const kControlClock = "HPLM.A00_STEP.ACTIVETIME";
// The first read of a run, in seconds of the control's time: past the
// power-up window. The run before the reset lasts this long in wall time too,
// so that a counter the reset's start forgets stands that run's counting
// above the new process's.
constexpr double kFirstRead = 30.0;
// The second read of a run comes this long after the first.
constexpr double kApart = 3.0;
// The console line of every start (a power-up's and a reset's): no pass of
// the start comes before it, so the control's time after it never runs ahead
// of the wall's.
const std::string kStarted = "state 8: Application is initializing";
// The data logs' printing flags (items ending so): a print, which the start
// and the power-up trip each begin, writes its file on the disk's time, not
// the control's, and steps the logs' print counts. Each read waits until no
// print runs, so that both runs are read once their prints have ended.
const std::string kPrinting = ".PRINTING";
// The data logs' print counts. A print that the start or the power-up trip
// asks for comes on the data-log task's time, which a busy host (a new
// process's start, the disk) delays by seconds: each read of the second run
// waits until its counts have come as far as the first run's had at the same
// read. A count that a start left where the run before left it stands above
// the other run's, so the wait ends at its bound and the values differ.
const char* const kPrintCounts[] = {"DATALOG_SLOW.COUNTER.COUNTER", "DATALOG_FAST.COUNTER.COUNTER"};
// Reads of the values that differ, in the new process and a few seconds long,
// before they count as a difference: a value that flips every pass may read
// the same twice in each run.
constexpr int kRereads = 20;

// Everything one run serves, by key: the handle's name, "list N", "file PATH",
// "event log", "definition". "moving" where the run's reads differed.
using Served = std::map<std::string, std::string>;

// One run's two reads: when each began in the control's time, and when the
// first began in the wall's after the start's console line.
struct RunReads {
  Served first, second;
  double first_at = 0.0, second_at = 0.0;
  double first_wall = 0.0;
  // The wall time from the start's console line to the first pass: what the
  // wall ran ahead of the control's time by the first read.
  double to_first_pass() const { return first_wall - first_at; }
};

// The host's time, in seconds since the epoch, as the console's stamps give it.
double now_seconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The number a handle's read answered ("0 VALUE"), when it answered one.
bool number_of(const std::string& read, double* v) {
  if (read.rfind("0 ", 0) != 0 || read.size() < 3 || read[2] == '"') return false;
  char* end = nullptr;
  *v = std::strtod(read.c_str() + 2, &end);
  return end && *end == '\0';
}

// Seconds since the epoch of a local time "YYYY-MM-DD HH:MM:SS.mmm" (`format`
// gives the date's form).
double local_seconds(const std::string& text, const char* format) {
  std::tm tm{};
  const char* rest = strptime(text.c_str(), format, &tm);
  if (!rest) return -1.0;
  tm.tm_isdst = -1;
  return static_cast<double>(std::mktime(&tm)) + (*rest == '.' ? std::stod(std::string("0") + rest) : 0.0);
}

// The time stamp of the first console line at or after `from` that holds `text`.
double console_time(const std::string& out, const std::string& text, std::size_t from) {
  const std::size_t at = out.find(text, from);
  if (at == std::string::npos) return -1.0;
  const std::size_t line = out.rfind('\n', at);
  return local_seconds(out.substr(line == std::string::npos ? 0 : line + 1, 23), "%Y-%m-%d %H:%M:%S");
}

// The handles of the definition, each with the first of its names.
struct Handles {
  std::map<std::uint32_t, std::string> name;
  std::string file;  // one handle a line, for the client

  explicit Handles(const ServedController& s) : file(s.tmp.dir + "/handles") {
    for (const auto& [n, item] : s.items) name.emplace(item.handle, n);
    std::ofstream out(file);
    for (const auto& [h, n] : name) out << h << "\n";
  }
};

bool is_date_time(std::uint32_t handle) { return ((handle >> 24) & 0x1F) == 0x09; }

// A date-time value as what it says of the start at `start` (seconds since
// the epoch): never set, set before the start, or set since.
std::string stamp_of_start(const std::string& value, double start) {
  const double t = std::stod(value);
  if (t == 0.0) return "unset";
  return t + 0.001 < start ? "before the start" : "since the start";
}

// When a read is held until the control's time has come (`at`): the
// control's time it began at and the wall time since the start's console line.
struct ReadAt {
  double control = 0.0;  // the moment to begin at
  double began = 0.0;    // the control's time it began at
  double wall = 0.0;     // the wall time since the start it began at
};

// Reads the values of `handles_file` (the client's handles) `times` times
// into `into`, by name; with `at`, once the control's time has reached
// at->control.
::testing::AssertionResult read_values(const ServedController& s, const Handles& h, const std::string& handles_file,
                                       int times, double start, Served* into, ReadAt* at = nullptr) {
  const std::string out_file = s.tmp.dir + "/values";
  std::string clock_args;
  if (at) {
    char target[32];
    std::snprintf(target, sizeof target, "%.3f", at->control);
    clock_args = " --at " + std::to_string(s.items.at(kControlClock).handle) + " " + target;
  }
  std::string out;
  if (run(python() + " " TC_SOURCE_DIR "/tests/peers/reset_differential.py " + s.port() + " " + handles_file + " " +
              out_file + " " + std::to_string(times) + clock_args,
          &out) != 0)
    return ::testing::AssertionFailure() << out;
  const double returned = now_seconds() - start;
  std::ifstream in(out_file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("clock ", 0) == 0 && at) {
      double after = 0.0;
      if (std::sscanf(line.c_str(), "clock %lf %lf", &at->began, &after) != 2)
        return ::testing::AssertionFailure() << "the clock's line " << line;
      // The read's wall moment: the reads took the control's time between
      // the clock's two reads, and the program's end came just after them.
      at->wall = returned - (after - at->began);
      continue;
    }
    if (line.rfind("list ", 0) == 0) {
      (*into)[line.substr(0, 6)] = line.substr(7);
      continue;
    }
    const std::size_t space = line.find(' ');
    const auto handle = static_cast<std::uint32_t>(std::stoul(line.substr(0, space)));
    std::string value = line.substr(space + 1);
    if (is_date_time(handle) && value.rfind("0 ", 0) == 0) value = "0 " + stamp_of_start(value.substr(2), start);
    (*into)[h.name.at(handle)] = value;
  }
  return ::testing::AssertionSuccess();
}

// The files under the root, whole, and the event log's lines since `start`
// without their times, sorted (lines of one instant come in either order).
void read_files(const ServedController& s, double start, Served* into) {
  const fs::path root = s.tmp.root();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(entry.path(), root).string();
    if (!entry.is_regular_file() || is_data_log(rel)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (rel != kEventLog) {
      (*into)["file " + rel] = text.str();
      continue;
    }
    std::multiset<std::string> lines;
    std::istringstream log(text.str());
    for (std::string line; std::getline(log, line);) {
      const std::size_t comma = line.find(',');
      if (comma != std::string::npos && local_seconds(line.substr(0, comma), "%Y-%b-%d %H:%M:%S") + 0.001 >= start)
        lines.insert(line.substr(comma + 1));
    }
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    (*into)["event log"] = all;
  }
}

// Waits until `delay` seconds have passed since `start`.
void wait_until_after(ServedController& s, double start, double delay) {
  while (now_seconds() < start + delay) {
    const double left = start + delay - now_seconds();
    s.controller().read_output(static_cast<int>(std::clamp(left * 1000.0, 1.0, 200.0)));
  }
}

// One run as it stands a while after its start at `start`: read twice,
// kApart apart in the control's time, at the moments of `like` (another run's
// reads) when given, else from kFirstRead after the start's first pass.
// `served` takes the second read, the keys whose reads differ marked "moving".
void read_run(ServedController& s, const Handles& h, double start, const RunReads* like, RunReads* reads,
              Served* served) {
  for (const auto until = Clock::now() + 180s;;) {
    std::map<std::string, long> window;
    ASSERT_NO_FATAL_FAILURE(s.read_integers({kPowerUpWindow}, &window));
    if (window.at(kPowerUpWindow) == 0) break;
    ASSERT_LT(Clock::now(), until) << "the power-up sequence did not end" << s.controller().output();
    std::this_thread::sleep_for(500ms);
  }
  ASSERT_TRUE(s.fetch_definition());
  ASSERT_TRUE(s.items.count(kControlClock)) << kControlClock;
  std::vector<std::string> printing;
  for (const auto& [name, item] : s.items)
    if (name.size() > kPrinting.size() && name.compare(name.size() - kPrinting.size(), kPrinting.size(), kPrinting) == 0)
      printing.push_back(name);
  ASSERT_FALSE(printing.empty()) << "the data logs' printing flags";
  const auto until_printed = [&] {
    for (const auto until = Clock::now() + 180s;;) {
      std::map<std::string, long> flags;
      ASSERT_NO_FATAL_FAILURE(s.read_integers(printing, &flags));
      if (std::all_of(flags.begin(), flags.end(), [](const auto& f) { return f.second == 0; })) return;
      ASSERT_LT(Clock::now(), until) << "a data log's print did not end" << s.controller().output();
      s.controller().read_output(200);
    }
  };
  // Each read waits for the control's time itself; the wall-time wait before
  // it ends first, as the control's time after the start's console line lags
  // the wall's.
  const auto until_counted = [&](const Served& as_far) {
    for (const auto until = Clock::now() + 60s; Clock::now() < until; s.controller().read_output(200)) {
      bool behind = false;
      for (const char* name : kPrintCounts) {
        double want = 0;
        if (as_far.count(name) && number_of(as_far.at(name), &want) && s.read_real(name) < want) behind = true;
      }
      if (!behind) return;
    }
  };
  const auto read_at = [&](double control, double* began, double* wall, Served* into, const Served* as_far) {
    wait_until_after(s, start, control - 2.0);
    if (as_far) until_counted(*as_far);
    ASSERT_NO_FATAL_FAILURE(until_printed());
    ReadAt at{control};
    ASSERT_TRUE(read_values(s, h, h.file, 1, start, into, &at)) << s.controller().output();
    read_files(s, start, into);
    // A clock that a start left running stands ahead of the wall.
    ASSERT_LE(at.began, at.wall + 0.5) << kControlClock << " at " << at.began << " s, " << at.wall
                                      << " s after the start's console line: the start left the control's time";
    *began = at.began;
    if (wall) *wall = at.wall;
  };
  ASSERT_NO_FATAL_FAILURE(
      read_at(like ? like->first_at : kFirstRead, &reads->first_at, &reads->first_wall, &reads->first,
              like ? &like->first : nullptr));
  ASSERT_NO_FATAL_FAILURE(
      read_at(like ? like->second_at : reads->first_at + kApart, &reads->second_at, nullptr, &reads->second,
              like ? &like->second : nullptr));
  *served = reads->second;
  for (auto& [key, value] : *served)
    if (!reads->first.count(key) || reads->first.at(key) != value) value = "moving";
  for (const auto& [key, value] : reads->first)
    if (!served->count(key)) (*served)[key] = "moving";
  (*served)["definition"] = s.xml;
}

// A moving value of both runs as numbers: where it stands at each read.
struct Motion {
  double reset[2], power_up[2];
  // The smaller difference between the runs at one moment: a value that
  // starts again by itself (an accumulator that wraps) may do so between the
  // reads in one run and not in the other, while a counter a start forgets
  // stands apart at both.
  double apart = 0.0;
  double motion = 0.0;  // the larger motion of a run between its two reads
};

bool motion_of(const std::string& key, const RunReads& r, const RunReads& p, Motion* m) {
  const Served* runs[4] = {&r.first, &r.second, &p.first, &p.second};
  double* at[4] = {&m->reset[0], &m->reset[1], &m->power_up[0], &m->power_up[1]};
  for (int k = 0; k < 4; ++k) {
    const auto it = runs[k]->find(key);
    if (it == runs[k]->end() || !number_of(it->second, at[k])) return false;
  }
  m->apart = std::min(std::abs(m->reset[0] - m->power_up[0]), std::abs(m->reset[1] - m->power_up[1]));
  m->motion = std::max(std::abs(m->reset[1] - m->reset[0]), std::abs(m->power_up[1] - m->power_up[0]));
  return true;
}

// How far two runs of a moving value may stand apart at one moment: its own
// motion between the reads (`motion`, or `range`, the spread of its rereads,
// when larger), grown by the runs' mismatch in the control's time (the reads
// begin within a poll of their moment), plus a unit's worth for a whole number
// that flips or a real's rounding.
double tolerance(const Motion& m, double range, double mismatch, bool real) {
  const double own = std::max(m.motion, range) * (1.0 + mismatch / kApart);
  double scale = 0.0;
  for (const double v : {m.reset[0], m.reset[1], m.power_up[0], m.power_up[1]}) scale = std::max(scale, std::abs(v));
  return own + (real ? 1e-6 * scale + 1e-9 : 1.0);
}

bool is_real(std::uint32_t handle) { return ((handle >> 24) & 0x1F) == 0x02; }

// Shows a value for a failure's message: files by size, the rest as read.
std::string shown(const std::string& key, const Served& served) {
  const auto it = served.find(key);
  if (it == served.end()) return "(absent)";
  if (key.rfind("file ", 0) == 0 || key == "definition") return std::to_string(it->second.size()) + " bytes";
  return "'" + it->second + "'";
}

TEST(ResetDifferential, AResetServesWhatAPowerUpServes) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const auto began = Clock::now();
  ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  const double first_start = console_time(s.controller().output(), kStarted, 0);
  ASSERT_GT(first_start, 0.0) << s.controller().output();
  ASSERT_TRUE(s.fetch_definition());
  const Handles handles(s);
  // The run before the reset runs as long as the runs compared are before
  // their first read.
  wait_until_after(s, first_start, kFirstRead);

  // Saves a configuration identifier, sets another unsaved, and resets.
  const std::size_t before = s.controller().output().size();
  std::string out;
  // A reset whose checks fail (one that keeps the I/O locked, say) is still
  // read and compared once it has started: the comparison names what it kept.
  EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + s.port() + " reset root=" +
                    s.tmp.root(),
                &out),
            0)
      << out;
  ASSERT_TRUE(s.controller().wait_for_after("loader: reset: started", before, 180000)) << s.controller().output();
  const double reset_start = console_time(s.controller().output(), kStarted, before);
  ASSERT_GT(reset_start, 0.0) << s.controller().output();
  RunReads reset_reads, power_up_reads;
  Served after_reset;
  ASSERT_NO_FATAL_FAILURE(read_run(s, handles, reset_start, nullptr, &reset_reads, &after_reset));
  ASSERT_EQ(s.controller().stop(), 0) << s.controller().output();

  ASSERT_TRUE(s.start({"--accounts", accounts}));
  const double power_up = console_time(s.controller().output(), kStarted, 0);
  ASSERT_GT(power_up, 0.0) << s.controller().output();
  Served after_power_up;
  ASSERT_NO_FATAL_FAILURE(read_run(s, handles, power_up, &reset_reads, &power_up_reads, &after_power_up));
  // The moments of the reads in the control's time differ by the poll of its
  // clock: the tolerances grow by it.
  const double mismatch = std::max(std::abs(power_up_reads.first_at - reset_reads.first_at),
                                   std::abs(power_up_reads.second_at - reset_reads.second_at));

  std::map<std::string, const char*> allowed;
  for (const auto& a : kAllowed) allowed[a.name] = a.why;
  std::set<std::string> keys;
  for (const auto& [key, value] : after_reset) keys.insert(key);
  for (const auto& [key, value] : after_power_up) keys.insert(key);
  const auto moving_in = [](const Served& run, const std::string& key) {
    const auto it = run.find(key);
    return it != run.end() && it->second == "moving";
  };
  std::map<std::string, std::uint32_t> handle_of;
  for (const auto& [h, n] : handles.name) handle_of[n] = h;
  // `moving`: moved within a run and not compared (a text, a file, a value
  // that did not answer a number); `tracked`: moved and compared by position;
  // `drifted`: tracked, and its runs stood further apart than its motion.
  std::set<std::string> moving, differ;
  std::map<std::string, Motion> tracked, drifted;
  for (const std::string& key : keys) {
    if (moving_in(after_reset, key) || moving_in(after_power_up, key)) {
      Motion m;
      if (allowed.count(key) || !handle_of.count(key) || !motion_of(key, reset_reads, power_up_reads, &m)) {
        moving.insert(key);
        continue;
      }
      tracked[key] = m;
      if (m.apart > tolerance(m, 0.0, mismatch, is_real(handle_of.at(key)))) drifted[key] = m;
    } else if (!allowed.count(key) && (!after_reset.count(key) || !after_power_up.count(key) ||
                                       after_reset.at(key) != after_power_up.at(key))) {
      differ.insert(key);
    }
  }

  // The values that differ or drifted, read again and again in the new
  // process: one that flips every pass reads the same in each run's two reads
  // by chance, and one that wanders by itself spreads over its rereads.
  const std::string reread_file = s.tmp.dir + "/reread";
  {
    std::ofstream reread(reread_file);
    for (const std::string& key : differ)
      if (handle_of.count(key)) reread << handle_of.at(key) << "\n";
    for (const auto& [key, m] : drifted) reread << handle_of.at(key) << "\n";
  }
  Served again;
  ASSERT_TRUE(read_values(s, handles, reread_file, kRereads, power_up, &again)) << s.controller().output();
  std::map<std::string, double> spread;
  for (const auto& [key, value] : again) {
    const bool moved = value.rfind("moving", 0) == 0;
    double low = 0.0, high = 0.0;
    if (moved && std::sscanf(value.c_str(), "moving %lf %lf", &low, &high) == 2) spread[key] = high - low;
    if (differ.count(key) && (moved || value != after_power_up.at(key))) {
      differ.erase(key);
      moving.insert(key);
    }
  }
  for (auto it = drifted.begin(); it != drifted.end();) {
    const double range = spread.count(it->first) ? spread.at(it->first) : 0.0;
    if (it->second.apart <= tolerance(it->second, range, mismatch, is_real(handle_of.at(it->first))))
      it = drifted.erase(it);
    else
      ++it;
  }
  EXPECT_EQ(s.controller().stop(), 0) << s.controller().output();

  for (const std::string& key : differ)
    ADD_FAILURE() << key << ": after a reset " << shown(key, after_reset) << ", after a power-up "
                  << shown(key, after_power_up);
  for (const auto& [key, m] : drifted) {
    char when[96];
    std::snprintf(when, sizeof when, " (read %.2f and %.2f s after each start's first pass)", reset_reads.first_at,
                  reset_reads.second_at);
    ADD_FAILURE() << key << ": moving, after a reset " << m.reset[0] << " -> " << m.reset[1] << ", after a power-up "
                  << m.power_up[0] << " -> " << m.power_up[1] << when << ": the runs stand " << m.apart
                  << " apart, its own motion " << m.motion << " between the reads and "
                  << (spread.count(key) ? spread.at(key) : 0.0) << " over its rereads"
                  << ": a start leaves it where the run before left it";
  }
  // What a start leaves in the lists and the event log stays put: they are
  // compared, never left out.
  for (const char* key : {"list 1", "list 2", "list 3", "list 4", "list 5", "event log"})
    EXPECT_FALSE(moving.count(key)) << key << " moved within a run";
  EXPECT_NE(after_power_up["event log"], "") << "the start's event log lines";

  std::size_t compared = 0, moved = 0, let_differ = 0, files = 0;
  for (const std::string& key : keys) {
    if (handle_of.count(key)) ++(moving.count(key) ? moved : allowed.count(key) ? let_differ : compared);
    if (key.rfind("file ", 0) == 0 && !moving.count(key)) ++files;
  }
  // Most values stand still once the power-up has ended: a reader that read
  // nothing, or a run that never settled, compares nothing and must fail.
  EXPECT_GT(compared, handles.name.size() * 9 / 10) << "handles compared";
  std::printf("reset differential: %zu of %zu handles compared (%zu of them moving, compared by where they stand "
              "%.2f and %.2f s after each start's first pass in the control's time, the reads' moments %.3f s "
              "apart), %zu moving and not compared, %zu allowed to differ; the 5 latched lists, the definition, %zu "
              "files, the event log's lines of the start; %zu differ, %zu drifted; start to first pass %.2f s "
              "(reset), %.2f s (power-up); %.1f s\n",
              compared, handles.name.size(), tracked.size(), reset_reads.first_at, reset_reads.second_at, mismatch,
              moved, let_differ, files, differ.size(), drifted.size(), reset_reads.to_first_pass(),
              power_up_reads.to_first_pass(), std::chrono::duration<double>(Clock::now() - began).count());
  for (const std::string& key : moving)
    if (handle_of.count(key)) std::printf("  moving, not compared: %s\n", key.c_str());
  for (const auto& [name, why] : allowed)
    if (after_reset.count(name) && after_power_up.count(name) && after_reset.at(name) != after_power_up.at(name) &&
        !moving.count(name))
      std::printf("  allowed to differ: %s (%s): %s, %s\n", name.c_str(), why, shown(name, after_reset).c_str(),
                  shown(name, after_power_up).c_str());
}

}  // namespace
