// Daylight-saving rule check against the C library's POSIX zone rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/daylight_saving_time.h"

namespace {

// Start and end: month, week, weekday (1 Sunday), hour.
struct Rule {
  int sm, sw, sd, sh, em, ew, ed, eh;
};

int check(const Rule& r, int year, int month, int day, int hour, int mode = 1) {
  return dst_check(r.sm, r.sw, r.sd, r.sh, r.em, r.ew, r.ed, r.eh, year, month, day, hour, mode);
}

// Sets TZ for the test and restores the previous value.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

const Rule kUs{3, 2, 1, 2, 11, 1, 1, 2};     // second Sunday of March to first Sunday of November
const Rule kEu{3, -1, 1, 2, 10, -1, 1, 3};   // last Sunday of March to last Sunday of October
const Rule kNz{9, -1, 1, 2, 4, 1, 1, 3};     // southern: last Sunday of September to first Sunday of April

// Every hour of 2000-2099 in the zone: the rule, fed the local wall-clock
// fields, must agree with the C library. The repeated hour after the end of
// daylight saving is skipped: its wall-clock fields occur once with and once
// without daylight saving.
void compare_with_localtime(const char* tz, const Rule& rule) {
  ScopedTz scoped(tz);
  const std::time_t first = 946684800;   // 2000-01-01 00:00 UTC
  const std::time_t last = 4102444800;   // 2100-01-01 00:00 UTC
  int previous_isdst = -1;
  int compared = 0;
  int in_force = 0;
  for (std::time_t t = first; t < last; t += 3600) {
    std::tm tm{};
    localtime_r(&t, &tm);
    bool repeated = tm.tm_isdst == 0 && previous_isdst == 1;
    previous_isdst = tm.tm_isdst;
    int year = tm.tm_year + 1900 - 2000;
    if (repeated || year < 0 || year > 99) continue;
    int got = check(rule, year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour);
    ASSERT_EQ(got, tm.tm_isdst > 0 ? 1 : 0)
        << tz << " at " << tm.tm_year + 1900 << "-" << tm.tm_mon + 1 << "-" << tm.tm_mday << " " << tm.tm_hour;
    ++compared;
    in_force += got;
  }
  EXPECT_GT(compared, 870000);
  EXPECT_GT(in_force, 100 * 3000);  // well over a third of every year
}

TEST(DstCheck, NorthernRuleMatchesLocaltime) { compare_with_localtime("EST5EDT,M3.2.0,M11.1.0", kUs); }

TEST(DstCheck, NorthernLastSundayRuleMatchesLocaltime) {
  compare_with_localtime("CET-1CEST,M3.5.0,M10.5.0/3", kEu);
}

TEST(DstCheck, SouthernRuleMatchesLocaltime) { compare_with_localtime("NZST-12NZDT,M9.5.0,M4.1.0/3", kNz); }

// Named dates, run forwards and backwards so that the dates kept between
// calls are re-computed whenever the rule or the year changes.
TEST(DstCheck, NamedDatesAcrossRuleAndYearChanges) {
  struct Case {
    const Rule* rule;
    int year, month, day, hour, want;
  } cases[] = {
      {&kUs, 16, 3, 13, 2, 1},   // starts at 02:00
      {&kUs, 16, 3, 13, 1, 0},
      {&kNz, 16, 3, 13, 2, 1},   // southern summer
      {&kUs, 16, 11, 6, 2, 0},   // ended at 02:00
      {&kUs, 16, 11, 6, 1, 1},
      {&kUs, 17, 3, 12, 2, 1},   // second Sunday of March 2017
      {&kUs, 17, 3, 13, 1, 1},
      {&kEu, 16, 3, 27, 2, 1},   // last Sunday of March 2016
      {&kEu, 16, 3, 20, 12, 0},
      {&kEu, 16, 10, 30, 3, 0},
      {&kNz, 16, 4, 3, 2, 1},    // first Sunday of April 2016: ends at 03:00
      {&kNz, 16, 4, 3, 3, 0},
      {&kNz, 16, 9, 25, 2, 1},   // last Sunday of September 2016
      {&kNz, 16, 7, 1, 12, 0},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
      const Case& c = cases[pass == 0 ? i : std::size(cases) - 1 - i];
      EXPECT_EQ(check(*c.rule, c.year, c.month, c.day, c.hour), c.want)
          << "20" << c.year << "-" << c.month << "-" << c.day << " " << c.hour << " pass " << pass;
    }
  }
}

TEST(DstCheck, NeverInForce) {
  EXPECT_EQ(check(kUs, 16, 7, 1, 12, 0), 0);     // mode off
  EXPECT_EQ(check(kUs, 100, 7, 1, 12), 0);       // year above 99
  const Rule same{3, 2, 1, 2, 3, 2, 1, 2};       // identical start and end
  EXPECT_EQ(check(same, 16, 3, 13, 2), 0);
  EXPECT_EQ(check(same, 16, 7, 1, 12), 0);
  // Rule months that would index outside the month table are refused.
  for (int bad : {0, 13, 255}) {
    EXPECT_EQ(check(Rule{bad, 2, 1, 2, 11, 1, 1, 2}, 16, 7, 1, 12), 0) << bad;
    EXPECT_EQ(check(Rule{3, 2, 1, 2, bad, 1, 1, 2}, 16, 7, 1, 12), 0) << bad;
  }
}

}  // namespace
