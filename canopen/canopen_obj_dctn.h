// Object dictionaries of the three CAN ports and the searches over them.
//
// A dictionary is a table of OdEntry records sorted by index, one entry per object
// (sub-indices live inside the object), closed by an end entry with index 0xFFFF that
// counts in the dictionary's size. The tables are fixed at start; only the objects
// they point to change at run time. Object records hold native integers; the SDO
// server and the PDO engine convert them to and from little-endian on the wire.
//
// Port 0 (network A), port 1 (network B) and port 2 (network C) differ only in their
// number of client SDOs and of receive and transmit PDOs; every dictionary is built
// from those three numbers by the same rules (canopen_obj_dctn.cpp).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Object codes.
inline constexpr std::uint8_t OD_DEFINITION = 6;
inline constexpr std::uint8_t OD_VARIABLE = 7;
inline constexpr std::uint8_t OD_ARRAY = 8;
inline constexpr std::uint8_t OD_RECORD = 9;

// Data types.
inline constexpr std::uint8_t OD_TYPE_NONE = 0;
inline constexpr std::uint8_t OD_UNSIGNED8 = 5;
inline constexpr std::uint8_t OD_UNSIGNED16 = 6;
inline constexpr std::uint8_t OD_UNSIGNED32 = 7;
inline constexpr std::uint8_t OD_PDO_COMM = 0x20;
inline constexpr std::uint8_t OD_PDO_MAP = 0x21;
inline constexpr std::uint8_t OD_SDO_PARAM = 0x22;
inline constexpr std::uint8_t OD_IDENTITY = 0x23;

// Access codes.
inline constexpr std::uint8_t OD_READ_WRITE = 0;
inline constexpr std::uint8_t OD_WRITE_ONLY = 1;
inline constexpr std::uint8_t OD_READ_ONLY = 2;
inline constexpr std::uint8_t OD_CONSTANT = 3;

// Object code, data type and access of the end entry; also what the searches answer
// for an absent index.
inline constexpr std::uint8_t OD_END = 255;
// Index of the end entry.
inline constexpr std::uint16_t OD_END_INDEX = 0xFFFF;

// Vendor id of this maker, carried by the identity object of every port.
inline constexpr std::uint32_t CANOPEN_VENDOR_ID = 0x000005A7u;

// Object pointer of the end entry, and the answer for an absent index: all ones.
inline void* OdNoObject() { return reinterpret_cast<void*>(~std::uintptr_t{0}); }

struct OdEntry {
  std::uint16_t Index;
  std::uint8_t ObjectCode;
  std::uint8_t DataType;
  std::uint8_t Access;
  std::uint8_t Spare[3];
  void* Object;
};

// PDO communication parameter (data type 0x20).
struct PdoCommunicationRecord {
  std::uint8_t NumEntries;  // 5
  std::uint8_t Spare1[3];
  std::uint32_t CobId;      // sub-index 1; bit 31 set: PDO invalid; low 11 bits the identifier
  std::uint32_t CobIdSet;   // non-zero: the application set the COB-ID, start-up keeps it
  std::uint8_t TransmissionType;  // sub-index 2
  std::uint8_t Spare2;
  std::uint16_t InhibitTime;      // sub-index 3
  std::uint8_t SubIndex4;         // 0xFF, not served
  std::uint8_t Spare3;
  std::uint16_t EventTimer;       // sub-index 5
  std::uint8_t Descriptor[2];     // answered for sub-index 0xFF: 0x20, 0x20
  std::uint8_t Spare4[2];
};
static_assert(sizeof(PdoCommunicationRecord) == 24);

// One mapped variable of a PDO: a dictionary entry of its own, found by its index.
struct PdoMappingEntry {
  std::uint16_t Index;
  std::uint8_t SubIndex;  // 0
  std::uint8_t DataType;  // 5, 6 or 7
};
static_assert(sizeof(PdoMappingEntry) == 4);

// PDO mapping parameter (data type 0x21).
struct PdoMappingRecord {
  std::uint8_t NumMapped;  // may be lowered by the network reset
  std::uint8_t Spare1[3];
  const PdoMappingEntry* Mapping;  // in PDO byte order
  std::uint8_t Descriptor[2];      // 0x21, 0x00
  std::uint8_t Spare2[2];
};

// Reply buffer of a client SDO: replies counted since the client last cleared it
// (wrapping), and the data bytes of the latest reply.
struct SdoResponseBuffer {
  std::uint8_t Count;
  std::uint8_t Data[8];
};
static_assert(sizeof(SdoResponseBuffer) == 9);

// SDO parameter (data type 0x22), for the server and the clients.
struct SdoParameterRecord {
  std::uint8_t NumEntries;  // 2 for the server, 3 for a client
  std::uint8_t Spare1[3];
  std::uint32_t CobIdClientToServer;  // 0x600 + node id
  std::uint32_t CobIdServerToClient;  // 0x580 + node id
  std::uint8_t NodeId;                // the server's node id (client records)
  std::uint8_t Spare2;
  std::uint8_t Descriptor[2];  // 0x22, 0x06
  std::uint8_t Spare3[4];
  SdoResponseBuffer* ResponseBuffer;  // client records only
};

// Identity (data type 0x23).
struct IdentityRecord {
  std::uint8_t NumEntries;  // 4
  std::uint8_t Spare1[3];
  std::uint32_t VendorId;
  std::uint32_t ProductCode;
  std::uint32_t RevisionNumber;
  std::uint32_t SerialNumber;
  std::uint8_t Descriptor[2];  // 0x23, 0x06
  std::uint8_t Spare2[2];
};
static_assert(sizeof(IdentityRecord) == 24);

// One received PDO: new-data flag, then the eight data bytes.
struct RxPdoSlot {
  std::uint8_t NewData;
  std::uint8_t Data[8];
};
static_assert(sizeof(RxPdoSlot) == 9);

// Bytes per record of a port's transmit data array; PDO k's data are the first eight
// bytes of record k - 1.
inline constexpr std::size_t CANOPEN_TX_RECORD_SIZE = 28;
using TxDataRecord = std::array<std::uint8_t, CANOPEN_TX_RECORD_SIZE>;

// What sets one port's dictionary apart from the others.
struct OdPortLayout {
  std::uint16_t SdoClients;
  std::uint16_t RxPdos;
  std::uint16_t TxPdos;
};

// First index of the manufacturer area: one u8 variable per PDO data byte, the
// receive PDOs' bytes first, then the transmit PDOs'.
inline constexpr std::uint16_t OD_PDO_BYTES_INDEX = 0x2000;

// Entries of a dictionary: three definitions, eight communication objects, the
// server SDO, the client SDOs, communication and mapping records of every PDO,
// eight byte variables per PDO, and the end entry.
constexpr std::uint16_t OdSize(OdPortLayout l) {
  return static_cast<std::uint16_t>(3 + 8 + 1 + l.SdoClients + 2 * l.RxPdos + 2 * l.TxPdos +
                                    8 * (l.RxPdos + l.TxPdos) + 1);
}

inline constexpr OdPortLayout CANOPEN_A_LAYOUT{2, 16, 21};
inline constexpr OdPortLayout CANOPEN_B_LAYOUT{5, 13, 11};
inline constexpr OdPortLayout CANOPEN_C_LAYOUT{2, 4, 5};
inline constexpr std::uint16_t CANOPEN_A_OD_SIZE = OdSize(CANOPEN_A_LAYOUT);
inline constexpr std::uint16_t CANOPEN_B_OD_SIZE = OdSize(CANOPEN_B_LAYOUT);
inline constexpr std::uint16_t CANOPEN_C_OD_SIZE = OdSize(CANOPEN_C_LAYOUT);
static_assert(CANOPEN_A_OD_SIZE == 385 && CANOPEN_B_OD_SIZE == 258 && CANOPEN_C_OD_SIZE == 105);

// Record types (object code 6), shared by the three ports; the stack reads none.
extern std::uint8_t PdoComDefStruct[7];    // 0x0020
extern std::uint8_t SdoDefStruct[5];       // 0x0022
extern std::uint8_t IdentityDefStruct[6];  // 0x0023

// Communication objects shared by the three ports.
extern std::uint8_t ErrorRegister;               // 0x1001
extern std::uint32_t ManufacturerErrorRegister;  // 0x1002
extern std::uint16_t GuardTime;                  // 0x100C (no node guarding)
extern std::uint8_t LifeTimeFactor;              // 0x100D

// Objects of each port. Element i of a record array is the record the system numbers
// i: RxPdoCommunicationTableA[0] is RxPdoCommunicationTableA0; the client SDO
// records and their reply buffers count from 1, so cSdoB[0] is cSdo1B and
// ResponseDataSdoB[0] is ResponseDataSdo1B.
extern std::uint32_t CAN_ADeviceType, CAN_BDeviceType, CAN_CDeviceType;                      // 0x1000
extern std::uint32_t SyncCobIdA, SyncCobIdB, SyncCobIdC;                                     // 0x1005
extern std::uint16_t ProducerHeartbeatTimeA, ProducerHeartbeatTimeB, ProducerHeartbeatTimeC;  // 0x1017
extern IdentityRecord IdentityA, IdentityB, IdentityC;                                       // 0x1018
extern SdoParameterRecord Sdo1A, Sdo1B, Sdo1C;                                               // 0x1200

extern std::array<SdoParameterRecord, CANOPEN_A_LAYOUT.SdoClients> cSdoA;  // 0x1280...
extern std::array<SdoParameterRecord, CANOPEN_B_LAYOUT.SdoClients> cSdoB;
extern std::array<SdoParameterRecord, CANOPEN_C_LAYOUT.SdoClients> cSdoC;
extern std::array<SdoResponseBuffer, CANOPEN_A_LAYOUT.SdoClients> ResponseDataSdoA;
extern std::array<SdoResponseBuffer, CANOPEN_B_LAYOUT.SdoClients> ResponseDataSdoB;
extern std::array<SdoResponseBuffer, CANOPEN_C_LAYOUT.SdoClients> ResponseDataSdoC;

extern std::array<PdoCommunicationRecord, CANOPEN_A_LAYOUT.RxPdos> RxPdoCommunicationTableA;  // 0x1400...
extern std::array<PdoCommunicationRecord, CANOPEN_B_LAYOUT.RxPdos> RxPdoCommunicationTableB;
extern std::array<PdoCommunicationRecord, CANOPEN_C_LAYOUT.RxPdos> RxPdoCommunicationTableC;
extern std::array<PdoMappingRecord, CANOPEN_A_LAYOUT.RxPdos> RxPdoMappingParmsA;  // 0x1600...
extern std::array<PdoMappingRecord, CANOPEN_B_LAYOUT.RxPdos> RxPdoMappingParmsB;
extern std::array<PdoMappingRecord, CANOPEN_C_LAYOUT.RxPdos> RxPdoMappingParmsC;
extern std::array<PdoCommunicationRecord, CANOPEN_A_LAYOUT.TxPdos> TxPdoCommunicationTableA;  // 0x1800...
extern std::array<PdoCommunicationRecord, CANOPEN_B_LAYOUT.TxPdos> TxPdoCommunicationTableB;
extern std::array<PdoCommunicationRecord, CANOPEN_C_LAYOUT.TxPdos> TxPdoCommunicationTableC;
extern std::array<PdoMappingRecord, CANOPEN_A_LAYOUT.TxPdos> TxPdoMappingParmsA;  // 0x1A00...
extern std::array<PdoMappingRecord, CANOPEN_B_LAYOUT.TxPdos> TxPdoMappingParmsB;
extern std::array<PdoMappingRecord, CANOPEN_C_LAYOUT.TxPdos> TxPdoMappingParmsC;

// Where the PDO byte variables live: slot k - 1 of the received-PDO buffer for
// receive PDO k, record k - 1 of the transmit data array for transmit PDO k.
extern std::array<RxPdoSlot, CANOPEN_A_LAYOUT.RxPdos> RxPdoBufferA;
extern std::array<RxPdoSlot, CANOPEN_B_LAYOUT.RxPdos> RxPdoBufferB;
extern std::array<RxPdoSlot, CANOPEN_C_LAYOUT.RxPdos> RxPdoBufferC;
extern std::array<TxDataRecord, CANOPEN_A_LAYOUT.TxPdos> COAFifoTx;
extern std::array<TxDataRecord, CANOPEN_B_LAYOUT.TxPdos> COBFifoTx;
extern std::array<TxDataRecord, CANOPEN_C_LAYOUT.TxPdos> COCFifoTx;

// The dictionaries of ports 0, 1 and 2.
extern std::array<OdEntry, CANOPEN_A_OD_SIZE> CANOpenACommProfileArea;
extern std::array<OdEntry, CANOPEN_B_OD_SIZE> CANOpenBCommProfileArea;
extern std::array<OdEntry, CANOPEN_C_OD_SIZE> CANOpenCCommProfileArea;

// Searches by index over the first size entries of a dictionary (binary search).
// An index that lies between two entries answers the "absent" value given below;
// an index below the first entry, or an empty dictionary, answers null or 0.

// The object pointer; OdNoObject() when absent.
void* GetOdEntryObjectByOdIndex(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size);
// The data type; 255 when absent.
std::uint8_t GetOdEntryTypeByOdIndex(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size);
// The access code; 255 when absent.
std::uint8_t GetOdEntryAttributeByOdIndex(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size);
// The object code; 255 when absent.
std::uint8_t GetOdEntryObjectNameByOdIndex(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size);
// 1 when the index has an entry, otherwise 0.
std::uint8_t DoesOdEntryExist(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size);
// Position (from 0) of the index's entry; 0 when absent.
std::uint16_t GetIndex2OdEntry(const OdEntry* dictionary, std::uint16_t index, std::uint16_t size);

// The object pointer of the entry at a position; the position must lie inside the
// dictionary (the PDO engine reaches PDO k's records as the range start + k - 1).
void* GetOdEntryObjectByIndex(const OdEntry* dictionary, std::uint16_t position);
