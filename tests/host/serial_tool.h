// The tool at the peer end of the serial port's pseudo-terminal, for the tests
// of the port and of the serial device on it.
#pragma once
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/serial_port.h"

namespace serial_tool {

// Writes `bytes` from the tool's descriptor; succeeds once the receive thread
// has handed every byte on (awaited for 10 s).
inline ::testing::AssertionResult send(int fd, const std::string& bytes) {
  const std::uint64_t before = host::serial_received_count();
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return ::testing::AssertionFailure() << "the tool could not write " << bytes.size() << " bytes";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (host::serial_received_count() < before + bytes.size() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (host::serial_received_count() != before + bytes.size())
    return ::testing::AssertionFailure() << host::serial_received_count() - before << " of " << bytes.size()
                                         << " bytes handed on";
  return ::testing::AssertionSuccess();
}

// What the tool reads on its (non-blocking) descriptor: `want` bytes awaited
// for up to 10 s, or for the short patience a check that nothing more comes
// gives.
inline std::string receive(int fd, std::size_t want,
                           std::chrono::milliseconds patience = std::chrono::milliseconds(10000)) {
  std::string got;
  const auto until = std::chrono::steady_clock::now() + patience;
  while (got.size() < want && std::chrono::steady_clock::now() < until) {
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0)
      got.append(buf, static_cast<std::size_t>(n));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return got;
}

}  // namespace serial_tool
