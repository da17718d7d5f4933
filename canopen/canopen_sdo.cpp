#include "canopen/canopen_sdo.h"

#include <initializer_list>

#include "canopen/canopen_mscan.h"
#include "canopen/canopen_pdo.h"
#include "platform/byte_order.h"

namespace {

constexpr std::uint8_t CMD_DOWNLOAD_1 = 0x2F, CMD_DOWNLOAD_2 = 0x2B, CMD_DOWNLOAD_4 = 0x23;
constexpr std::uint8_t CMD_UPLOAD_1 = 0x4F, CMD_UPLOAD_2 = 0x4B, CMD_UPLOAD_4 = 0x43;
constexpr std::uint8_t CMD_DOWNLOAD_DONE = 0x60;
constexpr std::uint8_t CMD_ABORT = 0x80;

std::uint16_t RequestIndex(const std::uint8_t* request) { return le_get16(request + 1); }
std::uint8_t SubIndex(const std::uint8_t* request) { return request[3]; }

// The addressed object's dictionary entry; null when its index is absent.
const OdEntry* RequestEntry(const CanOpenImage* image, const std::uint8_t* request) {
  const std::uint16_t index = RequestIndex(request);
  if (!image->Dictionary || !DoesOdEntryExist(image->Dictionary, index, image->DictionarySize)) return nullptr;
  return &image->Dictionary[GetIndex2OdEntry(image->Dictionary, index, image->DictionarySize)];
}

void Abort(std::uint8_t* reply, std::uint32_t code) {
  reply[0] = CMD_ABORT;
  le_put32(reply + 4, code);
}

bool ReadOnly(const OdEntry* e) { return e->Access == OD_READ_ONLY || e->Access == OD_CONSTANT; }

// A completed download of a variable: 0x60 with bytes 3-7 zero.
void DownloadDone(std::uint8_t* reply) {
  reply[0] = CMD_DOWNLOAD_DONE;
  for (int i = 3; i < 8; ++i) reply[i] = 0;
}

void Upload1(std::uint8_t* reply, std::uint8_t value) {
  reply[0] = CMD_UPLOAD_1;
  reply[4] = value;
}
void Upload2(std::uint8_t* reply, std::uint16_t value) {
  reply[0] = CMD_UPLOAD_2;
  le_put16(reply + 4, value);
}
void Upload4(std::uint8_t* reply, std::uint32_t value) {
  reply[0] = CMD_UPLOAD_4;
  le_put32(reply + 4, value);
}
void UploadDescriptor(std::uint8_t* reply, const std::uint8_t* descriptor) {
  reply[0] = CMD_UPLOAD_2;
  reply[4] = descriptor[0];
  reply[5] = descriptor[1];
}

// Checks shared by the variable downloads; true when the write may go ahead.
bool VariableDownloadAllowed(const OdEntry* e, const std::uint8_t* request, std::uint8_t* reply,
                             std::uint8_t command, std::uint32_t wrong_command) {
  if (SubIndex(request) != 0) {
    Abort(reply, SDO_ABORT_NO_SUB_INDEX);
  } else if (ReadOnly(e)) {
    Abort(reply, SDO_ABORT_READ_ONLY);
  } else if (request[0] != command) {
    Abort(reply, wrong_command);
  } else {
    return true;
  }
  return false;
}

// Checks of the unsigned 8 and 16 uploads: sub-index first, then access.
bool SmallVariableUploadAllowed(const OdEntry* e, const std::uint8_t* request, std::uint8_t* reply) {
  if (SubIndex(request) != 0) {
    Abort(reply, SDO_ABORT_NO_SUB_INDEX);
  } else if (e->Access == OD_WRITE_ONLY) {
    Abort(reply, SDO_ABORT_WRITE_ONLY);
  } else {
    return true;
  }
  return false;
}

// One readable sub-entry of a record: its sub-index, its width in bytes (1, 2
// or 4) and its value.
struct RecordSub {
  std::uint8_t sub;
  std::uint8_t width;
  std::uint32_t value;
};

// The upload of a record's sub-entry: the entries listed, and sub-index 0xFF,
// the record's descriptor.
void UploadRecordSub(const OdEntry* e, const std::uint8_t* request, std::uint8_t* reply,
                     std::initializer_list<RecordSub> subs, const std::uint8_t* descriptor) {
  if (e->Access == OD_WRITE_ONLY) return Abort(reply, SDO_ABORT_WRITE_ONLY);
  const std::uint8_t sub = SubIndex(request);
  if (sub == 0xFF) return UploadDescriptor(reply, descriptor);
  for (const RecordSub& s : subs) {
    if (s.sub != sub) continue;
    if (s.width == 1) return Upload1(reply, static_cast<std::uint8_t>(s.value));
    if (s.width == 2) return Upload2(reply, static_cast<std::uint16_t>(s.value));
    return Upload4(reply, s.value);
  }
  Abort(reply, SDO_ABORT_NO_SUB_INDEX);
}

}  // namespace

void PrepareExpeditedDownloadResponseUnsigned8(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  if (!VariableDownloadAllowed(e, request, reply, CMD_DOWNLOAD_1, SDO_ABORT_LENGTH_HIGH)) return;
  *static_cast<std::uint8_t*>(e->Object) = request[4];
  DownloadDone(reply);
}

void PrepareExpeditedDownloadResponseUnsigned16(CanOpenImage* image, const std::uint8_t* request,
                                                std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  if (!VariableDownloadAllowed(e, request, reply, CMD_DOWNLOAD_2, SDO_ABORT_LENGTH)) return;
  *static_cast<std::uint16_t*>(e->Object) = le_get16(request + 4);
  DownloadDone(reply);
}

void PrepareExpeditedDownloadResponseUnsigned32(CanOpenImage* image, const std::uint8_t* request,
                                                std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  if (!VariableDownloadAllowed(e, request, reply, CMD_DOWNLOAD_4, SDO_ABORT_LENGTH_LOW)) return;
  *static_cast<std::uint32_t*>(e->Object) = le_get32(request + 4);
  DownloadDone(reply);
}

// In pre-operational only (checked by the caller). A valid PDO takes only a write
// whose most significant data byte has bit 7 set, i.e. the write that makes it
// invalid; its parameters change only while it is invalid.
void PrepareExpeditedDownloadResponsePdoComParameter(CanOpenImage* image, const std::uint8_t* request,
                                                     std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  auto* rec = static_cast<PdoCommunicationRecord*>(e->Object);
  if (ReadOnly(e)) return Abort(reply, SDO_ABORT_READ_ONLY);
  if ((rec->CobId & 0x80000000u) == 0 && (request[7] & 0x80) == 0) return Abort(reply, SDO_ABORT_DEVICE_STATE);
  const std::uint8_t command = request[0];
  switch (SubIndex(request)) {
    case 1:
      if (command != CMD_DOWNLOAD_4) return Abort(reply, SDO_ABORT_LENGTH_LOW);
      rec->CobId = le_get32(request + 4);
      break;
    case 2:
      if (command != CMD_DOWNLOAD_1) return Abort(reply, SDO_ABORT_LENGTH);
      rec->TransmissionType = request[4];
      break;
    case 3:
      if (command != CMD_DOWNLOAD_2) return Abort(reply, SDO_ABORT_LENGTH);
      rec->InhibitTime = le_get16(request + 4);
      break;
    case 5:
      if (command != CMD_DOWNLOAD_2) return Abort(reply, SDO_ABORT_LENGTH);
      rec->EventTimer = le_get16(request + 4);
      break;
    case 0:
    case 0xFF:
      return Abort(reply, SDO_ABORT_READ_ONLY);
    default:
      return Abort(reply, SDO_ABORT_NO_SUB_INDEX);
  }
  reply[0] = CMD_DOWNLOAD_DONE;
  for (int i = 4; i < 8; ++i) reply[i] = 0;
}

void ProcessDownloadRequest(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  if (!e) return Abort(reply, SDO_ABORT_NO_OBJECT);
  switch (e->DataType) {
    case OD_UNSIGNED8:
      return PrepareExpeditedDownloadResponseUnsigned8(image, request, reply);
    case OD_UNSIGNED16:
      return PrepareExpeditedDownloadResponseUnsigned16(image, request, reply);
    case OD_UNSIGNED32:
      return PrepareExpeditedDownloadResponseUnsigned32(image, request, reply);
    case OD_PDO_COMM:
      if (image->NmtState != NMT_PRE_OPERATIONAL) return Abort(reply, SDO_ABORT_DEVICE_STATE);
      return PrepareExpeditedDownloadResponsePdoComParameter(image, request, reply);
    case OD_PDO_MAP:
      // The mappings are fixed.
      if (image->NmtState != NMT_PRE_OPERATIONAL) return Abort(reply, SDO_ABORT_DEVICE_STATE);
      return Abort(reply, SDO_ABORT_READ_ONLY);
    case OD_TYPE_NONE:
    case OD_SDO_PARAM:
    case OD_IDENTITY:
      return Abort(reply, SDO_ABORT_READ_ONLY);
    default:
      return Abort(reply, SDO_ABORT_NO_OBJECT);
  }
}

void PrepareExpeditedUploadResponseUnsigned8(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  if (SmallVariableUploadAllowed(e, request, reply)) Upload1(reply, *static_cast<const std::uint8_t*>(e->Object));
}

void PrepareExpeditedUploadResponseUnsigned16(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  if (SmallVariableUploadAllowed(e, request, reply)) Upload2(reply, *static_cast<const std::uint16_t*>(e->Object));
}

void PrepareExpeditedUploadResponseUnsigned32(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  if (e->Access == OD_WRITE_ONLY) return Abort(reply, SDO_ABORT_WRITE_ONLY);
  if (SubIndex(request) != 0) return Abort(reply, SDO_ABORT_NO_SUB_INDEX);
  Upload4(reply, *static_cast<const std::uint32_t*>(e->Object));
}

void PrepareExpeditedUploadResponsePdoComParameter(CanOpenImage* image, const std::uint8_t* request,
                                                   std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  const auto* rec = static_cast<const PdoCommunicationRecord*>(e->Object);
  UploadRecordSub(e, request, reply,
                  {{0, 1, rec->NumEntries},
                   {1, 4, rec->CobId},
                   {2, 1, rec->TransmissionType},
                   {3, 2, rec->InhibitTime},
                   {5, 2, rec->EventTimer}},
                  rec->Descriptor);
}

// Mapping entry n answers its data-type byte, its sub-index and its index.
void PrepareExpeditedUploadResponsePdoMapParameter(CanOpenImage* image, const std::uint8_t* request,
                                                   std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  if (e->Access == OD_WRITE_ONLY) return Abort(reply, SDO_ABORT_WRITE_ONLY);
  const auto* rec = static_cast<const PdoMappingRecord*>(e->Object);
  const std::uint8_t sub = SubIndex(request);
  if (sub == 0) return Upload1(reply, rec->NumMapped);
  if (sub == 0xFF) return UploadDescriptor(reply, rec->Descriptor);
  if (sub > rec->NumMapped || !rec->Mapping) return Abort(reply, SDO_ABORT_NO_SUB_INDEX);
  const PdoMappingEntry& m = rec->Mapping[sub - 1];
  reply[0] = CMD_UPLOAD_4;
  reply[4] = m.DataType;
  reply[5] = m.SubIndex;
  le_put16(reply + 6, m.Index);
}

void PrepareExpeditedUploadResponseSdoComParameter(CanOpenImage* image, const std::uint8_t* request,
                                                   std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  const auto* rec = static_cast<const SdoParameterRecord*>(e->Object);
  UploadRecordSub(e, request, reply,
                  {{0, 1, rec->NumEntries},
                   {1, 4, rec->CobIdClientToServer},
                   {2, 4, rec->CobIdServerToClient},
                   {3, 1, rec->NodeId}},
                  rec->Descriptor);
}

void PrepareExpeditedUploadResponseIdentity(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  const auto* rec = static_cast<const IdentityRecord*>(e->Object);
  UploadRecordSub(e, request, reply,
                  {{0, 1, rec->NumEntries},
                   {1, 4, rec->VendorId},
                   {2, 4, rec->ProductCode},
                   {3, 4, rec->RevisionNumber},
                   {4, 4, rec->SerialNumber}},
                  rec->Descriptor);
}

void ProcessUploadRequest(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply) {
  const OdEntry* e = RequestEntry(image, request);
  // Only variables and records are read; definition entries count as absent.
  if (!e || (e->ObjectCode != OD_VARIABLE && e->ObjectCode != OD_RECORD)) return Abort(reply, SDO_ABORT_NO_OBJECT);
  switch (e->DataType) {
    case OD_UNSIGNED8:
      return PrepareExpeditedUploadResponseUnsigned8(image, request, reply);
    case OD_UNSIGNED16:
      return PrepareExpeditedUploadResponseUnsigned16(image, request, reply);
    case OD_UNSIGNED32:
      return PrepareExpeditedUploadResponseUnsigned32(image, request, reply);
    case OD_PDO_COMM:
      return PrepareExpeditedUploadResponsePdoComParameter(image, request, reply);
    case OD_PDO_MAP:
      return PrepareExpeditedUploadResponsePdoMapParameter(image, request, reply);
    case OD_SDO_PARAM:
      return PrepareExpeditedUploadResponseSdoComParameter(image, request, reply);
    case OD_IDENTITY:
      return PrepareExpeditedUploadResponseIdentity(image, request, reply);
    default:
      return Abort(reply, SDO_ABORT_NO_OBJECT);
  }
}

void ProcessDefaultSdo(CanOpenImage* image, const std::uint8_t* data) {
  CanFrame reply{};
  reply.Id = CanIdWord(0x580u + image->NodeId);
  reply.Length = 8;
  for (int i = 1; i < 4; ++i) reply.Data[i] = data[i];
  switch (data[0] & 0xE0) {
    case 0x20:
      ProcessDownloadRequest(image, data, reply.Data);
      break;
    case 0x40:
      ProcessUploadRequest(image, data, reply.Data);
      break;
    default:
      Abort(reply.Data, SDO_ABORT_COMMAND);
      break;
  }
  CanOpenDriverTxRequest(image->ControllerId, &reply);
}

// Every client SDO record listening on this COB-ID keeps the reply; the client
// judges it.
void ProcessServerResponseSdo(CanOpenImage* image, const std::uint8_t* data, std::uint16_t cob_id) {
  std::uint16_t cursor = 0;
  for (;;) {
    const std::uint16_t position = GetSameIndexFromPdoIdTable(&cursor, image->IdTable, cob_id, 0, image->IdTableSize);
    if (position == 0xFFFF) break;
    if (!image->Dictionary || position >= image->DictionarySize) continue;
    const OdEntry& e = image->Dictionary[position];
    if (e.Index < 0x1280 || e.Index > 0x129F || e.DataType != OD_SDO_PARAM) continue;
    SdoResponseBuffer* buffer = static_cast<SdoParameterRecord*>(e.Object)->ResponseBuffer;
    if (!buffer) continue;
    for (int i = 0; i < 8; ++i) buffer->Data[i] = data[i];
    ++buffer->Count;
  }
}
