/*
 * Opens TCP connections to a controller and trades raw bytes on them under a deadline.
 * service_session joins the two steps, redialling until the connect answer matches exactly. Both
 * waiting loops also end early once port_stopped returns text for the port.
 */
#include "support/service_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "support/command.h"

namespace test_support {

int connect_to(const std::string& address, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &to.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

Bytes exchange(int fd, const Bytes& request, std::size_t want, int ms) {
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  Bytes got;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // A controller stopped by itself answers nothing more (see stop_commands).
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  const int port = getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 ? ntohs(peer.sin_port) : -1;
  while (got.size() < want && std::chrono::steady_clock::now() < until && port_stopped(port).empty()) {
    pollfd p{fd, POLLIN, 0};
    // Waits in 20 ms slices, so the deadline and a stopped controller are noticed even while the
    // peer stays silent.
    if (::poll(&p, 1, 20) <= 0) continue;
    char buf[256];
    // One read may bring more than `want`: with 7 wanted and 5 held, 10 arriving bytes give 15.
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return got.empty() ? "closed" : got;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

int service_session(int port, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until && port_stopped(port).empty()) {
    const int fd = connect_to("127.0.0.1", port);
    // An attempt begun just before the deadline still gets its full 10 s, so ms = 500 can take
    // over 10 s.
    if (fd >= 0 && exchange(fd, kServiceConnect, kServiceConnected.size(), 10000) == kServiceConnected) return fd;
    if (fd >= 0) ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return -1;
}

}  // namespace test_support
