// Values per second of batch reads of 255 handles over one TCP session, the
// kernel on its real clock. Each request waits for its reply, as the service
// tool does, so a request is served at the next 10 ms poll of "TW_SLAVE"; or 16
// requests are kept outstanding (throughput); and seven sessions doing so
// beside one that pings (the round trips of the pings). The sessions are set
// up before the timed loop; the service listens at a fixed port offset,
// outside the range of ephemeral ports.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "bench/bench_net.h"
#include "support/app_bench.h"
#include "executive/declare.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/ztosproc.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwDataTypeIO.h"

namespace {

struct RealOut {
  static constexpr const char* type_name = "A_NAME";
  PinR A_NAME, IN;
  void pins(PinList& p) {
    p.out(A_NAME, "A_NAME");
    p.in(IN, "IN");
  }
};

// 255 real tunables.
void declare_BENCH(AppDecl& app) {
  SheetDecl& s = app.sheet("BENCH");
  for (int k = 0; k < 255; ++k) {
    auto& b = s.block<RealOut>("V" + std::to_string(k), RateGroup::R10);
    s.tune(b.IN, {.init = static_cast<double>(k), .min = 0, .max = 1000});
  }
}

std::int32_t rate_groups_run = 1;
std::atomic<bool> closed{false};

void close_entry(std::intptr_t) {
  TarnwickClose();
  closed = true;
}

constexpr std::size_t kReplyBytes = 3 + 1 + 255 * 5;

// The application above and the service on the real clock; the batch request
// of the 255 tunables.
struct Service {
  AppBench app{{declare_BENCH}};
  std::vector<std::uint8_t> request{0x01, 0x00, 0x00, 0x28};

  Service() {
    host::reset_all();
    host::set_clock_mode(host::ClockMode::real);
    app.start();
    TwTcpPortOffset = 24000;
    tw_port.rate_groups_run = &rate_groups_run;
    InitializeTarnwick(1, 0, 0, 0, 0);
    for (int k = 0; k < 255; ++k) {
      const std::uint32_t h = TwHandleOfName("BENCH.V" + std::to_string(k) + ".IN");
      for (int s = 24; s >= 0; s -= 8) request.push_back(static_cast<std::uint8_t>(h >> s));
    }
    const auto length = static_cast<std::uint16_t>(request.size() - 3);
    request[1] = static_cast<std::uint8_t>(length >> 8);
    request[2] = static_cast<std::uint8_t>(length);
    // The accept process listens 1 s after the start.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  }
  ~Service() {
    closed = false;
    ZTOS_CreateProcess(close_entry, 8192, 20, "closer", 0);
    while (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tw_port.rate_groups_run = nullptr;
    host::reset_all();
  }

  // A session past its connect request; -1 when the service does not answer.
  static int open_session() {
    const int fd = bench_net::connect_loopback(static_cast<std::uint16_t>(666 + TwTcpPortOffset), 100);
    if (fd < 0) return -1;
    std::uint8_t reply[7];
    const std::uint8_t hello[] = {0x00, 0x00, 0x01, 0x00};
    if (send(fd, hello, sizeof hello, MSG_NOSIGNAL) == 4 && bench_net::read_exact(fd, reply, sizeof reply)) return fd;
    close(fd);
    return -1;
  }
  bool send_one(int fd) const {
    return send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  }
  static bool receive_one(int fd) {
    std::uint8_t reply[kReplyBytes];
    return bench_net::read_exact(fd, reply, kReplyBytes) && reply[0] == 0x01 && reply[3] == 0 &&
           (reply[1] << 8 | reply[2]) == static_cast<int>(kReplyBytes - 3);
  }
};

void BM_BatchRead255(benchmark::State& state) {
  Service service;
  const int fd = Service::open_session();
  bool ok = fd >= 0;
  if (!ok) state.SkipWithError("cannot connect to the service");
  const auto outstanding = state.range(0);
  for (std::int64_t i = 1; i < outstanding && ok; ++i) ok = service.send_one(fd);
  const std::uint64_t ticks0 = host::tick_count();
  for (auto _ : state) {
    if (!ok) break;
    ok = service.send_one(fd) && Service::receive_one(fd);
    if (!ok) state.SkipWithError("request failed");
  }
  for (std::int64_t i = 1; i < outstanding && ok; ++i) ok = Service::receive_one(fd);
  state.counters["values/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 255, benchmark::Counter::kIsRate);
  state.counters["ticks"] = static_cast<double>(host::tick_count() - ticks0);
  if (fd >= 0) close(fd);
}

// The argument is the number of requests kept outstanding.
BENCHMARK(BM_BatchRead255)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Arg(1)->Arg(16);

// Every session but one keeps 16 batch reads outstanding for the whole run
// (the service takes 8 sessions); the last pings back to back. Reported: the
// pings' round trips (p50, p99, max in ms) and the batch sessions' values per
// second together.
void BM_PipelinesBesidePing(benchmark::State& state) {
  constexpr int kPipelines = 7;
  constexpr int kOutstanding = 16;
  Service service;
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> replies{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> pipelines;
  for (int k = 0; k < kPipelines; ++k)
    pipelines.emplace_back([&] {
      const int fd = Service::open_session();
      bool ok = fd >= 0;
      for (int i = 0; i < kOutstanding && ok; ++i) ok = service.send_one(fd);
      while (ok && !stop.load()) {
        ok = Service::receive_one(fd) && service.send_one(fd);
        if (ok) replies.fetch_add(1);
      }
      for (int i = 0; i < kOutstanding && ok; ++i) ok = Service::receive_one(fd);
      if (!ok) failed = true;
      if (fd >= 0) close(fd);
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every pipeline under way
  const int probe = Service::open_session();
  std::vector<double> ms;
  const std::uint8_t ping[] = {0x01, 0x00, 0x01, 0x00};
  const auto t0 = std::chrono::steady_clock::now();
  const std::int64_t replies0 = replies.load();
  for (auto _ : state) {
    std::uint8_t reply[4];
    const auto start = std::chrono::steady_clock::now();
    if (probe < 0 || send(probe, ping, sizeof ping, MSG_NOSIGNAL) != 4 || !bench_net::read_exact(probe, reply, 4)) {
      state.SkipWithError("ping failed");
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const std::int64_t batch_replies = replies.load() - replies0;
  stop = true;
  for (std::thread& t : pipelines) t.join();
  if (probe >= 0) close(probe);
  if (failed) state.SkipWithError("a pipeline failed");
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["ping_p50_ms"] = ms[ms.size() / 2];
  state.counters["ping_p99_ms"] = ms[(ms.size() - 1) * 99 / 100];
  state.counters["ping_max_ms"] = ms.back();
  state.counters["batch_values/s"] = static_cast<double>(batch_replies) * 255 / seconds;
}
BENCHMARK(BM_PipelinesBesidePing)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
