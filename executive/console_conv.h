// Service-console conversions: console key codes to service key-map codes, a
// reader of reals and of times from text, and reals to and from signed 16.16
// fixed point. Pure functions without state, callable from any task.
#pragma once
#include <cstdint>

// Translates a console key code into the code of the service key map; codes
// without a translation are answered unchanged.
std::int32_t ConvertConsoleToServiceMap(std::uint32_t code);

// Reads a real from *text (leading white space, optional sign, integer part,
// point, up to five effective fraction digits, optional exponent), single
// precision throughout. Advances *text to the first character not read.
float ASC_TO_REAL(const char** text);

// Reads a time "S", "M:S" or "H:M:S" (each field read as ASC_TO_REAL does) and
// answers it in units of divisor milliseconds. Advances *text past what it read.
// A divisor of 0 or below is refused: the text is still read, the answer is 0.
std::int32_t ASC_TO_TIMER(const char** text, std::int32_t divisor);

// The signed 16.16 fixed-point form of value, rounded half away from zero and
// limited to the i32 range; a value that is not zero never answers 0.
std::int32_t CONVERTTO1616(double value);

// The real of a signed 16.16 fixed-point number.
float CONVERTFROM1616(std::int32_t value);
