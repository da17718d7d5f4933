// Blocks of the network C device links (multifunction relay and breaker-control
// device): the reader of one received PDO, the fields of a multiplexed
// message, the sample-hold of the relay's fast power word and the relay's SDO
// read of a transformer ratio (the status words are unpacked by WordBits32).
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "application/can_nodes/can_network.h"
#include "application/common/word_bits.h"
#include "blocks/block_port.h"  // block_port.device_sdo: the SDO calls
#include "blocks/block_support.h"

// The reader of one received message, run while its network is in use and its
// device configured (RUN): NEW_DATA while a message came this pass, the
// milliseconds since the last one, their filtered interval and the time-out
// flag (more than 1999 ms without a message); the message's fields (byte 0,
// bytes 1-2, bytes 3-4 and bytes 3-6, little-endian), and CLEAR in the pass the
// time-out starts, for the field blocks. The network's reset writes CAN_ID_OUT
// and clears MSG_TO.
struct RxMessage {
  static constexpr const char* type_name = "CAN_RX_MSG";
  static constexpr std::int32_t kTimeoutMs = 1999;
  PinI CAN_ID_OUT;
  PinB NEW_DATA;
  PinI OLD_DATA;
  PinR DATA_RATE;
  PinB MSG_TO;
  PinI FIELD_0, FIELD_12, FIELD_34, FIELD_3456;
  PinB CLEAR, RUN;
  PinB NTW_USED, USED;
  int port = 0, slot = 0;
  std::int32_t step_ms = 0;
  void pins(PinList& p) {
    p.in(CAN_ID_OUT, "CAN_ID_OUT");
    p.out(TC_PINS(NEW_DATA, OLD_DATA, DATA_RATE));
    p.in(MSG_TO, "MSG_TO");
    p.out(FIELD_0, "FIELD_0", PIN_OPTIONAL);
    p.out(FIELD_12, "FIELD_12", PIN_OPTIONAL);
    p.out(FIELD_34, "FIELD_34", PIN_OPTIONAL);
    p.out(FIELD_3456, "FIELD_3456", PIN_OPTIONAL);
    p.out(CLEAR, "CLEAR", PIN_OPTIONAL);
    p.out(RUN, "RUN", PIN_OPTIONAL);
    p.in(TC_PINS(NTW_USED, USED));
  }
  void init() { step_ms = static_cast<std::int32_t>(std::lround(block_period(this) * 1000.0f)); }
  void pass() {
    *RUN = bit(on(*NTW_USED) && on(*USED));
    if (!on(*RUN)) return;
    std::uint8_t d[8] = {};
    const bool fresh = block_port.can_network.TakeRxPdo(port, slot, d);
    *NEW_DATA = bit(fresh);
    *CLEAR = 0;
    if (fresh) {
      *FIELD_0 = d[0];
      *FIELD_12 = d[1] + 256 * d[2];
      *FIELD_34 = d[3] + 256 * d[4];
      *FIELD_3456 = static_cast<std::int32_t>(static_cast<std::uint32_t>(d[3]) | static_cast<std::uint32_t>(d[4]) << 8 |
                                              static_cast<std::uint32_t>(d[5]) << 16 |
                                              static_cast<std::uint32_t>(d[6]) << 24);
      *DATA_RATE = (9.0f * *DATA_RATE + static_cast<float>(*OLD_DATA + step_ms)) / 10.0f;
      *OLD_DATA = 0;
      *MSG_TO = 0;
    } else {
      *OLD_DATA = wrap_add(*OLD_DATA, step_ms);
      if (!on(*MSG_TO) && *OLD_DATA > kTimeoutMs) {
        *MSG_TO = 1;
        *CLEAR = 1;
      }
    }
  }
};

// A reader of network C (port 2) on received-PDO slot `slot`, run while the
// network and the device (`used`) are in use; its CAN id and time-out flag are
// named for the network's reset.
inline RxMessage& network_c_message(SheetDecl& s, PassSeq& q, const char* name, int slot, const char* used,
                                    SrcLoc loc = SrcLoc::current()) {
  auto& rd = s.add<RxMessage>(name, q, {}, loc);
  s.named(rd.CAN_ID_OUT);
  s.named(rd.MSG_TO);
  s.wire(rd.NTW_USED, "CNFG_CAN3.NETWORK3.NTW_USED", loc);
  s.wire(rd.USED, used, loc);
  rd.port = 2;
  rd.slot = slot;
  return rd;
}

// One field of a multiplexed message: its value, and whether its top byte
// marks it not supported (0xFF) or in error (0xFE); the error flag is left as
// it was while the field is not supported. The flags do not change the value.
// A time-out of the message sets the value to 0, or with WithDefault to the
// field's own default DEF_IOUT.
template <bool WithDefault> struct MuxFieldT {
  static constexpr const char* type_name = "IOUT";
  PinI IOUT;
  PinB NOT_SUP, ERROR;
  PinB NEW;
  PinI VALUE;
  PinB CLEAR, RUN;
  PinI DEF_IOUT;
  int top_shift = 0;  // bit position of the field's top byte
  void pins(PinList& p) {
    p.out(TC_PINS(IOUT, NOT_SUP, ERROR));
    p.in(TC_PINS(NEW, VALUE, CLEAR, RUN));
    if (WithDefault) p.in(DEF_IOUT, "DEF_IOUT");
  }
  void pass() {
    if (!on(*RUN)) return;
    if (on(*NEW)) {
      const std::uint32_t top = (static_cast<std::uint32_t>(*VALUE) >> top_shift) & 0xFFu;
      *IOUT = *VALUE;
      *NOT_SUP = bit(top == 0xFFu);
      if (!on(*NOT_SUP)) *ERROR = bit(top == 0xFEu);
    } else if (on(*CLEAR)) {
      *IOUT = WithDefault ? *DEF_IOUT : 0;
    }
  }
};
using MuxField = MuxFieldT<false>;
using MuxFieldDefault = MuxFieldT<true>;

// The names of an integer hold: its type's and its pins' (output, take flag,
// input).
struct IntHoldNames {
  const char* type;
  const char* out;
  const char* take;
  const char* in;
};

// An integer that takes its input in the passes its take flag is 1 and holds
// otherwise.
template <const IntHoldNames& Names> struct IntHold {
  static constexpr const char* type_name = Names.type;
  PinI OUT;
  PinB TAKE;
  PinI IN;
  void pins(PinList& p) {
    p.out(OUT, Names.out);
    p.in(TAKE, Names.take);
    p.in(IN, Names.in);
  }
  void pass() {
    if (on(*TAKE)) *OUT = *IN;
  }
};

// Integer sample-hold: SAMP_HOLD takes IN while SAMPLE is 1, else holds.
inline constexpr IntHoldNames kSampHoldNames{"SAMP_HOLD", "SAMP_HOLD", "SAMPLE", "IN"};
using ISampHold = IntHold<kSampHoldNames>;

// Expedited SDO upload of one object of a network C device, run while the
// network is in use and ENABLE is 1. The rising edge of TRIG sends the request
// to 0x600 + NODE_ID (STATUS 1, SENT for one pass); a reply for the object
// (NEW_MSG for one pass) gives STATUS 3 when the device aborted, 0 when it
// confirmed, and for an upload reply 0 with the value (TAKEN for one pass) when
// its size fits the object, else 2. While TRIG is 0 STATUS is 0.
// DN_TRIG (the download trigger) sends nothing: the block's download value is
// fixed at 0, and writing it would zero the device's transformer ratio.
struct SdoRead {
  static constexpr const char* type_name = "SDO_READ";
  PinB ENABLE, DN_TRIG;
  PinI INDEX, SUB_INDEX, CAN_ID_OUT;
  PinB SENT, NEW_MSG;
  PinI STATUS, VALUE;
  PinB TAKEN;
  PinB TRIG, NTW_USED;
  PinI NODE_ID;
  PinB MEM;
  int port = 2;
  int channel = 0;         // the client SDO channel whose replies it takes (from 0)
  bool two_bytes = false;  // the object holds two data bytes (unsigned), else four
  void pins(PinList& p) {
    p.in(TC_PINS(ENABLE, DN_TRIG, INDEX, SUB_INDEX, CAN_ID_OUT));
    p.out(TC_PINS(SENT, NEW_MSG, STATUS, VALUE, TAKEN));
    p.in(TC_PINS(TRIG, NTW_USED, NODE_ID));
    p.hidden(MEM, "MEM");
  }
  void pass() {
    *TAKEN = 0;
    if (!on(*NTW_USED) || !on(*ENABLE)) return;
    *SENT = 0;
    *NEW_MSG = 0;
    const auto index = static_cast<std::uint32_t>(*INDEX) & 0xFFFFu;
    const auto sub = static_cast<std::uint32_t>(*SUB_INDEX) & 0xFFu;
    if (on(*TRIG)) {
      if (!on(*MEM)) {
        const std::uint8_t request[8] = {0x40, static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8),
                                         static_cast<std::uint8_t>(sub), 0, 0, 0, 0};
        block_port.device_sdo.Send(port, static_cast<std::uint32_t>(0x600 + *NODE_ID), request);
        *STATUS = 1;
        *SENT = 1;
        *MEM = 1;
      }
    } else {
      *MEM = 0;
      *STATUS = 0;
    }
    std::uint8_t r[8] = {};
    if (!block_port.device_sdo.TakeReply(port, channel, r)) return;
    if ((r[1] | r[2] << 8) != static_cast<int>(index) || r[3] != sub) return;
    *NEW_MSG = 1;
    switch (r[0] & 0xF0u) {
      case 0x80:
        *STATUS = 3;
        break;
      case 0x60:
        *STATUS = 0;
        break;
      case 0x40: {
        const std::uint8_t fits = two_bytes ? 0x0B : 0x03;
        if ((r[0] & 0x01u) == 0 || (r[0] & 0x0Fu) == fits) {
          *STATUS = 0;
          *VALUE = two_bytes ? static_cast<std::int32_t>(r[4] | r[5] << 8)
                             : static_cast<std::int32_t>(static_cast<std::uint32_t>(r[4]) |
                                                         static_cast<std::uint32_t>(r[5]) << 8 |
                                                         static_cast<std::uint32_t>(r[6]) << 16 |
                                                         static_cast<std::uint32_t>(r[7]) << 24);
          *TAKEN = 1;
        } else {
          *STATUS = 2;
        }
        break;
      }
      default:
        break;
    }
  }
};

// The value an SDO read accepted: IOUT takes VALUE in the pass TAKEN is 1.
inline constexpr IntHoldNames kSdoValueNames{"IOUT", "IOUT", "TAKEN", "VALUE"};
using SdoValue = IntHold<kSdoValueNames>;
