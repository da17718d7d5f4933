// The binary data-log file: record headers, boolean packing, the ring walk,
// the system-information text, and whole files read back by the independent
// reader dlog_reader.py.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "executive/appmain.h"
#include "platform/byte_order.h"
#include "platform/ztosfile.h"
#include "storage/datalog_file.h"
#include "storage_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// gtest constructs a new fixture object for each test, so `batch` starts out empty in every one.
class DataLogFileTest : public StorageTest {
 protected:
  void TearDown() override {
    // The hook is a global, so a name that a test installs would otherwise stay in force for the
    // tests that run after it.
    storage_port.target_name = nullptr;
    StorageTest::TearDown();
  }
  // Runs `write` on a new file and answers the file's bytes.
  template <typename Write>
  std::string written(Write write, const char* name = "t.log") {
    // A descriptor of 0 means the file could not be made. gtest's ASSERT macros need a function
    // returning void, hence EXPECT here.
    const std::int32_t fd = ZTOS_CreateFileWrite(name);
    EXPECT_NE(fd, 0);
    write(fd);
    EXPECT_EQ(ZTOS_CloseFile(fd), 1);
    return read_bytes(name);
  }
  // Decodes big-endian 32-bit words. One to three bytes left at the end are dropped, so a test
  // that needs the exact length has to check the size itself.
  static std::vector<std::uint32_t> words(const std::string& bytes) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
      out.push_back(be_get32(reinterpret_cast<const std::uint8_t*>(bytes.data() + i)));
    return out;
  }
  Lines reader(const std::string& name, int* status) { return python("dlog_reader.py", app(name), status); }

  BooleanWordBatch batch{};
};

TEST_F(DataLogFileTest, VariableHeader) {
  const std::string b = written([](std::int32_t fd) {
    EXPECT_EQ(WriteCDFVarHeader(fd, "Speed", "DATALOG_SLOW.SPEED.A_NAME", "A4", 10, 7, 1), 1);
  });
  // The record is 4 bytes of length, 35 of text and three 4-byte numbers. The length word does not
  // count itself, so it holds 47. The text is 6 + 26 + 3 bytes with a null after each string, so
  // the expected string needs an explicit length.
  ASSERT_EQ(b.size(), 51u);
  EXPECT_EQ(words(b.substr(0, 4)), std::vector<std::uint32_t>{47});
  EXPECT_EQ(b.substr(4, 35), std::string("Speed\0DATALOG_SLOW.SPEED.A_NAME\0A4\0", 35));
  EXPECT_EQ(words(b.substr(39)), (std::vector<std::uint32_t>{10, 7, 1}));
}

TEST_F(DataLogFileTest, BooleansPack32ToAWordFromTheTopBit) {
  struct Case {
    std::vector<int> samples;
    std::vector<std::uint32_t> words;
  };
  // The first sample goes to bit 31: 1, 0, 1 gives 0xA0000000. The 33rd sample opens a second word
  // whose other bits stay 0, and no samples give no word at all.
  const Case cases[] = {
      {{}, {}},
      {{1}, {0x80000000u}},
      {{1, 0, 1}, {0xA0000000u}},
      {std::vector<int>(31, 1), {0xFFFFFFFEu}},
      {std::vector<int>(32, 1), {0xFFFFFFFFu}},
      {std::vector<int>(33, 1), {0xFFFFFFFFu, 0x80000000u}},
      {std::vector<int>(40, 0), {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples.size());
    const std::string b = written([&](std::int32_t fd) {
      std::uint32_t word = 0, bits = 0;
      for (int s : c.samples) EXPECT_EQ(AddBooleanBit(fd, &batch, &word, &bits, s ? 7u : 0u), 1);
      // Finishing writes out the partly filled word along with those held in the batch. The cases
      // share one batch, so a leftover would turn up in the next case's file.
      EXPECT_EQ(FinishBooleanWord(fd, &batch, &word, &bits, 1), 1);
      EXPECT_EQ(word, 0u);
      EXPECT_EQ(bits, 0u);
    });
    EXPECT_EQ(words(b), c.words);
    EXPECT_EQ(batch.numBooleanWordsToWrite, 0u);
  }
}

TEST_F(DataLogFileTest, EachPrintPacksIntoItsOwnBatch) {
  BooleanWordBatch other{};
  const std::string b = written([&](std::int32_t fd) {
    std::uint32_t w1 = 0, n1 = 0, w2 = 0, n2 = 0;
    // Thirty-two bits complete one word in each batch, and it waits there until the batch is
    // finished. `other` is never finished, so its zero word must not reach the file.
    for (int i = 0; i < 32; ++i) {
      AddBooleanBit(fd, &batch, &w1, &n1, 1);
      AddBooleanBit(fd, &other, &w2, &n2, 0);
    }
    EXPECT_EQ(batch.numBooleanWordsToWrite, 1u);
    EXPECT_EQ(other.numBooleanWordsToWrite, 1u);
    FinishBooleanWord(fd, &batch, &w1, &n1, 1);
  });
  EXPECT_EQ(words(b), std::vector<std::uint32_t>{0xFFFFFFFFu});
}

TEST_F(DataLogFileTest, RingWalkOldestFirstWithStepAndPadding) {
  // Ring of 200 rows of 3 words; column 1 holds the row number.
  std::vector<std::uint32_t> ring(200 * 3, 0xDEAD);
  for (std::uint32_t row = 0; row < 200; ++row) ring[row * 3 + 1] = row;
  auto rows = [](std::vector<std::uint32_t> list) { return list; };
  auto range = [](std::uint32_t from, std::uint32_t to, std::uint32_t step) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t r = from; r < to; r += step) out.push_back(r);
    return out;
  };
  auto cat = [](std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    std::int32_t start, end;
    std::uint32_t count;
    std::int32_t step;
    std::vector<std::uint32_t> rows;
  };
  // Start 5 and end 10 give rows 5 to 9 and then 0 to 4. When the rows run out before the count,
  // the last value is repeated. With step 16 from row 100, seven rows up to 196 and six from 0 to
  // 80 make 13, and 80 again fills the 14th place; row 96 is not taken although it lies below the
  // start.
  const Case cases[] = {
      {0, 10, 10, 1, range(0, 10, 1)},
      {5, 10, 10, 1, cat(range(5, 10, 1), range(0, 5, 1))},
      {0, 3, 5, 1, rows({0, 1, 2, 2, 2})},
      {100, 200, 14, 16, cat(cat(range(100, 200, 16), range(0, 96, 16)), rows({80}))},
      {0, 0, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start * 1000 + c.count);
    const std::string b = written([&](std::int32_t fd) {
      EXPECT_EQ(WriteCDFAnalogData(fd, ring.data(), 3, 1, c.start, c.end, c.count, c.step), 1);
    });
    EXPECT_EQ(words(b), c.rows);
  }
  // 300 values: runs of more than one staging buffer.
  const std::string b = written([&](std::int32_t fd) {
    EXPECT_EQ(WriteCDFAnalogData(fd, ring.data(), 3, 1, 150, 200, 300, 1), 1);
  });
  const std::vector<std::uint32_t> w = words(b);
  ASSERT_EQ(w.size(), 300u);
  // Rows 150 to 199 give the first 50 values and rows 0 to 149 the next 150; the remaining 100
  // repeat row 149.
  EXPECT_EQ(w[0], 150u);
  EXPECT_EQ(w[50], 0u);
  EXPECT_EQ(w[199], 149u);
  EXPECT_EQ(w[299], 149u);
  // Booleans walk the same way: rows 5..9 true, 0..4 false.
  std::vector<std::uint32_t> flags(10, 0);
  for (int r = 5; r < 10; ++r) flags[r] = 1;
  const std::string fb = written([&](std::int32_t fd) {
    EXPECT_EQ(WriteCDFBooleanData(fd, &batch, flags.data(), 1, 0, 5, 10, 10, 1), 1);
  });
  // Starting at row 5 puts the five true samples first, in bits 31 to 27, and the five false ones
  // after them.
  EXPECT_EQ(words(fb), std::vector<std::uint32_t>{0xF8000000u});
}

TEST_F(DataLogFileTest, SystemInformationText) {
  static const char* target = "TURBINE-7";
  storage_port.target_name = [] { return target; };
  const std::string with = systemInfoText("Rev 3", 1120);
  EXPECT_EQ(with.rfind("Control Name:TURBINE-7\rDynamic Configuration Name:Rev 3\rMIN_INTVL:1120 MS\r"
                       "Version OS:",
                       0),
            0u);
  EXPECT_NE(with.find("\rName App:7300-2210_f\rBuild Date App:Wed Jan 26 14:06:14 2022"
                      "\rCDR Date:2022-01-26 14.06.14\rZKP File 1:7300-2210_f.101.ZKP4"
                      "\rDate ZKP File 1:2022/01/26 20:49:12 UTC\rZKP File 2:"),
            std::string::npos);
  EXPECT_NE(with.find("\rZKP File 22:SIM.101.Module\rDate ZKP File 22:2021/12/06 20:46:28 UTC\r"),
            std::string::npos);
  EXPECT_EQ(with.substr(with.size() - 2), std::string("\r\0", 2));
  // The sum of the key lengths, the source-file entries (1604 bytes) and the end.
  const std::size_t expected = 13 + 9 + 28 + 5 + 11 + 7 + 12 + std::strlen(OSVersionNumber) + 17 +
                               std::strlen(OSReleaseDate) + 10 + 11 + 16 + 24 + 19 + 1616;
  EXPECT_EQ(sizeofSystemInfoBlob("Rev 3", 1120), expected);
  // No interval: no "MIN_INTVL:" entry; an empty name runs into the next key.
  const std::string without = systemInfoText("", -1);
  EXPECT_EQ(with.size() - without.size(), 11 + 7 + 5u);
  EXPECT_NE(without.find("Dynamic Configuration Name:\rVersion OS:"), std::string::npos);
  // This writer answers 0 on success, unlike the WriteCDF functions, which answer 1. The null that
  // ends the text is part of the file too.
  const std::string b = written([](std::int32_t fd) { EXPECT_EQ(writeSystemInfoBlob(fd, "", -1), 0); });
  EXPECT_EQ(b, without);
}

TEST_F(DataLogFileTest, ShortWritesAreReportedAfterAllWrites) {
  const std::int32_t closed = ZTOS_CreateFileWrite("gone.log");
  ASSERT_NE(closed, 0);
  ZTOS_CloseFile(closed);
  EXPECT_EQ(WriteCDFVarHeader(closed, "a", "b", "b", 10, 1, 0), 0);
  std::uint32_t word = 0, bits = 0;
  // Adding one bit succeeds because it does not fill a word and so writes nothing. The failure
  // comes out when finishing, and the batch is emptied all the same, so its words cannot slip into
  // a later file.
  EXPECT_EQ(AddBooleanBit(closed, &batch, &word, &bits, 1), 1);
  EXPECT_EQ(FinishBooleanWord(closed, &batch, &word, &bits, 1), 0);
  EXPECT_EQ(batch.numBooleanWordsToWrite, 0u);
  const std::uint32_t ring[4] = {1, 2, 3, 4};
  EXPECT_EQ(WriteCDFAnalogData(closed, ring, 1, 0, 0, 4, 6, 1), 0);
  EXPECT_EQ(WriteCDFFileHeader(closed, "DATALOG_FAST_DLOG_17894", TimerValue{0, 0}, 0, "x", -1), 0);
}

TEST_F(DataLogFileTest, WholeFileReadByTheIndependentReader) {
  storage_port.target_name = [] { return "T92-TEST"; };
  // A ring of 40 rows of 3 columns: a real, an integer and a boolean.
  std::vector<std::uint32_t> ring(40 * 3);
  for (std::uint32_t row = 0; row < 40; ++row) {
    // The ring holds raw 32-bit words, so the float goes in by its bits; a plain assignment would
    // convert it to an integer. Row 36 holds 18.0.
    float v = 0.5f * static_cast<float>(row);
    std::memcpy(&ring[row * 3], &v, 4);
    ring[row * 3 + 1] = static_cast<std::uint32_t>(-static_cast<std::int32_t>(row));
    ring[row * 3 + 2] = row % 3 == 0 ? 1 : 0;
  }
  written(
      [&](std::int32_t fd) {
        // The count of 5 has to agree with the variable headers written below; the one with no
        // samples counts too.
        EXPECT_EQ(WriteCDFFileHeader(fd, "DATALOG_SLOW_TREND_DLOG", TimerValue{1700000000, 605000}, 5,
                                     "Rev 7", 160),
                  1);
        EXPECT_EQ(WriteCDFVarHeader(fd, "Speed", "DATALOG_SLOW.SPEED.A_NAME", "A4", 10, 4, 0), 1);
        EXPECT_EQ(WriteCDFAnalogData(fd, ring.data(), 3, 0, 36, 40, 4, 1), 1);
        EXPECT_EQ(WriteCDFVarHeader(fd, "Count", "TEST.R40.INT", "I4", 40, 3, 1), 1);
        EXPECT_EQ(WriteCDFAnalogData(fd, ring.data(), 3, 1, 1, 4, 3, 1), 1);
        EXPECT_EQ(WriteCDFVarHeader(fd, "Trip", "DATALOG_SLOW.TURB_TRIP.B_NAME", "b", 10, 33, 0), 1);
        EXPECT_EQ(WriteCDFBooleanData(fd, &batch, ring.data(), 3, 2, 0, 40, 33, 1), 1);
        EXPECT_EQ(WriteCDFVarHeader(fd, "Empty", "TEST.R10.BOOL", "b", 10, 0, 1), 1);
        std::uint32_t word = 0, bits = 0;
        EXPECT_EQ(FinishBooleanWord(fd, &batch, &word, &bits, 1), 1);
        EXPECT_EQ(WriteCDFVarHeader(fd, "Slow", "TEST.R160.REAL", "A4", 160, 3, 1), 1);
        // Step 16 takes rows 0, 16 and 32, whose values are 0, 8 and 16.
        EXPECT_EQ(WriteCDFAnalogData(fd, ring.data(), 3, 0, 0, 40, 3, 16), 1);
      },
      "TREND_DLOG1.log");
  int status = -1;
  const Lines out = reader("TREND_DLOG1.log", &status);
  ASSERT_EQ(status, 0) << (out.empty() ? "" : out[0]);
  std::string bits33;
  for (int row = 0; row < 33; ++row) bits33 += std::string(row ? " " : "") + (row % 3 == 0 ? "1" : "0");
  const Lines head(out.begin(), out.begin() + 3);
  EXPECT_EQ(head, (Lines{"block DATALOG_SLOW_TREND_DLOG", "time 1700000000 605000", "variables 5"}));
  Lines info;
  for (const std::string& line : out)
    if (line.rfind("info ", 0) == 0) info.push_back(line);
  // Eight entries come before the source files, and 22 files with a name and a date each add 44.
  // Without the interval entry the later indexes would move down by one.
  ASSERT_EQ(info.size(), 52u);
  EXPECT_EQ(info[0], "info Control Name=T92-TEST");
  EXPECT_EQ(info[1], "info Dynamic Configuration Name=Rev 7");
  EXPECT_EQ(info[2], "info MIN_INTVL=160 MS");
  EXPECT_EQ(info[5], "info Name App=7300-2210_f");
  EXPECT_EQ(info[7], "info CDR Date=2022-01-26 14.06.14");
  EXPECT_EQ(info[50], "info ZKP File 22=SIM.101.Module");
  EXPECT_EQ(info[51], "info Date ZKP File 22=2021/12/06 20:46:28 UTC");
  const Lines records(out.begin() + 3 + 52, out.end());
  EXPECT_EQ(records, (Lines{"var Speed|DATALOG_SLOW.SPEED.A_NAME|A4|10|4|0", "values 18 18.5 19 19.5",
                            "var Count|TEST.R40.INT|I4|40|3|1", "values -1 -2 -3",
                            "var Trip|DATALOG_SLOW.TURB_TRIP.B_NAME|b|10|33|0", "values " + bits33,
                            "var Empty|TEST.R10.BOOL|b|10|0|1", "var Slow|TEST.R160.REAL|A4|160|3|1",
                            "values 0 8 16"}));
}

}  // namespace
