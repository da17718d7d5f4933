// Requests per second of 10-register reads (function 4) over one Modbus TCP
// connection: against our slave port behind the listener, the kernel on its
// real clock, and with the same client against the system's libmodbus server
// (loaded at run time, served from a thread of this program). Each request
// waits for its reply, as a plant master does, or 8 requests are kept
// outstanding (throughput: a request served alone waits for the next receive poll).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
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
#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "host/kernel.h"
#include "host/net.h"
#include "host/platform_services.h"
#include "modbus/modbus_port.h"
#include "modbus/scan_tcp.h"
#include "platform/app_running.h"
#include "platform/ztiodev.h"
#include "platform/ztosproc.h"

namespace {

// The port offset of our slave: the first from 23000 on, in steps of 100,
// whose Modbus port is free on loopback (another program may hold one).
int free_offset() {
  for (int offset = 23000; offset < 30000; offset += 100) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(502 + offset));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (free) return offset;
  }
  return 23000;
}
const int kOffset = free_offset();
constexpr std::uint16_t kLibmodbusPort = 23600;
constexpr std::uint8_t kUnit = 17;

// The client both servers get: reads of input registers 0-9, with `outstanding`
// requests on the way at any time (1: each request waits for its reply, as a
// plant master does). The connection is set up before the timed loop, and the
// requests still outstanding at its end are drained after it.
void read_loop(benchmark::State& state, std::uint16_t port, int outstanding) {
  const int fd = bench_net::connect_loopback(port, 100);
  if (fd < 0) {
    state.SkipWithError("cannot connect");
    return;
  }
  std::uint8_t request[12] = {0, 0, 0, 0, 0, 6, kUnit, 4, 0, 0, 0, 10};
  std::uint8_t reply[29];
  std::uint16_t sent = 0, answered = 0;
  auto send_one = [&] {
    ++sent;
    request[0] = static_cast<std::uint8_t>(sent >> 8);
    request[1] = static_cast<std::uint8_t>(sent);
    return send(fd, request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request);
  };
  // Why the last request failed, for the report.
  const char* failure = "request not sent";
  auto receive_one = [&] {
    ++answered;
    if (!bench_net::read_exact(fd, reply, 9)) {
      failure = "the server closed the connection";
      return false;
    }
    if (reply[0] != static_cast<std::uint8_t>(answered >> 8) || reply[1] != static_cast<std::uint8_t>(answered)) {
      failure = "a reply to another request";
      return false;
    }
    if (reply[7] != 4 || reply[8] != 20) {
      failure = "an exception or a reply of the wrong length";
      return false;
    }
    return bench_net::read_exact(fd, reply + 9, sizeof reply - 9);
  };
  bool ok = true;
  for (int i = 1; i < outstanding && ok; ++i) ok = send_one();
  for (auto _ : state) {
    if (!ok || !send_one() || !receive_one()) {
      state.SkipWithError(failure);
      break;
    }
  }
  while (ok && answered != sent) ok = receive_one();
  state.counters["requests/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  close(fd);
}

std::int32_t g_ints[2] = {2, kUnit};
const TCPModEntry g_routes[] = {{MEM_MR, 0, 1}, {-1, -1, -1}};
std::int32_t g_protocol = 2, g_errors, g_messages, g_last_error;
float g_time_out = 10.0f;
std::uint32_t g_enable = 1, g_bw[8], g_br[8];
std::uint16_t g_ar[64], g_aw[8];
std::atomic<bool> g_started{false};

void start_slave(std::intptr_t) {
  for (std::int32_t dev : {2, 3}) ZTIO_devInit(dev);
  modbus(&g_ints[0], &g_ints[1], &g_protocol, nullptr, g_bw, 0, 8, g_br, 0, 8, g_ar, 0, 64, g_aw, 0, 8, &g_errors,
         &g_messages, &g_last_error, 6, 0, &g_time_out, &g_enable, &g_enable);
  scan_tcp_start();
  g_started = true;
}

void stop_slave(std::intptr_t) {
  ZTOS_KillProcess(_scan_tcpPid);
  _scan_tcpPid = 0;
  modbus_stop();
  DeleteDevs();
  g_started = false;
}

// Starts the slave port and the TCP listener on the real clock, and returns
// once the port reads (after its 2 s start delay).
void start_our_slave() {
  host::reset_all();
  host::set_clock_mode(host::ClockMode::real);
  host::set_port_offset(kOffset);
  ApplicationRunning = 1;
  mr_i = g_ints;
  NUM_mr_i = 2;
  TCPMods = g_routes;
  g_started = false;
  ZTOS_CreateProcess(start_slave, 8192, 10, "start", 0);
  while (!g_started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(2300));
}

void stop_our_slave() {
  ZTOS_CreateProcess(stop_slave, 8192, 10, "stop", 0);
  while (g_started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ApplicationRunning = 0;
  host::reset_all();
  host::net_reset();
}

void BM_OurSlave(benchmark::State& state) {
  for (int i = 0; i < 64; ++i) g_ar[i] = static_cast<std::uint16_t>(i);
  start_our_slave();
  read_loop(state, static_cast<std::uint16_t>(502 + kOffset), static_cast<int>(state.range(0)));
  stop_our_slave();
}

// A plant master's first read behind `state.range(0)` connections that
// connect and send nothing: the seconds from its connect to the reply. Each
// run starts the slave port and the listener afresh, so that the port is free
// and the silent connections are new.
void BM_FirstReadBehindSilentConnections(benchmark::State& state) {
  const int silent_count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    start_our_slave();
    const auto port = static_cast<std::uint16_t>(502 + kOffset);
    std::vector<int> silent;
    for (int i = 0; i < silent_count; ++i) {
      silent.push_back(bench_net::connect_loopback(port, 100));
      // Room for the listener to take it off the backlog.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = bench_net::connect_loopback(port, 100);
    const std::uint8_t request[12] = {0, 1, 0, 0, 0, 6, kUnit, 4, 0, 0, 0, 10};
    std::uint8_t reply[29];
    const bool ok = fd >= 0 && send(fd, request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request) &&
                    bench_net::read_exact(fd, reply, sizeof reply) && reply[7] == 4;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(took);
    state.counters["first_read_s"] = took;
    if (fd >= 0) close(fd);
    for (int s : silent)
      if (s >= 0) close(s);
    stop_our_slave();
    if (!ok) {
      state.SkipWithError("no reply to the first read");
      break;
    }
  }
}

// The libmodbus calls the server uses.
struct Libmodbus {
  void* (*new_tcp)(const char*, int);
  void* (*mapping_new)(int, int, int, int);
  int (*tcp_listen)(void*, int);
  int (*tcp_accept)(void*, int*);
  int (*receive)(void*, std::uint8_t*);
  int (*reply)(void*, const std::uint8_t*, int, void*);
  void (*close)(void*);
  void (*free)(void*);
  void (*mapping_free)(void*);
};

template <class F>
bool bind_symbol(void* lib, const char* name, F* fn) {
  *fn = reinterpret_cast<F>(dlsym(lib, name));
  return *fn != nullptr;
}

bool load(void* lib, Libmodbus* m) {
  return bind_symbol(lib, "modbus_new_tcp", &m->new_tcp) && bind_symbol(lib, "modbus_mapping_new", &m->mapping_new) &&
         bind_symbol(lib, "modbus_tcp_listen", &m->tcp_listen) &&
         bind_symbol(lib, "modbus_tcp_accept", &m->tcp_accept) && bind_symbol(lib, "modbus_receive", &m->receive) &&
         bind_symbol(lib, "modbus_reply", &m->reply) && bind_symbol(lib, "modbus_close", &m->close) &&
         bind_symbol(lib, "modbus_free", &m->free) && bind_symbol(lib, "modbus_mapping_free", &m->mapping_free);
}

void BM_LibmodbusServer(benchmark::State& state) {
  void* lib = dlopen("libmodbus.so.5", RTLD_NOW);
  Libmodbus m{};
  if (!lib || !load(lib, &m)) {
    state.SkipWithError("libmodbus.so.5 is not installed");
    return;
  }
  void* ctx = m.new_tcp("127.0.0.1", kLibmodbusPort);
  void* mapping = m.mapping_new(0, 0, 0, 64);
  int server = m.tcp_listen(ctx, 1);
  std::thread serve([&] {
    if (m.tcp_accept(ctx, &server) < 0) return;
    std::uint8_t query[260];
    for (;;) {
      const int n = m.receive(ctx, query);
      if (n == -1) break;
      if (n > 0) m.reply(ctx, query, n, mapping);
    }
  });
  read_loop(state, kLibmodbusPort, static_cast<int>(state.range(0)));
  serve.join();
  m.close(ctx);
  close(server);
  m.mapping_free(mapping);
  m.free(ctx);
  dlclose(lib);
}

// Fixed counts of a few seconds each, so that each server is started once.
// The argument is the number of requests kept outstanding.
BENCHMARK(BM_OurSlave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300)->Arg(1);
BENCHMARK(BM_OurSlave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3000)->Arg(8);
BENCHMARK(BM_FirstReadBehindSilentConnections)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)
    ->Arg(0)->Arg(20)->Arg(100);
BENCHMARK(BM_LibmodbusServer)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(30000)->Arg(1);
BENCHMARK(BM_LibmodbusServer)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(100000)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
