// Print engine: the edge list, a differential run against the C library, the
// real and timer conversions, the digit routines and the display fields.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "platform/ztiodprt.h"

namespace {

// A timer value as the system stores it: seconds, then microseconds.
struct Timer {
  // Seconds are signed here, but the tests store unsigned counts in them through a cast: -1 stands
  // for 4294967295, a moment in 2106, not for the second before 1970.
  std::int32_t seconds;
  std::uint32_t microseconds;
};

// Runs the engine on an area of exactly ZTIO_PRINT_AREA bytes and builds the string from the
// returned count, so no closing zero is needed. The arguments go through an ellipsis and are not
// checked against the format: reals arrive as double, and a timer must be passed by address.
std::string fmt(const char* format, ...) {
  char area[ZTIO_PRINT_AREA];
  std::va_list ap;
  va_start(ap, format);
  const std::int32_t n = xdoprnt(format, ap, area);
  va_end(ap);
  return std::string(area, static_cast<std::size_t>(n));
}

// Takes the full year and a month from 1 to 12, and shifts both to what std::tm counts. timegm
// reads the fields as UTC, so the time zone of the machine does not matter. Dates after January
// 2038 pass the signed range and come back negative; a cast to std::uint32_t gives their count
// again.
std::int32_t seconds_of(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return static_cast<std::int32_t>(timegm(&tm));
}

// Both texts are filled in while the table is built, so every conversion has run before the first
// row is compared.
struct Row {
  std::string got;
  std::string want;
};

TEST(PrintEngine, EdgeList) {
  // The 250000 microseconds show as ".250": a timer prints no more than three fraction digits,
  // even when "%.9t" asks for nine.
  const Timer summer{seconds_of(2016, 7, 28, 9, 30, 5), 250000};
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The moment lies in 1970, and such a value
  // prints as a duration without a date.
  const Timer duration{3725, 0};
  const std::string lit200(200, 'a');
  // With an area of 256 bytes, 176 characters leave exactly 80, so "%d" still runs. One more, as
  // in the next literal, leaves 79: the conversion is dropped, and so is the "!" that follows it.
  const std::string lit176(176, 'b');
  const std::string lit177(177, 'c');
  // The 100 characters leave room for a text conversion to start, but only 156 of the 300 that it
  // is given fit in.
  const std::string lit100(100, 'd');
  const std::string long300(300, 'x');
  const std::vector<Row> rows = {
      {fmt("%5.2f", 3.14159), " 3.14"},
      {fmt("%5.2f", -3.14159), "-3.14"},
      {fmt("%05.1f", -2.5), "-02.5"},
      {fmt("%f", -3.14159), "-3.14159"},
      {fmt("%f", 200000.0), "2.000000e+5"},
      {fmt("%.2f", 200000.0), "2.00e+5"},
      {fmt("%f", 99999.0), "99999.00000"},
      {fmt("%.0f", 2.5), "3"},
      {fmt("%e", 150.0), "1.500000e+2"},
      {fmt("%E", 150.0), "1.500000E+2"},
      {fmt("%.1e", 0.00003), "3.0e-5"},
      {fmt("%.2e", 9.999), "1.00e+1"},
      {fmt("%.0e", 0.0), "0e+0"},
      {fmt("%+.1f|% .1f|%+ .1f", 1.0, 1.0, 1.0), "+1.0| 1.0|+1.0"},
      // Wider than the field: digits marked, fraction digits dropped first.
      {fmt("%3d", 12345), "*45"},
      {fmt("%3d", -12345), "-*5"},
      {fmt("%4.2f", 12.5), "12.5"},
      {fmt("%2.1f", 12.5), "12"},
      {fmt("%3.1f", 12.5), " 12"},
      {fmt("%2.1f", 123.5), "*3"},
      {fmt("%7.3e", 123456.0), "1.23e+5"},
      {fmt("%5.3e", 123456.0), " 1e+5"},
      {fmt("%4.3e", 123456.0), "1e+5"},
      {fmt("%3.3e", 123456.0), "*+5"},
      {fmt("%2b", 1), "*e"},
      // Booleans.
      {fmt("%K", 0), "OFF"},
      {fmt("%b", 5), "true"},
      {fmt("%.1B", 1), "T"},
      {fmt("%b %B %k %K", 0, 0, 1, 1), "false FALSE on ON"},
      {fmt("%-6k|", 1), "on    |"},
      // Timer values.
      {fmt("%t", &summer), "16/7/28 9:30:5.250"},
      {fmt("%0t", &summer), "16/07/28 09:30:05.250"},
      {fmt("%.0t", &duration), "1:2:5"},
      {fmt("%0.1t", &duration), "01:02:05.0"},
      {fmt("%.9t", &summer), "16/7/28 9:30:5.250"},
      // Integers.
      {fmt("%08X", 255), "000000FF"},
      {fmt("%#x", 255), "0xff"},
      {fmt("%#08x", 255), "0x0000ff"},
      {fmt("%#o", 0), "0"},
      {fmt("%#o", 8), "010"},
      {fmt("%-05d", 12), "12000"},
      {fmt("%+05d", 12), "+0012"},
      {fmt("%+d|% d|%+ d", 5, 5, 5), "+5| 5|+5"},
      {fmt("%d", INT_MIN), "-2147483648"},
      {fmt("%u", 4294967295u), "4294967295"},
      {fmt("%ld %hd %Lu", 7, 70000, 8u), "7 70000 8"},
      {fmt("%*d|%*d", 4, 7, -4, 7), "   7|7   "},
      {fmt("%81d", 5), "5"},
      {fmt("%3c", 'A'), "  A"},
      // Texts.
      {fmt("%.*s", 3, "abcdef"), "abc"},
      {fmt("%10s", "abc"), "       abc"},
      {fmt("%2s", "abcdef"), "abcdef"},
      {fmt("%-5s|", "ab"), "ab   |"},
      {fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
      // Format endings and unknown letters.
      {fmt("%q"), "q"},
      {fmt("100%%"), "100%"},
      {fmt("abc%"), "abc%"},
      {fmt("abc%-5"), "abc%"},
      // Room in the area: a conversion starts only with 80 bytes left.
      {fmt((lit200 + "%d").c_str(), 42), lit200},
      {fmt((lit176 + "%d").c_str(), 42), lit176 + "42"},
      {fmt((lit177 + "%d!").c_str(), 42), lit177},
      {fmt((lit177 + "%%").c_str()), lit177},
      // Every conversion, %s included, stops at the end of the area.
      {fmt((lit100 + "%s").c_str(), long300.c_str()), lit100 + long300.substr(0, 156)},
      {fmt(long300.c_str()), long300.substr(0, 256)},
      // Non-finite reals.
      {fmt("%f", std::nan("")), "nan"},
      // Above 1e38 the magnitude is 1e38 (single precision: 9.9999997e37).
      {fmt("%e", HUGE_VAL), fmt("%e", 1e38)},
      {fmt("%f", -1e300), "-" + fmt("%e", 1e38)},
      {fmt("%e", 1e38), "9.999999e+37"},
  };
  // Rows have no names, so the trace carries the index and the expected text. EXPECT lets the rows
  // after a failed one be compared too.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].want);
    EXPECT_EQ(rows[i].got, rows[i].want);
  }
}

// In full, the fixed text would take 62 characters ("1." and 60 digits) and the scientific one
// more, for its exponent. Equal lengths therefore show that a limit was at work, and the last
// check shows that the front of the text survives.
TEST(PrintEngine, ConversionTextStopsAtItsArea) {
  EXPECT_EQ(fmt("%.60f", 1.0).size(), std::size_t(ZTIO_CONV_AREA - 1));
  EXPECT_EQ(fmt("%.60e", 1.0).size(), std::size_t(ZTIO_CONV_AREA - 1));
  EXPECT_EQ(fmt("%.60f", 1.0).substr(0, 4), "1.00");
}

// The result counts the characters stored, without the closing zero. This differs from snprintf,
// which returns the length the full text would have had.
TEST(PrintEngine, SprintfNeverWritesPastItsBuffer) {
  char buf[12];
  std::memset(buf, '#', sizeof buf);
  // Size 8 leaves seven characters and the zero in buf[0] to buf[7]. The buffer is really 12 bytes
  // long, so a write past the stated size would show in buf[8] as a lost '#'.
  EXPECT_EQ(ZTIO_sprintf(buf, 8, "%s", "abcdefghij"), 7);
  EXPECT_STREQ(buf, "abcdefg");
  EXPECT_EQ(buf[8], '#');

  // One byte has room for the zero alone, so the text is empty and the count is 0.
  EXPECT_EQ(ZTIO_sprintf(buf, 1, "%d", 123), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(ZTIO_sprintf(buf, 0, "%d", 123), 0);

  EXPECT_EQ(ZTIO_sprintf(buf, sizeof buf, "%d-%s", 42, "ab"), 5);
  EXPECT_STREQ(buf, "42-ab");

  // A full area and its zero need 257 bytes.
  std::vector<char> big(300, '#');
  // The caller's 300 bytes would hold more, so the cut at 256 comes from the print area and not
  // from the buffer size.
  const std::string text(300, 'z');
  EXPECT_EQ(ZTIO_sprintf(big.data(), big.size(), "%s", text.c_str()), 256);
  EXPECT_EQ(big[256], '\0');
  EXPECT_EQ(big[257], '#');
}

// Integer and text conversions where the engine and the C library agree: no
// length letters, no integer precision, widths up to 40, no field overflow,
// '#' only on o and x, '0' only on numbers and never with '-'.
TEST(PrintEngine, AgreesWithCLibrary) {
  // The fixed seed repeats the same cases on each run, so a reported format can be met again.
  std::mt19937 rng(20160728);
  const char letters[] = "diuoxXcs";
  // The draws below use the literal counts 8 for the letters and 12 for these values; a new entry
  // is not picked until its count is raised too.
  const std::int32_t edges[] = {0, 1, -1, 7, 8, 15, 16, 255, 4096, INT_MAX, INT_MIN, -1000000};
  // The '%' and the flag characters are here on purpose: text passed as an argument must be copied
  // and not read as a format.
  const char charset[] = "abcXYZ 0129-+%#./_";
  int compared = 0;
  for (int n = 0; n < 20000; ++n) {
    const char letter = letters[rng() % 8];
    std::string spec = "%";
    const bool numeric = letter != 'c' && letter != 's';
    bool left = false;
    // Up to three flags, repeats allowed. The C standard defines '#' for none of the other letters
    // used here, so the two sides could not be compared there.
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
      const char flags[] = "-+ #";
      char flag = flags[rng() % 4];
      if (flag == '#' && letter != 'o' && letter != 'x' && letter != 'X') continue;
      if (flag == '-') left = true;
      spec += flag;
    }
    // Zero and '-' must not meet: C ignores the zero then, while the engine fills with zeros on
    // the right, as the "12000" row of the edge list shows.
    if (numeric && !left && rng() % 3 == 0) spec += '0';
    const bool starWidth = rng() % 5 == 0;
    int width = static_cast<int>(rng() % 41);
    if (starWidth) {
      spec += '*';
      // A negative width given through '*' means left alignment, so it is avoided once a '0' flag
      // is present. No width digits have been added yet, so a '0' found in the text can only be
      // that flag.
      if (rng() % 4 == 0 && spec.find('0') == std::string::npos) width = -width;
    } else if (width > 0) {
      // A width of 0 is left out, since a written "0" would be read as a flag. Through '*' it is
      // still passed as an argument.
      spec += std::to_string(width);
    }
    int precision = -1;
    if (letter == 's' && rng() % 2 == 0) {
      precision = static_cast<int>(rng() % 30);
      spec += "." + std::to_string(precision);
    }
    spec += letter;
    // The brackets show on which side the padding went and that the engine goes on correctly after
    // the conversion.
    const std::string format = "<" + spec + ">";

    // About a third of the values come from the edge table; the rest spread over all 32 bits.
    std::int32_t value = rng() % 3 == 0 ? edges[rng() % 12] : static_cast<std::int32_t>(rng());
    // Codes 32 to 126, the printable ASCII characters.
    if (letter == 'c') value = static_cast<std::int32_t>(' ' + rng() % 95);
    std::string text;
    for (std::size_t k = rng() % 60; k > 0; --k) text += charset[rng() % (sizeof charset - 1)];

    // One byte more than the area leaves room for the zero. The longest text here is 59 characters
    // and two brackets, so neither side cuts anything and both counts are true string lengths.
    char ours[ZTIO_PRINT_AREA + 1];
    char theirs[ZTIO_PRINT_AREA + 1];
    char natural[ZTIO_PRINT_AREA + 1];
    int a = 0;
    int b = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    // A text needs a pointer and the other letters a 32-bit value, and a '*' takes its width ahead
    // of either, hence four calls for each side's two choices.
    if (letter == 's') {
      a = starWidth ? ZTIO_sprintf(ours, sizeof ours, format.c_str(), width, text.c_str())
                    : ZTIO_sprintf(ours, sizeof ours, format.c_str(), text.c_str());
      b = starWidth ? std::snprintf(theirs, sizeof theirs, format.c_str(), width, text.c_str())
                    : std::snprintf(theirs, sizeof theirs, format.c_str(), text.c_str());
    } else {
      a = starWidth ? ZTIO_sprintf(ours, sizeof ours, format.c_str(), width, value)
                    : ZTIO_sprintf(ours, sizeof ours, format.c_str(), value);
      b = starWidth ? std::snprintf(theirs, sizeof theirs, format.c_str(), width, value)
                    : std::snprintf(theirs, sizeof theirs, format.c_str(), value);
      // The engine marks a number wider than its field; the library widens it.
      std::string bare = "%";
      // Collects the flags up to the first '0', digit, '*' or letter, so that the library can tell
      // the length without a field. From "%+3d" comes "%+d"; the value 12345 then takes 6
      // characters, more than 3, and the case is skipped.
      for (char ch : spec.substr(1)) {
        if (ch == '-' || ch == '+' || ch == ' ' || ch == '#') bare += ch;
        else break;
      }
      bare += letter;
      const int nat = std::snprintf(natural, sizeof natural, bare.c_str(), value);
      // Width 0 means no field, so nothing can overflow. The absolute value serves the negative
      // '*' widths.
      if (width != 0 && nat > std::abs(width)) continue;
    }
#pragma GCC diagnostic pop
    // Building the strings from the returned counts checks these along with the characters.
    ASSERT_EQ(std::string(ours, static_cast<std::size_t>(a)), std::string(theirs, static_cast<std::size_t>(b)))
        << "format " << format << " value " << value << " text '" << text << "' width " << width;
    ++compared;
  }
  // Guards against a test that passes because nearly all its cases were skipped.
  EXPECT_GT(compared, 15000);
}

// Fixed and scientific conversions read back within their rounding and the
// single-precision error, and hold nothing but their own characters.
TEST(PrintEngine, RealsReadBackWithinRounding) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> mant(0.0f, 1.0f);
  for (int n = 0; n < 50000; ++n) {
    // The power runs from -4 to 5, so values reach from zero up to about 100000, the region where
    // "%f" changes to scientific form.
    const float v = mant(rng) * std::pow(10.0f, static_cast<float>(rng() % 10) - 4.0f);
    const int p = static_cast<int>(rng() % 7);
    const bool sci = rng() % 2 == 0;
    const std::string text = sci ? fmt("%.*e", p, static_cast<double>(v)) : fmt("%.*f", p, static_cast<double>(v));
    // Above 99999 the engine answers "%f" in scientific form, so such a text may hold an exponent.
    const bool fixed = !sci && v <= 99999.0f;
    for (char ch : text) {
      ASSERT_TRUE((ch >= '0' && ch <= '9') || ch == '.' || (!fixed && (ch == 'e' || ch == '+' || ch == '-')))
          << text;
    }
    const double back = std::strtod(text.c_str(), nullptr);
    const int pp = fixed ? p : (sci ? p : 6);
    // Half a unit of the last printed digit: for two decimals the loop brings 0.5 down to 0.005.
    double step = 0.5;
    for (int k = 0; k < pp; ++k) step /= 10;
    // In scientific form the last digit counts in units of the leading power of ten. For 1234.5
    // with two decimals the step is 0.005 * 1000 = 5, and "1.23e+3" is 4.5 away. Zero takes 1.0
    // instead, since log10(0) is minus infinity.
    if (!fixed) step *= std::pow(10.0, std::floor(std::log10(static_cast<double>(v) > 0 ? v : 1.0)));
    // The relative part allows for a few single-precision roundings, each about 1e-7 of the value.
    const double slack = step * 1.0001 + static_cast<double>(v) * 4e-7 + 1e-30;
    ASSERT_NEAR(back, static_cast<double>(v), slack) << text << " p " << p;
  }
}

// The timer conversion's calendar against the C library's, day by day from
// 1970 to 2100-02-28 (the last day on which every fourth year is right).
TEST(PrintEngine, TimerCalendarMatchesGmtime) {
  std::mt19937 rng(1970);
  // This date lies past the signed range, so seconds_of returns a negative number; the cast
  // restores the count before the division into days.
  const std::uint32_t last = static_cast<std::uint32_t>(seconds_of(2100, 2, 28, 0, 0, 0)) / 86400;
  for (std::uint32_t day = 0; day <= last; ++day) {
    // The largest sum stays below 2^32, so the unsigned arithmetic does not wrap. Each day is
    // tried at one random second.
    const std::uint32_t seconds = day * 86400 + rng() % 86400;
    const Timer timer{static_cast<std::int32_t>(seconds), static_cast<std::uint32_t>(rng() % 1000000)};
    const std::time_t t = seconds;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char want[64];
    // All of 1970 counts as a duration and prints only the time of day: two days and one hour
    // still read "01:00:00".
    if (tm.tm_year == 70) {
      std::snprintf(want, sizeof want, "%02d:%02d:%02d.%03u", tm.tm_hour, tm.tm_min, tm.tm_sec,
                    timer.microseconds / 1000);
    } else {
      // The year keeps two digits, so 2100 prints as "00". Microseconds are cut and not rounded:
      // 999999 gives "999".
      std::snprintf(want, sizeof want, "%02d/%02d/%02d %02d:%02d:%02d.%03u", tm.tm_year % 100, tm.tm_mon + 1,
                    tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, timer.microseconds / 1000);
    }
    ASSERT_EQ(fmt("%0t", &timer), want) << "day " << day;
  }
  // The last second the seconds word holds; the calendar counts 2100 as a
  // leap year, so from March 2100 on it runs one day behind the C library.
  const Timer end{-1, 999999};
  // The C library puts this second on 7 February 2106; the expected text has the 6th.
  EXPECT_EQ(fmt("%0t", &end), "06/02/06 06:28:15.999");
}

TEST(PrintDigits, Routines) {
  // Lambdas without captures turn into plain function pointers, so one table can hold calls with
  // different arguments. For Prt16 the last argument is 0x20, the bit that separates lower from
  // upper case in ASCII, or 0.
  const struct {
    std::int32_t (*make)(char*);
    const char* want;
  } rows[] = {
      {[](char* o) { return Prt10(0, o); }, "0"},
      {[](char* o) { return Prt10(4294967295u, o); }, "4294967295"},
      {[](char* o) { return Prt8(8, o); }, "10"},
      {[](char* o) { return Prt8(4294967295u, o); }, "37777777777"},
      {[](char* o) { return Prt16(0xABCDEF01u, o, 0x20); }, "abcdef01"},
      {[](char* o) { return Prt16(0xABCDEF01u, o, 0); }, "ABCDEF01"},
      {[](char* o) { return Prt16(0, o, 0x20); }, "0"},
  };
  for (const auto& row : rows) {
    char out[16];
    // The fill makes a missing closing zero visible. Sixteen bytes are enough for the longest
    // result, 11 octal digits and the zero.
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(row.make(out), static_cast<std::int32_t>(std::strlen(row.want)));
    EXPECT_STREQ(out, row.want);
  }
  // Negative numbers print as a sign and a magnitude, not as two's complement: INT_MIN in base 2
  // is "-1" and 31 zeros, though its magnitude does not fit a signed 32-bit integer.
  std::string minBase2 = "-1" + std::string(31, '0');
  EXPECT_STREQ(inttoasc(-255, 2), "-11111111");
  EXPECT_STREQ(inttoasc(INT_MIN, 2), minBase2.c_str());
  EXPECT_STREQ(inttoasc(INT_MIN, 10), "-2147483648");
  EXPECT_STREQ(inttoasc(511, 8), "777");
  // Bases 1 and 16 answer with an empty text.
  EXPECT_STREQ(inttoasc(5, 1), "");
  EXPECT_STREQ(inttoasc(5, 16), "");
}

// The fields differ in what they keep when too narrow. sput_rstrn, sput_dig and sput_bool keep the
// front ("abc", "OF", "FAL"), while sput_lstrn and sput_int keep the end behind a '*' ("*ef",
// "*345"). Width 0 asks for the natural length, or for a fixed one: 3 for sput_dig, 5 for
// sput_bool and 21 for sput_xtimer.
TEST(PrintFields, DisplayFields) {
  const Timer summer{seconds_of(2016, 7, 28, 9, 30, 5), 250000};
  const auto s = static_cast<std::uint32_t>(summer.seconds);
  const struct {
    std::string want;
    std::int32_t (*make)(char*, std::size_t);
  } rows[] = {
      {"x", [](char* o, std::size_t n) { return sput_char(o, n, 'x', 1); }},
      {"   x", [](char* o, std::size_t n) { return sput_char(o, n, 'x', 4); }},
      {"x", [](char* o, std::size_t n) { return sput_char(o, n, 'x', 0); }},
      {" ON", [](char* o, std::size_t n) { return sput_dig(o, n, 1, 0); }},
      {"OFF", [](char* o, std::size_t n) { return sput_dig(o, n, 0, -2); }},
      {"   ON", [](char* o, std::size_t n) { return sput_dig(o, n, 7, 5); }},
      {"OF", [](char* o, std::size_t n) { return sput_dig(o, n, 0, 2); }},
      {" ", [](char* o, std::size_t n) { return sput_dig(o, n, 1, 1); }},
      {" TRUE", [](char* o, std::size_t n) { return sput_bool(o, n, 1, 0); }},
      {"  FALSE", [](char* o, std::size_t n) { return sput_bool(o, n, 0, 7); }},
      {"FAL", [](char* o, std::size_t n) { return sput_bool(o, n, 0, 3); }},
      {"  123", [](char* o, std::size_t n) { return sput_int(o, n, 123, 5); }},
      {"*345", [](char* o, std::size_t n) { return sput_int(o, n, -12345, 4); }},
      {"-42", [](char* o, std::size_t n) { return sput_int(o, n, -42, 0); }},
      {"    3.14", [](char* o, std::size_t n) { return sput_real(o, n, 8, 2, 3.14159f); }},
      {"  -3.14", [](char* o, std::size_t n) { return sput_real(o, n, 7, -1, -3.14159f); }},
      {"12.5", [](char* o, std::size_t n) { return sput_real(o, n, 4, 2, 12.5f); }},
      {" 12", [](char* o, std::size_t n) { return sput_real(o, n, 3, 2, 12.5f); }},
      {"12", [](char* o, std::size_t n) { return sput_real(o, n, 2, 2, 12.5f); }},
      {"123", [](char* o, std::size_t n) { return sput_real(o, n, 3, 2, 123.5f); }},
      {"*34", [](char* o, std::size_t n) { return sput_real(o, n, 3, 2, 1234.5f); }},
      {"99999.00", [](char* o, std::size_t n) { return sput_real(o, n, 0, 2, 99999.0f); }},
      {"1.50", [](char* o, std::size_t n) { return sput_real(o, n, 0, -1, 1.5f); }},
      {"1.234E+05", [](char* o, std::size_t n) { return sput_real(o, n, 0, 3, 123456.0f); }},
      // Rounding would reach 100000: scientific, digits truncated.
      {"9.99E+04", [](char* o, std::size_t n) { return sput_real(o, n, 0, 2, 99999.992f); }},
      {"1.0E38", [](char* o, std::size_t n) { return sput_real(o, n, 0, 2, 2e38f); }},
      {"-1.0E38", [](char* o, std::size_t n) { return sput_real(o, n, 0, 2, -INFINITY); }},
      {"1E38", [](char* o, std::size_t n) { return sput_real(o, n, 4, 2, 2e38f); }},
      {"*05", [](char* o, std::size_t n) { return sput_real(o, n, 3, 2, 123456.0f); }},
      {"  abc", [](char* o, std::size_t n) { return sput_rstrn(o, n, "abc", 5); }},
      {"abc", [](char* o, std::size_t n) { return sput_rstrn(o, n, "abcdef", 3); }},
      {"abcdef", [](char* o, std::size_t n) { return sput_rstrn(o, n, "abcdef", 0); }},
      {"*ef", [](char* o, std::size_t n) { return sput_lstrn(o, n, "abcdef", 3); }},
      {"         01:02:05.000", [](char* o, std::size_t n) { return sput_xtimer(o, n, 3725, 0, 21); }},
      {"         01:02:05.000", [](char* o, std::size_t n) { return sput_xtimer(o, n, 3725, 0, 0); }},
  };
  char out[64];
  for (const auto& row : rows) {
    const std::int32_t n = row.make(out, sizeof out);
    // A refusal is negative and would become a huge length in the cast, so it is compared as an
    // empty text instead.
    EXPECT_EQ(std::string(out, n > 0 ? static_cast<std::size_t>(n) : 0), row.want);
    EXPECT_EQ(out[n > 0 ? n : 0], '\0');
  }
  // The full text has 21 characters. Widths 20 and 19 each cost a millisecond digit; at 18 only
  // the point would be left, so it goes as well and a blank fills the place; 17 fits the whole
  // seconds.
  const struct {
    std::int32_t width;
    const char* want;
  } timers[] = {
      {23, "  16/07/28 09:30:05.250"},
      {21, "16/07/28 09:30:05.250"},
      {20, "16/07/28 09:30:05.25"},
      {19, "16/07/28 09:30:05.2"},
      {18, " 16/07/28 09:30:05"},
      {17, "16/07/28 09:30:05"},
      {0, "16/07/28 09:30:05.250"},
  };
  for (const auto& row : timers) {
    const std::int32_t n = sput_xtimer(out, sizeof out, s, summer.microseconds, row.width);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), row.want) << row.width;
  }
  // A field that does not fit the caller's buffer is refused, nothing written.
  std::memset(out, '#', sizeof out);
  // The sizes passed are smaller than the real array. Width 16 in 16 bytes is refused too, because
  // the closing zero needs a seventeenth.
  EXPECT_EQ(sput_int(out, 16, 1, 20), -1);
  EXPECT_EQ(sput_char(out, 16, 'x', 16), -1);
  EXPECT_EQ(sput_rstrn(out, 4, "abcdef", 0), -1);
  EXPECT_EQ(out[0], '#');
}

}  // namespace
