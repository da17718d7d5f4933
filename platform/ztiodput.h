// Formatted output onto devices of the device table: printf-style texts, plain
// texts and fixed-width fields for character displays. Each call formats into a
// local area and writes it with one ZTIO_devWrite.
#pragma once
#include <cstdint>

// Formats with the print engine into a 256-byte area and writes the text to the
// device. Answers the text length (the write's result is not returned).
std::int32_t ZTIO_devPrintf(std::int32_t dev, const char* format, ...);

// Writes the zero-terminated text without its zero; answers the write's result.
std::uint32_t ZTIO_devPuts(std::int32_t dev, const char* text);

// Field writers: each writes exactly one field and answers the write's result.
// A field wider than the writers' 256-byte area is refused with ZTIO_ERROR and
// nothing is written.
std::uint32_t ZTIO_devPut_char(std::int32_t dev, char ch, std::int32_t width);
std::uint32_t ZTIO_devPut_dig(std::int32_t dev, std::int32_t value, std::int32_t width);
std::uint32_t ZTIO_devPut_bool(std::int32_t dev, std::int32_t value, std::int32_t width);
std::uint32_t ZTIO_devPut_int(std::int32_t dev, std::int32_t value, std::int32_t width);
std::uint32_t ZTIO_devPut_real(std::int32_t dev, std::int32_t width, std::int32_t precision, float value);
std::uint32_t ZTIO_devPut_strn(std::int32_t dev, const char* text, std::int32_t width);
std::uint32_t ZTIO_devPut_wtimer(std::int32_t dev, std::uint32_t seconds, std::uint32_t microseconds,
                                 std::int32_t width);
// Reserved for a duration field: writes nothing and answers 0.
std::uint32_t ZTIO_devPut_dtimer(std::int32_t dev);
