#include "mem_session.h"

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

namespace {

Bytes req;
std::size_t pos = 0;
Bytes rep;
std::size_t room = TW_TCP_REPLY_BYTES - 3;

std::uint8_t mem_extract() { return pos < req.size() ? req[pos++] : 0; }
void mem_insert(std::uint8_t b) {
  ASSERT_LT(rep.size(), room) << "reply written past its buffer";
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

void MemSession::SetUp() {
  host::reset_all();
  svc::link_service_app();
  TwBuildValueDictionary();
  TwApiClassicInit(&TarnwickClassicDescriptor);
  TwForgetAccountFunction();
  ChangeTokenHandle = handle("TW.LOCK_WRITE.IN");
  pTcpSetTokenForAll = TcpSetTokenForAll;
  pTcpChangeExcluded = TcpChangeExcluded;
  pTcpTwSlave = nullptr;
  pTcpTwListener = nullptr;
  pTcpTwClose = nullptr;
  for (TWTcpPort& p : TWTcpPorts) std::memset(&p, 0, sizeof p);
  for (TWTcpPort* p : {&self(), &other()}) {
    p->in_use = 1;
    p->connected = 1;
    p->token_state = TW_TOKEN_ALLOWED;
  }
  pCurTWTcpPort = &self();
  room = TW_TCP_REPLY_BYTES - 3;
  TwInstallTransport(kMemOps);
}

void MemSession::TearDown() {
  pCurTWTcpPort = nullptr;
  pTwSysMessageHook = nullptr;
  pTwSpecialCaseTune = nullptr;
  pTwUpdateEE = nullptr;
  pGetLatchAESize = nullptr;
  pGetNextLatchAEInfo = nullptr;
  pTcpSetTokenForAll = nullptr;
  pTcpChangeExcluded = nullptr;
  SYS_INFO_C_PWD = 0;
  for (TWTcpPort& p : TWTcpPorts) std::memset(&p, 0, sizeof p);
  host::reset_all();
}

Bytes MemSession::request(const Bytes& payload) {
  req = payload;
  pos = 0;
  rep.clear();
  ProcessRequest();
  return rep;
}

std::uint32_t MemSession::handle(const std::string& name) {
  const std::uint32_t h = TwHandleOfName(name);
  EXPECT_NE(h, 0u) << name;
  return h;
}

void MemSession::feed(const Bytes& payload) {
  req = payload;
  pos = 0;
  rep.clear();
}

const Bytes& MemSession::reply_so_far() { return rep; }

void MemSession::set_reply_room(std::size_t bytes) { room = bytes; }

void put8(Bytes& b, std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); }
void put16(Bytes& b, std::uint32_t v) {
  put8(b, v >> 8);
  put8(b, v);
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v >> 16);
  put16(b, v);
}
void put_real(Bytes& b, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put32(b, bits);
}
void put_text(Bytes& b, const std::string& text) {
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
}
std::uint32_t get32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) | (std::uint32_t{b.at(at + 2)} << 8) |
         b.at(at + 3);
}
float get_real(const Bytes& b, std::size_t at) {
  const std::uint32_t bits = get32(b, at);
  float r;
  std::memcpy(&r, &bits, 4);
  return r;
}
