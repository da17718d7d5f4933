#include "executive/rederive.h"

#include "executive/declare.h"
#include "executive/link.h"
#include "platform/kernel.h"

void special_case_tune(const void* address, std::int32_t) {
  const LoadedApp* app = loaded_app();
  const int key = platform::int_lock();
  if (app) {
    const RederiveRow* hit = nullptr;
    for (const RederiveRow& r : app->rederive_rows)
      if (r.address == address) hit = &r;
    if (hit) hit->block->rederive(hit->block->object.get(), address);
  }
  platform::int_unlock(key);
}

void tune_lag(float* coefficient, float tau, float T) {
  const float m = (T + T) / 3.14f;
  const float t = m > tau ? m : tau;
  *coefficient = T / (t + t + T);
}
