/*
 * Runs each SDO transfer as a polled step on one node. While the outstanding bit of the node's
 * status word is clear, a call sends the request; once it is set, calls check the reply buffer and
 * the timer. SendRequest sets that bit and Finish clears it, so a caller repeats the same call
 * until it stops answering busy. Status word, timer and reply buffer are shared by all transfers
 * of a node, so transfers to one node must run one after another.
 */
#include "canopen/canopen_sdo_client.h"

#include "platform/byte_order.h"
#include "canopen/canopen_nmt.h"

namespace {

constexpr std::uint8_t CMD_UPLOAD = 0x40;
constexpr std::uint8_t CMD_UPLOAD_SIZE_NOT_GIVEN = 0x42;
constexpr std::uint8_t CMD_UPLOAD_SEGMENTED = 0x41;
constexpr std::uint8_t CMD_DOWNLOAD_DONE = 0x60;
// Same value as CMD_DOWNLOAD_DONE; the direction tells them apart, as this one is sent and the
// other received.
constexpr std::uint8_t CMD_SEGMENT_REQUEST = 0x60;
constexpr std::uint8_t CMD_ABORT = 0x80;
constexpr std::uint8_t TOGGLE_BIT = 0x10;

int NodePort(const KPlusNodeRecord* node) {
  return static_cast<int>((*node->Node_Status >> KPLUS_PORT_SHIFT) & KPLUS_PORT_MASK);
}

SdoResponseBuffer* Replies(const KPlusNodeRecord* node) { return node->Client_Sdo->ResponseBuffer; }

void SetHeader(CanFrame* frame, std::uint8_t command, std::uint8_t index_lo, std::uint8_t index_hi,
               std::uint8_t sub_index) {
  frame->Data[0] = command;
  frame->Data[1] = index_lo;
  frame->Data[2] = index_hi;
  frame->Data[3] = sub_index;
}

// Sends a request that awaits a reply: the reply buffer and the counter restart.
int SendRequest(KPlusNodeRecord* node, CanFrame* frame) {
  // Cleared before the send, so that a reply left from an earlier transfer is not taken for the
  // answer to this one.
  Replies(node)->Count = 0;
  *node->Sdo_Timer = 0;
  CanOpenSendNmtNow(NodePort(node), node->Client_Sdo->CobIdClientToServer, frame, 8);
  *node->Node_Status |= KPLUS_OUTSTANDING;
  return SDO_CLIENT_BUSY;
}

// A reply for an initiate request: one has come and it names the same object.
const std::uint8_t* InitiateReply(const KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi,
                                  std::uint8_t sub_index) {
  const SdoResponseBuffer* r = Replies(node);
  if (r->Count == 0) return nullptr;
  // A reply for another object counts as no reply, so the caller goes on waiting until the
  // timeout.
  if (r->Data[1] != index_lo || r->Data[2] != index_hi || r->Data[3] != sub_index) return nullptr;
  return r->Data;
}

int Finish(KPlusNodeRecord* node, int result) {
  *node->Node_Status &= ~KPLUS_OUTSTANDING;
  return result;
}

int TakeReply(KPlusNodeRecord* node, const std::uint8_t* reply, CanFrame* frame, int result) {
  for (int i = 0; i < 8; ++i) frame->Data[i] = reply[i];
  return Finish(node, result);
}

// No reply taken on this call.
int Waiting(KPlusNodeRecord* node) {
  // The limit itself still counts as waiting: with 20 ms steps, 2000 is busy and 2020 times out.
  if (*node->Sdo_Timer <= SDO_CLIENT_TIMEOUT_MS) return SDO_CLIENT_BUSY;
  return Finish(node, SDO_CLIENT_TIMED_OUT);
}

// The expedited command byte for `size` data bytes (0 counts as 1): the base
// command (0x43 upload, 0x23 download) with the number of unused bytes of the
// four in bits 2-3.
std::uint8_t ExpeditedCommand(std::uint8_t base, std::uint8_t size) {
  // Size 2 leaves two bytes unused, 2 << 2 = 0x08, which gives 0x4B for an upload and 0x2B for a
  // download. Sizes above 4 are treated as 4.
  const int used = size == 0 ? 1 : (size > 4 ? 4 : size);
  return static_cast<std::uint8_t>(base | ((4 - used) << 2));
}

std::uint8_t UploadCommandForSize(std::uint8_t size) { return ExpeditedCommand(0x43, size); }
std::uint8_t DownloadCommandForSize(std::uint8_t size) { return ExpeditedCommand(0x23, size); }

void SendUploadInitiate(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi, std::uint8_t sub_index,
                        CanFrame* frame) {
  SetHeader(frame, CMD_UPLOAD, index_lo, index_hi, sub_index);
  for (int i = 4; i < 8; ++i) frame->Data[i] = 0;
  SendRequest(node, frame);
}

int SegmentStep(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi, std::uint8_t sub_index,
                CanFrame* frame) {
  std::uint32_t& status = *node->Node_Status;
  if ((status & KPLUS_OUTSTANDING) == 0) {
    const std::uint8_t toggle = (status & KPLUS_TOGGLE) != 0 ? TOGGLE_BIT : 0;
    frame->Data[0] = static_cast<std::uint8_t>(CMD_SEGMENT_REQUEST | toggle);
    for (int i = 1; i < 8; ++i) frame->Data[i] = 0;
    // Flipped before the send, so the status word holds the toggle of the next request. Starting
    // from a clear bit, the requests go out as 0x60, 0x70, 0x60.
    status ^= KPLUS_TOGGLE;
    return SendRequest(node, frame);
  }
  const SdoResponseBuffer* r = Replies(node);
  if (r->Count == 0) return Waiting(node);
  const std::uint8_t command = r->Data[0];
  // Tested before the toggle: 0x80 has bit 4 clear, so after a request with the toggle set an
  // abort would look like a toggle error and be answered with another abort.
  if (command == CMD_ABORT) return Finish(node, SDO_CLIENT_ABORTED);
  // The toggle of the request just sent; the status word already holds the next.
  const std::uint8_t sent_toggle = (status & KPLUS_TOGGLE) != 0 ? 0 : TOGGLE_BIT;
  if ((command & TOGGLE_BIT) != sent_toggle) {
    CanFrame abort{};
    SetHeader(&abort, CMD_ABORT, index_lo, index_hi, sub_index);
    le_put32(abort.Data + 4, SDO_CLIENT_TOGGLE_ABORT);
    CanOpenSendNmtNow(NodePort(node), node->Client_Sdo->CobIdClientToServer, &abort, 8);
    return Finish(node, SDO_CLIENT_ABORTED);
  }
  if ((command & 0xE0) != 0) return Waiting(node);
  // The count wraps from 255 to 0 within its eight bits; the mask keeps the carry out of the other
  // status bits.
  status = (status & ~KPLUS_SEGMENT_COUNT_MASK) | ((status + 1) & KPLUS_SEGMENT_COUNT_MASK);
  return TakeReply(node, r->Data, frame, (command & 0x01) != 0 ? SDO_CLIENT_DONE : SDO_CLIENT_SEGMENT);
}

}  // namespace

int CO_K_PLUS_ExpeditedUpload(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi,
                              std::uint8_t sub_index, std::uint8_t size, CanFrame* frame) {
  if ((*node->Node_Status & KPLUS_OUTSTANDING) == 0) {
    SendUploadInitiate(node, index_lo, index_hi, sub_index, frame);
    return SDO_CLIENT_BUSY;
  }
  if (const std::uint8_t* reply = InitiateReply(node, index_lo, index_hi, sub_index)) {
    // For size 2 this takes 0x4B, or 0x42 from a node that leaves the size open. A reply that
    // states another size is not taken and ends in the timeout.
    if (reply[0] == UploadCommandForSize(size) || reply[0] == CMD_UPLOAD_SIZE_NOT_GIVEN) {
      return TakeReply(node, reply, frame, SDO_CLIENT_DONE);
    }
    if (reply[0] == CMD_ABORT) return Finish(node, SDO_CLIENT_ABORTED);
  }
  return Waiting(node);
}

int CO_K_PLUS_ExpeditedDownload(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi,
                                std::uint8_t sub_index, std::uint8_t size, CanFrame* frame) {
  if ((*node->Node_Status & KPLUS_OUTSTANDING) == 0) {
    // Leaves bytes 4-7 alone, as they already hold the caller's value. They matter on this sending
    // call; a successful reply later overwrites the whole frame.
    SetHeader(frame, DownloadCommandForSize(size), index_lo, index_hi, sub_index);
    return SendRequest(node, frame);
  }
  if (const std::uint8_t* reply = InitiateReply(node, index_lo, index_hi, sub_index)) {
    if (reply[0] == CMD_DOWNLOAD_DONE) return TakeReply(node, reply, frame, SDO_CLIENT_DONE);
    if (reply[0] == CMD_ABORT) return Finish(node, SDO_CLIENT_ABORTED);
  }
  return Waiting(node);
}

int CO_K_PLUS_SegmentedUpload(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi,
                              std::uint8_t sub_index, CanFrame* frame) {
  std::uint32_t& status = *node->Node_Status;
  // Checked first because the outstanding bit is clear between segments too; without the phase bit
  // the next call would start the upload again.
  if ((status & KPLUS_SEGMENT_PHASE) != 0) return SegmentStep(node, index_lo, index_hi, sub_index, frame);
  if ((status & KPLUS_OUTSTANDING) == 0) {
    SendUploadInitiate(node, index_lo, index_hi, sub_index, frame);
    return SDO_CLIENT_BUSY;
  }
  if (const std::uint8_t* reply = InitiateReply(node, index_lo, index_hi, sub_index)) {
    if (reply[0] == CMD_UPLOAD_SEGMENTED) {
      status |= KPLUS_SEGMENT_PHASE;
      return TakeReply(node, reply, frame, SDO_CLIENT_SEGMENTED);
    }
    if (reply[0] == CMD_ABORT) return Finish(node, SDO_CLIENT_ABORTED);
  }
  return Waiting(node);
}

// Awaits no reply: the outstanding bit, the timer and the reply buffer stay as they are.
int CO_K_PLUS_Abort_Sdo(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi, std::uint8_t sub_index,
                        CanFrame* frame) {
  SetHeader(frame, CMD_ABORT, index_lo, index_hi, sub_index);
  CanOpenSendNmtNow(NodePort(node), node->Client_Sdo->CobIdClientToServer, frame, 8);
  return SDO_CLIENT_DONE;
}
