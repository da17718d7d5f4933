#include "executive/console_conv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kI32Max = std::numeric_limits<std::int32_t>::max();
const float kInf = std::numeric_limits<float>::infinity();

std::uint32_t bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST(ConsoleConv, KeyCodesTranslateAndOthersPassUnchanged) {
  struct Case {
    std::uint32_t code;
    std::int32_t answer;
  };
  const Case cases[] = {
      {13, 10},   {27, 80},   {146, 81},  {147, 87},  {162, 90},  {163, 88},
      {200, 75},  {201, 111}, {203, 72},  {205, 76},  {208, 74},  {209, 79},
      {210, 65},  {211, 83},  {243, 104}, {244, 108},
      // untranslated codes, including neighbours of translated ones
      {65, 65},   {212, 212}, {0, 0},     {12, 12},   {14, 14},   {202, 202},
      {245, 245}, {0xFFFFFFFFu, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertConsoleToServiceMap(c.code), c.answer) << c.code;
}

TEST(ConsoleConv, AscToRealValuesAndPointer) {
  struct Case {
    const char* text;
    float value;
    int consumed;  // characters the pointer moves
  };
  const Case cases[] = {
      {"  -12.5e1x", -125.0f, 9},
      {"3.14159265", 3.1415896f, 10},  // digits after the fifth add nothing
      {"3.14159", 3.1415896f, 7},
      {"7E", 7.0f, 2},                 // no exponent digit: exponent 0, pointer after the 'E'
      {"7e+x", 7.0f, 3},
      {"7E - x", 7.0f, 5},
      {"\t\n 42;", 42.0f, 5},
      {"+  3", 3.0f, 4},
      {"-\t3", -0.0f, 1},              // only blanks follow a sign
      {"1.2", 1.2f, 3},
      {"1.2.3", 1.2f, 3},
      {".5", 0.5f, 2},
      {"1 e5", 1.0f, 1},               // no blank skipped before the exponent mark
      {"2.5e + 2", 250.0f, 8},
      {"1e-1", 0.1f, 4},
      {"12E3", 12000.0f, 4},
      {"123456789", 123456792.0f, 9},
      {"5e40", kInf, 4},
      {"-5e40", -kInf, 5},
      {"1e-50", 0.0f, 5},
      {"1e99999999999999999999", kInf, 22},  // very long exponents are bounded
      {"abc", 0.0f, 0},
      {"", 0.0f, 0},
  };
  for (const Case& c : cases) {
    const char* p = c.text;
    const float v = ASC_TO_REAL(&p);
    EXPECT_EQ(bits(v), bits(c.value)) << '"' << c.text << "\" gave " << v;
    EXPECT_EQ(p - c.text, c.consumed) << '"' << c.text << '"';
  }
}

TEST(ConsoleConv, AscToRealWithoutDigitsKeepsSignAndSkipsPrefix) {
  struct Case {
    const char* text;
    bool negative;
    int consumed;
  };
  const Case cases[] = {{" - .x", true, 4}, {"-", true, 1}, {"+ .", false, 3}, {"\n.", false, 2}};
  for (const Case& c : cases) {
    const char* p = c.text;
    const float v = ASC_TO_REAL(&p);
    EXPECT_EQ(v, 0.0f) << '"' << c.text << '"';
    EXPECT_EQ(std::signbit(v), c.negative) << '"' << c.text << '"';
    EXPECT_EQ(p - c.text, c.consumed) << '"' << c.text << '"';
  }
}

TEST(ConsoleConv, AscToTimerUnitsAndPointer) {
  struct Case {
    const char* text;
    std::int32_t divisor;
    std::int32_t answer;
    int consumed;
  };
  const Case cases[] = {
      {"1:30", 1, 90000, 4},
      {"1:02:03.5", 10, 372350, 9},  // 3723.5 s in 10 ms units
      {"0.5", 1000, 0, 3},
      {"90", 1000, 90, 2},
      {"1.5:0", 1, 90000, 5},        // a fraction of a minute carries into the seconds
      {"1.5:0:0", 1, 5400000, 7},    // a fraction of an hour carries into the minutes
      {"0:1.5:0", 1, 90000, 7},
      {"2 : 3 x", 1, 123000, 6},     // blanks after the first two fields are read
      {"1:2:3 ", 1, 3723000, 5},     // none after the third
      {"12.345", 1, 12345, 6},
      {"-1.25", 1, -1250, 5},
      {"2.5", 3, 832, 3},            // 2 * (1000 / 3) + 500 / 3
      {"2.5", 2000, 0, 3},
      {"x", 1, 0, 0},
      {"1:30", 0, 0, 4},             // refused divisors still read the text
      {"1:30", -10, 0, 4},
  };
  for (const Case& c : cases) {
    const char* p = c.text;
    EXPECT_EQ(ASC_TO_TIMER(&p, c.divisor), c.answer) << '"' << c.text << "\" / " << c.divisor;
    EXPECT_EQ(p - c.text, c.consumed) << '"' << c.text << '"';
  }
}

TEST(ConsoleConv, AscToTimerOutOfRangeFieldsDoNotTrap) {
  // Infinite fields and products beyond the i32 range must neither trap nor
  // misread the text (the sanitizer build checks the arithmetic).
  const char* texts[] = {"1e40:1e40:1e40", "-1e40", "1e9", "1e30:5", "9999999:59:59"};
  for (const char* t : texts) {
    const char* p = t;
    (void)ASC_TO_TIMER(&p, 1);
    EXPECT_EQ(*p, '\0') << t;
  }
}

TEST(ConsoleConv, To1616) {
  struct Case {
    double value;
    std::int32_t answer;
  };
  const Case cases[] = {
      {1.0, 65536},
      {-1.0, -65536},
      {1e-6, 1},
      {-1e-6, -1},
      {1e-300, 1},
      {1.5259e-5, 1},
      {40000.0, kI32Max},
      {-40000.0, kI32Min},
      {2.5 / 65536, 3},
      {-2.5 / 65536, -3},
      {1.5 / 65536, 2},
      {0.25, 16384},
      {32767.5, 2147450880},
      {32767.999984741, kI32Max},   // at the limit the single-precision product reaches 2^31
      {-32767.999984741, kI32Min},
      {-32768.0, kI32Min},
      {0.0, 0},
      {-0.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), kI32Min},
      {std::numeric_limits<double>::infinity(), kI32Max},
      {-std::numeric_limits<double>::infinity(), kI32Min},
  };
  for (const Case& c : cases) EXPECT_EQ(CONVERTTO1616(c.value), c.answer) << c.value;
}

TEST(ConsoleConv, From1616) {
  struct Case {
    std::int32_t value;
    float answer;
  };
  const Case cases[] = {
      {98304, 1.5f},          {-32768, -0.5f},     {0, 0.0f},
      {1, 1.52587890625e-5f}, {65536, 1.0f},       {kI32Min, -32768.0f},
      {kI32Max, 32768.0f},    // nearest single-precision real of 2^31 - 1 is 2^31
      {16777217, 256.0f},     // rounded to single precision before scaling
  };
  for (const Case& c : cases) EXPECT_EQ(bits(CONVERTFROM1616(c.value)), bits(c.answer)) << c.value;
}

}  // namespace
