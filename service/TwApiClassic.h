// The service command set: the application descriptor, the command table and
// the 29 command handlers, with the value encodings of requests and replies.
#pragma once
#include <cstdint>

#include "service/Tarnwick.h"
#include "service/TwDataTypeIO.h"

// One symbol-table entry (descriptor slot 13).
struct TwSymbolEntry {
  const char* name;
  std::uint32_t handle;
  std::uint8_t first_kind;
  std::uint8_t second_kind;
  std::uint8_t has_limits;
  std::uint8_t has_current;
  ValueRecord limits[2];
  ValueRecord current;
};

// The application descriptor: 35 operation slots (an empty slot is null).
struct TarnwickDescriptor {
  void (*Connect)();                                                                   // 0
  std::uint8_t (*ResetControl)();                                                      // 1
  std::uint8_t (*ShutdownControl)();                                                   // 2
  std::uint8_t (*BeginProgramming)(std::uint32_t start, std::uint32_t end);            // 3
  std::int32_t (*IsControlRunning)();                                                  // 4
  std::uint8_t (*SaveValues)();                                                        // 5
  std::uint8_t (*GetSystemIdentifier)(char* out);                                      // 6
  std::uint8_t (*GetControlIdentifier)(char* out);                                     // 7
  std::uint8_t (*SetControlIdentifier)(const char* text);                              // 8
  std::uint8_t (*GetApplicationIdentifier)(char* out);                                 // 9
  std::uint8_t (*GetConfigIdentifier)(char* out);                                      // 10
  std::uint8_t (*SetConfigIdentifier)(const char* text);                               // 11
  std::uint8_t (*GetProductIdentifier)(char* out);                                     // 12
  std::uint8_t (*GetSymbolTableEntry)(std::uint32_t number, TwSymbolEntry* entry);     // 13
  std::uint32_t (*GetSymbolTableCount)();                                              // 14
  std::uint8_t (*ReadValForHandle)(std::uint32_t handle, ValueRecord* out);            // 15
  std::uint8_t (*WriteValue)(std::uint32_t handle, const ValueRecord* value);          // 16
  std::uint32_t (*GetDataPacketBytes)(std::uint32_t handle);                           // 17
  std::uint8_t (*ReadBytes)(std::uint32_t handle, const std::uint8_t** data, std::uint32_t* size);  // 18
  std::uint32_t (*GetArraySize)(std::uint32_t handle);                                 // 19
  std::uint8_t (*ReadArrayItem)(std::uint32_t handle, ValueRecord* out, std::uint32_t item);         // 20
  std::uint8_t (*WriteArrayItem)(std::uint32_t handle, const ValueRecord* value, std::uint32_t item);  // 21
  std::uint8_t (*ValidateSecurityItem)(std::uint8_t level, std::uint32_t code);        // 22
  std::uint8_t (*GetValueHandle)(const char* name, std::uint32_t* handle, std::uint8_t* first,
                                 std::uint8_t* second);                                // 23
  void (*TcpTwSlave)();                                                                // 24
  std::int32_t (*TcpTwListener)();                                                     // 25
  std::int32_t (*TcpTwClose)();                                                        // 26
  std::uint8_t (*SciPutc)(std::uint8_t byte);                                          // 27
  std::uint8_t (*SciGetc)(std::uint8_t* byte);                                         // 28
  void (*FlushMessage)();                                                              // 29
  std::uint8_t (*ResetAllowed)();                                                      // 30
  std::uint8_t (*ShutdownAllowed)();                                                   // 31
  std::uint8_t (*GetSessionSecurityLevel)();                                           // 32
  std::uint8_t (*AccountSecurityLogin)(const char* user, const char* password, std::uint8_t* level);       // 33
  std::uint8_t (*QueryAccountSecurityLevel)(const char* user, const char* password, std::uint8_t* level);  // 34
};

extern const TarnwickDescriptor TarnwickClassicDescriptor;
extern const TarnwickDescriptor* TwapiDescriptorPtr;

inline constexpr std::uint8_t TW_REQUEST_MAP_ROWS = 29;
extern const RequestMapRow RequestMap[TW_REQUEST_MAP_ROWS];

// Sets the descriptor and registers the command table with the engine.
void TwApiClassicInit(const TarnwickDescriptor* descriptor);

// Text buffers and the received-value buffer of the command set.
extern char String1_128[128];
extern char String2_128[128];
extern std::uint8_t globalByteArray[128];
extern TWStructData globalTWStructDataStruct;
// Requests left for the next connect.
extern std::uint8_t BeginProgrammingRequested, ResetControlRequested;
extern std::uint32_t StartProgramLocation, EndProgramLocation;

// Result of taking a value from a request.
enum TwGetValueResult : std::uint8_t {
  TW_GOT_VALUE = 0,
  TW_VALUE_INVALID = 1,  // the value cannot be taken (structure, text too long)
  TW_VALUE_SHORT = 2,    // the request ends inside the value
};

// Takes one value in the wire form of the record's type code from the request.
std::uint8_t GetValue(ValueRecord* record, std::uint32_t handle);
// Appends the value in the wire form of its type code.
void PutValue(const ValueRecord* record);
// Wire bytes of the value.
std::uint8_t SizeOfValue(const ValueRecord* record);

// The command handlers, one per code of the command table, and the command
// set's connect operation (called when a transport answers a connect request).
namespace TwCmd {
void Ping();
void QuerySupportedFunctions();
void ResetControl();
void ShutdownControl();
void GetRunStatus();
void GetValueHandle();
void GetSymbolTableSize();
void GetSymbolTable();
void ReadValue();
void ReadArray();
void WriteValue();
void SaveValues();
void WriteArray();
void BatchReadByHandles();
void BatchWriteByHandles();
void GetSymbolTableEx();
void ReadBytes();
void BeginProgrammingMode();
void GetProtocolId();
void GetSystemId();
void GetControlId();
void SetControlId();
void GetApplicationId();
void GetConfigId();
void SetConfigId();
void GetProductId();
void ValidateSecurity();
void AccountSecurityLogin();
void QueryAccountSecurityLevel();

void PerformGetSymbolTable(std::int32_t extended);
void Connect();
void FlushMessage();
}  // namespace TwCmd
