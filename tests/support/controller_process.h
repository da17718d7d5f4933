// The loader program started as a real process of the test: its output read
// until a text shows, its exit status, and a fresh root folder for each run.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/command.h"
#include "support/preempt_watch.h"

namespace test_support {

// <build>/tests/<folder>_tests -> <build>/loader/controller
std::string controller_path();

// A port offset for a controller: every port a controller binds above it is
// free now, and no other test program is handed it while this one runs. This
// program is handed it again only once a controller was started with it (as
// "--port-offset") and every controller started with it is gone.
int free_port_offset();

class Controller {
 public:
  // Starts the controller in a process group of its own: a signal sent to the
  // test program's group (a terminal's, or the kernel's to an orphaned group)
  // never reaches it nor what it starts, and a process a test holds stopped
  // stays stopped. The test program's end by SIGINT, SIGTERM or SIGHUP ends
  // every such group first.
  //
  // A controller whose application stops by itself (a rate group's overrun,
  // "RateGroup%d Slip detected, all I/O is disabled", or any "Application is
  // NOT running") fails the test that runs it at once, with the console's
  // lines that say so: the waits for its output end, and the commands and
  // connections that address it (run_command naming one of its ports or its
  // serial line, service_session, exchange) end or are not run, saying why,
  // instead of waiting for their time-outs. A test that makes the application
  // stop so on purpose (a refused start) says so with `StopExpected`, or with
  // expect_stop() before it does what stops it.
  enum class Stop { unexpected, expected };
  static constexpr Stop StopExpected = Stop::expected;
  explicit Controller(std::vector<std::string> args, Stop stop = Stop::unexpected);
  // A controller whose kernel reported a task holding the CPU past a
  // higher-priority task or interrupt fails the test that ran it.
  ~Controller();

  void expect_stop() { stop_expected_ = true; }
  // The console's lines of a stop the test did not ask for ("" while none).
  std::string stopped_by_itself() const;

  // Reads the output until `text` shows at or after offset `from`.
  bool wait_for_after(const std::string& text, std::size_t from, int timeout_ms);

  // Reads the output until a line that starts with `text` begins at or after
  // offset `from` (see find_line): the wait for a console line after a given
  // moment, which may begin at that very offset.
  bool wait_for_line_after(const std::string& text, std::size_t from, int timeout_ms);

  // Reads the output until `text` shows (true) or the time-out or end of output.
  // The default allows for a start of the whole application under the
  // sanitizers on a machine busy several times over (link and first passes
  // take tens of seconds on a loaded two-core machine, and a start under TSan
  // passed a minute with every core shared by three); it ends as soon as the
  // text shows.
  bool wait_for(const std::string& text, int timeout_ms = 180000);

  // Waits until the loader's last report of the stop permissive gives it: the
  // loader refuses a stop without it (the unit must be stopped and tripped).
  bool wait_stop_permissive(int timeout_ms = 180000);

  // Stops the controller as an operator does: the signal once the stop
  // permissive is given. Answers the exit status as wait_exit() does.
  int stop(int sig = SIGTERM);

  // Exit status after the output has ended; -1 when it did not exit normally.
  // A controller that has not ended within `timeout_ms` is killed (-1), so that
  // a refused stop fails its test instead of holding the run.
  int wait_exit(int timeout_ms = 120000);

  // Waits up to `timeout_ms` for more output; false once the output has ended.
  bool read_output(int timeout_ms);

  pid_t pid() const { return pid_; }
  // What the controller has written so far. A thread of the test reads its
  // output pipe all the time, so that a controller that prints much between
  // two looks of its test never fills the pipe: a full pipe would hold every
  // task that prints (the console's lock is held while it writes), and with
  // them the control and the service protocol.
  std::string output() const;

  // The state of each of the controller's threads (name, state, the system
  // call it waits in), for a test whose controller stopped answering.
  std::string threads_report() const;

 private:
  // Waits until found(output) holds (true), or the time-out or the end of the
  // output (found once more then).
  template <typename Found>
  bool wait_until(Found found, int timeout_ms);

  // The reader thread: appends what comes until the pipe's end, or until the
  // pipe stays quiet once the controller is gone.
  void read_pipe();
  // The reader thread, the lock held: looks at the lines come since the last
  // look for a stop by itself, and makes its report (at `now_ms` on the steady
  // clock; at once at the output's end).
  void watch_stop(std::int64_t now_ms, bool at_end);

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int port_offset_ = -1;  // given back when the controller is gone
  bool reaped_ = false;
  mutable std::mutex m_;
  std::condition_variable grown_;  // more output, or its end
  std::string output_;
  bool ended_ = false;
  std::atomic<bool> stop_expected_{false};
  std::size_t watched_ = 0;         // the output is looked at up to here
  std::int64_t stop_seen_ms_ = -1;  // when a stop's first line came (-1: none yet)
  std::string stop_lines_;          // the lines that say so, as they came
  std::string stop_report_;         // the stop by itself, once reported
  std::atomic<bool> gone_{false};  // the controller was killed or reaped
  std::thread reader_;
};

// The offset of the first line of `out` that starts with `text` and begins at
// or after offset `from`; npos when there is none. A line begins at offset 0
// or just after a newline, so a line that begins at `from` itself is found
// whatever stands before it (a search for "\n" + text from `from` misses it
// when the output up to `from` ends with a whole line).
std::size_t find_line(const std::string& out, const std::string& text, std::size_t from = 0);

// How many lines of `out` that begin at or after `from` start with `text`.
std::size_t count_lines(const std::string& out, const std::string& text, std::size_t from = 0);

// The processes `parent` has started and not reaped (zombies included).
std::set<pid_t> child_processes(pid_t parent);
// The logins' derivation processes among them that run (not zombies).
std::vector<pid_t> derivation_processes(pid_t parent);

// A fresh root folder below a temporary directory, removed at the end of the test.
struct TempRoot {
  std::string dir;
  TempRoot();
  ~TempRoot();
  std::string root() const { return dir + "/run"; }
};

}  // namespace test_support
