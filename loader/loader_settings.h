// The loader's settings, readable by any part of the host: the root folder, the
// port offset, the simulation-environment flag, the address map that routes
// a device's configured (plant) address to a peer listening on loopback, and
// the local address the TCP listeners and the UDP ports bind.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <arpa/inet.h>

#include "host/net.h"

namespace loader {

// One route of the address map: the host's own record.
using AddressRoute = host::AddressMapping;

struct Settings {
  std::string root = "./run";
  int port_offset = 0;
  bool simulation_environment = false;
  std::vector<AddressRoute> address_map;
  // Local address of the TCP listeners (service protocol, Modbus) and of the
  // UDP ports, host order.
  std::uint32_t listen_address = host::kLoopback;
  std::string accounts_file;  // the platform's accounts (host/accounts.h); "": none
  bool strict = false;        // the link refuses stubs and missing task functions
  std::string listing_file;   // where each link writes its listing of pins and pass order; "": none
  // Initial value of the display's operator password (a saved value wins);
  // given in a file so that it shows in no process listing.
  std::string operator_password = "rk7305";
};

namespace detail {
struct SettingsStore {
  std::mutex m;
  Settings s;
};
inline SettingsStore& settings_store() {
  static SettingsStore store;
  return store;
}
}  // namespace detail

inline void set_settings(const Settings& s) {
  auto& st = detail::settings_store();
  std::lock_guard<std::mutex> lk(st.m);
  st.s = s;
}

inline Settings settings() {
  auto& st = detail::settings_store();
  std::lock_guard<std::mutex> lk(st.m);
  return st.s;
}

// Parses "ADDRESS[:PORT]=LOOPBACK_PORT" (LOOPBACK_PORT 0: the same port).
inline bool parse_address_route(const std::string& text, AddressRoute* route) {
  const auto eq = text.find('=');
  if (eq == std::string::npos) return false;
  std::string target = text.substr(0, eq);
  const std::string loop = text.substr(eq + 1);
  std::uint32_t port = 0;
  const auto colon = target.find(':');
  auto parse_port = [](const std::string& s, std::uint32_t* out) {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
      return false;
    *out = static_cast<std::uint32_t>(std::strtoul(s.c_str(), nullptr, 10));
    return *out <= 65535;
  };
  if (colon != std::string::npos) {
    if (!parse_port(target.substr(colon + 1), &port)) return false;
    target.resize(colon);
  }
  std::uint32_t loop_port = 0;
  if (!parse_port(loop, &loop_port)) return false;
  in_addr a{};
  if (inet_pton(AF_INET, target.c_str(), &a) != 1) return false;
  route->address = ntohl(a.s_addr);
  route->port = static_cast<std::uint16_t>(port);
  route->loopback_port = static_cast<std::uint16_t>(loop_port);
  return true;
}

// The largest port offset: the highest port then (the UDP port 5005) stays a port.
inline constexpr int kLargestPortOffset = 60000;

// Parses the port offset: decimal digits only (no sign, no blank, not empty;
// leading zeros taken), at most kLargestPortOffset.
inline bool parse_port_offset(const std::string& text, int* offset) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
  if (digits.size() > 5) return false;
  const long value = std::strtol(digits.c_str(), nullptr, 10);
  if (value > kLargestPortOffset) return false;
  *offset = static_cast<int>(value);
  return true;
}

// Parses the listen address: an IPv4 address in dotted form ("0.0.0.0": every
// address of the machine). The broadcast address and the multicast ones are
// refused, with the reason in *why: a TCP connection goes to one host's own
// address, so a listener bound to either would never be reached.
inline bool parse_listen_address(const std::string& text, std::uint32_t* address, std::string* why = nullptr) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) {
    if (why) *why = "not an IPv4 address in dotted form (such as 127.0.0.1, or 0.0.0.0 for every address)";
    return false;
  }
  const std::uint32_t value = ntohl(a.s_addr);
  const char* refused = value == 0xFFFFFFFFu               ? "the broadcast address"
                        : (value & 0xF0000000u) == 0xE0000000u ? "a multicast address (224.0.0.0 to 239.255.255.255)"
                                                               : nullptr;
  if (refused) {
    if (why)
      *why = std::string(refused) +
             ", where no connection can be taken; give an address of this machine (or 0.0.0.0 for every one)";
    return false;
  }
  *address = value;
  return true;
}

}  // namespace loader
