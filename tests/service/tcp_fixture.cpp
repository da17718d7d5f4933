#include "tcp_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "host/platform_services.h"
#include "platform/ztosproc.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwDataTypeIO.h"
#include "service/TwTcp.h"
#include "service_app.h"

namespace {

std::int32_t rate_groups_run = 1;

// A port nobody listens on now.
int free_port() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

std::atomic<bool> closed{false};

void close_entry(std::intptr_t) {
  TarnwickClose();
  closed = true;
}

}  // namespace

void TcpService::start(host::ClockMode mode, std::uint8_t write_level, std::uint8_t service_level) {
  host::reset_all();
  host::set_clock_mode(mode);
  mode_ = mode;
  svc::link_service_app();
  do port_ = free_port();
  while (port_ <= 666);
  TwTcpPortOffset = port_ - 666;
  tw_port.rate_groups_run = &rate_groups_run;
  TwStartGateHandle = 0;
  TwBuildValueDictionary();
  ChangeTokenHandle = TwHandleOfName("TW.LOCK_WRITE.IN");
  InitializeTarnwick(1, 0, 0, write_level, service_level);
  started_ = true;
}

// The service closes from a task, as the module stop does.
void TcpService::TearDown() {
  if (started_) {
    closed = false;
    ZTOS_CreateProcess(close_entry, 8192, 20, "closer", 0);
    while (!closed) {
      if (mode_ == host::ClockMode::manual)
        host::advance_ticks(10);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  tw_port.rate_groups_run = nullptr;
  host::reset_all();
}

std::string TcpService::handle_args() {
  const struct {
    const char* arg;
    const char* name;
  } names[] = {
      {"speed", "TW.SPEED.IN"},   {"speed_out", "TW.SPEED.A_NAME"}, {"gain", "TW.GAIN.IN"},
      {"enable", "TW.ENABLE.IN"}, {"token", "TW.LOCK_WRITE.IN"},    {"mode", "TW.MODE.IN"},
      {"prot", "TW.PROT.IN"},     {"secret", "TW.SECRET.IN"},       {"label", "TW.LABEL.IN"},
      {"stamp", "TW.STAMP.IN"},   {"alm_sp", "TW.ALM_SP.TUNE"},
  };
  std::string args;
  for (const auto& n : names) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %s=0x%08X", n.arg, TwHandleOfName(n.name));
    args += buf;
  }
  return args;
}
