// The service protocol's session records and identifiers as the display's
// interface sheet mirrors them into pins every 80 ms.
//
// The block reaches the service protocol through the block port's part
// sessions, which the loader points at its records (the application does not
// include the service folder); the stand-ins show eight free records and empty
// identifiers. The records are read field by field without a lock: a record
// that changes between two reads gives a mixed set for one pass, which the next
// pass corrects.
#pragma once
#include <array>
#include <cstdint>

#include "blocks/block_port.h"  // block_port.sessions: the service protocol
#include "blocks/block_support.h"
#include "blocks/convert.h"

inline constexpr int kServiceSessions = 8;

// The session mirror of IFACE_MODE (block TARNWICK). Its pass copies the two
// identifiers (at most id_bytes bytes, up to their terminating zero, the rest of
// the 40-byte slot zero) and, for each record, its peer address, change-right
// state, level and error byte, or 0 to all four while the record is free. The
// identification texts APP_ID ... SYSTEM_ID are written by the start-up list,
// LOCK_WRITE by the service protocol (the change right); SYSTEM_DATE and the
// serial session's status and level are offered but never computed (no
// serial service session is opened).
struct ServiceSessionMirror {
  static constexpr const char* type_name = "TARNWICK";
  PinC CONTROL_ID, CONFIG_ID;
  std::array<PinU, kServiceSessions> IP_ADDR;
  std::array<PinI, kServiceSessions> IP_STS, IP_LEV, IP_ERR;
  PinC APP_ID, PRODUCT_ID, PROTOCOL_ID, SYSTEM_ID;
  PinC SYSTEM_DATE;
  PinI SER_STS_1, SER_LEV_1;
  PinB LOCK_WRITE;

  void pins(PinList& p) {
    p.out(TC_PINS(CONTROL_ID, CONFIG_ID));
    out_list(p, IP_ADDR, "IP_ADDR_");
    out_list(p, IP_STS, "IP_STS_");
    out_list(p, IP_LEV, "IP_LEV_");
    out_list(p, IP_ERR, "IP_ERR_");
    p.in(TC_PINS(APP_ID, PRODUCT_ID, PROTOCOL_ID, SYSTEM_ID));
    p.out(TC_PINS(SYSTEM_DATE, SER_STS_1, SER_LEV_1));
    p.in(LOCK_WRITE, "LOCK_WRITE");
  }
  [[gnu::hot]] void pass();
};

// A session's peer address as a signed integer (I_NAME := IN): addresses from
// 128.0.0.0 up read negative, as the three-way compares of the sheet take them.
namespace sessions_detail {
inline std::int32_t address_as_int(std::uint32_t a) { return static_cast<std::int32_t>(a); }
}  // namespace sessions_detail
using PeerAsInt = Conversion<VarType::Int, VarType::Unsigned, "I_NAME", "I_NAME", sessions_detail::address_as_int>;
