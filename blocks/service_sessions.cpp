#include "blocks/service_sessions.h"

#include <cstring>

namespace {

// Copies at most `bytes` bytes of `id`, up to its terminating zero, and fills
// the rest of the slot with zeros; the slot always ends with a zero.
// The slot is written only when the identifier changed.
void copy_id(Text40& dst, const char* id, int bytes) {
  Text40 text{};
  if (id != nullptr) {
    const int max = bytes < TEXT_LEN - 1 ? bytes : TEXT_LEN - 1;
    int n = 0;
    while (n < max && id[n] != 0) ++n;
    std::memcpy(text.c, id, static_cast<std::size_t>(n));
  }
  if (std::memcmp(dst.c, text.c, TEXT_LEN) != 0) dst = text;
}

}  // namespace

void ServiceSessionMirror::pass() {
  const ServiceSessionCalls& c = block_port.sessions;
  copy_id(*CONTROL_ID, c.control_id(), *c.id_bytes);
  copy_id(*CONFIG_ID, c.config_id(), *c.id_bytes);
  for (int n = 0; n < kServiceSessions; ++n) {
    ServiceSessionView v{};
    c.session(n, &v);
    if (v.in_use == 0) {
      *IP_ADDR[n] = 0;
      *IP_STS[n] = 0;
      *IP_LEV[n] = 0;
      *IP_ERR[n] = 0;
    } else {
      *IP_ADDR[n] = v.peer;
      *IP_STS[n] = v.token_state;
      *IP_LEV[n] = v.level;
      *IP_ERR[n] = v.error;
    }
  }
}
