#include "mem_transport.h"

#include <cstring>

#include "executive/app_memory.h"
#include "host/platform_services.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwApiClassic.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSecurity.h"
#include "service/TwTcp.h"
#include "service/TwTrnspt.h"
#include "service_app.h"

namespace memtw {

void (*on_overflow)() = nullptr;

namespace {

Bytes req;
std::size_t pos = 0;
Bytes rep;
std::size_t room = TW_TCP_REPLY_BYTES - 3;

std::uint8_t mem_extract() { return pos < req.size() ? req[pos++] : 0; }
void mem_insert(std::uint8_t b) {
  if (rep.size() >= room) {
    if (on_overflow) on_overflow();
    return;
  }
  rep.push_back(b);
}
bool mem_overflow(std::uint32_t n) { return rep.size() + n > room; }
bool mem_available(std::uint32_t n) { return pos + n <= req.size(); }
bool mem_can_string(std::uint32_t cap) {
  for (std::size_t k = pos; k < req.size() && k - pos < cap; ++k)
    if (req[k] == 0) return true;
  return false;
}
std::uint16_t mem_ref() { return 1; }
bool mem_in_use(std::uint16_t ref) { return ref == 1; }
std::uint32_t mem_space() { return static_cast<std::uint32_t>(room); }
std::uint32_t mem_max(std::uint32_t h) { return GetDataPacketBytes(h); }

const TwTransportOps kMemOps = {mem_extract, mem_insert, mem_overflow, mem_available, mem_can_string,
                                mem_ref,     mem_in_use, mem_space,    mem_max};

}  // namespace

void setup() {
  host::reset_all();
  svc::link_service_app();
  TwBuildValueDictionary();
  TwApiClassicInit(&TarnwickClassicDescriptor);
  TwForgetAccountFunction();
  ChangeTokenHandle = TwHandleOfName("TW.LOCK_WRITE.IN");
  pTcpSetTokenForAll = TcpSetTokenForAll;
  pTcpChangeExcluded = TcpChangeExcluded;
  pTcpTwSlave = nullptr;
  pTcpTwListener = nullptr;
  pTcpTwClose = nullptr;
  for (TWTcpPort& p : TWTcpPorts) std::memset(&p, 0, sizeof p);
  for (TWTcpPort* p : {&TWTcpPorts[0], &TWTcpPorts[1]}) {
    p->in_use = 1;
    p->connected = 1;
    p->token_state = TW_TOKEN_ALLOWED;
  }
  pCurTWTcpPort = &TWTcpPorts[0];
  room = TW_TCP_REPLY_BYTES - 3;
  TwInstallTransport(kMemOps);
}

void teardown() {
  pCurTWTcpPort = nullptr;
  tw_port.sys_message = nullptr;
  tw_port.special_case_tune = nullptr;
  tw_port.update_ee = nullptr;
  tw_port.latch_size = nullptr;
  tw_port.latch_item = nullptr;
  pTcpSetTokenForAll = nullptr;
  pTcpChangeExcluded = nullptr;
  SYS_INFO_C_PWD = 0;
  for (TWTcpPort& p : TWTcpPorts) std::memset(&p, 0, sizeof p);
  host::reset_all();
}

Bytes serve(const Bytes& payload) {
  feed(payload);
  ProcessRequest();
  return rep;
}

void feed(const Bytes& payload) {
  req = payload;
  pos = 0;
  rep.clear();
}

const Bytes& reply_so_far() { return rep; }

void set_reply_room(std::size_t bytes) { room = bytes; }

}  // namespace memtw
