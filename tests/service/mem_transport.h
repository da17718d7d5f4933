// A service transport over memory: a request buffer the server reads from and
// a reply buffer of the TCP reply size it writes to, and a session setup of
// two open sessions with the linked service application. Shared by the
// request tests and the request fuzz target.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "service/TwSessions.h"

namespace memtw {

using Bytes = std::vector<std::uint8_t>;

// Called when the server writes past the reply room (a fault).
extern void (*on_overflow)();

// A fresh host, the linked service application and its dictionary, two open
// sessions (the first current) and the memory transport installed.
void setup();
// Clears the hooks and sessions setup() filled, and the host.
void teardown();
// Serves one request (command byte first) and answers the reply.
Bytes serve(const Bytes& payload);
// Puts a request in place without serving it, and reads the reply so far.
void feed(const Bytes& payload);
const Bytes& reply_so_far();
// Reply room (4096 like TCP, less the 3 header bytes).
void set_reply_room(std::size_t bytes);

}  // namespace memtw
