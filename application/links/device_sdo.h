// The network C device links' SDO calls into the CANopen stack, which the
// loader points at the stack (the application does not include the stack
// itself). The stand-ins send nothing and take no reply.
#pragma once
#include <cstdint>

struct DeviceSdoStack {
  // Sends the eight request bytes to `cob_id` on the port at once.
  void (*Send)(int port, std::uint32_t cob_id, const std::uint8_t* data);
  // Client SDO channel `channel` (from 0) of the port: answers whether a reply
  // came and, when one did, clears the reply flag and copies the eight reply
  // bytes, all under the interrupt lock.
  bool (*TakeReply)(int port, int channel, std::uint8_t* data);
};
extern DeviceSdoStack device_sdo_stack;
// Back to the stand-ins.
void device_sdo_stack_reset();
