/*
 * Stands in for the platform's Ethernet settings and SNTP client with values held in memory. Set
 * calls are first put in the call record and then stored, and the matching get calls answer from
 * the same State, which one mutex guards. Each port also carries result codes that tests can
 * script to make a read fail. The SNTP part only keeps its settings and a running flag; no time is
 * ever fetched.
 */
#include "host/net_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "host/platform_services.h"

namespace {

struct State {
  std::mutex m;
  host::EnetPortScript ports[3];
  std::string gateway;
  std::string sntp_server;
  std::int32_t sntp_rate = 300;
  std::int32_t sntp_timeout = 300;
  bool sntp_active = false;
};

State& state() {
  static State s;
  return s;
}

// Guards each use of ports[], which has three entries, against an index from the caller.
bool valid_port(int port) { return port >= 0 && port < 3; }

// Copies text into a platform buffer (the callers give 40 bytes or more).
void put_text(char* into, const std::string& text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 39);
  std::memcpy(into, text.data(), n);
  into[n] = '\0';
}

// Takes no lock itself: net_settings_reset calls it with the mutex held, and so must any other
// caller once threads run.
void defaults(State& s) {
  for (int p = 0; p < 3; ++p) {
    // Eleven fixed characters, one digit and the terminating zero fill the 13 bytes exactly.
    char mac[13];
    std::snprintf(mac, sizeof mac, "0050c2a1b20%u", static_cast<unsigned>(p) % 10u);  // one digit
    s.ports[p] = {0, 0xC0A8010Au + static_cast<std::uint32_t>(p), 0, 0xFFFFFF00u, 0, mac};
  }
  s.gateway = "192.168.1.1";
  s.sntp_server = "0.0.0.0";
  s.sntp_rate = 300;
  s.sntp_timeout = 300;
  s.sntp_active = false;
}

bool parse_dotted(const char* text, std::uint32_t* out) {
  unsigned a, b, c, d;
  char extra;
  if (!text || std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &extra) != 4) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  *out = a << 24 | b << 16 | c << 8 | d;
  return true;
}

// Called before the state mutex is taken, here and in every setter, so that this lock and the one
// inside record_call are never held together.
void record(const std::string& call) { host::record_call(call); }

// Fills the state during static initialisation, so the reads have their default values without a
// prior net_settings_reset.
const bool initialised = [] {
  defaults(state());
  return true;
}();

}  // namespace

namespace host {

void net_settings_reset() {
  std::lock_guard<std::mutex> lk(state().m);
  defaults(state());
}

// Returns a copy; a test changes it and hands it back with net_settings_set_port. A port outside
// 0-2 gives an empty script, whose result codes mean success.
EnetPortScript net_settings_port(int port) {
  std::lock_guard<std::mutex> lk(state().m);
  return valid_port(port) ? state().ports[port] : EnetPortScript{};
}

void net_settings_set_port(int port, const EnetPortScript& script) {
  std::lock_guard<std::mutex> lk(state().m);
  if (valid_port(port)) state().ports[port] = script;
}

void net_settings_set_gateway(const std::string& text) {
  std::lock_guard<std::mutex> lk(state().m);
  state().gateway = text;
}

}  // namespace host

// A scripted failure returns its code and leaves *addr untouched, as a bad port or null pointer
// does with -1. The mask and hardware address reads work the same way.
int ZTNetworkAddrGet(int port, std::uint32_t* addr) {
  std::lock_guard<std::mutex> lk(state().m);
  if (!valid_port(port) || !addr) return -1;
  const host::EnetPortScript& p = state().ports[port];
  if (p.addr_result == 0) *addr = p.addr;
  return p.addr_result;
}

int ZTNetworkMaskGet(int port, std::uint32_t* mask) {
  std::lock_guard<std::mutex> lk(state().m);
  if (!valid_port(port) || !mask) return -1;
  const host::EnetPortScript& p = state().ports[port];
  if (p.mask_result == 0) *mask = p.mask;
  return p.mask_result;
}

int ZTGetEnetAddress(int port, char* text) {
  std::lock_guard<std::mutex> lk(state().m);
  if (!valid_port(port) || !text) return -1;
  const host::EnetPortScript& p = state().ports[port];
  if (p.mac_result == 0) put_text(text, p.mac);
  return p.mac_result;
}

// There is a single gateway for all ports, so the port number is ignored.
int ZTGatewayGet(int, char* text) {
  std::lock_guard<std::mutex> lk(state().m);
  if (!text) return -1;
  put_text(text, state().gateway);
  return 0;
}

int ZTNetworkIPString2UINT(const char* text, std::uint32_t* addr) {
  std::uint32_t v = 0;
  if (!addr || !parse_dotted(text, &v)) return -1;
  *addr = v;
  return 0;
}

// The call is recorded even when it is then refused for a bad port or address.
int ZTIPSet(int port, const char* text) {
  record("ZTIPSet " + std::to_string(port) + " " + text);
  std::uint32_t v = 0;
  std::lock_guard<std::mutex> lk(state().m);
  if (!valid_port(port) || !parse_dotted(text, &v)) return -1;
  state().ports[port].addr = v;
  // A successful set also ends a scripted read failure, so the next ZTNetworkAddrGet returns the
  // new address.
  state().ports[port].addr_result = 0;
  return 0;
}

int ZTMaskSet(int port, const char* text) {
  record("ZTMaskSet " + std::to_string(port) + " " + text);
  std::uint32_t v = 0;
  std::lock_guard<std::mutex> lk(state().m);
  if (!valid_port(port) || !parse_dotted(text, &v)) return -1;
  state().ports[port].mask = v;
  state().ports[port].mask_result = 0;
  return 0;
}

// Parsing serves only as a check: the text is stored as given. The port appears in the record but
// is neither checked nor used to choose a gateway.
int ZTGatewaySet(int port, const char* text) {
  record("ZTGatewaySet " + std::to_string(port) + " " + text);
  std::uint32_t v = 0;
  if (!parse_dotted(text, &v)) return -1;
  std::lock_guard<std::mutex> lk(state().m);
  state().gateway = text;
  return 0;
}

// Unlike the gateway, the text is not parsed, so a host name is accepted too.
int YVSntp_SetServerAddress(const char* text) {
  record(std::string("YVSntp_SetServerAddress ") + text);
  std::lock_guard<std::mutex> lk(state().m);
  state().sntp_server = text;
  return 0;
}

int YVSntp_SetUpdateRate(std::int16_t seconds) {
  record("YVSntp_SetUpdateRate " + std::to_string(seconds));
  std::lock_guard<std::mutex> lk(state().m);
  state().sntp_rate = seconds;
  return 0;
}

int YVSntp_SetServerTimeout(std::int16_t seconds) {
  record("YVSntp_SetServerTimeout " + std::to_string(seconds));
  std::lock_guard<std::mutex> lk(state().m);
  state().sntp_timeout = seconds;
  return 0;
}

int YVSntp_ClientStart() {
  record("YVSntp_ClientStart");
  std::lock_guard<std::mutex> lk(state().m);
  state().sntp_active = true;
  return 0;
}

// Clears only the running flag; server address, rate and time-out survive for the next start.
int YVSntp_ClientStop() {
  record("YVSntp_ClientStop");
  std::lock_guard<std::mutex> lk(state().m);
  state().sntp_active = false;
  return 0;
}

int YVSntp_GetServerAddress(char* text) {
  std::lock_guard<std::mutex> lk(state().m);
  if (!text) return -1;
  put_text(text, state().sntp_server);
  return 0;
}

std::int32_t YVSntp_GetUpdateRate() {
  std::lock_guard<std::mutex> lk(state().m);
  return state().sntp_rate;
}

std::int32_t YVSntp_GetServerTimeout() {
  std::lock_guard<std::mutex> lk(state().m);
  return state().sntp_timeout;
}

std::int32_t YVSntp_ClientTaskActive() {
  std::lock_guard<std::mutex> lk(state().m);
  return state().sntp_active ? 1 : 0;
}

std::int32_t YVSntp_ClientError() { return 0; }
