#include "executive/app_types.h"

const char* rate_group_text(RateGroup g) {
  switch (g) {
    case RateGroup::R10: return "_R10";
    case RateGroup::R20: return "_R20";
    case RateGroup::R40: return "_R40";
    case RateGroup::R80: return "_R80";
    case RateGroup::R160: return "_R160";
    case RateGroup::None: break;
  }
  return "_RNone";
}

float rate_group_period(RateGroup g) {
  switch (g) {
    case RateGroup::R10: return 0.01f;
    case RateGroup::R20: return 0.02f;
    case RateGroup::R40: return 0.04f;
    case RateGroup::R80: return 0.08f;
    case RateGroup::R160: return 0.16f;
    case RateGroup::None: break;
  }
  return 0.0f;
}
