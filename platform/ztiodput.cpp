// Device writers: format with the print engine or a field formatter, then one
// ZTIO_devWrite of the result.
#include "platform/ztiodput.h"

#include <cstdarg>
#include <cstring>

#include "platform/ztiodev.h"
#include "platform/ztiodprt.h"

namespace {

// Room of one display field, with its zero byte.
constexpr std::size_t FIELD_AREA = 256;

// A formatter answers -1 when the field does not fit and leaves the buffer unwritten, so stopping
// here keeps uninitialised stack bytes off the device. With FIELD_AREA at 256, a width of 255
// still fits beside the zero byte and 256 gives ZTIO_ERROR.
std::uint32_t write_field(std::int32_t dev, const char* field, std::int32_t len) {
  if (len < 0) return ZTIO_ERROR;
  return ZTIO_devWrite(dev, field, len);
}

}  // namespace

std::int32_t ZTIO_devPrintf(std::int32_t dev, const char* format, ...) {
  char area[ZTIO_PRINT_AREA];
  std::va_list ap;
  va_start(ap, format);
  const std::int32_t n = xdoprnt(format, ap, area);
  va_end(ap);
  // The engine adds no terminating zero, so n is the only valid length of area.
  ZTIO_devWrite(dev, area, n);
  return n;
}

std::uint32_t ZTIO_devPuts(std::int32_t dev, const char* text) {
  return ZTIO_devWrite(dev, text, static_cast<std::int32_t>(std::strlen(text)));
}

std::uint32_t ZTIO_devPut_char(std::int32_t dev, char ch, std::int32_t width) {
  char field[FIELD_AREA];
  return write_field(dev, field, sput_char(field, sizeof field, ch, width));
}

std::uint32_t ZTIO_devPut_dig(std::int32_t dev, std::int32_t value, std::int32_t width) {
  char field[FIELD_AREA];
  return write_field(dev, field, sput_dig(field, sizeof field, value, width));
}

std::uint32_t ZTIO_devPut_bool(std::int32_t dev, std::int32_t value, std::int32_t width) {
  char field[FIELD_AREA];
  return write_field(dev, field, sput_bool(field, sizeof field, value, width));
}

std::uint32_t ZTIO_devPut_int(std::int32_t dev, std::int32_t value, std::int32_t width) {
  char field[FIELD_AREA];
  // A number too wide keeps its low digits behind a mark: -1234 in width 4 becomes "*234".
  return write_field(dev, field, sput_int(field, sizeof field, value, width));
}

std::uint32_t ZTIO_devPut_real(std::int32_t dev, std::int32_t width, std::int32_t precision, float value) {
  char field[FIELD_AREA];
  // Fraction digits give way before the mark appears: 1234.5 with precision 1 in width 5 loses
  // ".5" and becomes " 1234".
  return write_field(dev, field, sput_real(field, sizeof field, width, precision, value));
}

std::uint32_t ZTIO_devPut_strn(std::int32_t dev, const char* text, std::int32_t width) {
  // A text written as it is needs no field area.
  if (width <= 0) return ZTIO_devPuts(dev, text);
  char field[FIELD_AREA];
  // Unlike numbers, text keeps its start: "ABCDE" in width 3 becomes "ABC".
  return write_field(dev, field, sput_rstrn(field, sizeof field, text, width));
}

std::uint32_t ZTIO_devPut_wtimer(std::int32_t dev, std::uint32_t seconds, std::uint32_t microseconds,
                                 std::int32_t width) {
  char field[FIELD_AREA];
  // All three millisecond digits need width 21 or a width <= 0; width 19 leaves one, and width 18
  // none, with a space in front.
  return write_field(dev, field, sput_xtimer(field, sizeof field, seconds, microseconds, width));
}

std::uint32_t ZTIO_devPut_dtimer(std::int32_t dev) { return 0; }
