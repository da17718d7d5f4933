// Values per second of batch reads of 255 handles over one TCP session, the
// kernel on its real clock. Each request waits for its reply, as the service
// tool does, so a request is served at the next 10 ms poll of "TW_SLAVE"; or 16
// requests are kept outstanding (throughput). The session is set up before the
// timed loop; the service listens at a fixed port offset, outside the range of
// ephemeral ports.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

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

void BM_BatchRead255(benchmark::State& state) {
  host::reset_all();
  host::set_clock_mode(host::ClockMode::real);
  AppBench app({declare_BENCH});
  app.start();
  TwTcpPortOffset = 24000;
  pAllRgExecutedwMMM = &rate_groups_run;
  InitializeTarnwick(1, 0, 0, 0, 0);

  std::vector<std::uint8_t> request{0x01, 0x00, 0x00, 0x28};
  for (int k = 0; k < 255; ++k) {
    const std::uint32_t h = TwHandleOfName("BENCH.V" + std::to_string(k) + ".IN");
    for (int s = 24; s >= 0; s -= 8) request.push_back(static_cast<std::uint8_t>(h >> s));
  }
  const auto length = static_cast<std::uint16_t>(request.size() - 3);
  request[1] = static_cast<std::uint8_t>(length >> 8);
  request[2] = static_cast<std::uint8_t>(length);

  // The accept process listens 1 s after the start.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  const int fd = bench_net::connect_loopback(static_cast<std::uint16_t>(666 + TwTcpPortOffset));
  bool ok = fd >= 0;
  std::uint8_t reply[4096];
  const std::uint8_t hello[] = {0x00, 0x00, 0x01, 0x00};
  ok = ok && send(fd, hello, sizeof hello, MSG_NOSIGNAL) == 4 && bench_net::read_exact(fd, reply, 7);
  if (!ok) state.SkipWithError("cannot connect to the service");

  const std::size_t reply_bytes = 3 + 1 + 255 * 5;
  auto send_one = [&] {
    return send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  };
  auto receive_one = [&] {
    return bench_net::read_exact(fd, reply, reply_bytes) && reply[0] == 0x01 && reply[3] == 0 &&
           (reply[1] << 8 | reply[2]) == static_cast<int>(reply_bytes - 3);
  };
  const auto outstanding = state.range(0);
  for (std::int64_t i = 1; i < outstanding && ok; ++i) ok = send_one();
  const std::uint64_t ticks0 = host::tick_count();
  for (auto _ : state) {
    if (!ok) break;
    ok = send_one() && receive_one();
    if (!ok) state.SkipWithError("request failed");
  }
  for (std::int64_t i = 1; i < outstanding && ok; ++i) ok = receive_one();
  state.counters["values/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 255, benchmark::Counter::kIsRate);
  state.counters["ticks"] = static_cast<double>(host::tick_count() - ticks0);
  close(fd);

  closed = false;
  ZTOS_CreateProcess(close_entry, 8192, 20, "closer", 0);
  while (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  pAllRgExecutedwMMM = nullptr;
  host::reset_all();
}

// The argument is the number of requests kept outstanding.
BENCHMARK(BM_BatchRead255)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Arg(1)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
