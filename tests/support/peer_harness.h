// Driving the devices from kernel tasks on the manual clock while an
// independent python3 peer works in real time: a call runs in a task of its
// own, the test steps the clock until it is done, and the peer's standard
// output is read line by line.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "host/kernel.h"

namespace peer_harness {

struct Async {
  std::atomic<bool> done{false};
  std::uint32_t result = 0;
  std::uint64_t tick = 0;  // the clock tick at which the call ended
  std::string data;
};

// Runs fn in a kernel task (priority 50) and lets it run until it waits.
inline void start(Async& a, std::function<std::uint32_t(std::string*)> fn) {
  host::task_spawn("call", 50, 0, 0, [&a, fn] {
    a.result = fn(&a.data);
    a.tick = host::tick_count();
    a.done = true;
  });
  host::run_until_idle();
}

// Steps the clock one tick at a time (at most max_ticks, at most 30 s of real
// time) until the call is done.
inline void pump(Async& a, int max_ticks) {
  using namespace std::chrono_literals;
  const auto until = std::chrono::steady_clock::now() + 30s;
  for (int i = 0; i < max_ticks && !a.done && std::chrono::steady_clock::now() < until; ++i) {
    host::advance_ticks(1);
    std::this_thread::sleep_for(2ms);
  }
}

// A python3 peer running `script` with `args`; its output is read line by line.
class Peer {
 public:
  Peer(const std::string& script, const std::string& args) {
    const std::string cmd = "python3 -u - " + args + " <<'PYEOF'\n" + script + "\nPYEOF\n";
    f_ = ::popen(cmd.c_str(), "r");
  }
  ~Peer() {
    if (f_) ::pclose(f_);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  std::string line() {
    char buf[512];
    if (!f_ || !std::fgets(buf, sizeof buf, f_)) return "";
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

 private:
  FILE* f_ = nullptr;
};

}  // namespace peer_harness
