// Formatted-print engine, digit routines and the field formatting of the
// display writers. Everything is bounded: the engine's output stops at the end
// of its 256-byte area, each conversion's text at the end of its 53-byte area.
#include "platform/ztiodprt.h"

#include "platform/TIME.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A bounded text being built: characters past `cap` are dropped.
struct Text {
  char* buf;
  std::int32_t len;
  std::int32_t cap;
};

void put(Text& t, char ch) {
  if (t.len < t.cap) t.buf[t.len++] = ch;
}

void put(Text& t, const char* s, std::int32_t n) {
  for (std::int32_t i = 0; i < n && t.len < t.cap; ++i) t.buf[t.len++] = s[i];
}

void fill(Text& t, char ch, std::int32_t n) {
  for (std::int32_t i = 0; i < n && t.len < t.cap; ++i) t.buf[t.len++] = ch;
}

// A conversion area: text of at most ZTIO_CONV_AREA - 1 characters.
Text conv_area(char* area) { return Text{area, 0, ZTIO_CONV_AREA - 1}; }

std::int32_t finish(Text& t) {
  t.buf[t.len] = '\0';
  return t.len;
}

// The decimal digit of a quotient: its integer part. Past the precision of a
// single-precision number the quotient can be out of range or not a number;
// the digit is then held to 0-9 so that a digit is always written.
char digit_of(float q) {
  if (!(q >= 0.0f)) return '0';
  if (q >= 9.0f) return '9';
  return static_cast<char>('0' + static_cast<int>(q));
}

// 0.5 divided by 10 `precision` times, in single precision.
float rounding_term(std::int32_t precision) {
  float term = 0.5f;
  for (std::int32_t i = 0; i < precision && term != 0.0f; ++i) term /= 10.0f;
  return term;
}

// Two-digit field; with `zero` a value below 10 keeps its leading zero.
void put2(Text& t, std::uint32_t value, bool zero) {
  if (value >= 10 || zero) put(t, static_cast<char>('0' + value / 10 % 10));
  put(t, static_cast<char>('0' + value % 10));
}

struct Date {
  std::uint32_t year;
  std::uint32_t month;
  std::uint32_t day;
};

// Day count since 1970-01-01 to year, month and day through the calendar
// module's seconds-to-fields conversion.
Date days_to_date(std::uint32_t days) {
  CalendarTime fields{};
  tohms(days * 86400u, &fields);
  return Date{fields.year, fields.month, fields.day};
}

// "yy/mm/dd hh:mm:ss" of seconds since 1970. The year always has two digits;
// the other fields are zero-padded when `zero` is set. A date in 1970 is left
// out, or written as blanks of its width when `blank_epoch_date` is set.
void put_date_time(Text& t, std::uint32_t seconds, bool zero, bool blank_epoch_date) {
  const Date date = days_to_date(seconds / 86400);
  const std::uint32_t rest = seconds % 86400;
  if (date.year == 1970) {
    if (blank_epoch_date) fill(t, ' ', 9);
  } else {
    put2(t, date.year % 100, true);
    put(t, '/');
    put2(t, date.month, zero);
    put(t, '/');
    put2(t, date.day, zero);
    put(t, ' ');
  }
  put2(t, rest / 3600, zero);
  put(t, ':');
  put2(t, rest % 3600 / 60, zero);
  put(t, ':');
  put2(t, rest % 60, zero);
}

// Shortens the text of a real (holding a '.') towards `room` characters by
// dropping characters from the end of the fraction, before any exponent. When
// that would leave the '.' last it goes too and `space` is set: the field
// keeps its width with one space in front. When even dropping the whole
// fraction is not enough, the fraction is dropped and the text stays too long.
std::int32_t shorten_fraction(char* text, std::int32_t len, std::int32_t room, bool& space) {
  space = false;
  const char* dotp = static_cast<const char*>(std::memchr(text, '.', static_cast<std::size_t>(len)));
  if (dotp == nullptr || len <= room) return len;
  const std::int32_t dot = static_cast<std::int32_t>(dotp - text);
  std::int32_t end = dot + 1;
  while (end < len && text[end] != 'e' && text[end] != 'E') ++end;
  const std::int32_t frac = end - dot - 1;
  const std::int32_t excess = len - room;
  std::int32_t drop = excess;
  if (excess == frac) {
    drop = frac + 1;
    space = true;
  } else if (excess > frac) {
    drop = frac + 1;
  }
  std::memmove(text + end - drop, text + end, static_cast<std::size_t>(len - end));
  len -= drop;
  text[len] = '\0';
  return len;
}

// Writes one converted field (not %s) into the output area: padding, prefix
// and text; a text wider than the width is shortened or marked with '*'.
void emit(Text& out, const char* prefix, std::int32_t plen, char* text, std::int32_t len,
          std::int32_t width, bool left, bool zero) {
  if (width <= 0) {
    put(out, prefix, plen);
    put(out, text, len);
    return;
  }
  const std::int32_t pad = width - len - plen;
  const char padch = zero ? '0' : ' ';
  if (pad >= 0) {
    if (left) {
      put(out, prefix, plen);
      put(out, text, len);
      fill(out, padch, pad);
    } else if (zero) {
      put(out, prefix, plen);
      fill(out, '0', pad);
      put(out, text, len);
    } else {
      fill(out, ' ', pad);
      put(out, prefix, plen);
      put(out, text, len);
    }
    return;
  }
  const std::int32_t room = width - plen;
  bool space = false;
  len = shorten_fraction(text, len, room, space);
  if (len <= room) {
    if (space) put(out, ' ');
    put(out, prefix, plen);
    put(out, text, len);
    return;
  }
  const std::int32_t keep = room - 1 > 0 ? room - 1 : 0;
  put(out, prefix, plen);
  put(out, '*');
  put(out, text + len - keep, keep);
}

// Reads decimal digits, saturating far above any width or precision in use.
std::int32_t read_number(const char*& f) {
  std::int32_t n = 0;
  while (*f >= '0' && *f <= '9') {
    if (n < 100000000) n = n * 10 + (*f - '0');
    ++f;
  }
  return n;
}

// Double argument to single precision; out of range gives an infinity.
float to_single(double d) {
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

}  // namespace

std::int32_t Prt10(std::uint32_t value, char* out) {
  char rev[10];
  std::int32_t n = 0;
  do {
    rev[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (std::int32_t i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
  out[n] = '\0';
  return n;
}

std::int32_t Prt8(std::uint32_t value, char* out) {
  char rev[11];
  std::int32_t n = 0;
  do {
    rev[n++] = static_cast<char>('0' + (value & 7u));
    value >>= 3;
  } while (value != 0);
  for (std::int32_t i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
  out[n] = '\0';
  return n;
}

std::int32_t Prt16(std::uint32_t value, char* out, std::uint32_t caseMask) {
  char rev[8];
  std::int32_t n = 0;
  do {
    const std::uint32_t d = value & 15u;
    rev[n++] = d < 10 ? static_cast<char>('0' + d)
                      : static_cast<char>(('A' + d - 10) | (caseMask & 0x20u));
    value >>= 4;
  } while (value != 0);
  for (std::int32_t i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
  out[n] = '\0';
  return n;
}

std::int32_t realtoascfix(float value, std::int32_t precision, char* area) {
  Text t = conv_area(area);
  float v = value + rounding_term(precision);
  float position = 10000.0f;
  bool started = false;
  for (int i = 0; i < 5; ++i) {
    const char d = digit_of(v / position);
    v -= static_cast<float>(d - '0') * position;
    if (d != '0' || started || i == 4) {
      put(t, d);
      started = true;
    }
    position /= 10.0f;
  }
  if (precision > 0) {
    put(t, '.');
    for (std::int32_t i = 0; i < precision && t.len < t.cap; ++i) {
      const char d = digit_of(v / position);
      v -= static_cast<float>(d - '0') * position;
      put(t, d);
      position /= 10.0f;
    }
  }
  return finish(t);
}

std::int32_t realtoascsci(float value, std::int32_t precision, char letter, char* area) {
  Text t = conv_area(area);
  if (std::isnan(value)) {
    put(t, "nan", 3);
    return finish(t);
  }
  float v = std::fabs(value);
  if (v > 1e38f) v = 1e38f;
  std::int32_t e = 0;
  if (v != 0.0f) {
    while (v >= 10.0f) {
      v /= 10.0f;
      ++e;
    }
    while (v < 1.0f) {
      v *= 10.0f;
      --e;
    }
  }
  v += rounding_term(precision);
  if (v >= 10.0f) {
    v /= 10.0f;
    ++e;
  }
  char d = digit_of(v);
  put(t, d);
  if (precision > 0) {
    put(t, '.');
    for (std::int32_t i = 0; i < precision && t.len < t.cap; ++i) {
      v = (v - static_cast<float>(d - '0')) * 10.0f;
      d = digit_of(v);
      put(t, d);
    }
  }
  put(t, letter);
  put(t, e < 0 ? '-' : '+');
  char digits[11];
  const std::int32_t n = Prt10(static_cast<std::uint32_t>(e < 0 ? -e : e), digits);
  put(t, digits, n);
  return finish(t);
}

std::int32_t timertoascii(std::uint32_t seconds, std::uint32_t microseconds, std::int32_t digits,
                          char pad, char* area) {
  Text t = conv_area(area);
  const bool zero = pad == '0';
  put_date_time(t, seconds, zero, false);
  if (digits > 0) {
    char ms[11];
    std::int32_t n = Prt10(microseconds / 1000, ms);
    if (n < 3) {
      std::memmove(ms + 3 - n, ms, static_cast<std::size_t>(n) + 1);
      std::memset(ms, '0', static_cast<std::size_t>(3 - n));
      n = 3;
    }
    put(t, '.');
    put(t, ms, digits < n ? digits : n);
  }
  return finish(t);
}

std::int32_t xdoprnt(const char* format, std::va_list args, char* area) {
  std::va_list ap;
  va_copy(ap, args);
  Text out{area, 0, ZTIO_PRINT_AREA};
  const char* f = format;
  for (;;) {
    while (*f != '\0' && *f != '%' && out.len < out.cap) out.buf[out.len++] = *f++;
    if (*f == '\0' || out.len >= out.cap) break;
    if (out.cap - out.len < ZTIO_CONV_ROOM) break;
    ++f;
    if (*f == '%') {
      put(out, '%');
      ++f;
      continue;
    }

    bool left = false, plus = false, space = false, alt = false, zero = false;
    for (bool flag = true; flag;) {
      switch (*f) {
        case '-': left = true; break;
        case '+': plus = true; break;
        case ' ': space = true; break;
        case '#': alt = true; break;
        default: flag = false; continue;
      }
      ++f;
    }
    if (*f == '0') {
      zero = true;
      ++f;
    }
    std::int32_t width = 0;
    if (*f == '*') {
      const std::int32_t w = va_arg(ap, int);
      ++f;
      if (w < 0) {
        left = true;
        width = w < -100000000 ? 100000000 : -w;
      } else {
        width = w;
      }
    } else {
      width = read_number(f);
    }
    std::int32_t precision = -1;
    if (*f == '.') {
      ++f;
      if (*f == '*') {
        const std::int32_t p = va_arg(ap, int);
        ++f;
        precision = p < 0 ? -1 : p;
      } else {
        precision = read_number(f);
      }
    }
    if (*f == 'h' || *f == 'l' || *f == 'L') ++f;
    const char letter = *f;
    if (letter == '\0') {
      put(out, '%');
      break;
    }
    ++f;
    if (width > ZTIO_CONV_ROOM) width = 0;

    char text[ZTIO_CONV_AREA];
    std::int32_t len = 0;
    char prefix[2];
    std::int32_t plen = 0;
    switch (letter) {
      case 'd':
      case 'i': {
        const std::int32_t v = va_arg(ap, int);
        if (v < 0) prefix[plen++] = '-';
        else if (plus) prefix[plen++] = '+';
        else if (space) prefix[plen++] = ' ';
        const std::uint32_t m = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
        len = Prt10(m, text);
        break;
      }
      case 'u':
        len = Prt10(va_arg(ap, unsigned), text);
        break;
      case 'o': {
        const std::uint32_t v = va_arg(ap, unsigned);
        if (alt && v != 0) prefix[plen++] = '0';
        len = Prt8(v, text);
        break;
      }
      case 'x':
      case 'X': {
        const std::uint32_t v = va_arg(ap, unsigned);
        if (alt && v != 0) {
          prefix[plen++] = '0';
          prefix[plen++] = letter;
        }
        len = Prt16(v, text, letter == 'x' ? 0x20u : 0u);
        break;
      }
      case 'c':
        text[len++] = static_cast<char>(va_arg(ap, int));
        break;
      case 's': {
        const char* s = va_arg(ap, const char*);
        if (s == nullptr) s = "(null)";
        const std::size_t limit = precision >= 0 ? static_cast<std::size_t>(precision) : ZTIO_PRINT_AREA;
        const std::int32_t slen = static_cast<std::int32_t>(strnlen(s, limit));
        const std::int32_t pad = width > slen ? width - slen : 0;
        if (!left) fill(out, zero ? '0' : ' ', pad);
        put(out, s, slen);
        if (left) fill(out, zero ? '0' : ' ', pad);
        continue;
      }
      case 'f':
      case 'e':
      case 'E': {
        float v = to_single(va_arg(ap, double));
        if (v < 0.0f) {
          prefix[plen++] = '-';
          v = -v;
        } else if (plus) {
          prefix[plen++] = '+';
        } else if (space) {
          prefix[plen++] = ' ';
        }
        if (std::isnan(v)) {
          len = realtoascsci(v, 0, letter, text);
        } else if (letter == 'f' && v <= 99999.0f) {
          len = realtoascfix(v, precision < 0 ? 5 : precision, text);
        } else {
          len = realtoascsci(v, precision < 0 ? 6 : precision, letter == 'f' ? 'e' : letter, text);
        }
        break;
      }
      case 'b':
      case 'B':
      case 'k':
      case 'K': {
        const bool on = va_arg(ap, int) != 0;
        const char* s = nullptr;
        switch (letter) {
          case 'b': s = on ? "true" : "false"; break;
          case 'B': s = on ? "TRUE" : "FALSE"; break;
          case 'k': s = on ? "on" : "off"; break;
          default: s = on ? "ON" : "OFF"; break;
        }
        len = static_cast<std::int32_t>(std::strlen(s));
        if (precision >= 0 && precision < len) len = precision;
        std::memcpy(text, s, static_cast<std::size_t>(len));
        break;
      }
      case 't': {
        const void* p = va_arg(ap, const void*);
        if (p == nullptr) {
          len = 6;
          std::memcpy(text, "(null)", 6);
          break;
        }
        std::uint32_t timer[2];
        std::memcpy(timer, p, sizeof timer);
        const std::int32_t digits = precision < 0 ? 3 : (precision > 3 ? 3 : precision);
        len = timertoascii(timer[0], timer[1], digits, zero ? '0' : ' ', text);
        break;
      }
      default:
        put(out, letter);
        continue;
    }
    text[len] = '\0';
    emit(out, prefix, plen, text, len, width, left, zero);
  }
  va_end(ap);
  return out.len;
}

std::int32_t ZTIO_sprintf(char* buffer, std::size_t size, const char* format, ...) {
  if (buffer == nullptr || size == 0) return 0;
  char area[ZTIO_PRINT_AREA];
  std::va_list ap;
  va_start(ap, format);
  std::int32_t n = xdoprnt(format, ap, area);
  va_end(ap);
  if (static_cast<std::size_t>(n) > size - 1) n = static_cast<std::int32_t>(size - 1);
  std::memcpy(buffer, area, static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

const char* inttoasc(std::int32_t value, std::int32_t base) {
  // Room for base 2: a sign, 32 digits and the zero.
  static char buf[34];
  char* p = buf + sizeof buf - 1;
  *p = '\0';
  if (base < 2 || base > 10) return p;
  std::uint32_t m = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const std::uint32_t b = static_cast<std::uint32_t>(base);
  do {
    *--p = static_cast<char>('0' + m % b);
    m /= b;
  } while (m != 0);
  if (value < 0) *--p = '-';
  return p;
}

std::int32_t realtoasc(float value, std::int32_t precision, char* area) {
  Text t = conv_area(area);
  if (std::isnan(value)) {
    put(t, "nan", 3);
    return finish(t);
  }
  if (value > 1e38f) {
    put(t, "1.0E38", 6);
    return finish(t);
  }
  if (value < -1e38f) {
    put(t, "-1.0E38", 7);
    return finish(t);
  }
  const std::int32_t p = precision < 0 ? 2 : precision;
  float m = value;
  if (value < 0.0f) {
    put(t, '-');
    m = -value;
  }
  if (m + rounding_term(p) < 100000.0f) {
    char digits[ZTIO_CONV_AREA];
    put(t, digits, realtoascfix(m, p, digits));
    return finish(t);
  }
  // One digit, '.', the precision's digits truncated, 'E', sign, two digits.
  std::int32_t e = 0;
  while (m >= 10.0f) {
    m /= 10.0f;
    ++e;
  }
  char d = digit_of(m);
  put(t, d);
  put(t, '.');
  for (std::int32_t i = 0; i < p && t.len < t.cap; ++i) {
    m = (m - static_cast<float>(d - '0')) * 10.0f;
    d = digit_of(m);
    put(t, d);
  }
  put(t, 'E');
  put(t, '+');
  put2(t, static_cast<std::uint32_t>(e), true);
  return finish(t);
}

namespace {

// A text right-justified in width. A text wider than the field keeps its tail
// behind a '*' mark (keep_tail) or is cut after width characters.
std::int32_t sput_strn(char* out, std::size_t size, const char* text, std::int32_t width,
                       bool keep_tail) {
  const std::size_t len = std::strlen(text);
  if (width <= 0) {
    if (len + 1 > size) return -1;
    std::memcpy(out, text, len + 1);
    return static_cast<std::int32_t>(len);
  }
  const std::size_t w = static_cast<std::size_t>(width);
  if (w + 1 > size) return -1;
  if (len <= w) {
    std::memset(out, ' ', w - len);
    std::memcpy(out + (w - len), text, len);
  } else if (keep_tail) {
    out[0] = '*';
    std::memcpy(out + 1, text + len - (w - 1), w - 1);
  } else {
    std::memcpy(out, text, w);
  }
  out[w] = '\0';
  return width;
}

}  // namespace

std::int32_t sput_lstrn(char* out, std::size_t size, const char* text, std::int32_t width) {
  return sput_strn(out, size, text, width, true);
}

std::int32_t sput_rstrn(char* out, std::size_t size, const char* text, std::int32_t width) {
  return sput_strn(out, size, text, width, false);
}

std::int32_t sput_char(char* out, std::size_t size, char ch, std::int32_t width) {
  const std::int32_t n = width > 1 ? width : 1;
  if (static_cast<std::size_t>(n) + 1 > size) return -1;
  std::memset(out, ' ', static_cast<std::size_t>(n - 1));
  out[n - 1] = ch;
  out[n] = '\0';
  return n;
}

namespace {

// A fixed text of `full` characters right-justified in width (<= 0: full); a
// width below `full` keeps the text's first width characters.
std::int32_t sput_word(char* out, std::size_t size, const char* word, std::int32_t full,
                       std::int32_t width) {
  const std::int32_t w = width <= 0 ? full : width;
  if (static_cast<std::size_t>(w) + 1 > size) return -1;
  if (w < full) {
    std::memcpy(out, word, static_cast<std::size_t>(w));
  } else {
    std::memset(out, ' ', static_cast<std::size_t>(w - full));
    std::memcpy(out + (w - full), word, static_cast<std::size_t>(full));
  }
  out[w] = '\0';
  return w;
}

}  // namespace

std::int32_t sput_dig(char* out, std::size_t size, std::int32_t value, std::int32_t width) {
  return sput_word(out, size, value != 0 ? " ON" : "OFF", 3, width);
}

std::int32_t sput_bool(char* out, std::size_t size, std::int32_t value, std::int32_t width) {
  return sput_word(out, size, value != 0 ? " TRUE" : "FALSE", 5, width);
}

std::int32_t sput_int(char* out, std::size_t size, std::int32_t value, std::int32_t width) {
  return sput_lstrn(out, size, inttoasc(value, 10), width);
}

std::int32_t sput_real(char* out, std::size_t size, std::int32_t width, std::int32_t precision,
                       float value) {
  char text[ZTIO_CONV_AREA];
  const std::int32_t len = realtoasc(value, precision, text);
  if (width > 0) {
    // The one space kept for a dropped '.' comes from the right-justification.
    bool space = false;
    shorten_fraction(text, len, width, space);
  }
  return sput_lstrn(out, size, text, width);
}

std::int32_t sput_xtimer(char* out, std::size_t size, std::uint32_t seconds,
                         std::uint32_t microseconds, std::int32_t width) {
  char area[32];
  Text t{area, 0, static_cast<std::int32_t>(sizeof area) - 1};
  put_date_time(t, seconds, true, true);
  // "yy/mm/dd hh:mm:ss" is 17 characters; the '.' and the first fraction
  // digit need two more.
  std::int32_t digits = width <= 0 ? 3 : width - 18;
  if (digits > 3) digits = 3;
  if (digits > 0) {
    const std::uint32_t ms = microseconds / 1000;
    const char all[3] = {static_cast<char>('0' + ms / 100 % 10), static_cast<char>('0' + ms / 10 % 10),
                         static_cast<char>('0' + ms % 10)};
    put(t, '.');
    put(t, all, digits);
  }
  finish(t);
  return sput_lstrn(out, size, area, width);
}
