// Glue between the stack and the platform's MSCAN driver: controller open and
// close with the port's bit timing and acceptance filter, frame sending with the
// loop-back of the port's own NMT and SYNC frames, the four interrupt callbacks,
// and the controller status of the port image.
#pragma once
#include <array>
#include <cstdint>

#include "canopen/canopen_image.h"
#include "platform/can_controller.h"

// The executive's master flag: frames leave the ports only while it is 1.
extern std::uint32_t VmeMasterController;

// Controller blocks of the four controllers, shared with the driver.
extern std::array<MSCANControllerBlock, kMSCANControllers> CANControllerMemory;

// Register base of each controller, and the board register of the SYNC time stamp.
inline constexpr std::uint32_t CAN_REGISTER_BASE[kMSCANControllers] = {0x80001300u, 0x80001380u, 0x80002300u,
                                                                       0x80002380u};
inline constexpr std::uint32_t CAN_SYNC_TIMER_REGISTER = 0x8080F026u;

// CANBTR0 for a bit rate in kbit/s (CANBTR1 is always 0x4F).
std::uint8_t CanOpenBitTiming(std::uint16_t baud_rate);

using CanOpenImageLookup = CanOpenImage* (*)(int port);
void CanOpenDriverAttachGetCanOpenImageCallBack(CanOpenImageLookup lookup);

// Opens the image's controller; answers the controller id, or -1.
int CanOpenDriverOpen(CanOpenImage* image, int mode);
// Closes the image's controller; 0 or -1.
int CanOpenDriverClose(CanOpenImage* image);
// Sends one frame of the port (nothing unless VmeMasterController is 1).
void CanOpenDriverTxRequest(int port, const CanFrame* frame);
// Receiver and transmitter status of the image from CANRFLG.
void CanOpenDriverUpdateFlags(CanOpenImage* image);
void CanOpenDriverDisableInterrupts(int* key);
void CanOpenDriverRestoreInterrupts(int key);
// 0 while the image's controller is open, else -1.
int CanOpenDriverGetCanControllerStatus(CanOpenImage* image);
void CanOpenDriverRxRequest();
// Limits the port's next receive cycle to the frames received so far (read
// under the driver's interrupt lock); -1 for an unknown or closed port.
int CanOpenLatchRxMsgCount(int port);
// Prints the image's counters on the console.
void CanOpenImageDump(int port);

// Driver callbacks, run at interrupt level.
void CanOpenHandlerRx(int controller, std::uint8_t* image);
void CanOpenHandlerTxPush(int controller, std::uint8_t* image);
int CanOpenHandlerTxPop(int controller, std::uint8_t* out);
void CanOpenHandlerError(int controller, std::uint8_t status_flags);
