#pragma once
// Taking one received record (a receive PDO slot or a client SDO reply) for a
// reader outside the stack: the fresh flag is tested and cleared and the eight
// data bytes copied under the driver's interrupt lock, so the receive
// interrupt never writes the record between the test and the copy.

#include <cstdint>

#include "canopen/canopen_mscan.h"
#include "canopen/canopen_obj_dctn.h"

namespace canopen_rx {

// Copies the record's data to `data` and clears its flag if it holds new data;
// returns whether it did.
template <class Record>
bool take_fresh(Record& record, std::uint8_t Record::*flag, std::uint8_t* data) {
  int key;
  CanOpenDriverDisableInterrupts(&key);
  const bool fresh = record.*flag != 0;
  if (fresh) {
    record.*flag = 0;
    for (int k = 0; k < 8; ++k) data[k] = record.Data[k];
  }
  CanOpenDriverRestoreInterrupts(key);
  return fresh;
}

inline bool take_rx_pdo(RxPdoSlot& slot, std::uint8_t* data) { return take_fresh(slot, &RxPdoSlot::NewData, data); }

inline bool take_sdo_reply(SdoResponseBuffer& reply, std::uint8_t* data) {
  return take_fresh(reply, &SdoResponseBuffer::Count, data);
}

}  // namespace canopen_rx
