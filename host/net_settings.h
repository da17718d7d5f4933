// The platform's Ethernet address, mask and gateway calls and its SNTP
// client, as the host provides them: recording substitutes. They never change
// the machine: each set call is recorded (host::recorded_calls, e.g.
// "ZTIPSet 1 10.0.0.7") and kept as the value the matching read answers.
// Tests script the read results (a failing read, a hardware-address text)
// through host::net_settings_*.
#pragma once
#include <cstdint>
#include <string>

// Port p = 0, 1, 2 for Ethernet ports 1, 2, 3; 0 answers success.
int ZTNetworkAddrGet(int port, std::uint32_t* addr);
int ZTNetworkMaskGet(int port, std::uint32_t* mask);
int ZTGetEnetAddress(int port, char* text);  // 12 hexadecimal digits, no separators
int ZTGatewayGet(int port, char* text);      // dotted text
int ZTNetworkIPString2UINT(const char* text, std::uint32_t* addr);
int ZTIPSet(int port, const char* text);
int ZTMaskSet(int port, const char* text);
int ZTGatewaySet(int port, const char* text);

int YVSntp_SetServerAddress(const char* text);
int YVSntp_SetUpdateRate(std::int16_t seconds);
int YVSntp_SetServerTimeout(std::int16_t seconds);
int YVSntp_ClientStart();
int YVSntp_ClientStop();
int YVSntp_GetServerAddress(char* text);
std::int32_t YVSntp_GetUpdateRate();
std::int32_t YVSntp_GetServerTimeout();
std::int32_t YVSntp_ClientTaskActive();
std::int32_t YVSntp_ClientError();

namespace host {

// What the substitutes answer for one Ethernet port.
struct EnetPortScript {
  int addr_result = 0;
  std::uint32_t addr = 0;
  int mask_result = 0;
  std::uint32_t mask = 0;
  int mac_result = 0;
  std::string mac;  // as the platform gives it
};

// Back to the defaults: ports 192.168.1.10 + p / 255.255.255.0 with
// hardware addresses "0050c2a1b20p", gateway "192.168.1.1", SNTP server
// "0.0.0.0", rate and time-out 300, client stopped.
void net_settings_reset();
// Reads and replaces a port's script (p = 0-2).
EnetPortScript net_settings_port(int port);
void net_settings_set_port(int port, const EnetPortScript& script);
// The gateway text ZTGatewayGet answers.
void net_settings_set_gateway(const std::string& text);

}  // namespace host
