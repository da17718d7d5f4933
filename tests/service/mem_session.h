// Serves requests from memory: a transport operation set over a request and a
// reply buffer of the TCP sizes, and a session record whose access level and
// token state the test sets. The linked service application and a fresh host
// come with it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "service/TwSessions.h"

using Bytes = std::vector<std::uint8_t>;

class MemSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Serves one request (command byte first) and answers the reply.
  Bytes request(const Bytes& payload);
  // Puts a request in place without serving it, and reads the reply so far.
  static void feed(const Bytes& payload);
  static const Bytes& reply_so_far();
  // A second open session, for the change-token tests.
  TWTcpPort& other() { return TWTcpPorts[1]; }
  TWTcpPort& self() { return TWTcpPorts[0]; }
  // The dictionary handle of a value of the service application.
  static std::uint32_t handle(const std::string& name);
  // Reply room of the memory transport (4096 like TCP, less the 3 header bytes).
  static void set_reply_room(std::size_t bytes);
};

// Byte builders.
void put8(Bytes& b, std::uint32_t v);
void put16(Bytes& b, std::uint32_t v);
void put32(Bytes& b, std::uint32_t v);
void put_real(Bytes& b, float v);
void put_text(Bytes& b, const std::string& text);
std::uint32_t get32(const Bytes& b, std::size_t at);
float get_real(const Bytes& b, std::size_t at);
