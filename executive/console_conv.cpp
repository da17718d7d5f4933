// Service-console conversions.
#include "executive/console_conv.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kI32Max = std::numeric_limits<std::int32_t>::max();

// Cuts toward zero, limited to the i32 range; not a number gives the most
// negative value (what the processor's conversion answers).
std::int32_t trunc_to_i32(double v) {
  if (std::isnan(v)) return kI32Min;
  if (v >= 2147483648.0) return kI32Max;
  if (v <= -2147483649.0) return kI32Min;
  return static_cast<std::int32_t>(v);
}

// Integer arithmetic of the time reader wraps as the processor's does.
std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

float frac(float x) { return x - std::trunc(x); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_blanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// Beyond this many steps of ten a single-precision value read from text is
// already infinite or zero, so larger exponents give the same answer.
constexpr std::int32_t kExponentBound = 1000;

}  // namespace

std::int32_t ConvertConsoleToServiceMap(std::uint32_t code) {
  struct KeyMap {
    std::uint32_t console;
    std::int32_t service;
  };
  static constexpr KeyMap kKeyMap[] = {
      {13, 10},   {27, 'P'},  {146, 'Q'}, {147, 'W'}, {162, 'Z'}, {163, 'X'},
      {200, 'K'}, {201, 'o'}, {203, 'H'}, {205, 'L'}, {208, 'J'}, {209, 'O'},
      {210, 'A'}, {211, 'S'}, {243, 'h'}, {244, 'l'},
  };
  for (const KeyMap& k : kKeyMap)
    if (k.console == code) return k.service;
  return static_cast<std::int32_t>(code);
}

float ASC_TO_REAL(const char** text) {
  const char* p = *text;
  while (*p == ' ' || *p == '\t' || *p == '\n') ++p;

  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = (*p == '-');
    p = skip_blanks(p + 1);
  }

  float value = 0.0f;
  for (; is_digit(*p); ++p) value = std::fma(value, 10.0f, static_cast<float>(*p - '0'));

  if (*p == '.') ++p;

  static constexpr float kFraction[5] = {0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f};
  for (int k = 0; is_digit(*p); ++p, ++k)
    if (k < 5) value = std::fma(static_cast<float>(*p - '0'), kFraction[k], value);

  if (*p == 'E' || *p == 'e') {
    p = skip_blanks(p + 1);
    bool exp_negative = false;
    if (*p == '-' || *p == '+') {
      exp_negative = (*p == '-');
      ++p;
    }
    p = skip_blanks(p);
    std::int32_t exponent = 0;
    for (; is_digit(*p); ++p)
      if (exponent < kExponentBound) exponent = exponent * 10 + (*p - '0');
    if (exponent > kExponentBound) exponent = kExponentBound;
    for (std::int32_t i = 0; i < exponent; ++i) value = exp_negative ? value / 10.0f : value * 10.0f;
  }

  if (negative) value = -value;
  *text = p;
  return value;
}

std::int32_t ASC_TO_TIMER(const char** text, std::int32_t divisor) {
  const char* p = *text;
  std::int32_t whole;  // whole seconds
  float fraction;      // remaining fraction of a second

  const float a = ASC_TO_REAL(&p);
  p = skip_blanks(p);
  if (*p != ':') {
    whole = trunc_to_i32(a);
    fraction = frac(a);
  } else {
    ++p;
    const float b = ASC_TO_REAL(&p);
    p = skip_blanks(p);
    if (*p != ':') {
      // minutes:seconds
      const float seconds = b + frac(a) * 60.0f;
      whole = wrap_add(trunc_to_i32(seconds), wrap_mul(trunc_to_i32(a), 60));
      fraction = frac(seconds);
    } else {
      // hours:minutes:seconds
      ++p;
      const float c = ASC_TO_REAL(&p);
      const float minutes = frac(a) * 60.0f + b;
      const std::int32_t whole_minutes = wrap_add(trunc_to_i32(minutes), wrap_mul(trunc_to_i32(a), 60));
      const float seconds = c + frac(minutes) * 60.0f;
      whole = wrap_add(trunc_to_i32(seconds), wrap_mul(whole_minutes, 60));
      fraction = frac(seconds);
    }
  }
  *text = p;

  if (divisor <= 0) return 0;
  return wrap_add(wrap_mul(whole, 1000 / divisor), trunc_to_i32(fraction * 1000.0f) / divisor);
}

std::int32_t CONVERTTO1616(double value) {
  if (value > 0.0 && value < 1.5259e-5) return 1;
  if (value > 32767.999984741) return kI32Max;
  if (value < 0.0 && value > -1.5259e-5) return -1;
  if (value < -32767.999984741) return kI32Min;
  if (value == 0.0) return 0;
  if (std::isnan(value)) return kI32Min;
  const float scaled = static_cast<float>(value * 65536.0);
  // Near the top of the range the single-precision product rounds up to 2^31;
  // the conversion limits it to the largest i32.
  if (scaled >= 0.0f) return trunc_to_i32(static_cast<double>(scaled) + 0.5);
  return trunc_to_i32(static_cast<double>(scaled) - 0.5);
}

float CONVERTFROM1616(std::int32_t value) { return static_cast<float>(value) * 1.52587890625e-5f; }
