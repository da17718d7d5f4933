// The platform's socket layer as the runtime's protocols use it: IPv4
// addresses, TCP and UDP sockets that never wait and never raise SIGPIPE, and
// the system's own listening ports (shifted by the loader's port offset).
#pragma once
#include "host/net.h"

namespace platform {
using host::kLoopback;
using host::kNetFailed;
using host::kNetWouldBlock;
using host::NetAddr;
using host::net_accept;
using host::net_accept_wait;
using host::listen_address;
using host::net_bind;
using host::net_bytes_waiting;
using host::net_close;
using host::net_connect;
using host::net_ipv4;
using host::net_listen;
using host::net_peer_address;
using host::net_recvfrom;
using host::net_reset_close;
using host::net_send;
using host::net_set_nodelay;
using host::net_set_nonblocking;
using host::net_set_reuse;
using host::net_system_port;
using host::net_tcp_socket;

// 1 when the peer of a connected TCP socket has closed its side or the
// connection has failed (nothing more can arrive), also while received bytes
// are still waiting; 0 otherwise. Does not wait.
int net_peer_closed(int fd);
}  // namespace platform
