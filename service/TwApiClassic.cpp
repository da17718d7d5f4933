/*
 * Implements the protocol's commands on top of a table of operations, the descriptor.
 * ProcessRequest picks a handler from RequestMap; the handler takes its fields with the extract
 * operations, calls the descriptor's operation and inserts a status byte followed by the data.
 * GetValue and PutValue convert between wire bytes and a ValueRecord by type code, and SizeOfValue
 * tells beforehand what a value will take. The handlers share global text and byte buffers, so
 * requests have to be handled one after another. A reset or a programming request is only flagged
 * by its handler and carried out in TwCmd::Connect.
 */
#include "service/TwApiClassic.h"

#include <cstring>

#include "platform/byte_order.h"
#include "platform/kernel.h"
#include "service/TarnwickSupport.h"
#include "service/TarnwickVersion.h"
#include "service/TwControl.h"
#include "service/TwSecurity.h"
#include "service/TwSerial.h"
#include "service/TwSid.h"
#include "service/TwTcp.h"
#include "service/TwTrnspt.h"

// Slots 3, 13 and 14 (begin programming, symbol-table entries) are empty in
// this system.
const TarnwickDescriptor TarnwickClassicDescriptor = {
    ::Connect,                    // 0
    ::ResetControl,               // 1
    ::ShutdownControl,            // 2
    nullptr,                      // 3
    IsControlRunning,             // 4
    ::SaveValues,                 // 5
    GetSystemIdentifier,          // 6
    GetControlIdentifier,         // 7
    SetControlIdentifier,         // 8
    GetApplicationIdentifier,     // 9
    GetConfigIdentifier,          // 10
    SetConfigIdentifier,          // 11
    GetProductIdentifier,         // 12
    nullptr,                      // 13
    nullptr,                      // 14
    ReadValForHandle,             // 15
    ::WriteValue,                 // 16
    GetDataPacketBytes,           // 17
    ::ReadBytes,                  // 18
    GetArraySize,                 // 19
    ReadArrayItem,                // 20
    WriteArrayItem,               // 21
    ValidateSecurityItem,         // 22
    ::GetValueHandle,             // 23
    tcpTwSlave,                   // 24
    runTcpListener,               // 25
    CloseAllSockets,              // 26
    SciPutc,                      // 27
    SciGetc,                      // 28
    ::FlushMessage,               // 29
    ResetAllowed,                 // 30
    ShutdownAllowed,              // 31
    ::GetSessionSecurityLevel,    // 32
    ::AccountSecurityLogin,       // 33
    ::QueryAccountSecurityLevel,  // 34
};

// Set statically, so that D() has a descriptor to dereference even before TwApiClassicInit runs.
const TarnwickDescriptor* TwapiDescriptorPtr = &TarnwickClassicDescriptor;

// The array size is fixed by TW_REQUEST_MAP_ROWS, which is also the count given to TarnwickOpen: a
// new command needs a row here and a larger constant, and then shows up in QuerySupportedFunctions
// too.
const RequestMapRow RequestMap[TW_REQUEST_MAP_ROWS] = {
    {0x00, TwCmd::Ping},
    {0x01, TwCmd::QuerySupportedFunctions},
    {0x10, TwCmd::ResetControl},
    {0x11, TwCmd::ShutdownControl},
    {0x12, TwCmd::GetRunStatus},
    {0x20, TwCmd::GetValueHandle},
    {0x21, TwCmd::GetSymbolTableSize},
    {0x22, TwCmd::GetSymbolTable},
    {0x23, TwCmd::ReadValue},
    {0x24, TwCmd::ReadArray},
    {0x25, TwCmd::WriteValue},
    {0x26, TwCmd::SaveValues},
    {0x27, TwCmd::WriteArray},
    {0x28, TwCmd::BatchReadByHandles},
    {0x29, TwCmd::BatchWriteByHandles},
    {0x2A, TwCmd::GetSymbolTableEx},
    {0x2B, TwCmd::ReadBytes},
    {0x44, TwCmd::BeginProgrammingMode},
    {0x50, TwCmd::GetProtocolId},
    {0x51, TwCmd::GetSystemId},
    {0x52, TwCmd::GetControlId},
    {0x53, TwCmd::SetControlId},
    {0x54, TwCmd::GetApplicationId},
    {0x55, TwCmd::GetConfigId},
    {0x56, TwCmd::SetConfigId},
    {0x57, TwCmd::GetProductId},
    {0x60, TwCmd::ValidateSecurity},
    {0x61, TwCmd::AccountSecurityLogin},
    {0x62, TwCmd::QueryAccountSecurityLevel},
};

// Their size matches the 128 that text_takeable asks about; change them together, or
// TwExtractString could write past the end.
char String1_128[128];
char String2_128[128];
// Shared by text and structure values: a record's text or st may point in here, so its content
// lasts only until the next such value.
std::uint8_t globalByteArray[128];
TWStructData globalTWStructDataStruct = {0, 0, 0, globalByteArray};
std::uint8_t BeginProgrammingRequested = 0, ResetControlRequested = 0;
std::uint32_t StartProgramLocation = 0, EndProgramLocation = 0;

// The descriptor must not be null, as D() dereferences it without a test.
void TwApiClassicInit(const TarnwickDescriptor* descriptor) {
  TwapiDescriptorPtr = descriptor;
  TarnwickOpen(RequestMap, TW_REQUEST_MAP_ROWS);
}

namespace {

const TarnwickDescriptor& D() { return *TwapiDescriptorPtr; }
// With no hook set nothing counts as available, so handlers answer 1 instead of extracting.
bool available(std::uint32_t n) { return pDataAvailable && pDataAvailable(n); }
// With no hook set everything overflows, the cautious answer: loops that fill a reply stop at
// once.
bool overflows(std::uint32_t n) { return !pInsertWillOverflow || pInsertWillOverflow(n); }
bool text_takeable() { return pCanTwExtractString && pCanTwExtractString(128); }
void reply(std::uint8_t status) { TwInsertUint8(status); }

// The descriptor lacks the operation: the reply is 255 and the handler stops.
template <class Operation>
bool missing(Operation* operation) {
  if (operation) return false;
  reply(255);
  return true;
}

// The request holds fewer than n more bytes: the reply is 1 and the handler stops.
bool short_of(std::uint32_t n) {
  if (available(n)) return false;
  reply(1);
  return true;
}

// The next request field is no text that fits the text buffers: the reply is 1
// and the handler stops.
bool no_text() {
  if (text_takeable()) return false;
  reply(1);
  return true;
}

// Empties a request that broke off inside an item, so that leftover bytes are not taken for
// another one.
void drop_rest() {
  while (available(1)) TwExtractUint8();
}

// Names and passwords do not stay in the buffers after the request.
void wipe_texts() {
  std::memset(String1_128, 0, sizeof String1_128);
  std::memset(String2_128, 0, sizeof String2_128);
}

// Structure header of a handle: the structure entry for class 0x4, 14 bytes at
// level 0 for a structure handle of class 0x5.
bool prepare_structure(std::uint32_t handle) {
  const std::uint32_t cls = TwHandleClass(handle);
  const auto index = static_cast<std::int32_t>(TwHandleIndex(handle));
  if (cls == TW_CLASS_STRUCT) {
    // The size test keeps every later copy of byte_count bytes within globalByteArray: an entry of
    // 128 bytes passes, one of 129 is refused.
    if (index >= StructDataCount || StructData[index].byte_count > sizeof globalByteArray) return false;
    globalTWStructDataStruct = {StructData[index].byte_count, StructData[index].read_level,
                                StructData[index].write_level, globalByteArray};
    return true;
  }
  if (TwHandleType(handle) == TW_TYPE_STRUCT && cls == 0x5) {
    globalTWStructDataStruct = {14, 0, 0, globalByteArray};
    return true;
  }
  return false;
}

// One read: the handle from the request, then its status and value. In a batch
// an item that would not fit in the reply ends the batch (answers false).
bool read_one(bool batch) {
  // A batch has already sent its leading 0, so a missing handle there just ends it; a single read
  // still owes a status.
  if (!available(4)) {
    if (!batch) reply(1);
    return false;
  }
  const std::uint32_t handle = TwExtractUint32();
  ValueRecord record;
  std::uint8_t status;
  if (handle == 0) {
    status = 1;
  } else if (!D().ReadValForHandle) {
    status = 255;
  } else {
    // Gives the read operation the structure's size, levels and byte buffer through the record;
    // for other handles st is left as the record had it.
    if (prepare_structure(handle)) record.st = &globalTWStructDataStruct;
    status = D().ReadValForHandle(handle, &record);
  }
  // Counted before anything is inserted, so a batch reply ends with a whole item. A date and time
  // needs 1 + 8 = 9 bytes; a failed read needs 1 for its status.
  const std::uint32_t size = 1u + (status == 0 ? SizeOfValue(&record) : 0u);
  if (batch && overflows(size)) return false;
  reply(status);
  if (status == 0) PutValue(&record);
  return true;
}

// One write: handle, type code and value from the request, then its status.
// Answers false when the request ended inside the item.
bool write_one() {
  // Four bytes of handle and one of type code; the value's own length is checked in GetValue.
  if (!available(5)) {
    drop_rest();
    reply(1);
    return false;
  }
  const std::uint32_t handle = TwExtractUint32();
  ValueRecord record;
  record.type = TwExtractUint8();
  // The value is taken before the operation is looked up, so its bytes are consumed even when the
  // reply is 255.
  const std::uint8_t got = GetValue(&record, handle);
  if (!D().WriteValue)
    reply(255);
  else if (got != TW_GOT_VALUE)
    reply(1);
  else
    reply(D().WriteValue(handle, &record));
  // A value found invalid gets status 1 but lets a batch go on; one cut short ends it.
  return got != TW_VALUE_SHORT;
}

// With status_from_operation false the operation's status is ignored: the reply is 0 and whatever
// text it left, which is empty if it wrote nothing.
void identifier_reply(std::uint8_t (*get)(char*), bool status_from_operation) {
  if (missing(get)) return;
  String1_128[0] = '\0';
  const std::uint8_t status = get(String1_128);
  // Ends the text inside the buffer even if the operation filled all 128 bytes.
  String1_128[sizeof String1_128 - 1] = '\0';
  if (status_from_operation && status != 0) {
    reply(status);
    return;
  }
  reply(0);
  TwInsertString(String1_128);
}

void identifier_set(std::uint8_t (*set)(const char*)) {
  // The order decides the reply: an untakeable text gives 1 even when the operation is missing as
  // well.
  if (no_text() || missing(set)) return;
  TwExtractString(String1_128);
  reply(set(String1_128));
}

// A reset or shutdown goes ahead when the descriptor has the operation (else
// the reply is 1) and its check, where there is one, answers 0 (else the reply
// is the check's status).
bool control_change_allowed(std::uint8_t (*operation)(), std::uint8_t (*allowed)()) {
  if (!operation) {
    reply(1);
    return false;
  }
  const std::uint8_t status = allowed ? allowed() : 0;
  if (status != 0) reply(status);
  return status == 0;
}

// One batch: status 0, then the items while the request holds another handle
// and the item answers true.
void batch(bool served, bool (*item)()) {
  // The leading 0 only says that the batch is served; each item adds its own status. Two
  // successful reads of 4-byte values thus reply 1 + 5 + 5 = 11 bytes. Fewer than 4 bytes left
  // over in the request are ignored.
  if (!served) {
    reply(255);
    return;
  }
  reply(0);
  while (available(4)) {
    if (!item()) break;
    platform::preempt_point();  // between items: higher-priority work first
  }
}

// A request of user name and password for an account operation; the reply is
// its status and, on success, the account's level. Whatever was taken of the
// texts is wiped before the handler returns.
void account_request(std::uint8_t (*operation)(const char*, const char*, std::uint8_t*)) {
  if (no_text()) return;
  TwExtractString(String1_128);
  // The check looks at the next field, so the password can be checked only after the user name has
  // been taken.
  if (no_text()) {
    wipe_texts();
    return;
  }
  TwExtractString(String2_128);
  std::uint8_t level = 0;
  const std::uint8_t status = operation(String1_128, String2_128, &level);
  wipe_texts();
  // A check that completes at a later poll: the transport sends its reply then.
  if (TwReplyDeferred()) return;
  reply(status);
  if (status == 0) TwInsertUint8(level);
}

}  // namespace

// Takes a value of the type the request named, not the type the handle has. TW_VALUE_SHORT means
// the request ended too early, TW_VALUE_INVALID that the text or structure handle was refused.
std::uint8_t GetValue(ValueRecord* record, std::uint32_t handle) {
  const auto need = [](std::uint32_t n) {
    if (available(n)) return true;
    drop_rest();
    return false;
  };
  switch (record->type) {
    case 1:
    case 2:
      if (!need(1)) return TW_VALUE_SHORT;
      record->b = TwExtractUint8();
      return TW_GOT_VALUE;
    case TW_INT32:
    case TW_WORD32:
    case TW_STRING_HASH:
      if (!need(4)) return TW_VALUE_SHORT;
      record->w = TwExtractUint32();
      return TW_GOT_VALUE;
    case TW_REAL:
      if (!need(4)) return TW_VALUE_SHORT;
      record->r = real_of_bits(TwExtractUint32());
      return TW_GOT_VALUE;
    case TW_DATETIME:
      if (!need(8)) return TW_VALUE_SHORT;
      record->sec = TwExtractUint32();
      record->usec = TwExtractUint32();
      return TW_GOT_VALUE;
    case TW_STRING:
      if (!available(1)) return TW_VALUE_SHORT;
      record->text = reinterpret_cast<const char*>(globalByteArray);
      // The bounded extract limits the text to globalByteArray; the record refers to that buffer
      // and holds no copy.
      return TwExtractStringBounded(reinterpret_cast<char*>(globalByteArray), sizeof globalByteArray)
                 ? TW_GOT_VALUE
                 : TW_VALUE_INVALID;
    case TW_STRUCT:
      // Must come first, as it sets the byte_count that the next two steps rely on; its limit of
      // 128 keeps the loop inside the buffer.
      if (!prepare_structure(handle)) return TW_VALUE_INVALID;
      if (!need(globalTWStructDataStruct.byte_count)) return TW_VALUE_SHORT;
      for (std::uint16_t k = 0; k < globalTWStructDataStruct.byte_count; ++k) globalByteArray[k] = TwExtractUint8();
      record->st = &globalTWStructDataStruct;
      return TW_GOT_VALUE;
    // An unknown type takes no bytes and still counts as got, which leaves the verdict to the
    // descriptor's write operation.
    default: return TW_GOT_VALUE;
  }
}

// Lengths here and in SizeOfValue have to agree, since read_one reserves room by the one and
// inserts by the other. A new type needs a case in both.
void PutValue(const ValueRecord* record) {
  switch (record->type) {
    case 1:
    case 2: TwInsertUint8(record->b); break;
    case TW_INT32:
    case TW_WORD32:
    case TW_STRING_HASH: TwInsertUint32(record->w); break;
    case TW_REAL: TwInsertUint32(real_bits(record->r)); break;
    case TW_DATETIME:
      TwInsertUint32(record->sec);
      TwInsertUint32(record->usec);
      break;
    case TW_STRUCT:
      if (record->st)
        for (std::uint16_t k = 0; k < record->st->byte_count; ++k) TwInsertUint8(record->st->bytes[k]);
      break;
    case TW_STRING: {
      // A text value holds at most 39 characters; never read past its 40 bytes.
      char text[TEXT_LEN + 1] = {};
      // The zeroed array is one byte longer than the longest copy, so the text ends in a null byte
      // even when cut at TEXT_LEN.
      if (record->text) std::memcpy(text, record->text, strnlen(record->text, TEXT_LEN));
      TwInsertString(text);
      break;
    }
    case TW_LATCH_ITEM:
      if (record->ev) {
        TwInsertUint16(record->ev->number);
        TwInsertUint32(record->ev->seconds);
        TwInsertUint32(record->ev->microseconds);
      }
      break;
    default: break;
  }
}

std::uint8_t SizeOfValue(const ValueRecord* record) {
  switch (record->type) {
    case 1:
    case 2: return 1;
    case TW_INT32:
    case TW_REAL:
    case TW_WORD32:
    case TW_STRING_HASH: return 4;
    case TW_DATETIME: return 8;
    case TW_STRUCT: return record->st ? static_cast<std::uint8_t>(record->st->byte_count) : 0;
    // One byte beyond the characters: "ABC" counts 4, and a null or empty text 1.
    case TW_STRING: return static_cast<std::uint8_t>((record->text ? strnlen(record->text, TEXT_LEN) : 0) + 1);
    // Number, seconds and microseconds: 2 + 4 + 4 bytes.
    case TW_LATCH_ITEM: return 10;
    default: return 0;
  }
}

namespace TwCmd {

void Ping() { reply(0); }

void QuerySupportedFunctions() {
  reply(0);
  for (std::uint8_t k = 0; k < RequestMapSize; ++k) {
    if (overflows(1)) break;
    TwInsertUint8(RequestMapEntry[k].code);
  }
}

// Only sets the flag, so the requester can get its 0 before TwCmd::Connect performs the reset.
// ShutdownControl, in contrast, runs its operation at once and replies with its status.
void ResetControl() {
  if (!control_change_allowed(D().ResetControl, D().ResetAllowed)) return;
  ResetControlRequested = 1;
  reply(0);
}

void ShutdownControl() {
  if (!control_change_allowed(D().ShutdownControl, D().ShutdownAllowed)) return;
  reply(D().ShutdownControl());
}

void GetRunStatus() {
  reply(0);
  // The sense is inverted: 1 reports a control that is not running, 0 one that runs or a
  // descriptor without the operation.
  TwInsertUint8(D().IsControlRunning && D().IsControlRunning() == 0 ? 1 : 0);
}

void GetValueHandle() {
  if (no_text() || missing(D().GetValueHandle)) return;
  TwExtractString(String1_128);
  std::uint32_t handle = 0;
  std::uint8_t first = 0, second = 0;
  const std::uint8_t status = D().GetValueHandle(String1_128, &handle, &first, &second);
  reply(status);
  if (status == 0) {
    TwInsertUint32(handle);
    TwInsertUint8(first);
    TwInsertUint8(second);
  }
}

// An empty table and a missing count operation both answer 255.
void GetSymbolTableSize() {
  const std::uint32_t n = D().GetSymbolTableCount ? D().GetSymbolTableCount() : 0;
  if (n == 0) {
    reply(255);
    return;
  }
  reply(0);
  TwInsertUint16(static_cast<std::uint16_t>(n));
}

void PerformGetSymbolTable(std::int32_t extended) {
  if (missing(D().GetSymbolTableEntry) || short_of(4)) return;
  const std::uint32_t first = TwExtractUint16();
  std::uint32_t count = TwExtractUint16();
  if (!D().GetSymbolTableCount) {
    reply(1);
    return;
  }
  const std::uint32_t total = D().GetSymbolTableCount();
  if (first >= total) {
    reply(1);
    return;
  }
  // Asking for no entries is a success, but only after the start index has been found valid.
  if (count == 0) {
    reply(0);
    return;
  }
  // Clips the range to the table: with 100 entries, first 95 and count 10 leave 5.
  if (first + count > total) count = total - first;
  bool started = false;
  // The request counts entries from 0, the entry operation from 1: first 0 with count 3 fetches
  // entries 1, 2 and 3.
  for (std::uint32_t n = first + 1; n <= first + count; ++n) {
    TwSymbolEntry entry{};
    entry.has_current = 0;
    D().GetSymbolTableEntry(n, &entry);
    const char* name = entry.name ? entry.name : "";
    // Tested before any byte of the entry goes in, so the table breaks off between entries; the
    // requester can go on from the next index.
    if (overflows(static_cast<std::uint32_t>(std::strlen(name)) + 42)) break;
    // Status and start index go in once, ahead of the first entry that fits.
    if (!started) {
      reply(0);
      TwInsertUint16(static_cast<std::uint16_t>(first));
      started = true;
    }
    TwInsertString(name);
    TwInsertUint32(entry.handle);
    TwInsertUint8(entry.second_kind);
    TwInsertUint8(entry.first_kind);
    if (entry.has_limits) {
      PutValue(&entry.limits[0]);
      PutValue(&entry.limits[1]);
    }
    if (extended && (entry.second_kind == 2 || entry.second_kind == 3)) {
      const std::uint8_t size = SizeOfValue(&entry.current);
      // Without a current value, or without room for it, two zero bytes stand in its place, so an
      // extended entry has its flag and size bytes either way.
      if (entry.has_current && !overflows(size + 1u)) {
        TwInsertUint8(1);
        TwInsertUint8(size);
        PutValue(&entry.current);
      } else {
        TwInsertUint8(0);
        TwInsertUint8(0);
      }
    }
  }
}

void GetSymbolTable() { PerformGetSymbolTable(0); }
void GetSymbolTableEx() { PerformGetSymbolTable(1); }

void ReadValue() { read_one(false); }

void ReadArray() {
  if (short_of(8)) return;
  const std::uint32_t handle = TwExtractUint32();
  const std::uint32_t first = TwExtractUint16();
  std::uint32_t count = TwExtractUint16();
  if (handle == 0) {
    reply(1);
    return;
  }
  // Bytes one item takes in the reply, as in SizeOfValue: 10 for a latched item, else 4.
  const std::uint32_t wire = TwHandleClass(handle) == TW_CLASS_LATCH ? 10 : 4;
  if (D().GetArraySize) {
    const std::uint32_t size = D().GetArraySize(handle);
    // Count 0 asks for the rest of the array: with size 10 and first 4 it becomes 10 here and is
    // clipped to 6 below.
    if (count == 0)
      count = size;
    else if (size == 0)
      count = 0;
    // Covers the empty array too, since any first is at or beyond size 0.
    if (first >= size) {
      reply(2);
      return;
    }
    if (first + count > size) count = size - first;
  }
  // Still 0 only when the descriptor has no GetArraySize to supply a length.
  if (count == 0) {
    reply(2);
    return;
  }
  if (missing(D().ReadArrayItem)) return;
  for (std::uint32_t item = first; item < first + count; ++item) {
    if (overflows(wire + 4)) break;
    ValueRecord record;
    const std::uint8_t status = D().ReadArrayItem(handle, &record, item);
    // The reply has one status, that of the first item. A later failure just ends the values, so
    // the requester learns of it from their number.
    if (item == first) reply(status);
    if (status != 0) break;
    PutValue(&record);
  }
}

void WriteValue() { write_one(); }

void SaveValues() {
  if (missing(D().SaveValues)) return;
  const std::uint8_t status = D().SaveValues();
  // A save that ends at a later poll: the transport sends its reply then.
  if (TwReplyDeferred()) return;
  reply(status);
}

void WriteArray() {
  if (short_of(6)) return;
  const std::uint32_t handle = TwExtractUint32();
  std::uint16_t item = TwExtractUint16();
  // A missing operation outranks a zero handle; either one keeps the loop below from writing.
  std::uint8_t status = !D().WriteArrayItem ? 255 : handle == 0 ? 1 : 0;
  // Goes on taking values after a failure but writes no more. The first nonzero status becomes the
  // reply; items before it have already been handed to the write operation and are not taken back.
  while (available(4)) {
    ValueRecord record;
    record.type = TW_REAL;
    record.r = real_of_bits(TwExtractUint32());
    if (status == 0) status = D().WriteArrayItem(handle, &record, item);
    item = static_cast<std::uint16_t>(item + 1);
  }
  reply(status);
}

void BatchReadByHandles() {
  batch(D().ReadValForHandle != nullptr, [] { return read_one(true); });
}

void BatchWriteByHandles() { batch(D().WriteValue != nullptr, write_one); }

void ReadBytes() {
  if (missing(D().ReadBytes) || short_of(12)) return;
  const std::uint32_t handle = TwExtractUint32();
  std::uint32_t offset = TwExtractUint32();
  const std::uint32_t mode = TwExtractUint32();
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  const std::uint8_t status = D().ReadBytes(handle, &data, &size);
  if (status != 0) {
    reply(status);
    return;
  }
  // Mode 0 asks for the size instead of the data, and offset is not looked at.
  if (mode == 0) {
    reply(0);
    TwInsertUint32(size);
    TwInsertUint32(1);
    return;
  }
  if (offset >= size) {
    reply(2);
    return;
  }
  reply(0);
  // Sends as much as the reply holds; a request with a higher offset gets the next part.
  while (offset < size && !overflows(1)) {
    TwInsertUint8(data[offset++]);
    // Gives way whenever the offset reaches a multiple of 1024, so a long copy does not hold up
    // higher-priority work.
    if ((offset & 0x3FF) == 0) platform::preempt_point();
  }
}

void BeginProgrammingMode() {
  if (!D().BeginProgramming || !D().IsControlRunning) {
    reply(4);
    return;
  }
  // Refused with 2 while the control runs. The two locations are taken only after this test and
  // wait in the globals for TwCmd::Connect.
  if (D().IsControlRunning() != 0) {
    reply(2);
    return;
  }
  if (short_of(8)) return;
  StartProgramLocation = TwExtractUint32();
  EndProgramLocation = TwExtractUint32();
  BeginProgrammingRequested = 1;
  reply(0);
}

void GetProtocolId() {
  reply(0);
  TwInsertString(TarnwickVersion());
}

void GetSystemId() { identifier_reply(D().GetSystemIdentifier, true); }
void GetControlId() { identifier_reply(D().GetControlIdentifier, false); }
void SetControlId() { identifier_set(D().SetControlIdentifier); }
void GetApplicationId() { identifier_reply(D().GetApplicationIdentifier, false); }
void GetConfigId() { identifier_reply(D().GetConfigIdentifier, true); }
void SetConfigId() { identifier_set(D().SetConfigIdentifier); }
void GetProductId() { identifier_reply(D().GetProductIdentifier, true); }

void ValidateSecurity() {
  if (missing(D().ValidateSecurityItem) || short_of(5)) return;
  const std::uint8_t level = TwExtractUint8();
  const std::uint32_t code = TwExtractUint32();
  reply(D().ValidateSecurityItem(level, code));
}

void AccountSecurityLogin() {
  // Tested here because account_request calls the operation without a null test.
  if (missing(D().AccountSecurityLogin)) return;
  account_request(D().AccountSecurityLogin);
}

// Without user name and password the reply is the level of the session itself.
void QueryAccountSecurityLevel() {
  if (missing(D().QueryAccountSecurityLevel)) return;
  // An empty request needs no password check, and its reply is at once 0 and the session's level,
  // or level 0 when the descriptor cannot tell it.
  if (!available(1)) {
    reply(0);
    TwInsertUint8(D().GetSessionSecurityLevel ? D().GetSessionSecurityLevel() : 0);
    return;
  }
  account_request(D().QueryAccountSecurityLevel);
}

// Calls the descriptor's Connect, then carries out at most one flagged request. Programming goes
// first; a reset flagged at the same time stays pending until the next call. Without a Connect
// operation the flags are not looked at.
void Connect() {
  if (!D().Connect) return;
  D().Connect();
  if (BeginProgrammingRequested) {
    if (D().BeginProgramming) D().BeginProgramming(StartProgramLocation, EndProgramLocation);
    BeginProgrammingRequested = 0;
    return;
  }
  if (ResetControlRequested) {
    if (D().ResetControl) D().ResetControl();
    // Cleared after the operation, so the request is performed once if the call returns.
    ResetControlRequested = 0;
  }
}

void FlushMessage() {
  if (D().FlushMessage) D().FlushMessage();
}

}  // namespace TwCmd
