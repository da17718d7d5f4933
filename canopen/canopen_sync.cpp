/*
 * Sends and handles the SYNC and TIME objects of a CAN port. The send functions look up the port's
 * open image, while the receive functions work on the image they are given. Time of day passes in
 * both directions through the image's TimeOfDay record, with an enable bit for each direction in
 * dictionary object 0x1012.
 */
#include "canopen/canopen_sync.h"

#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen/canopen_pdo.h"
#include "platform/byte_order.h"

namespace {

constexpr std::uint16_t TIME_COB_ID_INDEX = 0x1012;

}  // namespace

void SendCanOpenRtSyncObject(int port) {
  if (!GetOpenCanOpenImage(port)) return;
  CanFrame frame{};
  CanOpenSendNmtNow(port, 0x80, &frame, 0);
}

void ProcessSyncReceive(CanOpenImage* image) {
  if (image->NmtState != NMT_OPERATIONAL) return;
  UpdateReceivedSyncPdoData(image);
  DecrementSyncReceivePdoTimers(image);
  ProcessSyncTransmitPdos(image);
}

// TIME_OF_DAY on the wire: milliseconds after midnight in the low 28 bits of bytes
// 0-3, days in bytes 4-5, both lowest byte first.
void ProcessTimeReceive(CanOpenImage* image, const std::uint8_t* data) {
  const std::uint32_t* cob_id = CanOpenOdVariable<std::uint32_t>(image, TIME_COB_ID_INDEX, OD_UNSIGNED32);
  // A missing dictionary entry, a clear bit 31 or an absent TimeOfDay record drops the frame
  // silently.
  if (!cob_id || (*cob_id & 0x80000000u) == 0 || !image->TimeOfDay) return;
  image->TimeOfDay->Milliseconds = le_get32(data) & 0x0FFFFFFFu;
  image->TimeOfDay->Days = le_get16(data + 4);
}

int CanOpenSendTime(int port) {
  CanOpenImage* image = GetOpenCanOpenImage(port);
  if (!image) return -1;
  const std::uint32_t* cob_id = CanOpenOdVariable<std::uint32_t>(image, TIME_COB_ID_INDEX, OD_UNSIGNED32);
  // Answers 0 although nothing is sent, so 0 does not prove that a TIME frame went out.
  if (!cob_id || (*cob_id & 0x40000000u) == 0 || !image->TimeOfDay) return 0;
  CanFrame frame{};
  // The identifier is fixed here; object 0x1012 supplies only the enable bit.
  frame.Id = CanIdWord(0x100);
  le_put32(frame.Data, image->TimeOfDay->Milliseconds & 0x0FFFFFFFu);
  le_put16(frame.Data + 4, image->TimeOfDay->Days);
  frame.Length = 6;
  CanOpenDriverTxRequest(image->ControllerId, &frame);
  return 0;
}
