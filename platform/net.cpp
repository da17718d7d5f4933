/*
 * Asks poll for a socket's hang-up and error flags with a zero timeout.
 */
#include "platform/net.h"

#include <poll.h>

namespace platform {

int net_peer_closed(int fd) {
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  // A failed poll also answers 0, like a quiet connection.
  if (::poll(&p, 1, 0) <= 0) return 0;
  return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0 ? 1 : 0;
}

}  // namespace platform
