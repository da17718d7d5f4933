/*
 * Compares the object dictionaries of ports A, B and C with values written out by hand, then
 * checks the lookup functions on them. Ports() holds one row of expectations per dictionary, and
 * most tests loop over these rows, reaching entries by index through At(). A mapped PDO byte is
 * followed all the way: mapping record, dictionary index, entry, storage byte. The tests only read
 * the global tables, so the expected values hold as long as nothing else in the process has
 * changed them.
 */
#include "canopen/canopen_obj_dctn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Expected values for one dictionary. The pointers name the global objects its entries must refer
// to, so the tests compare addresses as well as contents.
struct Port {
  const char* name;
  OdEntry* od;
  std::uint16_t size;
  // Client SDOs, receive PDOs and transmit PDOs, in that order. The size and the positions below
  // follow from these three counts.
  OdPortLayout layout;
  // Positions of the first entries of 0x1200, 0x1280, 0x1400, 0x1600, 0x1800, 0x1A00.
  std::uint16_t pos[6];
  // First and last index of the receive and of the transmit PDO bytes.
  std::uint16_t rxBytes[2];
  std::uint16_t txBytes[2];
  std::uint32_t* syncCobId;
  std::uint16_t* heartbeat;
  IdentityRecord* identity;
  SdoParameterRecord* server;
  SdoParameterRecord* clients;
  // Client i has to use element i as its response buffer.
  SdoResponseBuffer* replies;
  PdoCommunicationRecord* rxComm;
  PdoMappingRecord* rxMap;
  PdoCommunicationRecord* txComm;
  PdoMappingRecord* txMap;
  RxPdoSlot* rxSlots;
  // One record of eight bytes per transmit PDO, the counterpart of Data in a receive slot.
  TxDataRecord* txRecords;
};

const std::vector<Port>& Ports() {
  // Built once, on the first call, and shared by the tests. A change to a dictionary's layout
  // means updating its size, positions and byte ranges here together.
  static const std::vector<Port> ports = {
      {"A", CANOpenACommProfileArea.data(), 385, {2, 16, 21}, {11, 12, 14, 30, 46, 67}, {0x2000, 0x207F},
       {0x2080, 0x2127}, &SyncCobIdA, &ProducerHeartbeatTimeA, &IdentityA, &Sdo1A, cSdoA.data(),
       ResponseDataSdoA.data(), RxPdoCommunicationTableA.data(), RxPdoMappingParmsA.data(),
       TxPdoCommunicationTableA.data(), TxPdoMappingParmsA.data(), RxPdoBufferA.data(), COAFifoTx.data()},
      {"B", CANOpenBCommProfileArea.data(), 258, {5, 13, 11}, {11, 12, 17, 30, 43, 54}, {0x2000, 0x2067},
       {0x2068, 0x20BF}, &SyncCobIdB, &ProducerHeartbeatTimeB, &IdentityB, &Sdo1B, cSdoB.data(),
       ResponseDataSdoB.data(), RxPdoCommunicationTableB.data(), RxPdoMappingParmsB.data(),
       TxPdoCommunicationTableB.data(), TxPdoMappingParmsB.data(), RxPdoBufferB.data(), COBFifoTx.data()},
      {"C", CANOpenCCommProfileArea.data(), 105, {2, 4, 5}, {11, 12, 14, 18, 22, 27}, {0x2000, 0x201F},
       {0x2020, 0x2047}, &SyncCobIdC, &ProducerHeartbeatTimeC, &IdentityC, &Sdo1C, cSdoC.data(),
       ResponseDataSdoC.data(), RxPdoCommunicationTableC.data(), RxPdoMappingParmsC.data(),
       TxPdoCommunicationTableC.data(), TxPdoMappingParmsC.data(), RxPdoBufferC.data(), COCFifoTx.data()},
  };
  return ports;
}

void ExpectEntry(const OdEntry& e, std::uint8_t code, std::uint8_t type, std::uint8_t access, const void* object) {
  // These checks do not stop the test, so all mismatching fields of an entry are reported. The
  // failures point at this helper, and the caller's SCOPED_TRACE tells which port was meant.
  EXPECT_EQ(e.ObjectCode, code);
  EXPECT_EQ(e.DataType, type);
  EXPECT_EQ(e.Access, access);
  EXPECT_EQ(e.Object, object);
}

const OdEntry& At(const Port& p, std::uint16_t index) {
  // A missing index yields position 0, so At() then returns the first entry, 0x0020. The caller's
  // comparison fails, but nothing is read out of bounds.
  return p.od[GetIndex2OdEntry(p.od, index, p.size)];
}

TEST(ObjDctn, SizesOrderAndRanges) {
  for (const Port& p : Ports()) {
    SCOPED_TRACE(p.name);
    // Twelve fixed entries, the client SDOs, two entries per PDO, eight bytes per PDO and the end
    // entry. For A this is 12 + 2 + 2 * 37 + 8 * 37 + 1 = 385.
    EXPECT_EQ(OdSize(p.layout), p.size);
    // Strictly ascending also rules out duplicate indices, without which an index could not stand
    // for a single position.
    for (std::uint16_t i = 1; i < p.size; ++i) ASSERT_LT(p.od[i - 1].Index, p.od[i].Index) << "position " << i;
    const OdEntry& end = p.od[p.size - 1];
    EXPECT_EQ(end.Index, 0xFFFF);
    // The end entry carries the same values a lookup gives for an index missing between entries:
    // 255 three times and OdNoObject().
    ExpectEntry(end, 255, 255, 255, OdNoObject());

    // The four PDO ranges are contiguous from their first position.
    const std::uint16_t bases[6] = {0x1200, 0x1280, 0x1400, 0x1600, 0x1800, 0x1A00};
    // Mapping entries come in the same number as communication entries, one pair per PDO. The SDO
    // server and clients are checked in the same loop.
    const std::uint16_t counts[6] = {1, p.layout.SdoClients, p.layout.RxPdos, p.layout.RxPdos, p.layout.TxPdos,
                                     p.layout.TxPdos};
    for (int r = 0; r < 6; ++r) {
      // Each range starts where the one before it ends. For A, 0x1400 is at 14, and 16 receive
      // PDOs later 0x1600 is at 30.
      EXPECT_EQ(GetIndex2OdEntry(p.od, bases[r], p.size), p.pos[r]) << std::hex << bases[r];
      for (std::uint16_t k = 0; k < counts[r]; ++k) EXPECT_EQ(p.od[p.pos[r] + k].Index, bases[r] + k);
      // The index just past a range must be missing, such as 0x1410 for A's 16 receive PDOs. A
      // surplus entry would show up here.
      EXPECT_EQ(DoesOdEntryExist(p.od, static_cast<std::uint16_t>(bases[r] + counts[r]), p.size), 0);
    }

    // The PDO bytes fill the rest up to the end entry.
    const std::uint16_t firstByte = static_cast<std::uint16_t>(p.pos[5] + p.layout.TxPdos);
    // For A the bytes begin at position 67 + 21 = 88.
    EXPECT_EQ(p.od[firstByte].Index, p.rxBytes[0]);
    EXPECT_EQ(p.rxBytes[1] - p.rxBytes[0] + 1, 8 * p.layout.RxPdos);
    EXPECT_EQ(p.txBytes[0], p.rxBytes[1] + 1);
    EXPECT_EQ(p.od[p.size - 2].Index, p.txBytes[1]);
    // Leaves out the end entry: for A, 385 - 1 - 88 = 296, eight bytes for each of 37 PDOs.
    EXPECT_EQ(p.size - 1 - firstByte, 8 * (p.layout.RxPdos + p.layout.TxPdos));
  }
}

TEST(ObjDctn, CommunicationObjects) {
  for (const Port& p : Ports()) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.od[0].Index, 0x0020);
    ExpectEntry(p.od[0], 6, 0, 2, PdoComDefStruct);
    ExpectEntry(At(p, 0x0022), 6, 0, 2, SdoDefStruct);
    ExpectEntry(At(p, 0x0023), 6, 0, 2, IdentityDefStruct);
    ExpectEntry(At(p, 0x1001), 7, 5, 2, &ErrorRegister);
    ExpectEntry(At(p, 0x1002), 7, 7, 2, &ManufacturerErrorRegister);
    ExpectEntry(At(p, 0x1005), 7, 7, 2, p.syncCobId);
    // The guard time, life time factor and both error registers are the same objects on all three
    // ports, while the SYNC COB-ID, heartbeat time and identity belong to one port each.
    ExpectEntry(At(p, 0x100C), 7, 6, 2, &GuardTime);
    ExpectEntry(At(p, 0x100D), 7, 5, 2, &LifeTimeFactor);
    ExpectEntry(At(p, 0x1017), 7, 6, 2, p.heartbeat);
    ExpectEntry(At(p, 0x1018), 9, 0x23, 2, p.identity);
    ExpectEntry(At(p, 0x1200), 9, 0x22, 0, p.server);
    EXPECT_EQ(At(p, 0x1000).DataType, 7);
    EXPECT_EQ(*p.syncCobId, 0x80u);

    EXPECT_EQ(p.identity->NumEntries, 4);
    EXPECT_EQ(p.identity->VendorId, CANOPEN_VENDOR_ID);
    // The first descriptor byte repeats the data type of the record's own entry: 0x23 here, 0x22
    // for SDO records, 0x20 and 0x21 for PDO records.
    EXPECT_EQ(p.identity->Descriptor[0], 0x23);
    EXPECT_EQ(p.identity->Descriptor[1], 0x06);

    EXPECT_EQ(p.server->NumEntries, 2);
    // The bare bases, with no node id added. The server and all clients start with the same pair.
    EXPECT_EQ(p.server->CobIdClientToServer, 0x600u);
    EXPECT_EQ(p.server->CobIdServerToClient, 0x580u);
    // The server record has no response buffer, whereas each client below must have its own. Two
    // clients on one buffer would overwrite each other's replies.
    EXPECT_EQ(p.server->ResponseBuffer, nullptr);
    for (std::uint16_t i = 0; i < p.layout.SdoClients; ++i) {
      ExpectEntry(At(p, static_cast<std::uint16_t>(0x1280 + i)), 9, 0x22, 0, &p.clients[i]);
      EXPECT_EQ(p.clients[i].NumEntries, 3);
      EXPECT_EQ(p.clients[i].CobIdClientToServer, 0x600u);
      EXPECT_EQ(p.clients[i].CobIdServerToClient, 0x580u);
      EXPECT_EQ(p.clients[i].Descriptor[0], 0x22);
      EXPECT_EQ(p.clients[i].Descriptor[1], 0x06);
      EXPECT_EQ(p.clients[i].ResponseBuffer, &p.replies[i]);
    }
  }
  // Copied into vectors so that contents are compared, not addresses. The first byte matches
  // NumEntries of the records: 5 for PDO communication, 3 for a client SDO, 4 for the identity.
  EXPECT_EQ(std::vector<std::uint8_t>(PdoComDefStruct, PdoComDefStruct + 7),
            (std::vector<std::uint8_t>{5, 7, 5, 6, 5, 6, 7}));
  EXPECT_EQ(std::vector<std::uint8_t>(SdoDefStruct, SdoDefStruct + 5), (std::vector<std::uint8_t>{3, 7, 7, 5, 7}));
  EXPECT_EQ(std::vector<std::uint8_t>(IdentityDefStruct, IdentityDefStruct + 6),
            (std::vector<std::uint8_t>{4, 7, 7, 7, 7, 7}));
}

// Every PDO maps its own eight bytes in order, and each mapped byte is a read-write
// u8 entry whose object is that byte of the slot or transmit record.
TEST(ObjDctn, PdoRecordsMapTheirOwnBytes) {
  for (const Port& p : Ports()) {
    SCOPED_TRACE(p.name);
    struct Direction {
      std::uint16_t comm, map, count;
      PdoCommunicationRecord* commRecords;
      PdoMappingRecord* mapRecords;
      std::uint16_t firstByte;
    };
    // Both directions obey the same rules and differ in base indices, counts and storage, so one
    // loop covers them.
    const Direction dirs[2] = {
        {0x1400, 0x1600, p.layout.RxPdos, p.rxComm, p.rxMap, p.rxBytes[0]},
        {0x1800, 0x1A00, p.layout.TxPdos, p.txComm, p.txMap, p.txBytes[0]},
    };
    for (const Direction& d : dirs) {
      // k is the PDO number counted from 1, which the trace prints on failure. Records and indices
      // use k - 1.
      for (std::uint16_t k = 1; k <= d.count; ++k) {
        SCOPED_TRACE(k);
        const PdoCommunicationRecord& c = d.commRecords[k - 1];
        // The entry must point at the record in the table itself; an equal copy elsewhere would
        // fail.
        ExpectEntry(At(p, static_cast<std::uint16_t>(d.comm + k - 1)), 9, 0x20, 0, &c);
        EXPECT_EQ(c.NumEntries, 5);
        EXPECT_EQ(c.TransmissionType, 254);
        EXPECT_EQ(c.SubIndex4, 0xFF);
        EXPECT_EQ(c.Descriptor[0], 0x20);
        EXPECT_EQ(c.Descriptor[1], 0x20);

        const PdoMappingRecord& m = d.mapRecords[k - 1];
        ExpectEntry(At(p, static_cast<std::uint16_t>(d.map + k - 1)), 9, 0x21, 2, &m);
        // Stops the test on a wrong count, because the loop below relies on eight valid mappings.
        ASSERT_EQ(m.NumMapped, 8);
        EXPECT_EQ(m.Descriptor[0], 0x21);
        EXPECT_EQ(m.Descriptor[1], 0x00);
        for (int j = 0; j < 8; ++j) {
          const PdoMappingEntry& e = m.Mapping[j];
          // Eight consecutive indices per PDO. Byte 3 of A's second receive PDO is 0x2000 + 8 * 1
          // + 3 = 0x200B.
          EXPECT_EQ(e.Index, d.firstByte + 8 * (k - 1) + j);
          EXPECT_EQ(e.SubIndex, 0);
          EXPECT_EQ(e.DataType, 5);
          const void* byte = d.comm == 0x1400 ? static_cast<const void*>(&p.rxSlots[k - 1].Data[j])
                                              : static_cast<const void*>(&p.txRecords[k - 1][j]);
          // Looks up the index taken from the mapping, so a mapping and a dictionary that disagree
          // about a byte are caught here.
          ExpectEntry(At(p, e.Index), 7, 5, 0, byte);
        }
      }
    }
  }
}

TEST(ObjDctn, PdoBytesOfTheGivenRanges) {
  const OdEntry* a = CANOpenACommProfileArea.data();
  const OdEntry* b = CANOpenBCommProfileArea.data();
  const OdEntry* c = CANOpenCCommProfileArea.data();
  struct Row {
    const OdEntry* od;
    std::uint16_t size;
    std::uint16_t index;
    const void* object;
  };
  // Fixed pairs that do not depend on the counts in Ports(). For C, 0x2019 is 25 bytes past
  // 0x2000, and 25 = 3 * 8 + 1 gives slot 3, byte 1.
  const Row rows[] = {
      {a, 385, 0x2000, &RxPdoBufferA[0].Data[0]}, {a, 385, 0x207F, &RxPdoBufferA[15].Data[7]},
      {a, 385, 0x2080, &COAFifoTx[0][0]},         {a, 385, 0x2127, &COAFifoTx[20][7]},
      {b, 258, 0x2067, &RxPdoBufferB[12].Data[7]}, {b, 258, 0x2068, &COBFifoTx[0][0]},
      {b, 258, 0x20BF, &COBFifoTx[10][7]},        {c, 105, 0x2019, &RxPdoBufferC[3].Data[1]},
      {c, 105, 0x2047, &COCFifoTx[4][7]},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(GetOdEntryObjectByOdIndex(r.od, r.index, r.size), r.object);
  }
  // One past the transmit bytes lies between the last byte and the end entry.
  EXPECT_EQ(DoesOdEntryExist(CANOpenACommProfileArea.data(), 0x2128, 385), 0);
  EXPECT_EQ(DoesOdEntryExist(CANOpenBCommProfileArea.data(), 0x20C0, 258), 0);
  EXPECT_EQ(DoesOdEntryExist(CANOpenCCommProfileArea.data(), 0x2048, 105), 0);
}

TEST(ObjDctn, SearchAnswers) {
  const OdEntry* a = CANOpenACommProfileArea.data();
  struct Case {
    const char* what;
    std::uint16_t index;
    std::uint16_t size;
    void* object;
    std::uint8_t type, access, code, exists;
    // Also 0 when nothing is found, which is the first entry's position too. Only DoesOdEntryExist
    // tells the two apart.
    std::uint16_t position;
  };
  // There are two kinds of miss. An index absent above the first entry gives OdNoObject() and 255,
  // while one below the first entry, or an empty dictionary, gives nullptr and 0. Code testing for
  // a missing object has to handle both. The end entry exists, yet its object, type, access and
  // code look like the first kind. Position 87 is 67 + 20, and a size of 88 cuts the dictionary
  // just before 0x2000.
  const Case cases[] = {
      {"first entry", 0x0020, 385, PdoComDefStruct, 0, 2, 6, 1, 0},
      {"heartbeat time", 0x1017, 385, &ProducerHeartbeatTimeA, 6, 2, 7, 1, 9},
      {"transmit mapping 21", 0x1A14, 385, &TxPdoMappingParmsA[20], 0x21, 2, 9, 1, 87},
      {"end entry", 0xFFFF, 385, OdNoObject(), 255, 255, 255, 1, 384},
      {"TIME COB-ID absent", 0x1012, 385, OdNoObject(), 255, 255, 255, 0, 0},
      {"consumer heartbeat absent", 0x1016, 385, OdNoObject(), 255, 255, 255, 0, 0},
      {"between definitions", 0x0021, 385, OdNoObject(), 255, 255, 255, 0, 0},
      {"below the first entry", 0x001F, 385, nullptr, 0, 0, 0, 0, 0},
      {"index 0", 0x0000, 385, nullptr, 0, 0, 0, 0, 0},
      {"empty dictionary", 0x1000, 0, nullptr, 0, 0, 0, 0, 0},
      {"beyond a shortened size", 0x2000, 88, OdNoObject(), 255, 255, 255, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetOdEntryObjectByOdIndex(a, c.index, c.size), c.object);
    EXPECT_EQ(GetOdEntryTypeByOdIndex(a, c.index, c.size), c.type);
    EXPECT_EQ(GetOdEntryAttributeByOdIndex(a, c.index, c.size), c.access);
    EXPECT_EQ(GetOdEntryObjectNameByOdIndex(a, c.index, c.size), c.code);
    EXPECT_EQ(DoesOdEntryExist(a, c.index, c.size), c.exists);
    EXPECT_EQ(GetIndex2OdEntry(a, c.index, c.size), c.position);
  }
  // Takes a position, not an index: 9 is where 0x1017 stands. No size is passed, so the caller
  // must keep the position inside the dictionary.
  EXPECT_EQ(GetOdEntryObjectByIndex(a, 9), &ProducerHeartbeatTimeA);

  // Neither TIME nor consumer heartbeat exists on any port; every entry is found
  // at its own position.
  for (const Port& p : Ports()) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(GetOdEntryTypeByOdIndex(p.od, 0x1012, p.size), 255);
    EXPECT_EQ(GetOdEntryObjectByOdIndex(p.od, 0x1016, p.size), OdNoObject());
    // Includes the end entry, so 0xFFFF must be found at the last position as well.
    for (std::uint16_t i = 0; i < p.size; ++i) {
      ASSERT_EQ(GetIndex2OdEntry(p.od, p.od[i].Index, p.size), i);
      ASSERT_EQ(GetOdEntryObjectByIndex(p.od, i), p.od[i].Object);
    }
  }
}

}  // namespace
