// The three dictionaries and the objects they point to, generated from the port
// layouts by the same rules for every port.
#include "canopen/canopen_obj_dctn.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t PDO_INVALID = 0x80000000u;
constexpr std::uint8_t PDO_ASYNCHRONOUS = 254;
constexpr std::size_t PDO_DATA_BYTES = 8;

constexpr std::uint16_t SDO_SERVER_INDEX = 0x1200;
constexpr std::uint16_t SDO_CLIENT_INDEX = 0x1280;
constexpr std::uint16_t RX_PDO_COMM_INDEX = 0x1400;
constexpr std::uint16_t RX_PDO_MAP_INDEX = 0x1600;
constexpr std::uint16_t TX_PDO_COMM_INDEX = 0x1800;
constexpr std::uint16_t TX_PDO_MAP_INDEX = 0x1A00;

// Every PDO starts invalid and asynchronous; the start-up and the network reset give
// it its COB-ID.
constexpr PdoCommunicationRecord PdoCommunicationInitial() {
  return PdoCommunicationRecord{5, {0, 0, 0}, PDO_INVALID, 0, PDO_ASYNCHRONOUS, 0, 0, 0xFF, 0, 0, {0x20, 0x20}, {0, 0}};
}

template <std::size_t N>
constexpr std::array<PdoCommunicationRecord, N> PdoCommunicationRecords() {
  std::array<PdoCommunicationRecord, N> records{};
  for (PdoCommunicationRecord& r : records) r = PdoCommunicationInitial();
  return records;
}

using PdoByteMapping = std::array<PdoMappingEntry, PDO_DATA_BYTES>;

// Mapping m of a port maps the eight byte variables OD_PDO_BYTES_INDEX + 8m ... + 7 in
// order; the receive PDOs take the first mappings, the transmit PDOs the rest.
template <std::size_t N>
constexpr std::array<PdoByteMapping, N> PdoByteMappings() {
  std::array<PdoByteMapping, N> maps{};
  for (std::size_t m = 0; m < N; ++m) {
    for (std::size_t j = 0; j < PDO_DATA_BYTES; ++j) {
      maps[m][j] = PdoMappingEntry{static_cast<std::uint16_t>(OD_PDO_BYTES_INDEX + PDO_DATA_BYTES * m + j), 0,
                                   OD_UNSIGNED8};
    }
  }
  return maps;
}

template <std::size_t N, std::size_t M>
constexpr std::array<PdoMappingRecord, N> PdoMappingRecords(const std::array<PdoByteMapping, M>& maps,
                                                            std::size_t first) {
  std::array<PdoMappingRecord, N> records{};
  for (std::size_t k = 0; k < N; ++k) {
    records[k] = PdoMappingRecord{PDO_DATA_BYTES, {0, 0, 0}, maps[first + k].data(), {0x21, 0x00}, {0, 0}};
  }
  return records;
}

constexpr SdoParameterRecord SdoServerRecord() {
  return SdoParameterRecord{2, {0, 0, 0}, 0x600, 0x580, 0, 0, {0x22, 0x06}, {0, 0, 0, 0}, nullptr};
}

template <std::size_t N>
constexpr std::array<SdoParameterRecord, N> SdoClientRecords(std::array<SdoResponseBuffer, N>& buffers) {
  std::array<SdoParameterRecord, N> records{};
  for (std::size_t i = 0; i < N; ++i) {
    records[i] = SdoParameterRecord{3, {0, 0, 0}, 0x600, 0x580, 0, 0, {0x22, 0x06}, {0, 0, 0, 0}, &buffers[i]};
  }
  return records;
}

constexpr IdentityRecord IdentityInitial() {
  return IdentityRecord{4, {0, 0, 0}, CANOPEN_VENDOR_ID, 0, 0, 0, {0x23, 0x06}, {0, 0}};
}

constexpr std::size_t Mappings(OdPortLayout l) { return static_cast<std::size_t>(l.RxPdos) + l.TxPdos; }

constexpr auto MappingsA = PdoByteMappings<Mappings(CANOPEN_A_LAYOUT)>();
constexpr auto MappingsB = PdoByteMappings<Mappings(CANOPEN_B_LAYOUT)>();
constexpr auto MappingsC = PdoByteMappings<Mappings(CANOPEN_C_LAYOUT)>();

}  // namespace

constinit std::uint8_t PdoComDefStruct[7] = {5, 7, 5, 6, 5, 6, 7};
constinit std::uint8_t SdoDefStruct[5] = {3, 7, 7, 5, 7};
constinit std::uint8_t IdentityDefStruct[6] = {4, 7, 7, 7, 7, 7};

constinit std::uint8_t ErrorRegister = 0;
constinit std::uint32_t ManufacturerErrorRegister = 0;
constinit std::uint16_t GuardTime = 0;
constinit std::uint8_t LifeTimeFactor = 0;

constinit std::uint32_t CAN_ADeviceType = 0, CAN_BDeviceType = 0, CAN_CDeviceType = 0;
constinit std::uint32_t SyncCobIdA = 0x80, SyncCobIdB = 0x80, SyncCobIdC = 0x80;
constinit std::uint16_t ProducerHeartbeatTimeA = 0, ProducerHeartbeatTimeB = 0, ProducerHeartbeatTimeC = 0;
constinit IdentityRecord IdentityA = IdentityInitial(), IdentityB = IdentityInitial(), IdentityC = IdentityInitial();
constinit SdoParameterRecord Sdo1A = SdoServerRecord(), Sdo1B = SdoServerRecord(), Sdo1C = SdoServerRecord();

constinit std::array<SdoResponseBuffer, CANOPEN_A_LAYOUT.SdoClients> ResponseDataSdoA{};
constinit std::array<SdoResponseBuffer, CANOPEN_B_LAYOUT.SdoClients> ResponseDataSdoB{};
constinit std::array<SdoResponseBuffer, CANOPEN_C_LAYOUT.SdoClients> ResponseDataSdoC{};
constinit std::array<SdoParameterRecord, CANOPEN_A_LAYOUT.SdoClients> cSdoA = SdoClientRecords(ResponseDataSdoA);
constinit std::array<SdoParameterRecord, CANOPEN_B_LAYOUT.SdoClients> cSdoB = SdoClientRecords(ResponseDataSdoB);
constinit std::array<SdoParameterRecord, CANOPEN_C_LAYOUT.SdoClients> cSdoC = SdoClientRecords(ResponseDataSdoC);

constinit std::array<PdoCommunicationRecord, CANOPEN_A_LAYOUT.RxPdos> RxPdoCommunicationTableA =
    PdoCommunicationRecords<CANOPEN_A_LAYOUT.RxPdos>();
constinit std::array<PdoCommunicationRecord, CANOPEN_B_LAYOUT.RxPdos> RxPdoCommunicationTableB =
    PdoCommunicationRecords<CANOPEN_B_LAYOUT.RxPdos>();
constinit std::array<PdoCommunicationRecord, CANOPEN_C_LAYOUT.RxPdos> RxPdoCommunicationTableC =
    PdoCommunicationRecords<CANOPEN_C_LAYOUT.RxPdos>();
constinit std::array<PdoCommunicationRecord, CANOPEN_A_LAYOUT.TxPdos> TxPdoCommunicationTableA =
    PdoCommunicationRecords<CANOPEN_A_LAYOUT.TxPdos>();
constinit std::array<PdoCommunicationRecord, CANOPEN_B_LAYOUT.TxPdos> TxPdoCommunicationTableB =
    PdoCommunicationRecords<CANOPEN_B_LAYOUT.TxPdos>();
constinit std::array<PdoCommunicationRecord, CANOPEN_C_LAYOUT.TxPdos> TxPdoCommunicationTableC =
    PdoCommunicationRecords<CANOPEN_C_LAYOUT.TxPdos>();

constinit std::array<PdoMappingRecord, CANOPEN_A_LAYOUT.RxPdos> RxPdoMappingParmsA =
    PdoMappingRecords<CANOPEN_A_LAYOUT.RxPdos>(MappingsA, 0);
constinit std::array<PdoMappingRecord, CANOPEN_B_LAYOUT.RxPdos> RxPdoMappingParmsB =
    PdoMappingRecords<CANOPEN_B_LAYOUT.RxPdos>(MappingsB, 0);
constinit std::array<PdoMappingRecord, CANOPEN_C_LAYOUT.RxPdos> RxPdoMappingParmsC =
    PdoMappingRecords<CANOPEN_C_LAYOUT.RxPdos>(MappingsC, 0);
constinit std::array<PdoMappingRecord, CANOPEN_A_LAYOUT.TxPdos> TxPdoMappingParmsA =
    PdoMappingRecords<CANOPEN_A_LAYOUT.TxPdos>(MappingsA, CANOPEN_A_LAYOUT.RxPdos);
constinit std::array<PdoMappingRecord, CANOPEN_B_LAYOUT.TxPdos> TxPdoMappingParmsB =
    PdoMappingRecords<CANOPEN_B_LAYOUT.TxPdos>(MappingsB, CANOPEN_B_LAYOUT.RxPdos);
constinit std::array<PdoMappingRecord, CANOPEN_C_LAYOUT.TxPdos> TxPdoMappingParmsC =
    PdoMappingRecords<CANOPEN_C_LAYOUT.TxPdos>(MappingsC, CANOPEN_C_LAYOUT.RxPdos);

constinit std::array<RxPdoSlot, CANOPEN_A_LAYOUT.RxPdos> RxPdoBufferA{};
constinit std::array<RxPdoSlot, CANOPEN_B_LAYOUT.RxPdos> RxPdoBufferB{};
constinit std::array<RxPdoSlot, CANOPEN_C_LAYOUT.RxPdos> RxPdoBufferC{};
constinit std::array<TxDataRecord, CANOPEN_A_LAYOUT.TxPdos> COAFifoTx{};
constinit std::array<TxDataRecord, CANOPEN_B_LAYOUT.TxPdos> COBFifoTx{};
constinit std::array<TxDataRecord, CANOPEN_C_LAYOUT.TxPdos> COCFifoTx{};

namespace {

// The objects a port's dictionary points to.
struct OdPortObjects {
  OdPortLayout Layout;
  std::uint32_t* DeviceType;
  std::uint32_t* SyncCobId;
  std::uint16_t* HeartbeatTime;
  IdentityRecord* Identity;
  SdoParameterRecord* SdoServer;
  SdoParameterRecord* SdoClients;
  PdoCommunicationRecord* RxComm;
  PdoMappingRecord* RxMap;
  PdoCommunicationRecord* TxComm;
  PdoMappingRecord* TxMap;
  RxPdoSlot* RxSlots;
  TxDataRecord* TxRecords;
};

// Lays out a dictionary in ascending index order.
template <std::size_t N>
std::array<OdEntry, N> BuildDictionary(const OdPortObjects& p) {
  std::array<OdEntry, N> od{};
  std::size_t n = 0;
  auto add = [&](std::uint32_t index, std::uint8_t code, std::uint8_t type, std::uint8_t access, void* object) {
    od.at(n++) = OdEntry{static_cast<std::uint16_t>(index), code, type, access, {0, 0, 0}, object};
  };
  const OdPortLayout& l = p.Layout;

  add(0x0020, OD_DEFINITION, OD_TYPE_NONE, OD_READ_ONLY, PdoComDefStruct);
  add(0x0022, OD_DEFINITION, OD_TYPE_NONE, OD_READ_ONLY, SdoDefStruct);
  add(0x0023, OD_DEFINITION, OD_TYPE_NONE, OD_READ_ONLY, IdentityDefStruct);

  add(0x1000, OD_VARIABLE, OD_UNSIGNED32, OD_READ_ONLY, p.DeviceType);
  add(0x1001, OD_VARIABLE, OD_UNSIGNED8, OD_READ_ONLY, &ErrorRegister);
  add(0x1002, OD_VARIABLE, OD_UNSIGNED32, OD_READ_ONLY, &ManufacturerErrorRegister);
  add(0x1005, OD_VARIABLE, OD_UNSIGNED32, OD_READ_ONLY, p.SyncCobId);
  add(0x100C, OD_VARIABLE, OD_UNSIGNED16, OD_READ_ONLY, &GuardTime);
  add(0x100D, OD_VARIABLE, OD_UNSIGNED8, OD_READ_ONLY, &LifeTimeFactor);
  add(0x1017, OD_VARIABLE, OD_UNSIGNED16, OD_READ_ONLY, p.HeartbeatTime);
  add(0x1018, OD_RECORD, OD_IDENTITY, OD_READ_ONLY, p.Identity);

  add(SDO_SERVER_INDEX, OD_RECORD, OD_SDO_PARAM, OD_READ_WRITE, p.SdoServer);
  for (std::uint16_t i = 0; i < l.SdoClients; ++i) {
    add(SDO_CLIENT_INDEX + i, OD_RECORD, OD_SDO_PARAM, OD_READ_WRITE, &p.SdoClients[i]);
  }

  for (std::uint16_t k = 0; k < l.RxPdos; ++k) {
    add(RX_PDO_COMM_INDEX + k, OD_RECORD, OD_PDO_COMM, OD_READ_WRITE, &p.RxComm[k]);
  }
  for (std::uint16_t k = 0; k < l.RxPdos; ++k) {
    add(RX_PDO_MAP_INDEX + k, OD_RECORD, OD_PDO_MAP, OD_READ_ONLY, &p.RxMap[k]);
  }
  for (std::uint16_t k = 0; k < l.TxPdos; ++k) {
    add(TX_PDO_COMM_INDEX + k, OD_RECORD, OD_PDO_COMM, OD_READ_WRITE, &p.TxComm[k]);
  }
  for (std::uint16_t k = 0; k < l.TxPdos; ++k) {
    add(TX_PDO_MAP_INDEX + k, OD_RECORD, OD_PDO_MAP, OD_READ_ONLY, &p.TxMap[k]);
  }

  // One byte variable per PDO data byte: receive PDO k's bytes are the data of
  // received-PDO slot k - 1, transmit PDO k's the first bytes of transmit record k - 1.
  std::uint32_t index = OD_PDO_BYTES_INDEX;
  for (std::uint16_t k = 0; k < l.RxPdos; ++k) {
    for (std::size_t j = 0; j < PDO_DATA_BYTES; ++j) {
      add(index++, OD_VARIABLE, OD_UNSIGNED8, OD_READ_WRITE, &p.RxSlots[k].Data[j]);
    }
  }
  for (std::uint16_t k = 0; k < l.TxPdos; ++k) {
    for (std::size_t j = 0; j < PDO_DATA_BYTES; ++j) {
      add(index++, OD_VARIABLE, OD_UNSIGNED8, OD_READ_WRITE, &p.TxRecords[k][j]);
    }
  }

  add(OD_END_INDEX, OD_END, OD_END, OD_END, OdNoObject());
  if (n != N) std::abort();  // a layout whose size does not match its entries stops the start
  return od;
}

}  // namespace

std::array<OdEntry, CANOPEN_A_OD_SIZE> CANOpenACommProfileArea = BuildDictionary<CANOPEN_A_OD_SIZE>(
    {CANOPEN_A_LAYOUT, &CAN_ADeviceType, &SyncCobIdA, &ProducerHeartbeatTimeA, &IdentityA, &Sdo1A, cSdoA.data(),
     RxPdoCommunicationTableA.data(), RxPdoMappingParmsA.data(), TxPdoCommunicationTableA.data(),
     TxPdoMappingParmsA.data(), RxPdoBufferA.data(), COAFifoTx.data()});
std::array<OdEntry, CANOPEN_B_OD_SIZE> CANOpenBCommProfileArea = BuildDictionary<CANOPEN_B_OD_SIZE>(
    {CANOPEN_B_LAYOUT, &CAN_BDeviceType, &SyncCobIdB, &ProducerHeartbeatTimeB, &IdentityB, &Sdo1B, cSdoB.data(),
     RxPdoCommunicationTableB.data(), RxPdoMappingParmsB.data(), TxPdoCommunicationTableB.data(),
     TxPdoMappingParmsB.data(), RxPdoBufferB.data(), COBFifoTx.data()});
std::array<OdEntry, CANOPEN_C_OD_SIZE> CANOpenCCommProfileArea = BuildDictionary<CANOPEN_C_OD_SIZE>(
    {CANOPEN_C_LAYOUT, &CAN_CDeviceType, &SyncCobIdC, &ProducerHeartbeatTimeC, &IdentityC, &Sdo1C, cSdoC.data(),
     RxPdoCommunicationTableC.data(), RxPdoMappingParmsC.data(), TxPdoCommunicationTableC.data(),
     TxPdoMappingParmsC.data(), RxPdoBufferC.data(), COCFifoTx.data()});
