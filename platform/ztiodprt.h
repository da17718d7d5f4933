// Formatted-print engine: the system formats its texts with its own engine
// instead of the C library: it never allocates, bounds every output to a
// 256-byte area, formats reals in single precision and knows conversions for
// booleans (%b %B %k %K) and timer values (%t).
//
// Also here: the digit routines and the text formatting behind the fixed-width
// field writers of ztiodput.h (each formats one field into a caller's buffer).
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Output area of one formatted print; the engine writes at most this many bytes.
inline constexpr std::int32_t ZTIO_PRINT_AREA = 256;
// Area in which one conversion's text is built (text plus its zero byte).
inline constexpr std::int32_t ZTIO_CONV_AREA = 53;
// At a '%' the engine stops unless at least this many bytes of the area remain.
inline constexpr std::int32_t ZTIO_CONV_ROOM = 80;

// The engine: formats `format` with `args` into `area` (ZTIO_PRINT_AREA bytes),
// writes no terminating zero and answers the byte count. Integers, characters,
// booleans are read as 32-bit words, reals as doubles (formatted in single
// precision), %s takes a text pointer and %t a pointer to a timer value (u32
// seconds since 1970, then u32 microseconds).
std::int32_t xdoprnt(const char* format, std::va_list args, char* area);

// Formats into `buffer` of `size` bytes (never more) and ends the text with a
// zero byte. A text that does not fit is cut to size - 1 bytes. Answers the
// length of the text in the buffer, without the zero.
std::int32_t ZTIO_sprintf(char* buffer, std::size_t size, const char* format, ...);

// Digit routines: the unsigned value, most significant digit first, followed by
// a zero byte; each answers the digit count. Room needed: 11, 12 and 9 bytes.
// Prt16's case mask 0x20 gives lower-case letters, 0 upper case.
std::int32_t Prt10(std::uint32_t value, char* out);
std::int32_t Prt8(std::uint32_t value, char* out);
std::int32_t Prt16(std::uint32_t value, char* out, std::uint32_t caseMask);

// Real to text into an area of ZTIO_CONV_AREA bytes (zero-terminated, the text
// stops at the end of the area); each answers the text length.
// Fixed: value >= 0 and <= 99999, `precision` fraction digits, rounded.
std::int32_t realtoascfix(float value, std::int32_t precision, char* area);
// Scientific: value >= 0; one digit, '.', `precision` digits, `letter`, the
// exponent's sign and its digits without leading zeros.
std::int32_t realtoascsci(float value, std::int32_t precision, char letter, char* area);
// Timer value as [yy/m/d ]h:m:s[.fff]: the date is left out in 1970; with pad
// '0' every field has two digits; `digits` (0-3) millisecond digits.
std::int32_t timertoascii(std::uint32_t seconds, std::uint32_t microseconds, std::int32_t digits,
                          char pad, char* area);

// Signed integer in base 2..10 as text, built in a static buffer (not
// reentrant: valid until the next call). Another base gives an empty text.
const char* inttoasc(std::int32_t value, std::int32_t base);

// Real to text for the display fields, into an area of ZTIO_CONV_AREA bytes:
// fixed notation with five integer positions while the rounded magnitude is
// below 100000 (precision < 0 means 2); above that one digit, '.', the
// precision's digits (truncated), 'E', the sign and two exponent digits.
// Above 1e38 "1.0E38", below -1e38 "-1.0E38". Answers the text length.
std::int32_t realtoasc(float value, std::int32_t precision, char* area);

// Field formatting behind the ZTIO_devPut calls. Each writes the field and a
// zero byte into `out` of `size` bytes and answers the field's length, or -1
// (nothing written) when the field does not fit.
//
// Right-justify in width; a longer text becomes '*' and its last width - 1
// characters; width <= 0: the text as it is.
std::int32_t sput_lstrn(char* out, std::size_t size, const char* text, std::int32_t width);
// Right-justify in width; a longer text is cut to its first width characters;
// width <= 0: the text as it is.
std::int32_t sput_rstrn(char* out, std::size_t size, const char* text, std::int32_t width);
// width - 1 spaces and the character (width <= 1: the character alone).
std::int32_t sput_char(char* out, std::size_t size, char ch, std::int32_t width);
// " ON"/"OFF" right-justified in width (<= 0: 3); width 1 or 2 keeps the first
// 1 or 2 characters.
std::int32_t sput_dig(char* out, std::size_t size, std::int32_t value, std::int32_t width);
// " TRUE"/"FALSE" the same way (width <= 0: 5).
std::int32_t sput_bool(char* out, std::size_t size, std::int32_t value, std::int32_t width);
// Signed decimal, justified as sput_lstrn.
std::int32_t sput_int(char* out, std::size_t size, std::int32_t value, std::int32_t width);
// realtoasc, fraction digits dropped to fit the width, justified as sput_lstrn.
std::int32_t sput_real(char* out, std::size_t size, std::int32_t width, std::int32_t precision,
                       float value);
// yy/mm/dd hh:mm:ss.fff with as many fraction digits (0-3) as the width allows;
// spaces in place of the date in 1970; justified as sput_lstrn.
std::int32_t sput_xtimer(char* out, std::size_t size, std::uint32_t seconds,
                         std::uint32_t microseconds, std::int32_t width);
