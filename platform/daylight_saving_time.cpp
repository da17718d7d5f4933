// Daylight-saving rule check.
#include "platform/daylight_saving_time.h"

#include "platform/TIME.h"

namespace {

enum class Orientation { Northern, Southern, Never };

// The rule and year of the previous call, and the dates computed for them.
struct DstCache {
  bool valid = false;
  int rule[8] = {};
  int year = 0;
  int start_date = 0;
  int end_date = 0;
  Orientation orientation = Orientation::Never;
};

DstCache cache;

// Date (1-31) in the month of the rule's week and weekday. `first_day` counts
// days from 2000-01-01 to the 1st of the month; weekdays are that count mod 7.
int rule_date(int first_day, int length, int week, int weekday) {
  if (week >= 1) {
    int first = weekday + 1 - first_day % 7;
    if (first < 1) first += 7;
    return first - 7 + 7 * week;
  }
  int last_weekday = (first_day + length - 1) % 7;
  int back = ((last_weekday - weekday) % 7 + 7) % 7;
  return length - back + 7 * (week + 1);
}

// Compares (month, date, hour) tuples field by field.
int compare(int m1, int d1, int h1, int m2, int d2, int h2) {
  if (m1 != m2) return m1 < m2 ? -1 : 1;
  if (d1 != d2) return d1 < d2 ? -1 : 1;
  if (h1 != h2) return h1 < h2 ? -1 : 1;
  return 0;
}

void compute_dates(const int rule[8], int year) {
  const std::uint8_t* lengths = month_days[year % 4 == 0 ? 1 : 0];
  int year_start = 365 * year + (year + 3) / 4;
  auto first_of = [&](int month) {
    int days = year_start;
    for (int m = 0; m < month - 1; ++m) days += lengths[m];
    return days;
  };
  cache.start_date = rule_date(first_of(rule[0]), lengths[rule[0] - 1], rule[1], rule[2]);
  cache.end_date = rule_date(first_of(rule[4]), lengths[rule[4] - 1], rule[5], rule[6]);
  int order = compare(rule[0], cache.start_date, rule[3], rule[4], cache.end_date, rule[7]);
  cache.orientation = order < 0 ? Orientation::Northern : order > 0 ? Orientation::Southern : Orientation::Never;
  for (int i = 0; i < 8; ++i) cache.rule[i] = rule[i];
  cache.year = year;
  cache.valid = true;
}

}  // namespace

int dst_check(int start_month, int start_week, int start_day, int start_hour, int end_month, int end_week,
              int end_day, int end_hour, int year, int month, int day, int hour, int mode) {
  if (mode == 0 || year < 0 || year > 99) return 0;
  // The month table is indexed by the rule months: refuse any other month.
  if (start_month < 1 || start_month > 12 || end_month < 1 || end_month > 12) return 0;

  const int rule[8] = {start_month, start_week, start_day, start_hour, end_month, end_week, end_day, end_hour};
  bool same = cache.valid && cache.year == year;
  for (int i = 0; same && i < 8; ++i) same = cache.rule[i] == rule[i];
  if (!same) compute_dates(rule, year);

  bool after_start = compare(month, day, hour, start_month, cache.start_date, start_hour) >= 0;
  bool before_end = compare(month, day, hour, end_month, cache.end_date, end_hour) < 0;
  switch (cache.orientation) {
    case Orientation::Northern:
      return after_start && before_end ? 1 : 0;
    case Orientation::Southern:
      return before_end || after_start ? 1 : 0;
    case Orientation::Never:
      break;
  }
  return 0;
}
